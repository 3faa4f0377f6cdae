// The practice window as a person meets it: the real PracticeWindow with its
// PracticeSession, in a data folder of its own, driven by real key and mouse
// events. The fixture and helpers the practice window tests share.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "dialogs/info_dialog.h"
#include "engine/cover_mark.h"
#include "engine/random_source.h"
#include "engine/text_model.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "session_window.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/reveal_box.h"
#include "view/scroll_bar.h"
#include "widgets/gradient_panel.h"
#include "widgets/mode_label.h"
#include "widgets/picture_button.h"

using versetta::FrameLayout;
using versetta::PracticeSession;
using versetta::PracticeView;
using versetta::PracticeWindow;
using versetta::RevealBox;

namespace practice_window_test {

namespace fs = std::filesystem;

inline const QPoint kStartPlace(200, 100);
// The mode labels in MaskMode order.
constexpr const char* kModeLabelNames[] = {
    "showAllLabel",   "firstLetterLabel", "firstLetterBlanksLabel", "blanksLabel",
    "coverTextLabel", "beginningsLabel",  "scrambleWordsLabel",     "scrambleInsideLabel"};
constexpr std::uint32_t kProbeSeed = 20261216;
constexpr std::uint64_t kProbeRange = 1ULL << 40;
constexpr int kWheelNotch = 120;

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString WithoutMarks(std::u16string_view line) {
  QString text = ToQString(line);
  text.remove(QChar(versetta::kCoverMark16));
  return text;
}

// The engine's lines are the text wrapped for the view as it is now, its width and
// its font, however the start-up or a resize reached them.
inline void VerifyWrappedForTheView(const versetta::PracticeEngine& engine,
                                    const PracticeView& view) {
  const auto expected =
      versetta::WrapText(engine.SourceText(), view.MakeWidthFunction(), view.ClientTextWidth());
  QVERIFY(engine.UnmaskedLines() == expected);
  QCOMPARE(view.DisplayLineCount(), static_cast<int>(expected.size()));
}

// The view was wrapped for its width and font: no row is wider than the view.
// Spaces at a line's end may run into the margin.
inline void VerifyRowsFit(const PracticeView& view) {
  for (const auto& line : view.Lines()) {
    QString text = WithoutMarks(line);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    QVERIFY2(view.TextWidth(text.toStdU16String()) <= view.ClientTextWidth(), qPrintable(text));
  }
}

// A covered word in a view line: where its opening mark stands and what it hides.
struct CoveredSpan {
  qsizetype start = 0;  // index of the opening mark
  QString word;
};

inline std::vector<CoveredSpan> CoveredSpans(std::u16string_view line) {
  std::vector<CoveredSpan> spans;
  const QString text = ToQString(line);
  const QChar mark(versetta::kCoverMark16);
  for (qsizetype open = text.indexOf(mark); open >= 0;) {
    const qsizetype close = text.indexOf(mark, open + 1);
    if (close < 0) break;
    spans.push_back({open, text.mid(open + 1, close - open - 1)});
    open = text.indexOf(mark, close + 1);
  }
  return spans;
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void SendWheel(QWidget* widget, int delta_y) {
  const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// What a close writes and the next start gives back.
struct Remembered {
  int mode = 0;
  int amount = 0;
  int amount_maximum = 0;
  int font_size = 0;
  bool spread_evenly = false;
  bool toolbar = false;
  bool line_numbers = false;
  bool show_line = false;
  bool show_on_click = false;
  bool full_screen = false;
  QRect place;  // in the normal state

  bool operator==(const Remembered&) const = default;
};

// How QTest prints a Remembered that differs.
inline char* toString(const Remembered& r) {
  return QTest::toString(QStringLiteral("mode %1 amount %2 of %3 size %4 evenly %5 toolbar %6 "
                                        "numbers %7 line %8 click %9 place %10,%11 %12x%13 "
                                        "full screen %14")
                             .arg(r.mode)
                             .arg(r.amount)
                             .arg(r.amount_maximum)
                             .arg(r.font_size)
                             .arg(r.spread_evenly)
                             .arg(r.toolbar)
                             .arg(r.line_numbers)
                             .arg(r.show_line)
                             .arg(r.show_on_click)
                             .arg(r.place.x())
                             .arg(r.place.y())
                             .arg(r.place.width())
                             .arg(r.place.height())
                             .arg(r.full_screen));
}

class PracticeWindowFixture {
 protected:
  static void InitTestCase();
  void Init();
  void Cleanup();

  // Builds the window and its session on the data folder, as the program does,
  // and shows it; keys go to it once it is active.
  void Start();
  void StartActive() {
    Start();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void CloseWindow();
  fs::path Folder() const { return fs::path(data_->path().toStdString()) / "Versetta"; }

  PracticeView* View() const { return window_->View(); }
  // The window's controls, found as a person's tools would find them: by name.
  template <typename T = QWidget>
  T* Child(const char* name) const {
    return window_->findChild<T*>(QString::fromLatin1(name));
  }
  RevealBox* Box() const { return Child<RevealBox>("revealBox"); }
  QSlider* Amount() const { return Child<QSlider>("amountSlider"); }
  versetta::LineNumberGutter* Gutter() const {
    return Child<versetta::LineNumberGutter>("lineNumberGutter");
  }
  versetta::ScrollBar* Bar() const { return Child<versetta::ScrollBar>("practiceScrollBar"); }
  QWidget* Toolbar() const { return Child("toolbar"); }
  versetta::ModeLabel* ModeLabel(int mode) const {
    return Child<versetta::ModeLabel>(kModeLabelNames[mode - 1]);
  }
  versetta::ModeLabel* SpreadEvenlyLabel() const {
    return Child<versetta::ModeLabel>("spreadEvenlyLabel");
  }
  const versetta::PracticeController& Practice() const { return session_->Practice(); }
  const versetta::PracticeEngine& Engine() const { return Practice().Engine(); }
  QString Caption() const { return Child<QLabel>("wordCountLabel")->text(); }
  int Mode() const { return static_cast<int>(Engine().Mode()); }
  QList<int> MarkedModes() const;
  int Entries() const { return static_cast<int>(Engine().WordCount()); }
  Remembered State() const;

  void Key(int combined);
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Key(QKeyCombination(modifiers, key).toCombined());
  }
  QWidget* KeyTarget() const;
  void PressModeLabel(int mode);
  void MoveAmountTo(int amount);
  void Wheel(int notches);

  // The program's random source, seeded so that any draw from it can be told.
  static void ArmRandomProbe() { versetta::ProgramRandom().Seed(kProbeSeed); }
  static bool RandomDrawnSinceProbe() {
    versetta::RandomSource fresh(kProbeSeed);
    return versetta::ProgramRandom().Below(kProbeRange) != fresh.Below(kProbeRange);
  }

  // The first covered word in sight that is (or is not) the first token of its row.
  bool FindCoveredWord(int& row, CoveredSpan& span, bool first_token = false) const;
  QPoint PointOver(int row, const CoveredSpan& span) const;

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  PracticeSession* session_ = nullptr;
};

inline void PracticeWindowFixture::InitTestCase() {
  // Quiet about window masks; the tests close and start the window again, the
  // application stays.
  versetta::test::QuietMaskWarnings();
}

inline void PracticeWindowFixture::Init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  StartActive();
  // A first start seeds the default collection and shows its first text.
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));
  QVERIFY(fs::exists(Folder() / "texts.dat"));
  QCOMPARE(Mode(), 1);
  QCOMPARE(Caption(), QStringLiteral("%1/0 ").arg(Entries()));
  QVERIFY(View()->DisplayLineCount() > View()->RowsInSight());
}

