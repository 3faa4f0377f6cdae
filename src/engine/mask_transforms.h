// The four masking transforms. Each takes a token (UTF-16, as the text model keeps
// it) and changes only its word; the separators around it stay.
//
//   FirstLetterTransform(t, f, blanks, hide_first)  "kingdom " -> "k------ " / "k "
//   CoverTransform(t, f)                           "sea,"     -> "\x03sea\x03,"
//   ScrambleTransform(t, f, whole, random)         15 random swaps of the letters
//   BeginningsTransform(tokens, p)                 blanks every token from index p on
//
// A character is what a reader sees as one (an extended grapheme cluster: a letter
// with its combining marks, an emoji with its modifiers and joiners), so a first
// letter is never part of a character, one blank stands for the whole character and
// scrambling moves characters whole. A cursive letter (Arabic, Syriac, ...) shown as
// a word's first letter is followed by a zero-width joiner when it joins the next
// letter in the word, so it keeps the form it has there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cover_mark.h"
#include "engine/random_source.h"
#include "engine/text_model.h"

namespace versetta {

// The blank that stands for one masked character.
inline constexpr char16_t kBlank = u'-';

// Without blanks every token is cut to its first character, whatever f. With blanks
// a flagged token's characters after the first (and the first too with hide_first)
// become blanks; an unflagged one is returned unchanged.
std::u16string FirstLetterTransform(std::u16string_view token, bool flagged, bool blanks,
                                    bool hide_first);

// A flagged token's word framed by cover marks.
std::u16string CoverTransform(std::u16string_view token, bool flagged);

// A flagged token's word mixed by 15 swaps of two random positions (30 draws);
// with `whole` false only the characters between the first and the last are
// mixed, and words under 4 characters stay. Words with an ASCII digit never change.
std::u16string ScrambleTransform(std::u16string_view token, bool flagged, bool whole,
                                 RandomSource& random);

// The same three, appended to `out` (which must not hold `token`): the render writes
// every token's form straight into the view's text. `word` is where the token's word
// lies (FindWord), which the render knows from cutting the line.
void AppendFirstLetterForm(std::u16string& out, std::u16string_view token, WordSpan word,
                           bool flagged, bool blanks, bool hide_first);
void AppendCoverForm(std::u16string& out, std::u16string_view token, WordSpan word, bool flagged);
void AppendScrambledForm(std::u16string& out, std::u16string_view token, WordSpan word,
                         bool flagged, bool whole, RandomSource& random);

// The scramble in a line of a script written without spaces, where most words have
// two or three characters: the characters are mixed until their order differs (with
// `whole` false only the inside, where it can change), and a word that cannot change
// (one character, all alike, or a digit in it) stays. Returns whether it changed.
bool AppendSpacelessScrambledForm(std::u16string& out, std::u16string_view token, WordSpan word,
                                  bool whole, RandomSource& random);

// Blanks the word of every token at index `amount` or beyond (amount 30 means no
// limit: 1000) and returns how many it blanked.
std::size_t BeginningsTransform(std::vector<std::u16string>& tokens, int amount);
// The index from which BeginningsTransform blanks a line's tokens at `amount`.
std::size_t BeginningsLimit(int amount);

}  // namespace versetta
