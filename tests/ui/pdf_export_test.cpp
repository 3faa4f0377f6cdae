// The practice sheet on paper against the real window: the PDF read back with
// poppler's tools (pdftotext, pdffonts, pdfinfo) holds the words the view shows and
// none it covers, in reading order, with every font embedded and the title set; a
// long text runs over its pages in order with no row cut; a row of Latin only puts
// its words where a row laid out whole puts them; a scheme's picture is tiled under
// the text as in the view; the save dialog writes PDF
// or HTML by the file type chosen; a failed write is told and leaves the old file;
// Ctrl+P and the export picture's context menu print the same pages.
//
// VERSETTA_KEEP_PDF=FOLDER keeps the sheets of the views there, to be looked at.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/cover_mark.h"
#include "engine/random_source.h"
#include "export_actions/html_export_action.h"
#include "export_actions/paper_sheet_action.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "saving_support.h"
#include "session_window.h"
#include "view/colour_schemes.h"
#include "view/practice_view.h"
#include "widgets/panel_look.h"

using versetta::HtmlExportAction;
using versetta::MaskMode;
using versetta::PaperSheetAction;
using versetta::test::KeepInfoMessages;
using versetta::test::ModalDriver;
using versetta::test::ReadAll;
using versetta::test::SaveWhileWritesFail;
using versetta::test::SessionWindow;
using versetta::test::WriteAll;
using versetta::test::WriteFailure;

namespace {

// Digits inside and outside covered words, signs, letters outside ASCII, a tab.
const char16_t kPoem[] =
    u"In 1849 a maiden lived by the sea,\r\n"
    u"Tom & Jerry <b> say \"hi\" on 42nd street\r\n"
    u"\r\n"
    u"tab\there caf\u00e9 costs 5\u20ac on day 7\r\n"
    u"last line x9 y10 z\r\n";

// Right to left (Hebrew, Arabic) and written without spaces (Thai, Chinese).
const char16_t kScripts[] =
    u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d9\u05e4\u05d4 12\r\n"
    u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\r\n"
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n"
    u"\u4e2d\u6587\u7684\u6587\u672c\u5f88\u597d\r\n";

// Rows of Thai, whose fonts have no italic of their own.
const char16_t kSlanted[] =
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n"
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n"
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n";

constexpr std::uint32_t kSeed = 1849;
constexpr double kMarginPoints = 15 / 25.4 * 72;

QString Tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Page `page` of `pdf` as pdftoppm draws it at `dpi` dots an inch.
QImage PageImage(const QString& pdf, int page, int dpi) {
  QProcess process;
  process.start(
      QStringLiteral("pdftoppm"),
      {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), pdf});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QImage::fromData(process.readAllStandardOutput(), "PPM");
}

