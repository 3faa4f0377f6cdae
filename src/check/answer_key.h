// What a typed recall check compares: a character with its case, accents and marks
// folded away, so that "É", "é" and "e" are one key, a pointed Hebrew letter is the
// bare letter, and the Arabic alef forms (أ إ آ ٱ) are alef, ى is ي and ة is ه.
//
//   AnswerKey(u"Élan")   -> U'e'
//   AnswerKey(u"'tis")   -> U'\''   (a word takes its first character, whatever it is)
//   AnswerKey(u"--")     -> nullopt (no letter or digit: not asked)
//   TypedKey("E")        -> U'e'
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace versetta {

// The folded form of one character: its first base character, case-folded.
char32_t FoldedKey(char32_t character);
// The key that answers `word`: its first character folded; none when the word has
// no letter or digit at all.
std::optional<char32_t> AnswerKey(QStringView word);
// The folded first character of what a key press typed; none for no text or a
// control character.
std::optional<char32_t> TypedKey(const QString& text);

}  // namespace versetta
