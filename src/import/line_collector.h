// The lines of a document read from markup (HTML, Markdown) as its reader walks it:
// text gathers into the current line, a heading opens a new section, blank lines
// mark paragraph ends. Shared by the readers so they end lines the same way.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "import/imported_document.h"
#include "import/line_split.h"

namespace versetta {

class LineCollector {
 protected:
  LineCollector() { document_.Sections.emplace_back(); }

  // The line gathered so far ends here; nothing while a heading is read.
  void EndLine() {
    if (in_heading_) return;
    const std::string_view kept = TrimBlanks(line_);
    if (!kept.empty()) document_.Sections.back().Lines.emplace_back(kept);
    line_.clear();
  }

  // One empty line between paragraphs, never two in a row or at a section's start.
  void BlankLine() {
    auto& lines = document_.Sections.back().Lines;
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
  }

  // The heading just read opens a section of its own.
  void EndHeading() {
    in_heading_ = false;
    ImportedSection& section = document_.Sections.emplace_back();
    section.Heading = TrimBlanks(line_);
    line_.clear();
  }

  ImportedDocument TakeDocument() {
    EndLine();
    for (ImportedSection& section : document_.Sections) {
      while (!section.Lines.empty() && section.Lines.back().empty()) section.Lines.pop_back();
    }
    return std::move(document_);
  }

  ImportedDocument document_;
  std::string line_;
  bool in_heading_ = false;
};

}  // namespace versetta
