#include "import/markdown_reader.h"

#include <md4c.h>

#include <string>

#include "import/line_split.h"

namespace versetta {
namespace {

class Collector {
 public:
  Collector() { document_.Sections.emplace_back(); }

  static int EnterBlock(MD_BLOCKTYPE type, void*, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    collector.EndLine();
    if (type == MD_BLOCK_H) collector.in_heading_ = true;
    return 0;
  }

  static int LeaveBlock(MD_BLOCKTYPE type, void*, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    if (type == MD_BLOCK_H) {
      collector.in_heading_ = false;
      ImportedSection& section = collector.document_.Sections.emplace_back();
      section.Heading = TrimBlanks(collector.line_);
      collector.line_.clear();
      return 0;
    }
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

  static int Span(MD_SPANTYPE, void*, void*) { return 0; }

  static int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    const std::string_view piece(text, size);
    switch (type) {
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

  ImportedDocument Finish() {
    EndLine();
    for (ImportedSection& section : document_.Sections) {
      while (!section.Lines.empty() && section.Lines.back().empty()) section.Lines.pop_back();
    }
    return std::move(document_);
  }

 private:
  void EndLine() {
    if (in_heading_) return;
    const std::string_view kept = TrimBlanks(line_);
    if (!kept.empty()) document_.Sections.back().Lines.emplace_back(kept);
    line_.clear();
  }

  void BlankLine() {
    auto& lines = document_.Sections.back().Lines;
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
  }

  ImportedDocument document_;
  std::string line_;
  bool in_heading_ = false;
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
