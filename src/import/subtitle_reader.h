// SubRip (.srt) and WebVTT (.vtt) subtitles: the spoken lines, without cue numbers,
// times, styling tags or the file's header, notes and styles.
#pragma once

#include <string_view>

#include "import/imported_document.h"

namespace versetta {

class SubtitleReader {
 public:
  // `text` is UTF-8. Each cue's lines follow each other; cues are not separated.
  static ImportedDocument Read(std::string_view text);
};

}  // namespace versetta