inline void PracticeWindowFixture::Cleanup() {
  window_.reset();
  session_ = nullptr;
  data_.reset();
}

inline void PracticeWindowFixture::Start() {
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  new versetta::InfoDialog(window_.get());  // what the program has to tell shows in it
  window_->move(kStartPlace);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // The pointer rests off the text, so the first move onto it is a real move.
  QTest::mouseMove(Child("titleBar"), QPoint(1, 1));
}

inline void PracticeWindowFixture::CloseWindow() {
  QVERIFY(window_->close());
  window_.reset();
  session_ = nullptr;
}

inline QList<int> PracticeWindowFixture::MarkedModes() const {
  QList<int> marked;
  for (int mode = 1; mode <= versetta::kModeCount; ++mode) {
    if (ModeLabel(mode)->IsMarked()) marked << mode;
  }
  return marked;
}

inline Remembered PracticeWindowFixture::State() const {
  Remembered r;
  r.mode = Mode();
  r.amount = Amount()->value();
  r.amount_maximum = Amount()->maximum();
  r.font_size = View()->FontSize();
  r.spread_evenly = SpreadEvenlyLabel()->IsMarked();
  r.toolbar = window_->IsToolbarShown();
  r.line_numbers = Practice().Options().LineNumbers;
  r.show_line = Practice().Options().ShowLine;
  r.show_on_click = Practice().Options().ShowOnClick;
  r.full_screen = window_->IsFullScreen();
  r.place = window_->NormalGeometry();
  return r;
}

