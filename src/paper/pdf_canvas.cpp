#include "paper/pdf_canvas.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace versetta {
namespace {

constexpr double kPointsPerInch = 72;
// How far a glyph may stand from where the advances before it put it, in device units,
// before it is placed on its own.
constexpr double kPlaceTolerance = 0.02;

void AppendPair(std::string& out, double x, double y) {
  AppendPdfNumber(out, x);
  out += ' ';
  AppendPdfNumber(out, y);
  out += ' ';
}

void AppendBox(std::string& out, const QRectF& box) {
  AppendPair(out, box.x(), box.y());
  AppendPair(out, box.width(), box.height());
  out += "re ";
}

}  // namespace

PdfCanvas::PdfCanvas(QSizeF page, QPointF origin, double dots_per_inch)
    : page_size_(page), origin_(origin), scale_(kPointsPerInch / dots_per_inch) {
  page_tree_ = file_.Reserve();
  resources_ = file_.Reserve();
  // Device units from the painting's origin, y downwards, as the sheet was laid out.
  AppendPageMatrix(page_start_, 1, QPointF(0, 0));
  page_start_ += "cm\n";
  BeginPage();
}

void PdfCanvas::AppendPageMatrix(std::string& out, double unit, QPointF from) const {
  AppendPdfNumber(out, scale_ * unit, 6);
  out += " 0 0 ";
  AppendPdfNumber(out, -scale_ * unit, 6);
  out += ' ';
  AppendPair(out, origin_.x() + from.x() * scale_,
             page_size_.height() - origin_.y() - from.y() * scale_);
}

void PdfCanvas::BeginPage() {
  page_ = page_start_;
  fill_.reset();
}

void PdfCanvas::EndPage() {
  const int content = file_.AddStream("", page_);
  std::string page = "<< /Type /Page /Parent " + std::to_string(page_tree_) + " 0 R";
  page += " /MediaBox [0 0 ";
  AppendPair(page, page_size_.width(), page_size_.height());
  page += "] /Resources " + std::to_string(resources_) + " 0 R";
  page += " /Contents " + std::to_string(content) + " 0 R >>";
  pages_.push_back(file_.Add(page));
}

void PdfCanvas::NewPage() {
  EndPage();
  BeginPage();
}

void PdfCanvas::SetFill(const QColor& colour) {
  const QRgb rgb = colour.rgb();
  if (fill_ == rgb) return;
  fill_ = rgb;
  for (const int channel : {qRed(rgb), qGreen(rgb), qBlue(rgb)}) {
    AppendPdfNumber(page_, channel / 255.0, 3);
    page_ += ' ';
  }
  page_ += "rg\n";
}

void PdfCanvas::FillRect(const QRectF& box, const QColor& colour) {
  if (box.isEmpty()) return;
  SetFill(colour);
  AppendBox(page_, box);
  page_ += "f\n";
}

int PdfCanvas::PicturePattern(const QImage& picture, const QColor& background, double pixel,
                              QPointF from) {
  for (const Picture& known : pictures_) {
    if (known.key == picture.cacheKey() && known.background == background.rgb() &&
        known.pixel == pixel && known.from == from) {
      return static_cast<int>(&known - pictures_.data());
    }
  }
  // The picture over the background, so that a see-through picture needs no mask.
  QImage flat(picture.size(), QImage::Format_RGB888);
  flat.fill(background);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
  }
  std::string pixels;
  const auto row_bytes = static_cast<std::size_t>(flat.width()) * 3;
  pixels.reserve(row_bytes * static_cast<std::size_t>(flat.height()));
  for (int y = 0; y < flat.height(); ++y) {
    pixels.append(reinterpret_cast<const char*>(flat.constScanLine(y)), row_bytes);
  }
  const std::string width = std::to_string(flat.width());
  const std::string height = std::to_string(flat.height());
  const int image = file_.AddStream("/Type /XObject /Subtype /Image /Width " + width + " /Height " +
                                        height + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                    pixels);
  // A tiling pattern of the picture in its own pixels, its first tile's top left at
  // `from`. Its matrix takes it to the page, as a pattern is not moved by what the page
  // sets.
  std::string pattern = "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 " +
                        width + ' ' + height + "] /XStep " + width + " /YStep " + height +
                        " /Resources << /XObject << /I " + std::to_string(image) +
                        " 0 R >> >> /Matrix [";
  AppendPageMatrix(pattern, pixel, from);
  pattern += ']';
  const int object =
      file_.AddStream(pattern, width + " 0 0 -" + height + " 0 " + height + " cm /I Do\n");
  pictures_.push_back({picture.cacheKey(), background.rgb(), pixel, from, object});
  return static_cast<int>(pictures_.size()) - 1;
}

void PdfCanvas::FillPicture(const QRectF& box, const QColor& background, const QImage& picture,
                            double pixel) {
  FillRect(box, background);
  if (box.isEmpty() || pixel <= 0 || picture.isNull()) return;
  const int index = PicturePattern(picture, background, pixel, box.topLeft());
  page_ += "q /Pattern cs /P" + std::to_string(index) + " scn ";
  AppendBox(page_, box);
  page_ += "f Q\n";
}

