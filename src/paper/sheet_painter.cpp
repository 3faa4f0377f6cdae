#include "paper/sheet_painter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/color_code.h"
#include "engine/cover_mark.h"
#include "paper/shaped_runs.h"
#include "paper/sheet_canvas.h"

namespace versetta {
namespace {

// The view's pixels, as many an inch as a desktop has.
constexpr double kViewDotsPerInch = 96;
// The view keeps 10 of its pixels between its edge and the text.
constexpr double kTextInsetInches = 10 / kViewDotsPerInch;
constexpr double kHeaderPoints = 9;
const QColor kHeaderColor(0x40, 0x40, 0x40);
// Latin and its signs, below the combining marks: no joining, no reordering, so a
// row is as wide as its characters' advances (kerning is off, as in the view).
constexpr char16_t kSimpleScriptsEnd = 0x0300;

// The practice font as the sheet sets it: a run of text as wide as its advances, as
// the view measures and paints it.
QFont SheetFont(QFont font) {
  font.setKerning(false);
  return font;
}

QColor FromCode(std::int32_t code) {
  const Rgb rgb = RgbFromColorCode(static_cast<std::uint32_t>(code));
  return {rgb.red, rgb.green, rgb.blue};
}

enum class Kind { kPlain, kDigit, kCovered };

// A row as the layout takes it: without its formatting codes (a tab shows as a
// space), and the stretches of it that are plain, digits or covered.
struct RowText {
  QString text;
  struct Stretch {
    int begin;
    int end;
    Kind kind;
  };
  std::vector<Stretch> stretches;
};

RowText SplitRow(std::u16string_view row) {
  RowText out;
  out.text.reserve(static_cast<qsizetype>(row.size()));
  out.stretches.reserve(8);
  bool covered = false;
  for (const char16_t unit : row) {
    if (unit == kCoverMark16) {
      covered = !covered;
      continue;
    }
    if (unit < u' ' && unit != u'\t') continue;
    const Kind kind = covered                        ? Kind::kCovered
                      : unit >= u'0' && unit <= u'9' ? Kind::kDigit
                                                     : Kind::kPlain;
    const int at = static_cast<int>(out.text.size());
    out.text.append(QChar(unit == u'\t' ? u' ' : unit));
    if (out.stretches.empty() || out.stretches.back().kind != kind) {
      out.stretches.push_back({at, at + 1, kind});
    } else {
      out.stretches.back().end = at + 1;
    }
  }
  return out;
}

QString Stripped(std::u16string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char16_t unit : text) {
    if (unit >= u' ') {
      out.append(QChar(unit));
    } else if (unit == u'\t') {
      out.append(QChar(u' '));
    }
  }
  return out;
}

// The glyphs of `run`, laid out from `origin`.
void DrawRun(SheetCanvas& canvas, QPointF origin, const ShapedRun& run, const QColor& colour) {
  QList<QPointF> places = run.glyphs.positions();
  for (QPointF& place : places) place += origin;
  canvas.DrawGlyphs(run.glyphs.rawFont(), run.glyphs.glyphIndexes(), places, colour, run.text);
}

// A line of text laid out whole in a font, never wrapped, as drawText would set it;
// read right to left, it is set against the right of a line `width` wide.
class LaidOutLine {
 public:
  LaidOutLine(const QString& text, const QFont& font, QPaintDevice& device,
              Qt::LayoutDirection direction = Qt::LayoutDirectionAuto, double width = 1e6)
      : layout_(text, font, &device) {
    QTextOption option(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    layout_.beginLayout();
    line_ = layout_.createLine();
    if (line_.isValid()) {
      line_.setLineWidth(width);
      line_.setPosition(QPointF(0, 0));
    }
    layout_.endLayout();
  }

  bool IsValid() const { return line_.isValid(); }
  double Width() const { return line_.isValid() ? line_.naturalTextWidth() : 0; }
  double Ascent() const { return line_.ascent(); }
  // The glyphs of the characters from `from`, `length` of them; all by default.
  QList<QGlyphRun> Runs(int from = -1, int length = -1) const {
    return layout_.glyphRuns(from, length);
  }
  // The same, with the characters each glyph stands for.
  QList<ShapedRun> Shaped(int from, int length) const { return ShapedRuns(layout_, from, length); }
  // Paints the line in the middle of `box`, its left at `left`.
  void Paint(SheetCanvas& canvas, double left, const QRectF& box, const QColor& colour) const {
    if (!line_.isValid()) return;
    const QPointF origin(left, box.top() + (box.height() - line_.height()) / 2);
    for (const ShapedRun& run : Shaped(0, static_cast<int>(layout_.text().size()))) {
      DrawRun(canvas, origin, run, colour);
    }
  }

 private:
  QTextLayout layout_;
  QTextLine line_;
};

int Digits(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

SheetPainter::SheetPainter(const PaperSheet& sheet, QPagedPaintDevice& device)
    : sheet_(sheet),
      device_(device),
      font_(SheetFont(sheet.Font)),
      header_font_(QStringLiteral("Arial")) {
  header_font_.setPointSizeF(kHeaderPoints);
  const QSizeF paint_size(device.width(), device.height());
  inset_ = kTextInsetInches * device.logicalDpiX();
  const QFontMetricsF header(header_font_, &device);

  // The widest row, and the gutter for the highest number, at the font's own size.
  const QFontMetricsF natural(font_, &device);  // the practice font, not yet scaled
  const double digit = natural.horizontalAdvance(QLatin1Char('0'));
  const double gutter = sheet.LineNumbers ? Digits(std::max(1, RowCount())) * digit + inset_ : 0;
  double widest = 0;
  if (sheet.Rows != nullptr) {
    // Rows of scripts whose letters keep their width side by side are summed from
    // each character's advance, remembered; only the others are shaped to be measured.
    std::vector<double> advances(kSimpleScriptsEnd, -1);
    for (const std::u16string_view row : *sheet.Rows) {
      double width = 0;
      bool simple = true;
      for (const char16_t unit : row) {
        if (unit >= kSimpleScriptsEnd) {
          simple = false;
          break;
        }
        if (unit < u' ' && unit != u'\t') continue;
        double& advance = advances[unit];
        if (advance < 0) advance = natural.horizontalAdvance(QChar(unit == u'\t' ? u' ' : unit));
        width += advance;
      }
      if (!simple) width = natural.horizontalAdvance(Stripped(row));
      widest = std::max(widest, width);
    }
  }
  const double room = paint_size.width() - gutter - 2 * inset_;
  if (widest + gutter > 0 && widest > room && room > 0) {
    // Everything shrinks together, so the numbers stay the size of the text.
    scale_ = (room + gutter) / (widest + gutter);
    font_.setPointSizeF(font_.pointSizeF() * scale_);
  }
  gutter_width_ = gutter * scale_;
  const QFontMetricsF metrics(font_, &device);
  ascent_ = metrics.ascent();
  number_baseline_ = (metrics.lineSpacing() - metrics.height()) / 2 + ascent_;
  layout_.PaintSize = paint_size;
  layout_.RowHeight = std::max(1.0, metrics.lineSpacing());
  layout_.HeaderHeight = header.lineSpacing() * 2;
}

int SheetPainter::RowCount() const {
  return sheet_.Rows == nullptr ? 0 : static_cast<int>(sheet_.Rows->size());
}

int SheetPainter::TextWidth() const {
  return static_cast<int>(
      std::floor(layout_.PaintSize.width() - gutter_width_ / scale_ - 2 * inset_));
}

WidthFunction SheetPainter::Measure() const {
  return [metrics = QFontMetricsF(SheetFont(sheet_.Font), &device_)](std::u16string_view text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(Stripped(text))));
  };
}

// The glyph of each simple character in the sheet's font, looked up once: the one
// glyph a layout of the character alone gives, from the font or its fallback, with its
// advance. A character for which that is not what a row shows (a control, a soft
// hyphen, one that gives no glyph or several) is not simple.
class SheetPainter::CharGlyphs {
 public:
  struct Glyph {
    quint32 index = 0;
    double advance = 0;
    int font = -1;  // into Font(); -1 where the character is not simple
  };

