/*
 * Turns Fountain screenplay text into an ImportedDocument. Read first strips boneyard and notes
 * from the whole text, since they may span lines, and then splits it into lines. An optional title
 * page at the top supplies only the title. The remaining lines are walked once: "#" lines open a
 * new section with that heading, synopses and page breaks are dropped, forcing marks and emphasis
 * are removed, and blank lines collapse into at most one empty line between kept lines. Trailing
 * empty lines are removed from each section at the end.
 */
#include "import/fountain_reader.h"

#include <string>
#include <vector>

#include "import/line_split.h"

namespace versetta {
namespace {

// The text without /* boneyard */ and [[notes]], which may span lines.
std::string WithoutComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const bool bone = text.substr(i, 2) == "/*";
    const bool note = text.substr(i, 2) == "[[";
    // An opener without a closer is kept as ordinary text, because find returns npos and the
    // character is copied.
    const std::size_t end = bone   ? text.find("*/", i + 2)
                            : note ? text.find("]]", i + 2)
                                   : std::string_view::npos;
    if (end != std::string_view::npos) {
      i = end + 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Emphasis (*, **, _) goes; a backslash keeps the character after it.
std::string WithoutEmphasis(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A backslash at the very end has nothing after it, so it is kept as a plain character.
    if (line[i] == '\\' && i + 1 < line.size()) {
      out += line[++i];
    } else if (line[i] != '*' && line[i] != '_') {
      out += line[i];
    }
  }
  return out;
}

bool IsTitlePageKey(std::string_view line) {
  const std::size_t colon = line.find(':');
  // The key must be letters and spaces before the first colon, and must not be empty; "INT. HOUSE:
  // NIGHT" fails at the dot.
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ')) return false;
  }
  return true;
}

}  // namespace

ImportedDocument FountainReader::Read(std::string_view text) {
  ImportedDocument document;
  const std::string clean = WithoutComments(text);
  const std::vector<std::string_view> lines = SplitLines(clean);
  std::size_t i = 0;
  // The title page: "Key: value" lines (values may run on indented lines) up to a blank.
  if (!lines.empty() && IsTitlePageKey(lines[0])) {
    bool in_title = false;
    for (; i < lines.size() && !TrimBlanks(lines[i]).empty(); ++i) {
      const std::string_view line = lines[i];
      // Indented lines are continuation values even when they look like keys.
      if (IsTitlePageKey(line) && line[0] != ' ' && line[0] != '\t') {
        const std::string_view key = line.substr(0, line.find(':'));
        // Each key line resets in_title, so continuation lines belong to the latest key.
        in_title = key == "Title" || key == "title";
        const std::string_view value = TrimBlanks(line.substr(key.size() + 1));
        if (in_title && !value.empty()) document.Title = WithoutEmphasis(value);
      } else if (in_title && document.Title.empty()) {
        // An empty "Title:" takes its first continuation line; later continuation lines are
        // ignored once the title is set.
        document.Title = WithoutEmphasis(TrimBlanks(line));
      }
    }
  }
  // Lines before any heading go to a first section without a heading. The pointer is reassigned
  // right after every emplace_back, so a reallocation never leaves it dangling.
  ImportedSection* section = &document.Sections.emplace_back();
  for (; i < lines.size(); ++i) {
    std::string_view line = TrimBlanks(lines[i]);
    if (line.starts_with("#")) {
      while (line.starts_with("#")) line.remove_prefix(1);
      section = &document.Sections.emplace_back();
      section->Heading = WithoutEmphasis(TrimBlanks(line));
      continue;
    }
    // Synopses and page breaks are for the writer, not the stage.
    if ((line.starts_with("=") && !line.starts_with("==")) || line.starts_with("===")) continue;
    if (line.empty()) {
      // An empty line is added only after a non-empty kept line, so a run of blanks gives one and
      // a section never starts with one.
      if (!section->Lines.empty() && !section->Lines.back().empty()) section->Lines.emplace_back();
      continue;
    }
    // Forcing marks: ! action, @ character, . scene heading, > transition or centred, ~ lyric.
    if (line.starts_with("!") || line.starts_with("@") || line.starts_with("~") ||
        line.starts_with(">") || (line.starts_with(".") && !line.starts_with(".."))) {
      // A line starting with ".." is not a scene heading, so an ellipsis keeps its dots.
      line.remove_prefix(1);
    }
    // Removes the closing mark of centred text, as in ">THE END<".
    if (line.ends_with("<")) line.remove_suffix(1);
    // "^" marks the second speaker of dual dialogue.
    if (line.ends_with("^")) line.remove_suffix(1);
    std::string kept = WithoutEmphasis(TrimBlanks(line));
    // A line reduced to nothing by marks and emphasis is dropped, not kept as a blank line.
    if (!kept.empty()) section->Lines.push_back(std::move(kept));
  }
  for (ImportedSection& each : document.Sections) {
    while (!each.Lines.empty() && each.Lines.back().empty()) each.Lines.pop_back();
  }
  return document;
}

}  // namespace versetta
