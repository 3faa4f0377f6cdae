// A text read as a script: per source line what the line is (a speech and whose, a
// speaker's name, a stage direction, a heading, or plain text), and the speakers
// found, each with its number of speeches and words. A text that is no script has
// plain lines only and no speakers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace versetta {

enum class LineKind { kPlain, kSpeech, kSpeakerName, kDirection, kHeading };

inline constexpr std::size_t kNoSpeaker = static_cast<std::size_t>(-1);

// One source line of the text: the text's lines as the engine's scan breaks them
// apart (CR LF, CR and LF each end a line), as places in the text.
struct ScriptLine {
  std::size_t start = 0;   // in the text, UTF-16 units
  std::size_t length = 0;  // UTF-16 units, no line break
  LineKind kind = LineKind::kPlain;
  std::size_t speaker = kNoSpeaker;  // kSpeech and kSpeakerName: an index into speakers
  // kSpeech: where the spoken words start in the line, after a name written on it
  // ("HAMLET: "); words in brackets or parentheses after it are directions.
  std::size_t speech_begin = 0;
};

struct Speaker {
  std::u16string name;                // as written, the fullest form: "HAMLET"
  std::vector<std::u16string> forms;  // the name keys that are this speaker: "hamlet", "ham"
  std::size_t speeches = 0;
  std::size_t words = 0;  // tokens of its speeches, the engine's way, directions left out
};

struct Script {
  bool is_script = false;
  std::vector<ScriptLine> lines;
  std::vector<Speaker> speakers;
};

}  // namespace versetta
