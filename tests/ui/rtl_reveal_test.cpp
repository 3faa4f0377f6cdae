// Reveals in a right-to-left text on the real window, in "Cover text", with real pointer
// and key events: the word that a hover, a click, the whole-line switch or a held Space
// reveals under the pointer is the word painted at that place, and its box lies over
// that word's cover bar, and over no other, inside the view.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QImage>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/cover_mark.h"
#include "practice/practice_controller.h"
#include "session_window.h"
#include "view/practice_view.h"
#include "view/reveal_box.h"

using versetta::PracticeView;
using versetta::RevealBox;
using versetta::test::SessionWindow;

namespace {

struct TextLine {
  const char* name;
  QString text;
  bool right_to_left;
  QStringList words;  // as they stand on the screen, from left to right
};

// A Hebrew text with a Latin line in it, a Hebrew line holding a number and a Latin
// name (which keep their own left-to-right order), and an Arabic line, whose letters join.
const TextLine kLines[] = {
    {"Hebrew",
     QStringLiteral("בראשית ברא אלהים"),
     true,
     {QStringLiteral("אלהים"), QStringLiteral("ברא"), QStringLiteral("בראשית")}},
    {"Latin",
     QStringLiteral("Hello brave world"),
     false,
     {QStringLiteral("Hello"), QStringLiteral("brave"), QStringLiteral("world")}},
    {"Hebrew with a number and a Latin name",
     QStringLiteral("דוד קנה 120 ספרים מ John Smith היום"),
     true,
     {QStringLiteral("היום"), QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("מ"),
      QStringLiteral("ספרים"), QStringLiteral("120"), QStringLiteral("קנה"),
      QStringLiteral("דוד")}},
    {"Arabic",
     QStringLiteral("بسم الله الرحمن الرحيم"),
     true,
     {QStringLiteral("الرحيم"), QStringLiteral("الرحمن"), QStringLiteral("الله"),
      QStringLiteral("بسم")}},
};

std::u16string Body() {
  QString body;
  for (const TextLine& line : kLines) body += line.text + QStringLiteral("\r\n");
  return body.toStdU16String();
}

// Columns [left, right) of the view.
struct Span {
  int left = 0;
  int right = 0;
};

// The cover bars painted on the band [top, top + height) of the view, left to right.
std::vector<Span> CoverBars(const QImage& image, int top, int height) {
  std::vector<Span> bars;
  bool in_bar = false;
  for (int x = 0; x < image.width(); ++x) {
    bool bar = false;
    for (int y = top; y < top + height && !bar; ++y) {
      bar = QColor(image.pixel(x, y)) == PracticeView::kCoverBackground;
    }
    if (bar && !in_bar) bars.push_back({x, x + 1});
    if (bar) bars.back().right = x + 1;
    in_bar = bar;
  }
  return bars;
}

bool HasCoverMark(std::u16string_view line) {
  return line.find(versetta::kCoverMark16) != std::u16string_view::npos;
}

}  // namespace

class RtlRevealTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { versetta::test::QuietMaskWarnings(); }
  void init();
  void cleanup();

  void RevealShowsTheWordUnderThePointer_data();
  void RevealShowsTheWordUnderThePointer();

 private:
  PracticeView* View() const { return w_->window.View(); }
  RevealBox* Box() const { return w_->Child<RevealBox>("revealBox"); }
  QWidget* KeyTarget() const {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && focused->window() == &w_->window ? focused : &w_->window;
  }
  void Key(Qt::Key key) { QTest::keyClick(KeyTarget(), key); }
  int RowOf(const QString& text) const;
  // The box in the view's coordinates.
  QRect BoxInView() const {
    return {View()->mapFrom(Box()->parentWidget(), Box()->pos()), Box()->size()};
  }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<SessionWindow> w_;
};

void RtlRevealTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  w_ = std::make_unique<SessionWindow>(data_->path());
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
  w_->session->Practice().LoadText(u"Scripts", Body());
  // Every word covered.
  Key(Qt::Key_C);
  auto* amount = w_->Child<QSlider>("amountSlider");
  for (int presses = 0; amount->value() < 10 && presses < 10; ++presses) Key(Qt::Key_Right);
  QCOMPARE(amount->value(), 10);
  // The pointer rests off the text, so the first move onto it is a real move.
  QTest::mouseMove(w_->Child("titleBar"), QPoint(1, 1));
}