// The words a row shows: covered words are gone, a bar parts the words beside it.
QStringList ShownWords(std::u16string_view row) {
  QString shown;
  bool covered = false;
  for (const char16_t unit : row) {
    if (unit == versetta::kCoverMark16) {
      covered = !covered;
      shown += QLatin1Char(' ');
    } else if (!covered) {
      shown += QChar(unit);
    }
  }
  return shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// pdftotext -layout, page by page, each page's lines without its header line.
QList<QStringList> PageLines(const QString& pdf) {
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

QStringList Words(const QStringList& lines) {
  QStringList words;
  for (const QString& line : lines) {
    words += line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  }
  return words;
}

QString Info(const QString& pdf, const QString& field) {
  const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                QRegularExpression::MultilineOption);
  return line.match(info).captured(1).trimmed();
}

// Every font pdffonts lists, with its "emb" column.
QStringList FontsNotEmbedded(const QString& pdf) {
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

// A step that prints to the file `path` from the print dialog, which offers printing to
// a file where no printer is set up.
ModalDriver::Step PrintTo(const QString& path) {
  return [path](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    if (dialog == nullptr) return false;
    auto* printers = dialog->findChild<QComboBox*>("printers");
    const int to_file = printers->findText(QStringLiteral("Print to File (PDF)"));
    if (to_file < 0) return false;
    printers->setCurrentIndex(to_file);
    dialog->findChild<QLineEdit*>("filename")->setText(path);
    QTest::keyClick(dialog, Qt::Key_Return);
    return true;
  };
}

// Of the pixels either page inks (not white), the share where the two differ plainly,
// both seen at a quarter of their size, where the edges of glyphs drawn by different
// renderers agree but a glyph out of place, missing or upright for slanted does not
// (a slant alone parts about 15 % of the scripts' ink).
double InkNotShared(const QImage& sharp_a, const QImage& sharp_b) {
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

}  // namespace

class PdfExportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void ShowsWhatTheViewShows_data();
  void ShowsWhatTheViewShows();
  void EveryScriptAsTheViewShowsIt();
  void SchemePictureUnderTheText_data();
  void SchemePictureUnderTheText();
  void LongTextRunsOverItsPagesInOrder();
  void LatinRowsStandWhereLaidOutRowsStand_data();
  void LatinRowsStandWhereLaidOutRowsStand();
  void SaveDialogWritesByTheFileType();
  void FailedWriteIsToldAndKeepsTheOldFile_data();
  void FailedWriteIsToldAndKeepsTheOldFile();
  void PrintsTheSamePages();
  void SavedPagesLookLikePrintedPages_data();
  void SavedPagesLookLikePrintedPages();
  void SlantedWhereTheFontHasNoItalic();
  void CopiedTextIsTheTextItself();
  void SheetCommandWritesThePdf();

 private:
  void Show(const std::u16string& title, const char16_t* text, MaskMode mode, int amount);
  PaperSheetAction* Paper() const { return w_->window.findChild<PaperSheetAction*>(); }
  QString Path(const QString& name) const { return out_->filePath(name); }
  // The view's words row by row, each row's number first when numbers show.
  QStringList ViewWords(bool numbered) const;
  void ChooseScheme(const QString& caption);
  void ClickOptions(const QStringList& options);
  bool Numbered() const { return w_->session->Practice().Options().LineNumbers; }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<QTemporaryDir> out_;
  std::unique_ptr<SessionWindow> w_;
};

void PdfExportTest::initTestCase() {
  versetta::test::QuietMaskWarnings();
  for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/deps installs poppler-utils")
                           .arg(QString::fromLatin1(tool))));
  }
}

void PdfExportTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  out_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid() && out_->isValid());
  w_ = std::make_unique<SessionWindow>(data_->path());
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
  QVERIFY(Paper() != nullptr);
}

void PdfExportTest::cleanup() {
  w_.reset();
  data_.reset();
  out_.reset();
}

void PdfExportTest::Show(const std::u16string& title, const char16_t* text, MaskMode mode,
                         int amount) {
  versetta::PracticeController& practice = w_->session->Practice();
  versetta::ProgramRandom().Seed(kSeed);
  practice.LoadText(title, text);
  practice.SelectMode(mode);
  practice.SetAmount(amount);
}

void PdfExportTest::ChooseScheme(const QString& caption) {
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
  QWidget* panel = w_->session->Panels().Widget(versetta::Panel::Options);
  for (const auto& scheme : versetta::kColourSchemes) {
    if (caption == QLatin1String(scheme.Caption))
      QTest::mouseClick(panel->findChild<QWidget*>(scheme.Name), Qt::LeftButton, {}, QPoint(3, 3));
  }
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
}

void PdfExportTest::ClickOptions(const QStringList& options) {
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
  QWidget* panel = w_->session->Panels().Widget(versetta::Panel::Options);
  for (const QString& option : options) {
    QTest::mouseClick(panel->findChild<QWidget*>(option), Qt::LeftButton, {}, QPoint(3, 3));
  }
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
}

QStringList PdfExportTest::ViewWords(bool numbered) const {
  QStringList words;
  const versetta::ViewRows& rows = w_->window.View()->Lines();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (numbered) words << QString::number(row + 1);
    words += ShownWords(rows[row]);
  }
  return words;
}

void PdfExportTest::ShowsWhatTheViewShows_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("numbers");
  QTest::addColumn<int>("amount");
  QTest::addColumn<QString>("scheme");
  QTest::newRow("show all") << int(MaskMode::ShowAll) << false << 1 << "White";
  QTest::newRow("first letter, numbered") << int(MaskMode::FirstLetter) << true << 5 << "White";
  QTest::newRow("cover text, numbered") << int(MaskMode::CoverText) << true << 4 << "White";
  QTest::newRow("cover text, all covered, black")
      << int(MaskMode::CoverText) << false << 10 << "Black";
  QTest::newRow("blanks, sepia") << int(MaskMode::Blanks) << true << 6 << "Sepia";
  QTest::newRow("cover text, lined") << int(MaskMode::CoverText) << true << 4 << "Text1";
  QTest::newRow("first letter, dotted") << int(MaskMode::FirstLetter) << false << 3 << "Text2";
}