inline QWidget* PracticeWindowFixture::KeyTarget() const {
  QWidget* focused = QApplication::focusWidget();
  return focused != nullptr && focused->window() == window_.get() ? focused : window_.get();
}

inline void PracticeWindowFixture::Key(int combined) {
  const QKeyCombination key = QKeyCombination::fromCombined(combined);
  QTest::keyClick(KeyTarget(), key.key(), key.keyboardModifiers());
}

inline void PracticeWindowFixture::PressModeLabel(int mode) {
  QTest::mouseClick(ModeLabel(mode), Qt::LeftButton, {}, QPoint(1, 1));
  QCOMPARE(Mode(), mode);
}

inline void PracticeWindowFixture::MoveAmountTo(int amount) {
  for (int presses = 0; Amount()->value() != amount && presses < 40; ++presses) {
    Key(Amount()->value() < amount ? Qt::Key_Right : Qt::Key_Left);
  }
  QCOMPARE(Amount()->value(), amount);
}

inline void PracticeWindowFixture::Wheel(int notches) { SendWheel(View(), -notches * kWheelNotch); }

inline bool PracticeWindowFixture::FindCoveredWord(int& row, CoveredSpan& span,
                                                   bool first_token) const {
  const auto& lines = View()->Lines();
  const int first = View()->FirstVisibleLine();
  const int last = std::min(first + View()->RowsInSight(), View()->DisplayLineCount());
  for (row = first; row < last; ++row) {
    const std::u16string_view line = lines[static_cast<size_t>(row)];
    for (const CoveredSpan& found : CoveredSpans(line)) {
      const std::u16string_view before = std::u16string_view(line).substr(0, found.start);
      if (std::all_of(before.begin(), before.end(), versetta::IsSeparatorUnit) == first_token) {
        span = found;
        return true;
      }
    }
  }
  return false;
}

inline QPoint PracticeWindowFixture::PointOver(int row, const CoveredSpan& span) const {
  const std::u16string_view line = View()->Lines()[static_cast<size_t>(row)];
  const int left = View()->TextWidth(std::u16string_view(line).substr(0, span.start));
  const int width = View()->TextWidth(span.word.toStdU16String());
  const int top = (row - View()->FirstVisibleLine()) * View()->LineHeight();
  return {PracticeView::kMargin + left + width / 2, top + View()->LineHeight() / 2};
}

}  // namespace practice_window_test
