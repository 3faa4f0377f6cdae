/*
 * Reads .docx, .odt and .epub by taking XML entries from a ZipArchive and parsing them with
 * pugixml. For Word and OpenDocument, a recursive walk gathers each paragraph's text into a line
 * and hands it to a ParagraphWalker, which opens a section for each non-empty heading and adds a
 * blank line after other paragraphs. The first paragraph styled Title becomes the title instead.
 * For EPUB, the container names the package file, whose manifest and spine give the chapters in
 * reading order; HtmlReader reads each chapter, which is then folded into one section.
 */
#include "import/office_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "import/html_reader.h"
#include "import/import_refusal.h"
#include "import/line_split.h"
#include "import/zip_archive.h"

namespace versetta {
namespace {

// The name without its namespace prefix: "w:p" is "p".
std::string_view Local(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_document Parse(const std::string& xml, const std::string& file) {
  pugi::xml_document document;
  // Entities beyond the five of XML stay as written: a DTD's never grow the text.
  const pugi::xml_parse_result result =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) throw ImportRefusal(RefusalReason::kDamaged, file, "it is damaged");
  return document;
}

std::string Entry(ZipArchive& zip, const std::string& name, const std::string& file) {
  std::optional<std::string> bytes = zip.Read(name);
  // An entry the archive cannot give back makes the file damaged, not empty.
  if (!bytes) throw ImportRefusal(RefusalReason::kDamaged, file, "it is damaged");
  return std::move(*bytes);
}

class ParagraphWalker {
 public:
  ImportedDocument document;

  ParagraphWalker() { document.Sections.emplace_back(); }

  // Blanks are trimmed first; an empty line is dropped, and an empty heading opens no section.
  void Line(std::string_view text, bool heading) {
    const std::string_view kept = TrimBlanks(text);
    if (heading && !kept.empty()) {
      document.Sections.emplace_back().Heading = kept;
    } else if (!kept.empty()) {
      document.Sections.back().Lines.emplace_back(kept);
    }
  }

  void EndParagraph(std::string& line, bool heading) {
    Line(line, heading);
    line.clear();
    // A heading gets no blank after it, since the section it opens starts empty. After a
    // paragraph, one blank is added unless the section has no lines or already ends with a blank.
    if (!heading) {
      auto& lines = document.Sections.back().Lines;
      if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    }
  }
};

// A Word paragraph's text: runs, tabs and breaks; deleted text and field codes go.
void DocxRuns(const pugi::xml_node& node, std::string& line, ParagraphWalker& walker) {
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view name = Local(child);
    if (name == "t") {
      line += child.text().get();
    } else if (name == "tab") {
      line += ' ';
    } else if (name == "br" || name == "cr") {
      walker.Line(line, false);
      line.clear();
    } else if (name != "del" && name != "instrText" && name != "pPr" && name != "rPr") {
      DocxRuns(child, line, walker);
    }
  }
}

void DocxBody(const pugi::xml_node& node, ParagraphWalker& walker) {
  for (const pugi::xml_node& child : node.children()) {
    // Anything that is not a paragraph (the body, a table, its cells) is searched for paragraphs,
    // so table text comes in document order.
    if (Local(child) != "p") {
      DocxBody(child, walker);
      continue;
    }
    const std::string style = child.child("w:pPr").child("w:pStyle").attribute("w:val").value();
    // Style ids such as "Heading1" or "heading2" make a heading paragraph.
    const bool heading = style.starts_with("Heading") || style.starts_with("heading");
    std::string line;
    DocxRuns(child, line, walker);
    // This applies only while the title is still empty; after that, a Title paragraph is read as a
    // plain paragraph.
    if (style == "Title" && walker.document.Title.empty()) {
      walker.document.Title = TrimBlanks(line);
      continue;
    }
    walker.EndParagraph(line, heading);
  }
}

// An OpenDocument paragraph's text: spans, runs of spaces, tabs and line breaks;
// notes go.
void OdtRuns(const pugi::xml_node& node, std::string& line, ParagraphWalker& walker) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata) {
      line += child.value();
      continue;
    }
    const std::string_view name = Local(child);
    if (name == "s") {
      // text:s stands for a run of spaces. The count is held between 1 and 100, so c="0" gives one
      // space and c="5000" gives 100, which keeps a large count from swelling the line.
      const int count = std::max(1, child.attribute("text:c").as_int(1));
      line.append(static_cast<std::size_t>(std::min(count, 100)), ' ');
    } else if (name == "tab") {
      line += ' ';
    } else if (name == "line-break") {
      walker.Line(line, false);
      line.clear();
    } else if (name != "note" && name != "annotation") {
      OdtRuns(child, line, walker);
    }
  }
}