void PdfExportTest::ShowsWhatTheViewShows() {
  QFETCH(int, mode);
  QFETCH(bool, numbers);
  QFETCH(int, amount);
  QFETCH(QString, scheme);
  Show(u"A Poem", kPoem, *versetta::ModeFromNumber(mode), amount);
  ChooseScheme(scheme);
  if (w_->session->Practice().Options().LineNumbers != numbers)
    QTest::keyClick(&w_->window, Qt::Key_N);
  QCOMPARE(w_->session->Practice().Options().LineNumbers, numbers);

  const QString pdf = Path("poem.pdf");
  QVERIFY(Paper()->SaveTo(pdf));
  const QList<QStringList> pages = PageLines(pdf);
  QCOMPARE(pages.size(), 1);
  QCOMPARE(Words(pages[0]), ViewWords(numbers));
  QCOMPARE(FontsNotEmbedded(pdf), QStringList());
  QCOMPARE(Info(pdf, "Title"), QStringLiteral("A Poem"));
  QCOMPARE(Info(pdf, "Pages"), QStringLiteral("1"));
  // The header holds the title and the page number.
  const QString text = Tool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
  QVERIFY2(text.contains(QRegularExpression(QStringLiteral("A Poem\\s+1\\s*/\\s*1"))),
           qPrintable(text));
  const QString keep = qEnvironmentVariable("VERSETTA_KEEP_PDF");
  if (!keep.isEmpty()) {
    const QString kept = keep + "/" + QString::fromLatin1(QTest::currentDataTag()) + ".pdf";
    QFile::remove(kept);
    QVERIFY(QFile::copy(pdf, kept));
  }
}

void PdfExportTest::EveryScriptAsTheViewShowsIt() {
  Show(u"Scripts", kScripts, MaskMode::CoverText, 4);
  const QString pdf = Path("scripts.pdf");
  QVERIFY(Paper()->SaveTo(pdf));
  QCOMPARE(FontsNotEmbedded(pdf), QStringList());
  // Joined letters come out as their presentation forms and the order of a right-to-
  // left row is poppler's: compare the words themselves, in their compatibility form.
  const auto normal = [](QStringList words) {
    for (QString& word : words) {
      word = word.normalized(QString::NormalizationForm_KC);
      word.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
    }
    words.removeAll(QString());
    words.sort();
    return words;
  };
  const QList<QStringList> pages = PageLines(pdf);
  QCOMPARE(pages.size(), 1);
  QCOMPARE(normal(Words(pages[0])), normal(ViewWords(Numbered())));
}

