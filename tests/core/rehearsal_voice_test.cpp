// The voice a text is read in: the person's choice while it is installed, else a
// voice of a language of the text's script, the person's own language first.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rehearsal/voice_choice.h"

namespace versetta {
namespace {

// The tags are written in several forms (hyphen or underscore before the region, a bare language,
// a three-letter code), and the cases expect "en_GB.UTF-8" to pick the "en_GB" entry while "en"
// picks the first English entry.
const std::vector<SpeechVoice> kVoices = {
    {"english-us", "en-US"}, {"english-gb", "en_GB"}, {"german", "de"},
    {"hebrew", "he"},        {"arabic", "ar"},        {"mandarin", "cmn"},
    {"japanese", "ja-JP"},   {"thai", "th"},          {"russian", "ru"},
};

// Chosen turns ChooseVoice's optional index into that voice's name, or "none" when no voice is
// picked, so each case compares plain strings; the voice list defaults to kVoices.
std::string Chosen(std::u16string_view text, std::string_view chosen, std::string_view person,
                   const std::vector<SpeechVoice>& voices = kVoices) {
  const auto index = ChooseVoice(voices, text, chosen, person);
  return index ? voices[*index].name : "none";
}

TEST(VoiceChoice, FollowsTheTextsScript) {
  struct Case {
    const char* what;
    std::u16string text;
    const char* chosen;
    const char* person;
    std::string voice;
  };
  const std::vector<Case> cases = {
      {"Hebrew", u"בְּרֵאשִׁית בָּרָא אֱלֹהִים", "", "en_US.UTF-8", "hebrew"},
      {"Arabic", u"بسم الله الرحمن الرحيم", "", "de", "arabic"},
      {"Chinese, through its spoken name", u"床前明月光，疑是地上霜。", "", "en", "mandarin"},
      {"Japanese: kana among the characters", u"東京タワーに行きました", "", "en", "japanese"},
      {"Thai", u"สวัสดีครับ", "", "en", "thai"},
      {"Cyrillic", u"Привет, мир", "", "en", "russian"},
      {"Latin for an English speaker: the first English voice", u"To be, or not", "", "en",
       "english-us"},
      {"the person's own variety", u"To be, or not", "", "en_GB.UTF-8", "english-gb"},
      {"Latin for a German speaker", u"Wer reitet so spät", "", "de_DE.UTF-8", "german"},
      {"the person's language in another script does not count", u"Wer reitet", "", "he",
       "english-us"},
      {"a Hebrew text with a Latin title line", u"Genesis\nבְּרֵאשִׁית בָּרָא אֱלֹהִים", "", "en", "hebrew"},
      {"the chosen voice, whatever the script", u"בְּרֵאשִׁית", "german", "en", "german"},
      {"a chosen voice no longer installed", u"בְּרֵאשִׁית", "gone", "en", "hebrew"},
      {"no voice for the script", u"Բարեւ", "", "en", "none"},
      {"no letters at all", u"1:1 — 3:16", "", "en", "none"},
  };
  // Each failure is labelled with the case's `what`, so a broken case can be named without
  // counting rows.
  for (const auto& c : cases) EXPECT_EQ(Chosen(c.text, c.chosen, c.person), c.voice) << c.what;
  // An empty voice list gives "none" even for Latin text read by an English speaker.
  EXPECT_EQ(Chosen(u"Hello", "", "en", {}), "none");
}

TEST(VoiceChoice, LooksOnlyAtTheBeginningOfALongText) {
  // A Latin beginning longer than the sample decides, however much Hebrew follows.
  std::u16string text(kScriptSample, u'a');
  text += std::u16string(10 * kScriptSample, u'א');
  // The first kScriptSample characters are all Latin, so "en" comes first although ten times as
  // much Hebrew follows; an empty text gives no languages even when the person's language is
  // given.
  EXPECT_EQ(TextLanguages(text, "").front(), "en");
  EXPECT_EQ(TextLanguages(u"", "en"), std::vector<std::string>{});
}

}  // namespace
}  // namespace versetta
