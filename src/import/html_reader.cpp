/*
 * Reads HTML into an ImportedDocument in a single forward scan, without building a tree. Read
 * alternates text runs and tags. Text goes to Builder::AddText, with whitespace collapsed except
 * inside pre. Comments, declarations and processing instructions are passed over, and the content
 * of skipped elements is jumped to their closing tag. Other tags go to Builder::Tag, which ends
 * lines at block elements, adds blank lines after paragraph-like ones and marks headings, all on
 * LineCollector's line state. Finish returns the collected document.
 */
#include "import/html_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "import/line_collector.h"
#include "import/line_split.h"

namespace versetta {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Elements whose content is not text of the page.
bool IsSkipped(std::string_view name) {
  return name == "script" || name == "style" || name == "head" || name == "template" ||
         name == "noscript" || name == "svg" || name == "math";
}

// Elements that end the line they stand in.
bool BreaksLine(std::string_view name) {
  // The array's size must equal the number of names listed; there are 24.
  static constexpr std::array<std::string_view, 24> kBlocks = {
      "br",      "p",     "div",   "li",      "tr",      "blockquote", "pre",    "section",
      "article", "table", "ul",    "ol",      "dd",      "dt",         "hr",     "header",
      "footer",  "nav",   "aside", "address", "caption", "figure",     "center", "body"};
  return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

// Elements after which a blank line stands.
bool EndsParagraph(std::string_view name) {
  return name == "p" || name == "blockquote" || name == "pre" || name == "ul" || name == "ol" ||
         name == "table" || name == "hr";
}

bool IsHeading(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

class Builder : LineCollector {
 public:
  void AddText(std::string_view raw, bool preformatted) {
    // Entities are decoded first, so characters they produce are treated the same as literal ones
    // below.
    const std::string text = DecodeEntities(raw);
    for (const char c : text) {
      // Inside pre a newline ends the line, but inside a heading it falls through and becomes a
      // space, keeping the heading on one line.
      if (c == '\n' && preformatted && !in_heading_) {
        EndLine();
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        if (preformatted) {
          line_ += ' ';
        } else if (!line_.empty() && line_.back() != ' ') {
          line_ += ' ';
        }
      } else {
        line_ += c;
      }
    }
  }

  void Tag(std::string_view name, bool closing) {
    if (IsHeading(name)) {
      if (!closing) {
        // An opening heading ends the current line first, so the heading's text stands alone.
        EndLine();
        in_heading_ = true;
      } else if (in_heading_) {
        EndHeading();
      }
      return;
    }
    if (name == "br" && in_heading_) {
      line_ += ' ';
    } else if (BreaksLine(name)) {
      EndLine();
      // Closing p, blockquote, pre, ul, ol or table adds a blank line after the break; hr adds one
      // for both its opening and closing tags.
      if (closing && EndsParagraph(name)) BlankLine();
      if (name == "hr") BlankLine();
    } else if (name == "td" || name == "th") {
      // Table cells in one row are separated by a space.
      line_ += ' ';
    }
  }

  ImportedDocument Finish() {
    // A heading still open at the end stops being one before the document is taken.
    in_heading_ = false;
    return TakeDocument();
  }
};

// Finds `needle` in `text` from `from` without regard to ASCII case.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  // from must not exceed the text's size; Read passes a position just past a ">".
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                              needle.begin(), needle.end(), [](char a, char b) {
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                              });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

ImportedDocument HtmlReader::Read(std::string_view text) {
  Builder builder;
  int preformatted = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    builder.AddText(text.substr(i, open == std::string_view::npos ? open : open - i),
                    preformatted > 0);
    if (open == std::string_view::npos) break;
    // An unclosed comment hides the rest of the text.
    if (text.substr(open, 4) == "<!--") {
      const std::size_t end = text.find("-->", open + 4);
      i = end == std::string_view::npos ? text.size() : end + 3;
      continue;
    }
    // A "<" that starts no tag is text.
    const bool closing = open + 1 < text.size() && text[open + 1] == '/';
    const std::size_t name_start = open + (closing ? 2 : 1);
    if (name_start >= text.size() || !std::isalpha(static_cast<unsigned char>(text[name_start]))) {
      // Declarations and processing instructions such as "<!DOCTYPE html>" or "<?xml ...?>" are
      // passed over up to the next ">".
      if (name_start < text.size() && (text[name_start] == '!' || text[name_start] == '?')) {
        const std::size_t end = text.find('>', name_start);
        i = end == std::string_view::npos ? text.size() : end + 1;
      } else {
        builder.AddText("<", preformatted > 0);
        i = open + 1;
      }
      continue;
    }
    std::size_t name_end = name_start;
    // The name ends at the first character that is not alphanumeric, so "<h1 class=x>" gives "h1";
    // attributes are passed over up to the first ">", even one inside a quoted value.
    while (name_end < text.size() && std::isalnum(static_cast<unsigned char>(text[name_end]))) {
      ++name_end;
    }
    const std::string name = Lower(text.substr(name_start, name_end - name_start));
    const std::size_t end = text.find('>', name_end);
    // Text before the cut-off tag has already been added, so it is kept.
    if (end == std::string_view::npos) break;  // a tag cut off at the end of the file
    i = end + 1;
    // A self-closing form such as "<svg/>" has no content to skip. Otherwise reading resumes at
    // the closing tag, which then arrives as an ordinary closing tag.
    if (!closing && IsSkipped(name) && text[end - 1] != '/') {
      const std::size_t close = FindNoCase(text, "</" + name, i);
      i = close == std::string_view::npos ? text.size() : close;
      continue;
    }
    // pre tags are counted, so nested ones keep preformatting until the last closes, and stray
    // closers never drive the count below zero.
    if (name == "pre") preformatted = std::max(0, preformatted + (closing ? -1 : 1));
    builder.Tag(name, closing);
  }
  return builder.Finish();
}

}  // namespace versetta