void PdfExportTest::LongTextRunsOverItsPagesInOrder() {
  std::u16string text;
  constexpr int kLines = 1200;
  for (int line = 1; line <= kLines; ++line) {
    text += u"line " + QString::number(line).toStdU16String() + u" of the long text\r\n";
  }
  Show(u"Long", text.c_str(), MaskMode::ShowAll, 1);
  QVERIFY(w_->session->Practice().Options().LineNumbers);
  const QString pdf = Path("long.pdf");
  QVERIFY(Paper()->SaveTo(pdf));

  const QList<QStringList> pages = PageLines(pdf);
  const int page_count = Info(pdf, "Pages").toInt();
  QCOMPARE(pages.size(), page_count);
  QVERIFY(page_count > 10);
  // Every row once, in order; each numbered row is a line of its own, and the pages
  // are full but the last.
  QStringList words;
  QList<int> rows;
  for (const QStringList& page : pages) {
    words += Words(page);
    rows << static_cast<int>(std::count_if(
        page.begin(), page.end(), [](const QString& line) { return !line.trimmed().isEmpty(); }));
  }
  QCOMPARE(words, ViewWords(true));
  const int view_rows = w_->window.View()->DisplayLineCount();
  QVERIFY(view_rows >= kLines);
  for (int page = 0; page + 1 < page_count; ++page) QCOMPARE(rows[page], rows[0]);
  QCOMPARE(page_count, (view_rows + rows[0] - 1) / rows[0]);

  // No row is cut by a page's end: every word lies above the bottom margin.
  const QString boxes = Tool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
  const QRegularExpression page_box(
      QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
  const double height = page_box.match(boxes).captured(2).toDouble();
  QVERIFY(height > 700);
  const QRegularExpression word_box(QStringLiteral("yMax=\"([\\d.]+)\""));
  int boxed = 0;
  for (auto it = word_box.globalMatch(boxes); it.hasNext(); ++boxed) {
    const double bottom = it.next().captured(1).toDouble();
    QVERIFY2(bottom <= height - kMarginPoints + 0.5, qPrintable(QString::number(bottom)));
  }
  QVERIFY(boxed > kLines * 5);
}

void PdfExportTest::SchemePictureUnderTheText_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QColor>("darkest");
  QTest::addColumn<QColor>("lightest");
  // The lines of "Text1" on its silver, the dots of "Text2" on a ground of its colour.
  QTest::newRow("lined") << "Text1" << QColor(232, 232, 232) << QColor(255, 255, 255);
  QTest::newRow("dotted") << "Text2" << QColor(61, 69, 87) << QColor(72, 80, 96);
  QTest::newRow("no picture") << "White" << QColor(255, 255, 255) << QColor(255, 255, 255);
}

void PdfExportTest::SchemePictureUnderTheText() {
  QFETCH(QString, scheme);
  QFETCH(QColor, darkest);
  QFETCH(QColor, lightest);
  Show(u"A Poem", kPoem, MaskMode::ShowAll, 1);
  ChooseScheme(scheme);
  const QString pdf = Path("scheme.pdf");
  QVERIFY(Paper()->SaveTo(pdf));
  // Three dots of the page to a pixel of the picture, so each pixel shows whole; a
  // stretch of the page below the rows, where only the background is.
  const QImage page = PageImage(pdf, 1, 3 * 96);
  QVERIFY(!page.isNull());
  const QRect ground(page.width() / 4, page.height() * 3 / 4, page.width() / 2, 40);
  QColor low(255, 255, 255);
  QColor high(0, 0, 0);
  for (int y = ground.top(); y <= ground.bottom(); ++y) {
    for (int x = ground.left(); x <= ground.right(); ++x) {
      const QColor colour = page.pixelColor(x, y);
      if (colour.lightness() < low.lightness()) low = colour;
      if (colour.lightness() > high.lightness()) high = colour;
    }
  }
  const auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
  };
  QVERIFY2(near(low, darkest) && near(high, lightest),
           qPrintable(QStringLiteral("from %1 to %2").arg(low.name(), high.name())));
}

void PdfExportTest::LatinRowsStandWhereLaidOutRowsStand_data() {
  QTest::addColumn<QStringList>("options");
  QTest::newRow("upright") << QStringList{};
  // Italic letters reach past their advance: the place of the next one is not.
  QTest::newRow("italic") << QStringList{"italicOption"};
  QTest::newRow("bold italic") << QStringList{"boldOption", "italicOption"};
}

