/*
 * Picks a speech voice for a text. MainScript samples the text's letters to find its main script,
 * and the table maps that script to candidate languages. The person's own language is moved to the
 * front when it is among them. ChooseVoice prefers a voice named outright. Otherwise, for each
 * candidate language in turn, it takes a voice matching the person's full locale, or else the
 * first voice of that language.
 */
#include "rehearsal/voice_choice.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace versetta {
namespace {

struct ScriptLanguages {
  UScriptCode script;
  std::vector<std::string_view> languages;
};

// The languages espeak-ng and the other Debian voices speak, by script; the first of
// each is the one a text of that script most likely is.
const std::vector<ScriptLanguages>& Table() {
  // Order within each row matters: TextLanguages returns the row as it stands, apart from the
  // person's language, so the first entry leads when the person's language is not in the row.
  static const std::vector<ScriptLanguages> table = {
      {USCRIPT_LATIN,
       {"en", "de", "fr", "es", "it", "pt", "nl", "sv", "da", "nb", "no", "fi", "pl",
        "cs", "sk", "sl", "hr", "bs", "ro", "hu", "tr", "id", "ms", "vi", "ca", "eu",
        "gl", "la", "eo", "af", "sw", "cy", "ga", "is", "lt", "lv", "et", "sq", "mt"}},
      {USCRIPT_CYRILLIC, {"ru", "uk", "bg", "sr", "mk", "be", "kk", "ky", "tt", "ba"}},
      {USCRIPT_GREEK, {"el", "grc"}},
      {USCRIPT_HEBREW, {"he", "yi"}},
      {USCRIPT_ARABIC, {"ar", "fa", "ur", "ps", "sd", "ug"}},
      {USCRIPT_HAN, {"zh", "cmn", "yue"}},
      {USCRIPT_HIRAGANA, {"ja"}},
      {USCRIPT_KATAKANA, {"ja"}},
      {USCRIPT_HANGUL, {"ko"}},
      {USCRIPT_THAI, {"th"}},
      {USCRIPT_LAO, {"lo"}},
      {USCRIPT_KHMER, {"km"}},
      {USCRIPT_MYANMAR, {"my"}},
      {USCRIPT_DEVANAGARI, {"hi", "mr", "ne", "sa", "kok"}},
      {USCRIPT_BENGALI, {"bn", "as"}},
      {USCRIPT_GURMUKHI, {"pa"}},
      {USCRIPT_GUJARATI, {"gu"}},
      {USCRIPT_ORIYA, {"or"}},
      {USCRIPT_TAMIL, {"ta"}},
      {USCRIPT_TELUGU, {"te"}},
      {USCRIPT_KANNADA, {"kn"}},
      {USCRIPT_MALAYALAM, {"ml"}},
      {USCRIPT_SINHALA, {"si"}},
      {USCRIPT_ARMENIAN, {"hy"}},
      {USCRIPT_GEORGIAN, {"ka"}},
      {USCRIPT_ETHIOPIC, {"am"}},
  };
  return table;
}

// "en-GB", "en_GB.UTF-8", "EN" -> "en".
std::string PrimaryTag(std::string_view language) {
  // With no separator the whole string is kept. An empty input gives an empty tag, which matches
  // no language in the table.
  std::string tag(language.substr(0, language.find_first_of("-_.@")));
  std::transform(tag.begin(), tag.end(), tag.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tag;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    // Underscores become hyphens, so a locale "en_GB" and a voice tagged "en-GB" both become
    // "en-gb".
    return c == '_' ? '-' : static_cast<char>(std::tolower(c));
  });
  return out;
}

// The script most of the text's first letters are in; Japanese when kana shows among
// Chinese characters.
std::optional<UScriptCode> MainScript(std::u16string_view text) {
  std::map<UScriptCode, std::size_t> letters;
  std::size_t seen = 0;
  const auto length = static_cast<int32_t>(text.size());
  // Stops after kScriptSample letters, so a long text costs only its opening. Characters that are
  // not letters do not count toward the sample.
  for (int32_t i = 0; i < length && seen < kScriptSample;) {
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    if (!u_isalpha(c)) continue;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    // Common and inherited characters are used with many scripts, so they cannot decide which
    // script the text is in and are skipped.
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
    ++letters[script];
    ++seen;
  }
  if (letters.empty()) return std::nullopt;
  // Ties go to the smallest script code, since max_element keeps the first maximum and the map is
  // ordered by code.
  const auto most =
      std::max_element(letters.begin(), letters.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const bool kana = letters.count(USCRIPT_HIRAGANA) > 0 || letters.count(USCRIPT_KATAKANA) > 0;
  // Japanese text can hold more Han than kana, so any kana at all makes the text Japanese; the
  // HIRAGANA row gives "ja".
  if (most->first == USCRIPT_HAN && kana) return USCRIPT_HIRAGANA;
  return most->first;
}

}  // namespace

std::vector<std::string> TextLanguages(std::u16string_view text, std::string_view person_language) {
  const auto script = MainScript(text);
  // A text with no letters of a particular script gives no languages, so ChooseVoice finds a voice
  // only by its name.
  if (!script) return {};
  const auto row = std::find_if(Table().begin(), Table().end(),
                                [&](const ScriptLanguages& r) { return r.script == *script; });
  // A script missing from the table also gives no languages.
  if (row == Table().end()) return {};
  std::vector<std::string> languages(row->languages.begin(), row->languages.end());
  const std::string person = PrimaryTag(person_language);
  const auto own = std::find(languages.begin(), languages.end(), person);
  // rotate moves the person's language to the front and keeps the order of the rest: a person with
  // "fr" and a Latin text gives fr, en, de, es, ...
  if (own != languages.end()) std::rotate(languages.begin(), own, own + 1);
  return languages;
}

std::optional<std::size_t> ChooseVoice(const std::vector<SpeechVoice>& voices,
                                       std::u16string_view text, std::string_view chosen_name,
                                       std::string_view person_language) {
  if (!chosen_name.empty()) {
    for (std::size_t i = 0; i < voices.size(); ++i) {
      // A voice chosen by name wins whatever the text's script.
      if (voices[i].name == chosen_name) return i;
    }
  }
  // The person's locale cut to language and region and put in Lower's form: "en_GB.UTF-8" becomes
  // "en-gb".
  const std::string person = Lower(person_language.substr(0, person_language.find_first_of(".@")));
  for (const std::string& language : TextLanguages(text, person_language)) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < voices.size(); ++i) {
      // Voices are compared by primary tag, so a voice tagged "en-US" counts for "en".
      if (PrimaryTag(voices[i].language) != language) continue;
      if (Lower(voices[i].language) == person) return i;  // the person's own variety
      if (!found) found = i;
    }
    // For a person with en_GB and voices en-US then en-GB, the match above gives index 1; with
    // only en-US, index 0 is returned here. With no voice of this language at all, the next
    // candidate language is tried.
    if (found) return found;
  }
  return std::nullopt;
}

}  // namespace versetta
