#include "editor/dropped_text.h"

#include <langinfo.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "editor/text_editor.h"

namespace versetta {
namespace {

// Text has no NUL bytes and few control characters besides tab, line ends,
// form feed and escape.
bool LooksLikeText(const QByteArray& bytes) {
  qsizetype controls = 0;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == 0) return false;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B) ++controls;
  }
  return controls * 100 <= bytes.size();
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
    dropped.Refusal = QStringLiteral("%1 is larger than 10 MB.").arg(name);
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
    dropped.Refusal = QStringLiteral("%1 is larger than 10 MB.").arg(name);
    return dropped;
  }
  if (!LooksLikeText(bytes)) {
    dropped.Refusal = QStringLiteral("%1 is not a text file.").arg(name);
    return dropped;
  }
  dropped.Body = DecodeText(bytes);
  dropped.Title = CutTitle(info.completeBaseName(), TextEditor::kTitleLength);
  return dropped;
}

}  // namespace versetta
