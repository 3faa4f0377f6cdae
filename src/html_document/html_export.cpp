/*
 * Turns view rows into an HTML 3.2 page and then into file bytes. HtmlDocument writes a fixed
 * head, a body whose base font comes from the style, and each row through BodyWriter. BodyWriter
 * escapes characters and opens or closes a FONT tag whenever the wanted colours change: digits get
 * their own text colour, covered text gets the cover colours, and cover marks switch the cover
 * state on and off. HtmlFileBytes converts the document to UTF-8, cuts it at the first "</HTML>",
 * inserts a charset line and makes every line end CR LF. ExportHtml chains the two.
 */
#include "html_document/html_export.h"

#include <optional>

#include "engine/cover_mark.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

constexpr Rgb kCoverText = RgbFromColorCode(kCoverTextColor);
constexpr Rgb kCoverBack = RgbFromColorCode(kCoverBackColor);
constexpr Rgb kDigitText = RgbFromColorCode(kDigitColor);
constexpr int kTabWidth = 8;

// Widens each byte to one char16_t, so it is meant only for ASCII text.
void Append(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

// The colours of one colour tag: text, and background when it has one.
struct Colours {
  Rgb text;
  // With no background, digits outside a cover keep the page's background behind them.
  std::optional<Rgb> back;
  friend bool operator==(const Colours&, const Colours&) = default;
};

class BodyWriter {
 public:
  // The output string is held by reference, so the writer must not outlive it.
  explicit BodyWriter(std::u16string& out) : out_(out) {}

  void Line(std::u16string_view line) {
    Content(line);
    Append(out_, "<BR>\r\n");
  }

  // A line read right to left: a block of its own, so that a browser orders it by
  // the bidirectional algorithm from the right; no colour runs across its edges.
  void RightToLeftLine(std::u16string_view line) {
    // Open colours are closed before the DIV and again before it ends, so no FONT element crosses
    // the block's edges.
    CloseAll();
    Append(out_, "<DIV DIR=\"rtl\" ALIGN=RIGHT>");
    Content(line);
    CloseAll();
    Append(out_, "</DIV>\r\n");
  }

  // The closing-tags line (without its line end).
  void CloseAll() {
    if (open_) Append(out_, "</FONT>");
    open_.reset();
  }

 private:
  void Content(std::u16string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char16_t c = line[i];
      // in_cover_ is never reset between lines, so a cover left open at a line's end carries on
      // into the next line.
      if (c == kCoverMark16) {
        // The cover starts or ends here: the colours change at the mark, for the
        // character after it (none at the end of the line).
        in_cover_ = !in_cover_;
        std::size_t next = i + 1;
        while (next < line.size() && line[next] == kCoverMark16) ++next;
        // At the line's end the null character is not a digit, so the colours follow only the
        // cover state.
        Want(WantedFor(next < line.size() ? line[next] : u'\0'));
        continue;
      }
      Want(WantedFor(c));
      if (c == u' ') {
        std::size_t next = i + 1;
        while (next < line.size() && line[next] == kCoverMark16) ++next;
        // A space followed, past any marks, by another space becomes a non-breaking space so the
        // browser keeps the run; the last space of a run stays plain. Example: "a", three spaces,
        // "b" gives two non-breaking spaces and one plain space.
        Append(out_, next < line.size() && line[next] == u' ' ? "&nbsp;" : " ");
      } else if (c == u'\t') {
        // A tab is always eight non-breaking spaces, whatever its column.
        for (int k = 0; k < kTabWidth; ++k) Append(out_, "&nbsp;");
      } else if (c == u'&') {
        Append(out_, "&amp;");
      } else if (c == u'<') {
        Append(out_, "&lt;");
      } else if (c == u'>') {
        Append(out_, "&gt;");
      } else {
        out_.push_back(c);
      }
    }
  }

  // Digits always take the digit colour, with the cover background only inside a cover; other
  // characters are coloured only inside a cover. nullopt means the base font.
  std::optional<Colours> WantedFor(char16_t c) const {
    const bool digit = c >= u'0' && c <= u'9';
    if (digit)
      return Colours{kDigitText, in_cover_ ? std::optional<Rgb>(kCoverBack) : std::nullopt};
    if (in_cover_) return Colours{kCoverText, kCoverBack};
    return std::nullopt;
  }

  void Want(const std::optional<Colours>& wanted) {
    // Equal wishes keep the open tag, so a covered word stays one FONT run instead of one per
    // character.
    if (wanted == open_) return;
    if (open_) Append(out_, "</FONT>");
    open_.reset();
    if (wanted) {
      Append(out_, "<FONT STYLE=\"color: " + HtmlColor(wanted->text));
      if (wanted->back) Append(out_, "; background-color: " + HtmlColor(*wanted->back));
      Append(out_, "\">");
      open_ = wanted;
    }
  }

  std::u16string& out_;
  bool in_cover_ = false;
  // The colours of the FONT tag now open; nullopt when none is open.
  std::optional<Colours> open_;
};

}  // namespace