void PdfExportTest::LatinRowsStandWhereLaidOutRowsStand() {
  QFETCH(QStringList, options);
  // A row of Latin letters and signs is set glyph by glyph; the same row with a dash
  // after it is laid out whole. Their words stand at the same places.
  const std::u16string words = u"Tom & Jerry say \"hi\" on 42nd AVATAR fly caf\u00e9 x9 y10";
  const std::u16string text = words + u"\r\n" + words + u" \u2014\r\n";
  Show(u"Rows", text.c_str(), MaskMode::ShowAll, 1);
  ClickOptions(options);
  QCOMPARE(w_->window.View()->Italic(), options.contains("italicOption"));
  const QString pdf = Path("rows.pdf");
  QVERIFY(Paper()->SaveTo(pdf));

  struct Word {
    QString text;
    double left;
    double right;
  };
  QMap<double, QList<Word>> rows;  // by the words' top
  const QRegularExpression word_box(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)<"));
  const QString boxes = Tool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
  for (auto it = word_box.globalMatch(boxes); it.hasNext();) {
    const QRegularExpressionMatch word = it.next();
    rows[word.captured(2).toDouble()].append(
        {word.captured(4), word.captured(1).toDouble(), word.captured(3).toDouble()});
  }
  QList<QList<Word>> text_rows;
  for (const QList<Word>& row : rows) {
    if (row.size() > 5) text_rows.append(row);
  }
  QCOMPARE(text_rows.size(), 2);
  QList<Word> latin = text_rows[0];
  QList<Word> laid_out = text_rows[1];
  for (QList<Word>* row : {&latin, &laid_out}) {
    std::sort(row->begin(), row->end(),
              [](const Word& a, const Word& b) { return a.left < b.left; });
    // Without its number.
    while (!row->isEmpty() && row->first().text != QLatin1String("Tom")) row->removeFirst();
  }
  QCOMPARE(laid_out.size(), latin.size() + 1);  // the dash
  QCOMPARE(laid_out.last().text, QStringLiteral("\u2014"));
  for (qsizetype i = 0; i < latin.size(); ++i) {
    QCOMPARE(latin[i].text, laid_out[i].text);
    // A hundredth of a point: far less than the lean of an italic letter.
    QVERIFY2(std::abs(latin[i].left - laid_out[i].left) < 0.01 &&
                 std::abs(latin[i].right - laid_out[i].right) < 0.01,
             qPrintable(QStringLiteral("%1 at %2-%3, laid out at %4-%5")
                            .arg(latin[i].text)
                            .arg(latin[i].left)
                            .arg(latin[i].right)
                            .arg(laid_out[i].left)
                            .arg(laid_out[i].right)));
  }
}

void PdfExportTest::SaveDialogWritesByTheFileType() {
  Show(u"A Poem", kPoem, MaskMode::FirstLetter, 3);
  QWidget* picture = w_->Child("exportPicture");
  ModalDriver driver;

  // "PDF files (*.pdf)" chosen: a bare name gets ".pdf" and the PDF of the view.
  QStringList filters;
  driver.Start([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    filters = dialog->nameFilters();
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(Path("sheet"));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(Path("sheet.pdf")));
  QCOMPARE(filters, (QStringList{"Html files (*.htm)", "PDF files (*.pdf)"}));
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(ReadAll(Path("sheet.pdf")).startsWith("%PDF-"));
  QCOMPARE(Words(PageLines(Path("sheet.pdf")).value(0)), ViewWords(Numbered()));

  // The first file type, as always: the HTML page, byte for byte.
  driver.Start([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Up);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(Path("page"));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(Path("page.htm")));
  QCOMPARE(ReadAll(Path("page.htm")).toStdString(),
           HtmlExportAction::ViewBytes(*w_->window.View()));
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), (QStringList{"page.htm", "sheet.pdf"}));
}

void PdfExportTest::FailedWriteIsToldAndKeepsTheOldFile_data() {
  QTest::addColumn<WriteFailure>("failure");
  QTest::addColumn<QString>("reason");
  QTest::newRow("read-only folder")
      << WriteFailure::ReadOnlyFolder << QString::fromLocal8Bit(strerror(EACCES));
  // The file system refuses the bytes half way, as a full disk does.
  QTest::newRow("write cut short")
      << WriteFailure::CutShort << QString::fromLocal8Bit(strerror(EFBIG));
}

void PdfExportTest::FailedWriteIsToldAndKeepsTheOldFile() {
  QFETCH(WriteFailure, failure);
  QFETCH(QString, reason);
  Show(u"A Poem", kPoem, MaskMode::CoverText, 5);
  const QString file = Path("kept.pdf");
  const QByteArray old_bytes("%PDF-1.4 an older sheet\n");
  QVERIFY(WriteAll(file, old_bytes));
  QStringList told;
  ModalDriver driver;
  driver.Start(KeepInfoMessages(&told));
  const auto saved =
      SaveWhileWritesFail(failure, out_->path(), 1000, [&] { return Paper()->SaveTo(file); });
  if (!saved) QSKIP("this user's writes cannot be refused");
  QVERIFY(!*saved);
  QCOMPARE(told.size(), 1);
  QVERIFY2(told[0].contains(file), qPrintable(told[0]));
  QVERIFY2(told[0].contains(reason), qPrintable(told[0]));
  QCOMPARE(ReadAll(file), old_bytes);
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), QStringList{"kept.pdf"});
}