  CharGlyphs(const QFont& font, QPaintDevice& device) : font_(font), device_(device) {}

  // The glyph of `unit` (a tab shows as a space), or nullptr where a row holding it
  // must be laid out.
  const Glyph* Find(char16_t unit) {
    if (unit == u'\t') unit = u' ';
    if (unit >= kSimpleScriptsEnd) return nullptr;
    Entry& entry = entries_[unit];
    if (!entry.known) {
      entry.glyph = LookUp(unit);
      entry.known = true;
    }
    return entry.glyph.font < 0 ? nullptr : &entry.glyph;
  }
  const QRawFont& Font(int font) const { return fonts_[static_cast<std::size_t>(font)]; }

 private:
  struct Entry {
    Glyph glyph;
    bool known = false;
  };

  Glyph LookUp(char16_t unit) {
    if (unit < u' ' || (unit >= 0x7F && unit < 0xA0) || unit == 0xAD) return {};
    const LaidOutLine line(QString(QChar(unit)), font_, device_, Qt::LeftToRight);
    if (!line.IsValid()) return {};
    const QList<QGlyphRun> runs = line.Runs();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return {};
    // The glyph's own advance, as the glyphs of a row are set: the line's width would
    // also take in an overhang past it (the bar of a T).
    const QRawFont raw = runs[0].rawFont();
    const QList<QPointF> advance = raw.advancesForGlyphIndexes(runs[0].glyphIndexes());
    if (advance.size() != 1) return {};
    auto found = std::find(fonts_.begin(), fonts_.end(), raw);
    if (found == fonts_.end()) found = fonts_.insert(fonts_.end(), raw);
    return {runs[0].glyphIndexes()[0], advance[0].x(), static_cast<int>(found - fonts_.begin())};
  }