std::string HtmlColor(Rgb colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "#";
  for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    out.push_back(kHex[part >> 4]);
    // Each byte gives two digits, high nibble first; for example, {255, 128, 0} gives "#FF8000".
    out.push_back(kHex[part & 0xF]);
  }
  return out;
}

std::u16string HtmlDocument(const ViewRows& lines, const HtmlViewStyle& style) {
  std::u16string out;
  Append(out, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n");
  Append(out, "<HTML>\r\n<HEAD>\r\n<TITLE>PlusToHtml view</TITLe>\r\n</HEAD>\r\n");
  Append(out, "<BODY BGCOLOR=" + HtmlColor(style.background) +
                  " TEXT=" + HtmlColor(style.font_color) + ">\r\n");
  // The base font: the attribute part of "<FONT  FACE=... STYLE=...>".
  std::u16string font_tag = u"<FONT ";
  if (!style.font_face.empty()) {
    Append(font_tag, " FACE=\"");
    font_tag += style.font_face;
    font_tag += u'"';
  }
  Append(font_tag, " STYLE=\"color: " + HtmlColor(style.font_color));
  if (style.point_size > 0) {
    Append(font_tag, "; font-size: " + std::to_string(style.point_size) + "pt");
  } else if (style.point_size < 0) {
    Append(font_tag, "; font-size: " + std::to_string(-style.point_size) + "px");
  }
  Append(font_tag, "\">");
  Append(out, "<BASEFONT ");
  // Appending from index 5 drops the leading "<FONT", so the base font takes the FACE and STYLE
  // attributes and the closing ">".
  out.append(font_tag, 5);
  Append(out, "\r\n<DIV ALIGN=LEFT>\r\n");
  BodyWriter body(out);
  // An empty view still writes one body line, so the file keeps its fixed line count.
  if (lines.empty()) {
    body.Line(u"");
  } else {
    for (std::size_t row = 0; row < lines.size(); ++row) {
      if (lines.RightToLeft(row)) {
        body.RightToLeftLine(lines[row]);
      } else {
        body.Line(lines[row]);
      }
    }
  }
  // Closes a colour tag still open after the last row, for example when a cover reaches the end.
  body.CloseAll();
  Append(out, "\r\n</DIV>\r\n</BODY>\r\n</HTML>\r\n");
  return out;
}

std::string HtmlFileBytes(std::u16string_view document) {
  std::string text = EncodeStandardUtf8(document);
  const std::string_view kEnd = "</HTML>";
  const std::size_t end = text.find(kEnd);
  // Everything from the first "</HTML>" on is dropped, and the tag is appended exactly once; the
  // document's final line end goes with it.
  if (end != std::string::npos) text.erase(end);
  text += kEnd;
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t line_number = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t stop = start;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
    // The charset line is inserted before the document's fourth line, the TITLE line, so it stands
    // inside HEAD.
    if (++line_number == 4) out += "<meta charset=\"utf-8\"/>\r\n";
    out.append(text, start, stop - start);
    out += "\r\n";
    // The appended "</HTML>" is the last line; the loop stops after giving it its CR LF.
    if (stop == text.size()) break;
    // A CR LF pair counts as one line end; a lone CR or a lone LF also ends a line, and every line
    // end comes out as CR LF.
    if (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') ++stop;
    start = stop + 1;
  }
  return out;
}

std::string ExportHtml(const ViewRows& lines, const HtmlViewStyle& style) {
  return HtmlFileBytes(HtmlDocument(lines, style));
}

}  // namespace versetta
