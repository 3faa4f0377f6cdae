/*
 * Turns Markdown into sections of lines by running md4c over the text and answering its callbacks
 * with a LineCollector. Entering any block ends the line in progress, leaving a block ends it
 * again and may add a blank line, and text callbacks append to the line. While a heading is read,
 * in_heading_ holds lines together until leaving the heading block opens its section.
 */
#include "import/markdown_reader.h"

#include <md4c.h>

#include <string>

#include "import/line_collector.h"
#include "import/line_split.h"

namespace versetta {
namespace {

class Collector : LineCollector {
 public:
  // md4c hands the collector back as its user pointer; returning 0 lets the parse go on.
  static int EnterBlock(MD_BLOCKTYPE type, void*, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    collector.EndLine();
    if (type == MD_BLOCK_H) collector.in_heading_ = true;
    return 0;
  }

  static int LeaveBlock(MD_BLOCKTYPE type, void*, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    if (type == MD_BLOCK_H) {
      collector.EndHeading();
      return 0;
    }
    // Cells add a space instead of ending the line, so a table row reads as one line, "a b", once
    // trimmed.
    if (type == MD_BLOCK_TD || type == MD_BLOCK_TH) {
      collector.line_ += ' ';
      return 0;
    }
    collector.EndLine();
    // A paragraph, a code block, a quote or a whole list stands apart from what follows.
    if (type == MD_BLOCK_P || type == MD_BLOCK_CODE || type == MD_BLOCK_UL || type == MD_BLOCK_OL ||
        type == MD_BLOCK_QUOTE || type == MD_BLOCK_TABLE) {
      collector.BlankLine();
    }
    return 0;
  }

  // Emphasis, links and other spans add nothing; only their text arrives, through Text.
  static int Span(MD_SPANTYPE, void*, void*) { return 0; }

  static int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    const std::string_view piece(text, size);
    switch (type) {
      // Hard and soft breaks both end the line, so verse keeps its lines; inside a heading they
      // become a space.
      case MD_TEXT_BR:
      case MD_TEXT_SOFTBR:
        if (collector.in_heading_) {
          collector.line_ += ' ';
        } else {
          collector.EndLine();
        }
        break;
      case MD_TEXT_HTML:
        break;
      case MD_TEXT_NULLCHAR:
        collector.line_ += "\xEF\xBF\xBD";
        break;
      // md4c passes the entity as written, such as "&amp;"; an unknown one stays as it was
      // written.
      case MD_TEXT_ENTITY:
        collector.line_ += DecodeEntities(piece);
        break;
      default:
        // Code blocks bring their own line breaks.
        for (std::size_t i = 0; i < piece.size(); ++i) {
          if (piece[i] == '\n' && !collector.in_heading_) {
            collector.EndLine();
          } else {
            collector.line_ += piece[i] == '\n' ? ' ' : piece[i];
          }
        }
        break;
    }
    return 0;
  }

  ImportedDocument Finish() { return TakeDocument(); }
};

}  // namespace

ImportedDocument MarkdownReader::Read(std::string_view text) {
  Collector collector;
  MD_PARSER parser{};
  parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH;
  parser.enter_block = &Collector::EnterBlock;
  parser.leave_block = &Collector::LeaveBlock;
  parser.enter_span = &Collector::Span;
  parser.leave_span = &Collector::Span;
  parser.text = &Collector::Text;
  md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &collector);
  return collector.Finish();
}

}  // namespace versetta
