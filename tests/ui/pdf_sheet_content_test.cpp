// The practice sheet on paper against the real window, read back with poppler's tools:
// it holds the words the view shows and none it covers, in reading order, with every
// font embedded and the title set; a long text runs over its pages in order with no row
// cut; a row of Latin only puts its words where a row laid out whole puts them; a
// scheme's picture is tiled under the text as in the view; letters the font has no
// italic for are slanted; copied text is the text as typed.
//
// VERSETTA_KEEP_PDF=FOLDER keeps the sheets of the views there, to be looked at.
#define QTEST_QPA_MOUSE_HANDLING

#include <QColor>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "pdf_read_back.h"
#include "pdf_sheet_fixture.h"

using pdf_test::FontsNotEmbedded;
using pdf_test::Info;
using pdf_test::InkNotShared;
using pdf_test::kPoem;
using pdf_test::kScripts;
using pdf_test::PageImage;
using pdf_test::PageLines;
using pdf_test::Tool;
using pdf_test::Words;
using versetta::MaskMode;

namespace {

// Rows of Thai, whose fonts have no italic of their own.
const char16_t kSlanted[] =
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n"
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n"
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n";

constexpr double kMarginPoints = 15 / 25.4 * 72;

}  // namespace

class PdfSheetContentTest : public QObject, private pdf_test::SheetFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void ShowsWhatTheViewShows_data();
  void ShowsWhatTheViewShows();
  void EveryScriptAsTheViewShowsIt();
  void LongTextRunsOverItsPagesInOrder();
  void SchemePictureUnderTheText_data();
  void SchemePictureUnderTheText();
  void LatinRowsStandWhereLaidOutRowsStand_data();
  void LatinRowsStandWhereLaidOutRowsStand();
  void SlantedWhereTheFontHasNoItalic();
  void CopiedTextIsTheTextItself();
};

void PdfSheetContentTest::ShowsWhatTheViewShows_data() {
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

void PdfSheetContentTest::ShowsWhatTheViewShows() {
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

void PdfSheetContentTest::EveryScriptAsTheViewShowsIt() {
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

void PdfSheetContentTest::LongTextRunsOverItsPagesInOrder() {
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

void PdfSheetContentTest::SchemePictureUnderTheText_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QColor>("darkest");
  QTest::addColumn<QColor>("lightest");
  // The lines of "Text1" on its silver, the dots of "Text2" on a ground of its colour.
  QTest::newRow("lined") << "Text1" << QColor(232, 232, 232) << QColor(255, 255, 255);
  QTest::newRow("dotted") << "Text2" << QColor(61, 69, 87) << QColor(72, 80, 96);
  QTest::newRow("no picture") << "White" << QColor(255, 255, 255) << QColor(255, 255, 255);
}

void PdfSheetContentTest::SchemePictureUnderTheText() {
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

void PdfSheetContentTest::LatinRowsStandWhereLaidOutRowsStand_data() {
  QTest::addColumn<QStringList>("options");
  QTest::newRow("upright") << QStringList{};
  // Italic letters reach past their advance: the place of the next one is not.
  QTest::newRow("italic") << QStringList{"italicOption"};
  QTest::newRow("bold italic") << QStringList{"boldOption", "italicOption"};
}

void PdfSheetContentTest::LatinRowsStandWhereLaidOutRowsStand() {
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

void PdfSheetContentTest::SlantedWhereTheFontHasNoItalic() {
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

void PdfSheetContentTest::CopiedTextIsTheTextItself() {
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

QTEST_MAIN(PdfSheetContentTest)
#include "pdf_sheet_content_test.moc"