void PdfExportTest::PrintsTheSamePages() {
  Show(u"A Poem", kPoem, MaskMode::CoverText, 4);
  ModalDriver driver;
  driver.Start(PrintTo(Path("printed.pdf")));
  QTest::keyClick(&w_->window, Qt::Key_P, Qt::ControlModifier);
  QTRY_VERIFY(QFile::exists(Path("printed.pdf")));
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QTRY_COMPARE(Words(PageLines(Path("printed.pdf")).value(0)), ViewWords(Numbered()));
  QCOMPARE(Info(Path("printed.pdf"), "Title"), QStringLiteral("A Poem"));

  // The export picture's context menu has the same entry; its click is still the
  // save dialog's.
  QWidget* picture = w_->Child("exportPicture");
  bool menu = false;
  bool styled = false;
  driver.Start([&](QWidget* modal) {
    auto* entries = qobject_cast<QMenu*>(modal);
    if (entries != nullptr) {
      menu = entries->actions().contains(w_->window.findChild<QAction*>("printAction"));
      // In the panels' look, not a white system menu.
      styled = entries->grab().toImage().pixelColor(2, 2) == versetta::look::kPanel;
      QTest::keyClick(entries, Qt::Key_Down);
      QTest::keyClick(entries, Qt::Key_Return);
      return false;
    }
    return PrintTo(Path("from_menu.pdf"))(modal);
  });
  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(Path("from_menu.pdf")));
  QVERIFY(menu);
  QVERIFY(styled);
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(Words(PageLines(Path("from_menu.pdf")).value(0)), ViewWords(Numbered()));
}

void PdfExportTest::SavedPagesLookLikePrintedPages_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QStringList>("options");
  const QString poem = QString::fromUtf16(kPoem);
  const QString scripts = QString::fromUtf16(kScripts);
  const auto cover = int(MaskMode::CoverText);
  // The lines of "Text1" tiled from the rows' top left, the rows over them; every
  // script, laid out whole, on white; and in italic, which the fonts of most of those
  // scripts lack, so it is their upright letters slanted.
  QTest::newRow("poem, lined") << poem << cover << "Text1" << QStringList{};
  QTest::newRow("scripts, white") << scripts << cover << "White" << QStringList{};
  QTest::newRow("scripts, italic") << scripts << cover << "White" << QStringList{"italicOption"};
}

void PdfExportTest::SavedPagesLookLikePrintedPages() {
  QFETCH(QString, text);
  QFETCH(int, mode);
  QFETCH(QString, scheme);
  QFETCH(QStringList, options);
  Show(u"A Poem", reinterpret_cast<const char16_t*>(text.utf16()), *versetta::ModeFromNumber(mode),
       4);
  ChooseScheme(scheme);
  ClickOptions(options);
  if (!Numbered()) QTest::keyClick(&w_->window, Qt::Key_N);
  QVERIFY(Numbered());
  const QString saved = Path("saved.pdf");
  QVERIFY(Paper()->SaveTo(saved));
  ModalDriver driver;
  driver.Start(PrintTo(Path("printed.pdf")));
  QTest::keyClick(&w_->window, Qt::Key_P, Qt::ControlModifier);
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

  // The saved document sets its own glyphs; the printer is painted on by Qt. Both
  // pages must show the same things in the same places.
  const QImage ours = PageImage(saved, 1, 200).convertToFormat(QImage::Format_RGB32);
  QImage printed;
  QTRY_VERIFY(!(printed = PageImage(Path("printed.pdf"), 1, 200)).isNull());
  printed = printed.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(ours.size(), printed.size());
  const double apart = InkNotShared(ours, printed);
  QVERIFY2(apart < 0.1, qPrintable(QStringLiteral("%1 of the ink differs").arg(apart)));
}

