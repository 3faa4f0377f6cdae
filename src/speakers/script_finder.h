// Finds the speakers of a text on the fly, from the way plays and scripts are
// written: "HAMLET: To be", "Ham. To be", a name alone on its line with the speech
// below (screenplays, Fountain), extensions such as "(V.O.)" and "(CONT'D)" on the
// same speaker, directions and headings never speakers.
//
//   Script script = FindSpeakers(text);          // text as the engine holds it
//   if (script.is_script) ... script.speakers, script.lines[i].kind
//
// A text is a script only when the pattern is clear: at least two speakers with two
// or more speeches each (three for a name that text often holds by chance, such as
// a capitalised word and a full stop at a line's start). A name written with a full
// stop merges into the one longer name it begins ("Ham." into "HAMLET").
#pragma once

#include <string_view>

#include "speakers/script.h"
#include "speakers/speaker_edits.h"

namespace versetta {

Script FindSpeakers(std::u16string_view text, const SpeakerEdits& edits = {});

}  // namespace versetta
