// Right-to-left rows in their reading order against the right edge, and cover bars
// exactly as wide as the characters they cover, with the fonts fontconfig finds.
#include <QImage>
#include <QTest>
#include <memory>

#include "engine/practice_engine.h"
#include "view/bidi_row.h"
#include "view/practice_view.h"
#include "view/text_measure.h"

using namespace versetta;

namespace {

constexpr int kTextWidth = 600;

// The shown ends of a line's tokens (Show all: the tokens as they stand).
std::vector<std::size_t> TokenEnds(std::u16string_view line) {
  std::vector<std::u16string_view> tokens;
  CutLine(line, tokens);
  std::vector<std::size_t> ends;
  std::size_t end = 0;
  for (const auto token : tokens) ends.push_back(end += token.size());
  return ends;
}

QFont ViewFont() { return TextMeasure::HintedFont(QFont(QStringLiteral("Courier New"), 14)); }

}  // namespace

class EveryScriptTest : public QObject {
  Q_OBJECT

 private slots:
  void RightToLeftRows_data();
  void RightToLeftRows();
  void EngineMarksRowsByFirstStrongCharacter();
  void CoverBarIsExactlyTheCharacter_data();
  void CoverBarIsExactlyTheCharacter();
};

void EveryScriptTest::RightToLeftRows_data() {
  QTest::addColumn<QString>("line");
  // The tokens from the right edge leftwards, by index in reading order.
  QTest::addColumn<QList<int>>("visual_order_from_right");

  QTest::newRow("Hebrew") << QStringLiteral("בראשית ברא אלהים") << QList<int>{0, 1, 2};
  QTest::newRow("Arabic") << QStringLiteral("بسم الله الرحمن الرحيم") << QList<int>{0, 1, 2, 3};
  // A number and a Latin name keep their own order: left to right inside the line.
  QTest::newRow("Hebrew with a number and a Latin name")
      << QStringLiteral("דוד קנה 120 ספרים מ John Smith היום")
      << QList<int>{0, 1, 2, 3, 4, 6, 5, 7};
}

void EveryScriptTest::RightToLeftRows() {
  QFETCH(QString, line);
  QFETCH(QList<int>, visual_order_from_right);
  const std::u16string row(reinterpret_cast<const char16_t*>(line.utf16()),
                           static_cast<std::size_t>(line.size()));
  QVERIFY(StartsRightToLeft(row));
  const BidiRow bidi(row, ViewFont(), kTextWidth);
  const std::vector<std::size_t> ends = TokenEnds(row);
  QCOMPARE(static_cast<int>(ends.size()), static_cast<int>(visual_order_from_right.size()));
  // Set against the right edge.
  QCOMPARE(bidi.ExtentOf(0, ends.back()).right, kTextWidth);
  // Each token's word, right to left in the order given, none overlapping.
  int previous_left = kTextWidth + 1;
  for (const int index : visual_order_from_right) {
    const std::size_t begin = index == 0 ? 0 : ends[static_cast<std::size_t>(index) - 1];
    const std::u16string_view token =
        std::u16string_view(row).substr(begin, ends[static_cast<std::size_t>(index)] - begin);
    const WordSpan word = FindWord(token);
    const BidiRow::Extent extent = bidi.ExtentOf(begin + word.begin, begin + word.end);
    QVERIFY2(!extent.Empty(), qPrintable(QString::number(index)));
    QVERIFY2(extent.right <= previous_left, qPrintable(QString::number(index)));
    previous_left = extent.left;
    // The hit test finds the token in the middle of its word.
    const auto hit = bidi.TokenAt((extent.left + extent.right) / 2, ends);
    QVERIFY(hit.has_value());
    QCOMPARE(static_cast<int>(hit->index), index);
  }
  // Left of the line there is nothing to hit.
  QVERIFY(!bidi.TokenAt(previous_left - 5, ends).has_value());
}

void EveryScriptTest::EngineMarksRowsByFirstStrongCharacter() {
  // An LTR line in an RTL text is laid out as ever; a line opening with a number
  // takes the direction of its first letter.
  RandomSource random(1);
  PracticeEngine engine(random);
  engine.SetText(u"שלום עולם\r\nHello שלום\r\n3 ספרים\r\n\"Quoted\" עולם");
  engine.Rewrap({}, kNoWrap);
  for (const MaskMode mode : {MaskMode::ShowAll, MaskMode::CoverText, MaskMode::FirstLetter}) {
    engine.SetMode(mode);
    const RenderResult shown = engine.Render(true);
    QCOMPARE(shown.lines.size(), 5u);
    QVERIFY(!shown.lines.RightToLeft(0));  // the view's leading empty line
    QVERIFY(shown.lines.RightToLeft(1));
    QVERIFY(!shown.lines.RightToLeft(2));
    QVERIFY(shown.lines.RightToLeft(3));
    QVERIFY(!shown.lines.RightToLeft(4));
  }
  // The tokens' ends as the row shows them: the cover marks count.
  engine.SetMode(MaskMode::CoverText);
  engine.SetAmount(10);
  engine.Render(true);
  QCOMPARE(engine.ShownEnds(1), (std::vector<std::size_t>{7, 13}));
  QCOMPARE(engine.TokenHit(1, 1, false).text, u"עולם");
}

void EveryScriptTest::CoverBarIsExactlyTheCharacter_data() {
  QTest::addColumn<QString>("word");
  QTest::newRow("Latin with combining accents") << QStringLiteral("e\u0301te\u0301");
  QTest::newRow("Devanagari") << QStringLiteral("नमस्ते");
  QTest::newRow("thumb with a skin tone") << QStringLiteral("👍🏽");
  QTest::newRow("black cat") << QStringLiteral("🐈\u200D⬛");
  QTest::newRow("Thai with tone marks") << QStringLiteral("น้ำ");
}

void EveryScriptTest::CoverBarIsExactlyTheCharacter() {
  QFETCH(QString, word);
  PracticeView view;
  view.resize(400, 80);
  view.SetBackgroundColor(Qt::white);
  view.SetFontSize(20);
  const std::u16string text(reinterpret_cast<const char16_t*>(word.utf16()),
                            static_cast<std::size_t>(word.size()));
  // The width of the word alone as it is drawn, against the bar's.
  const int drawn = QFontMetrics(TextMeasure::HintedFont(view.font())).horizontalAdvance(word);
  view.SetText(u"\x03" + text + u"\x03\r\n");
  const QImage image = view.grab().toImage();
  const int top = 0;
  const int bottom = view.LineHeight() - 1;
  int bar_left = -1;
  int bar_right = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (QColor(image.pixel(x, bottom)) == PracticeView::kCoverBackground) {
      if (bar_left < 0) bar_left = x;
      bar_right = x + 1;
    }
  }
  QCOMPARE(bar_left, PracticeView::kMargin);
  QCOMPARE(bar_right - bar_left, drawn);
  QCOMPARE(view.TextWidth(text), drawn);
  // Nothing of the word outside its bar: every pixel there is the background.
  for (int y = top; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool in_bar = x >= bar_left && x < bar_right && y <= bottom;
      if (!in_bar) QCOMPARE(QColor(image.pixel(x, y)), QColor(Qt::white));
    }
  }
}

QTEST_MAIN(EveryScriptTest)
#include "every_script_test.moc"
