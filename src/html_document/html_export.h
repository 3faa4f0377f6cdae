// The HTML export, without the save dialog.
//
//   HtmlViewStyle style{background, u"Courier New", 10, font_colour};
//   std::string bytes = ExportHtml(view_lines, style);   // write these to the file
//
// `view_lines` are the view's lines exactly as shown, with cover marks (char 3)
// framing covered words (the lines PracticeEngine::Render returns). The result is
// the file: UTF-8 without byte-order mark (standard four-byte sequences outside the
// Basic Multilingual Plane), CR LF after every line, one body line per view line,
// view lines + 13 lines in all. Colours are RGB: a system colour must be resolved
// by the caller (DecodeColorCode in engine/color_code.h tells one from RGB).
//
//   HtmlDocument(lines, style)   the UTF-16 document
//   HtmlFileBytes(document)      the file: UTF-8, the cut at the first
//                                "</HTML>", the charset line, CR LF line ends
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color_code.h"
#include "engine/view_rows.h"

namespace versetta {

// "#RRGGBB", upper-case hexadecimal.
std::string HtmlColor(Rgb colour);

struct HtmlViewStyle {
  Rgb background{255, 255, 255};
  std::u16string font_face = u"Courier New";  // empty: no FACE part
  int point_size = 10;                        // > 0: "10pt"; 0: no size part; < 0: pixels ("13px")
  Rgb font_color{0, 0, 0};
};

// The generator's document, lines joined by CR LF. No lines counts as one empty
// line (an empty view).
std::u16string HtmlDocument(const ViewRows& lines, const HtmlViewStyle& style);

std::string HtmlFileBytes(std::u16string_view document);

std::string ExportHtml(const ViewRows& lines, const HtmlViewStyle& style);

}  // namespace versetta