void RtlRevealTest::cleanup() {
  w_.reset();
  data_.reset();
}

int RtlRevealTest::RowOf(const QString& text) const {
  const auto& lines = View()->Lines();
  for (int row = 0; row < View()->DisplayLineCount(); ++row) {
    const std::u16string_view line = lines[static_cast<std::size_t>(row)];
    QString shown = QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()));
    shown.remove(QChar(versetta::kCoverMark16));
    if (shown == text) return row;
  }
  return -1;
}

void RtlRevealTest::RevealShowsTheWordUnderThePointer_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("right_to_left");
  QTest::addColumn<QStringList>("words");
  QTest::addColumn<QString>("way");
  for (const TextLine& line : kLines) {
    for (const char* way : {"hover", "click", "whole line", "Space held"}) {
      QTest::addRow("%s, %s", line.name, way)
          << line.text << line.right_to_left << line.words << QString::fromLatin1(way);
    }
  }
}

void RtlRevealTest::RevealShowsTheWordUnderThePointer() {
  QFETCH(QString, line);
  QFETCH(bool, right_to_left);
  QFETCH(QStringList, words);
  QFETCH(QString, way);
  if (way == "click") Key(Qt::Key_H);
  if (way == "whole line") Key(Qt::Key_W);
  const int row = RowOf(line);
  QVERIFY(row >= 0);
  QCOMPARE(View()->FirstVisibleLine(), 0);
  QCOMPARE(View()->RowIsRightToLeft(row), right_to_left);
  const int top = row * View()->LineHeight();
  const int height = View()->LineHeight();

  // The bars as a reader sees them, one a word, set against the side the line starts at.
  const std::vector<Span> bars = CoverBars(View()->grab().toImage(), top, height);
  QCOMPARE(static_cast<int>(bars.size()), static_cast<int>(words.size()));
  if (right_to_left) {
    QCOMPARE(bars.back().right, PracticeView::kMargin + View()->ClientTextWidth());
  } else {
    QCOMPARE(bars.front().left, PracticeView::kMargin);
  }

  if (way == "Space held") {
    QTest::keyPress(KeyTarget(), Qt::Key_Space);
    QVERIFY(w_->session->Practice().QuickRevealActive());
    QCOMPARE(RowOf(line), row);
    QVERIFY(!HasCoverMark(View()->Lines()[static_cast<std::size_t>(row)]));
  }
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const QString word = words[static_cast<qsizetype>(i)];
    const QPoint over((bars[i].left + bars[i].right) / 2, top + height / 2);
    QTest::mouseMove(View(), over);
    if (way == "click") {
      QVERIFY(!Box()->isVisible());
      QTest::mousePress(View(), Qt::LeftButton, {}, over);
    }
    QTRY_VERIFY2(Box()->isVisible(), qPrintable(word));
    // The word (a row's first token brings its separators along), or the whole line.
    QCOMPARE(Box()->Text().trimmed(), way == "whole line" ? line : word);
    // Over that word's bar and, but for the whole line, no other, and inside the view.
    const QRect box = BoxInView();
    QVERIFY2(View()->rect().contains(box), qPrintable(word));
    const QRect text =
        box.adjusted(RevealBox::kInset, RevealBox::kInset, -RevealBox::kInset, -RevealBox::kInset);
    QCOMPARE(text.top(), top);
    for (std::size_t j = 0; j < bars.size(); ++j) {
      const bool covers =
          bars[j].left >= text.left() && bars[j].right <= text.left() + text.width();
      const bool touches = bars[j].left < text.left() + text.width() && bars[j].right > text.left();
      if (j == i || way == "whole line") {
        QVERIFY2(covers, qPrintable(QStringLiteral("%1: bar %2").arg(word).arg(j)));
      } else {
        QVERIFY2(!touches, qPrintable(QStringLiteral("%1: bar %2").arg(word).arg(j)));
      }
    }
    if (way == "click") {
      QTest::mouseRelease(View(), Qt::LeftButton, {}, over);
      QTRY_VERIFY(!Box()->isVisible());
    }
  }
  if (way == "Space held") {
    QTest::keyRelease(KeyTarget(), Qt::Key_Space);
    QVERIFY(!w_->session->Practice().QuickRevealActive());
    QVERIFY(HasCoverMark(View()->Lines()[static_cast<std::size_t>(row)]));
  }
}

QTEST_MAIN(RtlRevealTest)
#include "rtl_reveal_test.moc"
