// Which installed voice reads a text: the one the person chose for it, while it is
// installed; else a voice of a language written in the text's script (a Hebrew voice
// for a Hebrew text), the person's own language first where it is one of them.
//
//   TextLanguages(u"בְּרֵאשִׁית", "en")  -> {"he", "yi"}
//   TextLanguages(u"Der Erlkönig", "de-AT") -> {"de", "en", ...}
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rehearsal/speech_engine.h"

namespace versetta {

// The letters looked at: a long text's script shows in its beginning.
inline constexpr std::size_t kScriptSample = 4096;

// The languages (primary subtags, lower case) written in the script most of the
// text's first letters are in, the likeliest first; empty for a text without letters.
std::vector<std::string> TextLanguages(std::u16string_view text, std::string_view person_language);

// The voice to read `text` in, as an index into `voices`; nothing when no voice
// speaks a language of its script.
std::optional<std::size_t> ChooseVoice(const std::vector<SpeechVoice>& voices,
                                       std::u16string_view text, std::string_view chosen_name,
                                       std::string_view person_language);

}  // namespace versetta
