/*
 * Extracts a PDF's text with poppler page by page, splitting each page into trimmed, non-empty
 * lines. CleanPages then strips repeated headers, footers and page numbers and rejoins hyphenated
 * words. Each cleaned page becomes a section with no heading. The file is refused when poppler
 * cannot open it, when it is locked, or when no page keeps any text.
 */
#include "import/pdf_reader.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#include "import/import_refusal.h"
#include "import/line_split.h"

namespace versetta {
namespace {

void Silent(const std::string&, void*) {}

// The line with every run of digits as "#": "Page 3 of 9" and "Page 4 of 9" repeat.
std::string Shape(std::string_view line) {
  // Example: "Page 12 of 340" becomes "Page # of #".
  std::string shape;
  for (const char c : line) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit) {
      shape += c;
    } else if (shape.empty() || shape.back() != '#') {
      shape += '#';
    }
  }
  return shape;
}

bool IsPageNumber(std::string_view line) {
  const std::string shape = Shape(line);
  return shape == "#" || shape == "- # -" || shape == "Page #" || shape == "page #" ||
         shape == "Page # of #" || shape == "# / #";
}

// Any byte from 0x80 up counts, so a word that continues with a non-ASCII letter is also joined.
bool IsLower(unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 0x80; }

}  // namespace

std::vector<std::vector<std::string>> PdfReader::CleanPages(
    std::vector<std::vector<std::string>> pages) {
  // A line repeats when its shape stands first (or last) on at least half the pages,
  // and on at least three of them.
  std::map<std::string, std::size_t> tops, bottoms;
  for (const auto& page : pages) {
    if (page.empty()) continue;
    ++tops[Shape(page.front())];
    ++bottoms[Shape(page.back())];
  }
  // Example: 10 pages need 5 matches and 4 pages need 3, so a PDF of one or two pages loses only
  // page numbers here.
  const std::size_t needed = std::max<std::size_t>(3, (pages.size() + 1) / 2);
  for (auto& page : pages) {
    // The counts were taken from the uncut pages, so a second line is removed only if its own
    // shape stood first often enough.
    while (!page.empty() && (IsPageNumber(page.front()) || tops[Shape(page.front())] >= needed)) {
      page.erase(page.begin());
    }
    while (!page.empty() && (IsPageNumber(page.back()) || bottoms[Shape(page.back())] >= needed)) {
      page.pop_back();
    }
    // "beauti-" at a line's end and "ful things" below it: "beautiful" / "things".
    for (std::size_t i = 0; i + 1 < page.size(); ++i) {
      std::string& line = page[i];
      std::string& next = page[i + 1];
      // The join is skipped when the hyphen follows a space or another hyphen, or when the next
      // line starts with an ASCII capital, digit or sign, so "well-" above "Known" stays.
      if (line.size() < 2 || line.back() != '-' || line[line.size() - 2] == ' ' ||
          line[line.size() - 2] == '-' || next.empty() ||
          !IsLower(static_cast<unsigned char>(next.front()))) {
        continue;
      }
      const std::size_t space = next.find(' ');
      line.pop_back();
      line += next.substr(0, space);
      // When the next line was a single word it becomes empty and is erased below; otherwise its
      // remaining words stay on it.
      next =
          space == std::string::npos ? std::string() : std::string(TrimBlanks(next.substr(space)));
    }
    std::erase_if(page, [](const std::string& line) { return line.empty(); });
  }
  return pages;
}

ImportedDocument PdfReader::Read(std::string_view bytes, const std::string& file) {
  poppler::set_debug_error_function(&Silent, nullptr);
  // poppler takes the length as an int, so larger input is refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw ImportRefusal(RefusalReason::kTooLarge, file, "the file is too large");
  }
  std::unique_ptr<poppler::document> pdf(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!pdf) throw ImportRefusal(RefusalReason::kDamaged, file, "it is encrypted or damaged");
  if (pdf->is_locked()) throw ImportRefusal(RefusalReason::kDamaged, file, "it is encrypted");
  std::vector<std::vector<std::string>> pages;
  for (int i = 0; i < pdf->pages(); ++i) {
    std::unique_ptr<poppler::page> page(pdf->create_page(i));
    auto& lines = pages.emplace_back();
    // A page poppler cannot create still gets an empty entry, so it counts toward CleanPages'
    // threshold.
    if (!page) continue;
    const poppler::byte_array utf8 = page->text().to_utf8();
    std::string text(utf8.begin(), utf8.end());
    // Poppler ends a page with a form feed.
    std::replace(text.begin(), text.end(), '\f', '\n');
    for (const std::string_view line : SplitLines(text)) {
      const std::string_view kept = TrimBlanks(line);
      if (!kept.empty()) lines.emplace_back(kept);
    }
  }
  ImportedDocument document;
  bool any = false;
  for (auto& lines : CleanPages(std::move(pages))) {
    any = any || !lines.empty();
    // Empty pages still become empty sections; only a document whose pages are all empty is
    // refused.
    document.Sections.emplace_back().Lines = std::move(lines);
  }
  if (!any) {
    throw ImportRefusal(RefusalReason::kEmpty, file,
                        "the PDF has no text (it may be a scanned picture)");
  }
  return document;
}

}  // namespace versetta
