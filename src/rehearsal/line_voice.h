// What reading aloud does with each line of a text. Without roles every line is mine;
// with roles, another speaker's speech is the cue before mine, and names, directions
// and headings are left unspoken.
#pragma once

namespace versetta {

enum class LineVoice {
  kMine,    // spoken and gapped as the rehearsal order says
  kCue,     // always spoken, never a gap, never repeated on its own
  kSilent,  // neither spoken nor gapped
};

}  // namespace versetta
