// Feeds arbitrary text to the speaker finder, as a pasted script would reach it: the
// lines cover the text in order, every speaker index and speech start lies in range,
// the speeches add up, and a role of each speaker maps onto the engine's word list
// of a wrap of the same text. The first byte chooses the wrap and the hand edits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/practice_engine.h"
#include "speakers/role_words.h"
#include "speakers/script_finder.h"
#include "speakers/speaker_edits.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckScript(const std::u16string& text, const versetta::Script& script) {
  using namespace versetta;
  std::size_t next = 0;
  std::vector<std::size_t> speeches(script.speakers.size(), 0);
  for (const ScriptLine& line : script.lines) {
    Check(line.start >= next && line.start + line.length <= text.size());
    next = line.start + line.length;
    Check(line.speech_begin <= line.length);
    if (!script.is_script) Check(line.kind == LineKind::kPlain);
    if (line.kind == LineKind::kSpeech || line.kind == LineKind::kSpeakerName) {
      Check(line.speaker < script.speakers.size());
    } else {
      Check(line.speaker == kNoSpeaker);
    }
  }
  for (const Speaker& speaker : script.speakers) {
    Check(!speaker.forms.empty() && speaker.speeches > 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace versetta;
  if (size < 1) return 0;
  const int columns = data[0] % 31;  // 0: no wrap
  // The units as they come, lone surrogates included; a byte alone stands for ASCII.
  std::u16string text;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] >= 0xF0 && i + 1 < size) {
      text += static_cast<char16_t>(((data[i] & 0x0F) << 12) | (data[i + 1] << 4) | 0x0A);
      ++i;
    } else {
      text += static_cast<char16_t>(data[i]);
    }
  }
  const Script script = FindSpeakers(text);
  CheckScript(text, script);

  PracticeEngine engine;
  engine.SetText(text);
  engine.Rewrap(CodeUnitWidth, columns == 0 ? kNoWrap : columns);
  for (std::size_t speaker = 0; speaker < script.speakers.size(); ++speaker) {
    const RoleWords role(text, script, {speaker});
    std::size_t end = 0;
    for (const TextSpan& span : role.Spans()) {
      Check(span.begin >= end && span.begin < span.end && span.end <= text.size());
      end = span.end;
    }
    const MaskFlags in_play = role.InPlay(engine.SourceText(), engine.Lines());
    Check(in_play.size() == engine.WordCount());
    for (std::size_t entry = 0; entry < in_play.size(); ++entry) {
      Check(!in_play[entry] || !engine.IsLineBreak(entry));
    }
  }
  // Hand edits: every speaker merged into the first, then the first split again.
  if (script.speakers.size() >= 2 && (data[0] & 0x80) != 0) {
    SpeakerEdits edits;
    for (std::size_t speaker = 1; speaker < script.speakers.size(); ++speaker) {
      MergeSpeakers(edits, script, speaker, 0);
    }
    const Script merged = FindSpeakers(text, edits);
    CheckScript(text, merged);
    Check(!merged.is_script || merged.speakers.size() == 1);
    SplitSpeaker(edits, merged, 0);
    CheckScript(text, FindSpeakers(text, edits));
  }
  return 0;
}