void PdfExportTest::SlantedWhereTheFontHasNoItalic() {
  // The view slants the upright letters of a font that has no italic; so must the page.
  Show(u"Slanted", kSlanted, MaskMode::ShowAll, 1);
  ChooseScheme(QStringLiteral("White"));
  const QString upright = Path("upright.pdf");
  QVERIFY(Paper()->SaveTo(upright));
  ClickOptions({"italicOption"});
  const QString italic = Path("italic.pdf");
  QVERIFY(Paper()->SaveTo(italic));
  const double apart = InkNotShared(PageImage(upright, 1, 200), PageImage(italic, 1, 200));
  // About an eighth of the ink moves with the slant; none where the letters stay upright.
  QVERIFY2(apart > 0.05, qPrintable(QStringLiteral("only %1 of the ink moved").arg(apart)));
}

void PdfExportTest::CopiedTextIsTheTextItself() {
  // A font draws the ideograph and the radical it stands for with one glyph, and an
  // Arabic letter alone with the glyph of its presentation form: text copied out of the
  // document is the ideograph and the letter, as typed.
  Show(u"Birds", u"\u5544\u9ce5 \u0645", MaskMode::ShowAll, 1);
  if (Numbered()) QTest::keyClick(&w_->window, Qt::Key_N);
  const QString pdf = Path("birds.pdf");
  QVERIFY(Paper()->SaveTo(pdf));
  // poppler marks the right-to-left word with embedding codes.
  const QString text = Words(PageLines(pdf).value(0))
                           .join(QLatin1Char(' '))
                           .remove(QRegularExpression(QStringLiteral("[\\x{202a}-\\x{202e}]")));
  QCOMPARE(text, QStringLiteral("\u5544\u9ce5 \u0645"));
}

void PdfExportTest::SheetCommandWritesThePdf() {
  // The same words as the command's own lines for the same view.
  QString text = QString::fromStdU16String(kPoem);
  text.remove(QLatin1Char('\r'));
  const QString text_file = Path("poem.txt");
  QVERIFY(WriteAll(text_file, text.toUtf8()));
  const QStringList view{"sheet", "--mode", "Cover text", "--amount",
                         "4",     "--seed", "7",          text_file};
  const QString lines = Tool(QStringLiteral(VERSETTA_DATA_TOOL), view);
  QStringList expected;
  for (const QString& row : lines.split(QLatin1Char('\n'))) {
    expected += ShownWords(row.toStdU16String());
  }
  const QString pdf = Path("sheet.pdf");
  const auto run = [&](const QString& locale) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(VERSETTA_DATA_TOOL), QStringList(view.mid(0, 7))
                                                           << "--pdf" << pdf << text_file);
    process->waitForFinished(60000);
    return process;
  };
  QCOMPARE(run(QStringLiteral("C.UTF-8"))->exitCode(), 0);
  QCOMPARE(Words(PageLines(pdf).value(0)), expected);
  QCOMPARE(Info(pdf, "Title"), QStringLiteral("poem"));
  QCOMPARE(FontsNotEmbedded(pdf), QStringList());
  QVERIFY2(Info(pdf, "Page size").contains(QStringLiteral("A4")),
           qPrintable(Info(pdf, "Page size")));
  // Letter where the locale's paper is.
  if (Tool(QStringLiteral("locale"), {"-a"}).contains(QStringLiteral("en_US.utf8"))) {
    QCOMPARE(run(QStringLiteral("en_US.UTF-8"))->exitCode(), 0);
    QVERIFY2(Info(pdf, "Page size").contains(QStringLiteral("letter")),
             qPrintable(Info(pdf, "Page size")));
  }

  // A write the file system cuts short (as a full disk does): the file is named with
  // the reason, and the old one stays whole.
  const QByteArray old_bytes("%PDF-1.4 old\n");
  QVERIFY(WriteAll(pdf, old_bytes));
  QProcess refused;
  refused.start(QStringLiteral("sh"), {"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                                       QStringLiteral(VERSETTA_DATA_TOOL), "sheet", "--mode",
                                       "Cover text", "--pdf", pdf, text_file});
  QVERIFY(refused.waitForFinished(60000));
  QCOMPARE(refused.exitCode(), 1);
  const QString error = QString::fromLocal8Bit(refused.readAllStandardError());
  QVERIFY2(error.contains(pdf) && error.contains(QString::fromLocal8Bit(strerror(EFBIG))),
           qPrintable(error));
  QCOMPARE(ReadAll(pdf), old_bytes);
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), (QStringList{"poem.txt", "sheet.pdf"}));
}

QTEST_MAIN(PdfExportTest)
#include "pdf_export_test.moc"
