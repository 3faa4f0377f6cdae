#include "check/answer_key.h"

#include <QChar>

namespace versetta {
namespace {

// The character at `at` (a surrogate pair read as one) and where the next one starts.
char32_t CharacterAt(QStringView text, qsizetype& at) {
  const QChar unit = text[at++];
  if (unit.isHighSurrogate() && at < text.size() && text[at].isLowSurrogate()) {
    return QChar::surrogateToUcs4(unit, text[at++]);
  }
  return unit.unicode();
}

}  // namespace

char32_t FoldedKey(char32_t character) {
  // Compatibility decomposition puts the base letter first: "é" -> "e" + accent,
  // the ligature "ﬁ" -> "fi".
  const QString decomposed =
      QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
  qsizetype at = 0;
  // Arabic marks and Hebrew points follow their letter and fall away with the rest;
  // hamza on or under alef, and madda, decompose to alef. The letter variants that
  // do not decompose fold here: alef wasla to alef, alef maksura to yeh, teh marbuta
  // to heh.
  const char32_t base = decomposed.isEmpty() ? character : CharacterAt(decomposed, at);
  switch (base) {
    case 0x0671:
      return 0x0627;
    case 0x0649:
      return 0x064A;
    case 0x0629:
      return 0x0647;
    default:
      return QChar::toCaseFolded(base);
  }
}

std::optional<char32_t> AnswerKey(QStringView word) {
  bool has_letter_or_digit = false;
  for (qsizetype at = 0; at < word.size() && !has_letter_or_digit;) {
    has_letter_or_digit = QChar::isLetterOrNumber(CharacterAt(word, at));
  }
  if (!has_letter_or_digit) return std::nullopt;
  qsizetype first = 0;
  return FoldedKey(CharacterAt(word, first));
}

std::optional<char32_t> TypedKey(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  qsizetype at = 0;
  const char32_t first = CharacterAt(text, at);
  if (first < U' ' || first == 0x7F || QChar::category(first) == QChar::Other_Control) {
    return std::nullopt;
  }
  return FoldedKey(first);
}

}  // namespace versetta
