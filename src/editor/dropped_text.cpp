#include "editor/dropped_text.h"

#include <langinfo.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

#include "editor/text_editor.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// Text has no NUL and few control characters besides tab, line ends, form feed and
// escape: bytes, or the code units of a text already decoded.
template <typename Units, typename UnitOf>
bool LooksLikeText(const Units& units, UnitOf unit_of) {
  qsizetype controls = 0;
  for (const auto unit : units) {
    const char16_t c = unit_of(unit);
    if (c == 0) return false;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B) ++controls;
  }
  return controls * 100 <= units.size();
}

bool LooksLikeText(const QByteArray& bytes) {
  return LooksLikeText(bytes, [](char byte) { return static_cast<unsigned char>(byte); });
}

bool LooksLikeText(const QString& text) {
  return LooksLikeText(text, [](QChar c) { return c.unicode(); });
}

// The encoding a UTF-16 byte-order mark names, if the bytes start with one.
std::optional<QStringConverter::Encoding> Utf16Mark(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
  if (bytes.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
  return std::nullopt;
}

// A file name as a title: without control characters and the characters that turn
// the direction of what follows, which a name can carry but a title must not.
QString TitleOfName(const QString& name) {
  QString title;
  title.reserve(name.size());
  for (const QChar c : name) {
    if (c.category() == QChar::Other_Control || IsDirectionControl(c.unicode())) continue;
    title.append(c);
  }
  return title;
}

QString Decode8Bit(const QByteArray& bytes) {
  // The locale's own code set when it is an 8-bit one; on a UTF-8 (or plain
  // ASCII) system the bytes most likely come from the Windows Western code page.
  const QByteArray code_set(nl_langinfo(CODESET));
  const bool eight_bit = code_set.compare("UTF-8", Qt::CaseInsensitive) != 0 &&
                         code_set.compare("ANSI_X3.4-1968", Qt::CaseInsensitive) != 0 &&
                         !code_set.contains("ASCII");
  for (const QByteArray& name : {eight_bit ? code_set : QByteArray(), QByteArray("windows-1252")}) {
    if (name.isEmpty()) continue;
    QStringDecoder decoder(name.constData());
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  return QString::fromLatin1(bytes);
}

// The first `length` code units, without cutting a surrogate pair in two.
QString CutTitle(const QString& title, qsizetype length) {
  if (title.size() <= length) return title;
  if (title.at(length - 1).isHighSurrogate()) --length;
  return title.left(length);
}

}  // namespace

QString TooLargeMessage(const QString& what) {
  return QStringLiteral("%1 is larger than 10 MB.").arg(what);
}

QString DecodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return Decode8Bit(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

DroppedText ReadDroppedText(const QString& path) {
  DroppedText dropped;
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (!info.isFile()) {
    dropped.Refusal = QStringLiteral("Only a text file can be dropped here.");
    return dropped;
  }
  if (info.size() > kDroppedFileLimit) {
    dropped.Refusal = TooLargeMessage(name);
    return dropped;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    dropped.Refusal = QStringLiteral("Could not read %1: %2").arg(name, file.errorString());
    return dropped;
  }
  // Read no more than the limit, whatever the file grew to since.
  const QByteArray bytes = file.read(kDroppedFileLimit + 1);
  if (bytes.size() > kDroppedFileLimit) {
    dropped.Refusal = TooLargeMessage(name);
    return dropped;
  }
  if (const auto utf16 = Utf16Mark(bytes)) {
    // UTF-16 is full of NUL bytes: it is judged by what it decodes to.
    QStringDecoder decoder(*utf16, QStringDecoder::Flag::Stateless);
    dropped.Body = decoder.decode(bytes.sliced(2));
    if (decoder.hasError() || !LooksLikeText(dropped.Body)) {
      dropped.Body.clear();
      dropped.Refusal = QStringLiteral("%1 is not a text file.").arg(name);
      return dropped;
    }
  } else if (!LooksLikeText(bytes)) {
    dropped.Refusal = QStringLiteral("%1 is not a text file.").arg(name);
    return dropped;
  } else {
    dropped.Body = DecodeText(bytes);
  }
  dropped.Title = CutTitle(TitleOfName(info.completeBaseName()), TextEditor::kTitleLength);
  return dropped;
}

}  // namespace versetta