  const QFont& font_;
  QPaintDevice& device_;
  std::vector<Entry> entries_ = std::vector<Entry>(kSimpleScriptsEnd);
  std::vector<QRawFont> fonts_;
};

// Glyphs of one font in one colour, gathered from any number of rows and drawn
// together: a page's rows of one font and colour cost the canvas one call.
struct SheetPainter::Ink {
  QColor colour;
  int font = -1;
  QList<quint32> glyphs;
  QList<QPointF> places;
  GlyphText text;  // a character for each glyph

  void Put(SheetCanvas& canvas, const CharGlyphs& fonts, const QColor& glyph_colour,
           const CharGlyphs::Glyph& glyph, char16_t unit, double x, double baseline) {
    if (glyph_colour != colour || glyph.font != font) {
      Paint(canvas, fonts);
      colour = glyph_colour;
      font = glyph.font;
    }
    glyphs.append(glyph.index);
    places.append(QPointF(x, baseline));
    text.characters.append(QChar(unit == u'\t' ? u' ' : unit));
  }

  void Paint(SheetCanvas& canvas, const CharGlyphs& fonts) {
    if (glyphs.isEmpty()) return;
    canvas.DrawGlyphs(fonts.Font(font), glyphs, places, colour, text);
    glyphs = {};
    places = {};
    text.characters = {};
  }
};

void SheetPainter::Paint(SheetCanvas& canvas) const {
  CharGlyphs glyphs(font_, device_);
  const int pages = PageCount();
  for (int page = 0; page < pages; ++page) {
    if (page > 0) canvas.NewPage();
    PaintPage(canvas, page, glyphs);
  }
}

void SheetPainter::PaintPage(SheetCanvas& canvas, int page, CharGlyphs& glyphs) const {
  const double width = layout_.PaintSize.width();
  // The title at the left, the page number at the right, a hairline under them.
  const QFontMetricsF header(header_font_, &device_);
  const LaidOutLine number(QStringLiteral("%1 / %2").arg(page + 1).arg(PageCount()), header_font_,
                           device_);
  const QRectF title_box(0, 0, std::max(0.0, width - number.Width() - 2 * inset_),
                         header.lineSpacing());
  LaidOutLine(header.elidedText(sheet_.Title, Qt::ElideRight, title_box.width()), header_font_,
              device_)
      .Paint(canvas, 0, title_box, kHeaderColor);
  number.Paint(canvas, width - number.Width(), title_box, kHeaderColor);
  const double rule = header.lineSpacing() * 1.4;
  canvas.FillRect(QRectF(0, rule, width, std::max(1.0, device_.logicalDpiY() / 144.0)),
                  kHeaderColor);

  const int first = layout_.FirstRowOn(page);
  const int last = std::min(RowCount(), first + layout_.RowsPerPage());
  const QRectF area = layout_.SheetArea();
  const double rows_bottom = area.top() + (last - first) * layout_.RowHeight;
  if (sheet_.Picture.isNull()) {
    canvas.FillRect(area, sheet_.Background);
  } else {
    // A pixel of the picture as large as one of the view's, the tiles from the top left
    // of the page's rows.
    canvas.FillPicture(area, sheet_.Background, sheet_.Picture,
                       device_.logicalDpiX() / kViewDotsPerInch);
  }
  if (sheet_.LineNumbers && last > first) {
    canvas.FillRect(QRectF(0, area.top(), gutter_width_, rows_bottom - area.top()),
                    sheet_.GutterBackground);
    PaintNumbers(canvas, first, last, glyphs);
  }
  Ink ink;
  for (int row = first; row < last; ++row) {
    const double top = layout_.RowTop(row);
    if (SetSimpleRow(canvas, row, top, glyphs, ink)) continue;
    ink.Paint(canvas, glyphs);  // the rows before it first, in reading order
    PaintLaidOutRow(canvas, row, top);
  }
  ink.Paint(canvas, glyphs);
}

void SheetPainter::PaintNumbers(SheetCanvas& canvas, int first, int last,
                                CharGlyphs& glyphs) const {
  // Against the gutter's right, in the middle of the row, where drawText would set them.
  const double right = gutter_width_ - inset_ * scale_ / 2;
  Ink ink;
  for (int row = first; row < last; ++row) {
    const double top = layout_.RowTop(row);
    const QString number = QString::number(row + 1);
    double width = 0;
    bool simple = true;
    for (const QChar digit : number) {
      const CharGlyphs::Glyph* glyph = glyphs.Find(digit.unicode());
      if (glyph == nullptr) {
        simple = false;
        break;
      }
      width += glyph->advance;
    }
    if (!simple) {
      ink.Paint(canvas, glyphs);
      const LaidOutLine line(number, font_, device_);
      line.Paint(canvas, right - line.Width(), QRectF(0, top, right, layout_.RowHeight),
                 sheet_.NumberColor);
      continue;
    }
    double x = right - width;
    const double baseline = top + number_baseline_;
    for (const QChar digit : number) {
      const CharGlyphs::Glyph& glyph = *glyphs.Find(digit.unicode());
      ink.Put(canvas, glyphs, sheet_.NumberColor, glyph, digit.unicode(), x, baseline);
      x += glyph.advance;
    }
  }
  ink.Paint(canvas, glyphs);
}

bool SheetPainter::SetSimpleRow(SheetCanvas& canvas, int row, double top, CharGlyphs& glyphs,
                                Ink& ink) const {
  const auto index = static_cast<std::size_t>(row);
  if (sheet_.Rows->RightToLeft(index)) return false;
  const std::u16string_view text = (*sheet_.Rows)[index];
  for (const char16_t unit : text) {
    if (unit < u' ' && unit != u'\t') continue;  // formatting codes take no room
    if (glyphs.Find(unit) == nullptr) return false;
  }
  // The baseline where the view has it: the font's ascent below the row's top.
  const double baseline = top + ascent_;
  const QColor digit_colour = FromCode(kDigitColor);
  double x = gutter_width_ + inset_;
  bool covered = false;
  double bar = -1;  // where the bar over the covered letters so far begins, while there is one
  const auto paint_bar = [&] {
    if (x > bar) {
      canvas.FillRect(QRectF(bar, top, x - bar, layout_.RowHeight), FromCode(kCoverBackColor));
    }
    bar = -1;
  };
  for (const char16_t unit : text) {
    if (unit == kCoverMark16) {
      covered = !covered;
      continue;
    }
    if (unit < u' ' && unit != u'\t') continue;
    const CharGlyphs::Glyph& glyph = *glyphs.Find(unit);
    if (covered) {
      if (bar < 0) bar = x;
    } else {
      if (bar >= 0) paint_bar();
      const bool digit = unit >= u'0' && unit <= u'9';
      ink.Put(canvas, glyphs, digit ? digit_colour : sheet_.TextColor, glyph, unit, x, baseline);
    }
    x += glyph.advance;
  }
  if (bar >= 0) paint_bar();
  return true;
}

void SheetPainter::PaintLaidOutRow(SheetCanvas& canvas, int row, double top) const {
  const auto index = static_cast<std::size_t>(row);
  const RowText split = SplitRow((*sheet_.Rows)[index]);
  if (split.text.isEmpty()) return;
  const bool right_to_left = sheet_.Rows->RightToLeft(index);
  const double left = gutter_width_ + inset_;
  const double width = layout_.PaintSize.width() - left - inset_;

  const LaidOutLine line(split.text, font_, device_,
                         right_to_left ? Qt::RightToLeft : Qt::LeftToRight, width);
  if (!line.IsValid()) return;
  // The baseline where the view has it: the font's ascent below the row's top.
  const QPointF origin(left, top + ascent_ - line.Ascent());

  for (const RowText::Stretch& stretch : split.stretches) {
    if (stretch.kind != Kind::kCovered) {
      const QColor colour = stretch.kind == Kind::kDigit ? FromCode(kDigitColor) : sheet_.TextColor;
      for (const ShapedRun& run : line.Shaped(stretch.begin, stretch.end - stretch.begin)) {
        DrawRun(canvas, origin, run, colour);
      }
      continue;
    }
    const QList<QGlyphRun> runs = line.Runs(stretch.begin, stretch.end - stretch.begin);
    // The bar spans the glyphs of the word, wherever the runs put them.
    double low = 0;
    double high = 0;
    bool any = false;
    for (const QGlyphRun& run : runs) {
      const QList<QPointF> positions = run.positions();
      const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
      for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
        const double x = positions[i].x();
        low = any ? std::min(low, x) : x;
        high = any ? std::max(high, x + advances[i].x()) : x + advances[i].x();
        any = true;
      }
    }
    if (any) {
      canvas.FillRect(QRectF(left + low, top, high - low, layout_.RowHeight),
                      FromCode(kCoverBackColor));
    }
  }
}

}  // namespace versetta
