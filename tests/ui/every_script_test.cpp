// Right-to-left rows in their reading order against the right edge, and cover bars
// exactly as wide as the characters they cover, with the fonts fontconfig finds.
#include <QImage>
#include <QTest>
#include <memory>

#include "engine/practice_engine.h"
#include "view/bidi_row.h"
#include "view/practice_view.h"
#include "view/row_marks.h"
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

// The words of a line, [begin, end) each.
std::vector<std::pair<std::size_t, std::size_t>> Words(std::u16string_view line) {
  std::vector<std::pair<std::size_t, std::size_t>> words;
  std::size_t begin = 0;
  std::vector<std::u16string_view> tokens;
  CutLine(line, tokens);
  for (const auto token : tokens) {
    const WordSpan word = FindWord(token);
    words.emplace_back(begin + word.begin, begin + word.end);
    begin += token.size();
  }
  return words;
}

// Asks for every word of row 1, as a check does with the words still to come.
class EveryWordAsked : public RowMarks {
 public:
  explicit EveryWordAsked(std::u16string line) : line_(std::move(line)) {}
  void MarksOn(int row, std::vector<RowMark>& out) const override {
    if (row != 1) return;
    for (const auto& [begin, end] : Words(line_)) {
      RowMark mark;
      mark.begin = static_cast<int>(begin);
      mark.end = static_cast<int>(end);
      mark.covered = true;
      out.push_back(mark);
    }
  }

 private:
  std::u16string line_;
};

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
  void AskedWordsAreSolidBars_data();
  void AskedWordsAreSolidBars();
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

void EveryScriptTest::AskedWordsAreSolidBars_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("cover_text");  // "Cover text" instead of a check's bars
  const QString hebrew = QStringLiteral("דוד קנה 120 ספרים מ John Smith היום");
  const QString arabic = QStringLiteral("بسم الله الرحمن الرحيم 42");
  const QString chinese = QStringLiteral("床前明月光疑是地上霜");
  const QString thai = QStringLiteral("ภาษาไทยง่าย");
  QTest::newRow("Hebrew, a number and a Latin name") << hebrew << false;
  QTest::newRow("Arabic and a number") << arabic << false;
  QTest::newRow("Chinese") << chinese << false;
  QTest::newRow("Thai") << thai << false;
  QTest::newRow("Chinese in Cover text") << chinese << true;
  QTest::newRow("Thai in Cover text") << thai << true;
}

void EveryScriptTest::AskedWordsAreSolidBars() {
  QFETCH(QString, line);
  QFETCH(bool, cover_text);
  const std::u16string plain(reinterpret_cast<const char16_t*>(line.utf16()),
                             static_cast<std::size_t>(line.size()));
  const auto words = Words(plain);
  QVERIFY(words.size() >= 3);
  // The row as the view gets it: in "Cover text" each word framed by cover marks.
  std::u16string row;
  std::vector<std::pair<std::size_t, std::size_t>> places;  // of the words in `row`
  std::size_t done = 0;
  for (const auto& [begin, end] : words) {
    row += plain.substr(done, begin - done);
    if (cover_text) row += u'\x03';
    places.emplace_back(row.size(), row.size() + end - begin);
    row += plain.substr(begin, end - begin);
    if (cover_text) row += u'\x03';
    done = end;
  }
  row += plain.substr(done);
  PracticeView view;
  view.resize(700, 120);
  view.SetBackgroundColor(Qt::white);
  view.SetFontSize(20);
  const EveryWordAsked asked(row);
  if (!cover_text) view.SetRowMarks(&asked);
  // The rows as the engine hands them over, the second right to left where it starts so.
  ViewRows rows;
  rows.AddRow(u"");
  rows.AddRow(row);
  if (StartsRightToLeft(row)) rows.SetRightToLeft(1);
  view.SetLines(std::move(rows));
  const QImage image = view.grab().toImage();
  const int top = view.LineHeight();
  const int bottom = top + view.LineHeight();
  const bool right_to_left = StartsRightToLeft(plain);
  const BidiRow bidi = view.RowLayout(1);
  std::vector<BidiRow::Extent> extents;
  for (const auto& [begin, end] : places) {
    if (right_to_left) {
      extents.push_back(bidi.ExtentOf(begin, end));
    } else {
      const std::u16string_view shown(row);
      extents.push_back(
          {view.TextWidth(shown.substr(0, begin)), view.TextWidth(shown.substr(0, end))});
    }
  }
  std::sort(extents.begin(), extents.end(),
            [](const auto& a, const auto& b) { return a.left < b.left; });
  for (std::size_t k = 0; k < extents.size(); ++k) {
    const int left = PracticeView::kMargin + extents[k].left;
    const int right = PracticeView::kMargin + extents[k].right;
    // Words with nothing between them: a gap of the background between their bars.
    const bool touching = k > 0 && extents[k].left <= extents[k - 1].right;
    if (touching) {
      QCOMPARE(image.pixelColor(left, (top + bottom) / 2), QColor(Qt::white));
    }
    if (cover_text) continue;  // "Cover text" shows its letters faintly, by design
    // Not one pixel of an asked word's letters, beside the gap.
    for (int x = left + (touching ? view.BarGap() : 0); x < right; ++x) {
      for (int y = top; y < bottom; ++y) {
        QCOMPARE(image.pixelColor(x, y), PracticeView::kCoverBackground);
      }
    }
  }
}

QTEST_MAIN(EveryScriptTest)
#include "every_script_test.moc"
