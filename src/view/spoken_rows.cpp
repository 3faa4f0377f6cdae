/*
 * Turns a row into spoken text in one pass over its UTF-16 units, with a cursor moving through the
 * sorted marks. A check's covering or colouring mark is taken whole and spoken as a placeholder. A
 * span between cover marks is spoken by its letter count, and a run of blanks as one placeholder.
 * Other units are copied unless they are formatting codes.
 */
#include "view/spoken_rows.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "engine/cover_mark.h"
#include "engine/mask_transforms.h"

namespace versetta {
namespace {

// The text of a span without the formatting codes in it.
QString Plain(std::u16string_view text) {
  QString plain;
  plain.reserve(static_cast<qsizetype>(text.size()));
  for (const char16_t unit : text) {
    if (!IsFormatCode(unit)) plain += QChar(unit);
  }
  return plain;
}

QString Hidden(std::u16string_view word, bool asked) {
  return QStringLiteral("[hidden, %1%2]")
      .arg(LetterCount(word), asked ? QStringLiteral(", asked") : QString());
}

}  // namespace

QString LetterCount(std::u16string_view word) {
  const QString plain = Plain(word);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, plain);
  int count = 0;
  while (characters.toNextBoundary() > 0) ++count;
  return count == 1 ? QStringLiteral("1 letter") : QStringLiteral("%1 letters").arg(count);
}

QString SpokenRow(std::u16string_view row, std::span<const RowMark> marks, bool blanks) {
  QString spoken;
  spoken.reserve(static_cast<qsizetype>(row.size()) + 16);
  auto mark = marks.begin();
  std::size_t at = 0;
  while (at < row.size()) {
    while (mark != marks.end() && static_cast<std::size_t>(mark->end) <= at) ++mark;
    // A mark that has only an underline is not taken here, so its text is read out like the rest
    // of the row.
    if (mark != marks.end() && static_cast<std::size_t>(mark->begin) <= at &&
        (mark->covered || mark->text_color.isValid())) {
      const auto end = std::min(row.size(), static_cast<std::size_t>(mark->end));
      const std::u16string_view word = row.substr(at, end - at);
      if (mark->covered) {
        spoken += Hidden(word, mark->underline.isValid());
      } else {
        spoken += QStringLiteral("[missed: %1]").arg(Plain(word));
      }
      at = end;
      continue;
    }
    const char16_t unit = row[at];
    if (unit == kCoverMark16) {
      // An unclosed cover mark hides the rest of the row. A closed one is skipped together with
      // its closing mark.
      const std::size_t close = row.find(kCoverMark16, at + 1);
      const std::size_t end = close == std::u16string_view::npos ? row.size() : close;
      spoken += Hidden(row.substr(at + 1, end - at - 1), false);
      at = end == row.size() ? end : end + 1;
    } else if (blanks && unit == kBlank) {
      while (at < row.size() && row[at] == kBlank) ++at;
      spoken += QStringLiteral("[blank]");
    } else {
      if (!IsFormatCode(unit)) spoken += QChar(unit);
      ++at;
    }
  }
  return spoken;
}

}  // namespace versetta
