#include "import/subtitle_reader.h"

#include <string>

#include "import/line_split.h"

namespace versetta {
namespace {

// The line without <i>, <c.yellow>, <v Name>, <00:01.000> tags and {\an8} overrides.
std::string StripTags(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char open = line[i];
    const char close = open == '<' ? '>' : open == '{' ? '}' : '\0';
    const std::size_t end = close ? line.find(close, i) : std::string_view::npos;
    if (end != std::string_view::npos) {
      i = end + 1;
    } else {
      out += line[i++];
    }
  }
  return DecodeEntities(out);
}

}  // namespace

ImportedDocument SubtitleReader::Read(std::string_view text) {
  ImportedDocument document;
  ImportedSection& section = document.Sections.emplace_back();
  // A cue's text runs from the line after its times to the next blank line. Blocks
  // without times (the WEBVTT header, NOTE, STYLE, REGION) carry no speech.
  bool in_cue = false;
  for (const std::string_view raw : SplitLines(text)) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty()) {
      in_cue = false;
    } else if (line.find("-->") != std::string_view::npos) {
      in_cue = true;
    } else if (in_cue) {
      std::string spoken(TrimBlanks(StripTags(line)));
      if (!spoken.empty()) section.Lines.push_back(std::move(spoken));
    }
  }
  return document;
}

}  // namespace versetta
