// A PDF read back with poppler's tools (pdftotext, pdffonts, pdfinfo, pdftoppm): its
// lines and words page by page, its document info, the fonts it leaves out, a page as
// a picture, and how much ink two pictures of a page do not share.
#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace pdf_test {

inline QString Tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Page `page` of `pdf` as pdftoppm draws it at `dpi` dots an inch.
inline QImage PageImage(const QString& pdf, int page, int dpi) {
  QProcess process;
  process.start(
      QStringLiteral("pdftoppm"),
      {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), pdf});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QImage::fromData(process.readAllStandardOutput(), "PPM");
}

// pdftotext -layout, page by page, each page's lines without its header line.
inline QList<QStringList> PageLines(const QString& pdf) {
  const QString text = Tool(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
  QList<QStringList> pages;
  for (const QString& page : text.split(QLatin1Char('\f'))) {
    QStringList lines = page.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
    if (lines.isEmpty()) continue;
    lines.removeFirst();  // the title and the page number
    pages.append(lines);
  }
  return pages;
}

inline QStringList Words(const QStringList& lines) {
  QStringList words;
  for (const QString& line : lines) {
    words += line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  }
  return words;
}

inline QString Info(const QString& pdf, const QString& field) {
  const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                QRegularExpression::MultilineOption);
  return line.match(info).captured(1).trimmed();
}

// Every font pdffonts lists, with its "emb" column.
inline QStringList FontsNotEmbedded(const QString& pdf) {
  const QStringList lines = Tool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
  QStringList missing;
  for (const QString& line : lines.mid(2)) {
    if (line.trimmed().isEmpty()) continue;
    const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // name type... encoding emb sub uni object generation
    if (columns.size() < 6 || columns[columns.size() - 5] != QLatin1String("yes")) missing << line;
  }
  return missing;
}

// Of the pixels either page inks (not white), the share where the two differ plainly,
// both seen at a quarter of their size, where the edges of glyphs drawn by different
// renderers agree but a glyph out of place, missing or upright for slanted does not
// (a slant alone parts about 15 % of the scripts' ink).
inline double InkNotShared(const QImage& sharp_a, const QImage& sharp_b) {
  if (sharp_a.size() != sharp_b.size()) return 1;
  const auto blurred = [](const QImage& image) {
    return image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage a = blurred(sharp_a);
  const QImage b = blurred(sharp_b);
  int ink = 0;
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      if (p == qRgb(255, 255, 255) && q == qRgb(255, 255, 255)) continue;
      ++ink;
      const int apart = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
      if (apart > 48) ++differ;
    }
  }
  return ink == 0 ? 0 : double(differ) / ink;
}

}  // namespace pdf_test