void OdtBody(const pugi::xml_node& node, ParagraphWalker& walker) {
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view name = Local(child);
    if (name == "p" || name == "h") {
      std::string line;
      OdtRuns(child, line, walker);
      if (std::string_view(child.attribute("text:style-name").value()) == "Title" &&
          walker.document.Title.empty()) {
        walker.document.Title = TrimBlanks(line);
        continue;
      }
      walker.EndParagraph(line, name == "h");
    } else if (name != "tracked-changes" && name != "sequence-decls") {
      OdtBody(child, walker);
    }
  }
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must be present: "%20" becomes a space, while "%zz", or "%2" at the end,
    // stays as written.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The entry a link names, from the folder of the file that holds the link.
std::string Resolve(std::string_view folder, std::string_view href) {
  // Example: folder "OEBPS/" with href "../Text/ch1.xhtml#s2" gives "OEBPS/../Text/ch1.xhtml",
  // whose parts reduce to "Text/ch1.xhtml".
  href = href.substr(0, href.find('#'));
  std::vector<std::string> parts;
  const std::string path = std::string(folder) + PercentDecoded(href);
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    // ".." drops the previous part but never climbs above the archive's root; empty and "." parts
    // vanish, so "a//./b" becomes "a/b".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

}  // namespace

ImportedDocument OfficeReader::ReadDocx(std::string_view bytes, const std::string& file) {
  ZipArchive zip(bytes, file);
  const pugi::xml_document xml = Parse(Entry(zip, "word/document.xml", file), file);
  ParagraphWalker walker;
  DocxBody(xml.document_element(), walker);
  return std::move(walker.document);
}

ImportedDocument OfficeReader::ReadOdt(std::string_view bytes, const std::string& file) {
  ZipArchive zip(bytes, file);
  const pugi::xml_document xml = Parse(Entry(zip, "content.xml", file), file);
  ParagraphWalker walker;
  const pugi::xml_node body = xml.document_element().child("office:body");
  // When office:body exists, only it is walked; otherwise the whole root is.
  OdtBody(body ? body : xml.document_element(), walker);
  return std::move(walker.document);
}

ImportedDocument OfficeReader::ReadEpub(std::string_view bytes, const std::string& file) {
  ZipArchive zip(bytes, file);
  const pugi::xml_document container = Parse(Entry(zip, "META-INF/container.xml", file), file);
  const std::string opf_path = container.document_element()
                                   .child("rootfiles")
                                   .child("rootfile")
                                   .attribute("full-path")
                                   .value();
  const pugi::xml_document opf = Parse(Entry(zip, opf_path, file), file);
  // The package's folder keeps its slash: "OEBPS/content.opf" gives "OEBPS/". With no slash, npos
  // + 1 wraps to 0 and the folder is empty.
  const std::string folder = opf_path.substr(0, opf_path.find_last_of('/') + 1);
  const pugi::xml_node package = opf.document_element();
  std::map<std::string, std::string, std::less<>> hrefs;
  for (const pugi::xml_node& item : package.child("manifest").children("item")) {
    const std::string_view properties = item.attribute("properties").value();
    if (properties.find("nav") != std::string_view::npos) continue;  // the table of contents
    // Manifest ids map to entry names resolved from the package's folder; a repeated id keeps its
    // last href.
    hrefs[item.attribute("id").value()] = Resolve(folder, item.attribute("href").value());
  }
  ImportedDocument document;
  // Each chapter is read once, however often the spine names it: the zip's limits
  // bound what its entries unpack to, once each.
  std::set<std::string, std::less<>> read;
  for (const pugi::xml_node& ref : package.child("spine").children("itemref")) {
    // Spine items marked linear="no" are left out, as are ids the manifest lacks. Entries that
    // cannot be read are skipped rather than refusing the file.
    if (std::string_view(ref.attribute("linear").value()) == "no") continue;
    const auto found = hrefs.find(std::string_view(ref.attribute("idref").value()));
    if (found == hrefs.end() || !read.insert(found->second).second) continue;
    const std::optional<std::string> page = zip.Read(found->second);
    if (!page) continue;
    // A chapter is one section, named by its first heading; headings within it stay lines.
    ImportedSection chapter;
    for (const ImportedSection& part : HtmlReader::Read(*page).Sections) {
      // While the chapter has no heading, it takes each part's heading in turn, so the first
      // non-empty heading names it. After that, a heading becomes a line, preceded by a blank when
      // lines come before it.
      if (chapter.Heading.empty()) {
        chapter.Heading = part.Heading;
      } else if (!part.Heading.empty()) {
        if (!chapter.Lines.empty()) chapter.Lines.emplace_back();
        chapter.Lines.push_back(part.Heading);
      }
      chapter.Lines.insert(chapter.Lines.end(), part.Lines.begin(), part.Lines.end());
    }
    // A chapter with no lines is dropped, even when it has a heading.
    if (!chapter.Lines.empty()) document.Sections.push_back(std::move(chapter));
  }
  // At least one section always comes back, even from an EPUB with no readable text.
  if (document.Sections.empty()) document.Sections.emplace_back();
  return document;
}

}  // namespace versetta