void PdfCanvas::DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs,
                           const QList<QPointF>& places, const QColor& colour,
                           const GlyphText& text) {
  const qsizetype count = std::min(glyphs.size(), places.size());
  if (count == 0) return;
  const int face = fonts_.Face(font);
  const double size = fonts_.Size(face);
  SetFill(colour);
  page_ += "BT\n";
  int set_font = -1;
  bool open = false;  // a string of glyphs is being written
  double pen_x = 0;
  double pen_y = 0;
  bool placed = false;
  const auto close = [&] {
    if (open) page_ += "> Tj\n";
    open = false;
  };
  const auto put = [&](qsizetype i, const PdfGlyphFonts::Code& code) {
    const QPointF place = places[i];
    if (!placed || std::abs(place.x() - pen_x) > kPlaceTolerance ||
        std::abs(place.y() - pen_y) > kPlaceTolerance) {
      close();
      // Upright glyphs on a page whose y runs downwards.
      page_ += "1 0 0 -1 ";
      AppendPair(page_, place.x(), place.y());
      page_ += "Tm\n";
      pen_x = place.x();
      pen_y = place.y();
      placed = true;
    }
    if (code.font != set_font) {
      close();
      page_ += "/T" + std::to_string(code.font) + ' ';
      AppendPdfNumber(page_, size, 3);
      page_ += " Tf\n";
      set_font = code.font;
    }
    if (!open) page_ += '<';
    open = true;
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (code.wide) {
      page_ += kHex[code.code >> 12];
      page_ += kHex[(code.code >> 8) & 0xF];
    }
    page_ += kHex[(code.code >> 4) & 0xF];
    page_ += kHex[code.code & 0xF];
    pen_x += code.width * size / 1000;
  };

  qsizetype cluster = 0;
  for (qsizetype i = 0; i < count;) {
    qsizetype length = 1;  // glyphs in the cluster
    QStringView characters;
    if (text.clusters.isEmpty()) {
      if (i < text.characters.size()) characters = QStringView(text.characters).mid(i, 1);
    } else if (cluster < text.clusters.size()) {
      const GlyphText::Cluster& c = text.clusters[cluster++];
      length = std::clamp<qsizetype>(c.glyphs, 1, count - i);
      characters = QStringView(text.characters).mid(c.from, c.length);
    } else {
      length = count - i;
    }
    // One glyph for one character goes in the font's map, where its code stands for no
    // other text yet; anything else carries its text beside its glyphs. A cluster's
    // glyphs met again stand for nothing more.
    const bool one_character =
        characters.size() == 1 || (characters.size() == 2 && characters[0].isHighSurrogate());
    if (length == 1 && one_character) {
      const PdfGlyphFonts::Code code = fonts_.CodeOf(face, glyphs[i]);
      if (fonts_.StandsFor(face, glyphs[i], characters)) {
        put(i++, code);
        continue;
      }
    }
    if (characters.isEmpty() && text.clusters.isEmpty()) {
      for (; length > 0; --length, ++i) put(i, fonts_.CodeOf(face, glyphs[i]));
      continue;
    }
    // A reader takes the text to span from the first glyph's place to the last one's
    // end, and parts words where that end stands far from the next glyph: the leftmost
    // glyph first, and last the one whose end is nearest where the cluster ends. Where
    // that is the leftmost glyph too (a letter with its marks), the others go before
    // it, standing for nothing.
    std::vector<qsizetype> order(static_cast<std::size_t>(length));
    std::iota(order.begin(), order.end(), i);
    const auto end_of = [&](qsizetype g) {
      return places[g].x() + fonts_.CodeOf(face, glyphs[g]).width * size / 1000;
    };
    std::iter_swap(order.begin(), std::min_element(order.begin(), order.end(), [&](auto a, auto b) {
                     return places[a].x() < places[b].x();
                   }));
    double cluster_end = end_of(order.front());
    for (const qsizetype g : order) cluster_end = std::max(cluster_end, end_of(g));
    if (i + length < count && places[i + length].x() > places[order.front()].x()) {
      cluster_end = places[i + length].x();
    }
    const auto last = std::min_element(order.begin(), order.end(), [&](auto a, auto b) {
      return std::abs(end_of(a) - cluster_end) < std::abs(end_of(b) - cluster_end);
    });
    close();
    if (last == order.begin() && length > 1) {
      page_ += "/Span << /ActualText <FEFF> >> BDC\n";
      for (auto g = order.begin() + 1; g != order.end(); ++g)
        put(*g, fonts_.CodeOf(face, glyphs[*g]));
      close();
      page_ += "EMC\n";
      order.resize(1);
    } else {
      std::iter_swap(order.end() - 1, last);
    }
    page_ += "/Span << /ActualText " + PdfTextString(characters.toString()) + " >> BDC\n";
    for (const qsizetype g : order) put(g, fonts_.CodeOf(face, glyphs[g]));
    close();
    page_ += "EMC\n";
    i += length;
  }
  close();
  page_ += "ET\n";
}

QByteArray PdfCanvas::Finish(const QString& title) {
  EndPage();
  std::string resources = "<< /Font << " + fonts_.Write(file_);
  resources += ">> /Pattern << ";
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    resources += "/P" + std::to_string(i) + ' ' + std::to_string(pictures_[i].object) + " 0 R ";
  }
  resources += ">> >>";
  file_.Object(resources_, resources);

  std::string tree = "<< /Type /Pages /Kids [";
  for (const int page : pages_) tree += std::to_string(page) + " 0 R ";
  tree += "] /Count " + std::to_string(pages_.size()) + " >>";
  file_.Object(page_tree_, tree);
  const int catalog =
      file_.Add("<< /Type /Catalog /Pages " + std::to_string(page_tree_) + " 0 R >>");
  const std::string made = QDateTime::currentDateTimeUtc()
                               .toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"))
                               .toStdString();
  const int info =
      file_.Add("<< /Title " + PdfTextString(title) +
                " /Creator (Versetta) /Producer (Versetta) /CreationDate (" + made + ") >>");
  return file_.Finish(catalog, info);
}

}  // namespace versetta
