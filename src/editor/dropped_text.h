// A text file dropped on the window, read for the editor: its text (UTF-16 after a
// byte-order mark, UTF-8, or the system's 8-bit encoding when the bytes are not valid
// UTF-8) and its base name, without control or direction characters, as the title.
// Files that are not text, or too large, are refused with a reason.
#pragma once

#include <QString>
#include <cstdint>

namespace versetta {

struct DroppedText {
  QString Title;
  QString Body;
  // Empty when the file was read; otherwise what to tell the person.
  QString Refusal;
};

// The most a dropped file, or the clipboard's text, may hold for the editor.
inline constexpr std::int64_t kDroppedFileLimit = 10 * 1024 * 1024;
// What the person is told about `what` beyond the limit: "NAME is larger than 10 MB."
QString TooLargeMessage(const QString& what);

DroppedText ReadDroppedText(const QString& path);

// Decodes file bytes: UTF-8 (a leading byte-order mark dropped) when they are
// valid UTF-8, else the system's 8-bit encoding.
QString DecodeText(const QByteArray& bytes);

}  // namespace versetta
