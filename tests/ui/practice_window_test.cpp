// The practice window as a person meets it: the real PracticeWindow with its
// PracticeSession, in a data folder of its own, driven by real key and mouse
// events.
#define QTEST_QPA_MOUSE_HANDLING
#include "practice/practice_window.h"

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

namespace {

namespace fs = std::filesystem;

// Top-left corner, in global coordinates, that Start moves each new window to before showing it.
const QPoint kStartPlace(200, 100);
// The mode labels in MaskMode order.
constexpr const char* kModeLabelNames[] = {
    "showAllLabel",   "firstLetterLabel", "firstLetterBlanksLabel", "blanksLabel",
    "coverTextLabel", "beginningsLabel",  "scrambleWordsLabel",     "scrambleInsideLabel"};
// Seed given to the program's random source by ArmRandomProbe, and to the fresh source that
// RandomDrawnSinceProbe compares it with.
constexpr std::uint32_t kProbeSeed = 20261216;
// Upper bound of the single draw compared by RandomDrawnSinceProbe; so wide a range makes it very
// unlikely that two sources which have drifted apart still agree by chance.
constexpr std::uint64_t kProbeRange = 1ULL << 40;
// One wheel step in Qt's angle-delta units, which are eighths of a degree, so 120 is one 15-degree
// notch; Wheel multiplies it by the notch count.
constexpr int kWheelNotch = 120;

// Holds the handler that qInstallMessageHandler returned in initTestCase, so DropMaskWarnings can
// pass every other message on unchanged.
QtMessageHandler default_handler = nullptr;

// The offscreen platform cannot shape windows and says so on every layout.
void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Matched on a substring, so only the platform's mask warning is dropped, whatever wording
  // surrounds it.
  if (text.contains("does not support setting window masks")) return;
  default_handler(type, context, text);
}

// Builds the QString from the view's length and data pointer, so no terminator is needed and cover
// marks inside the text are kept.
QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Removing every cover mark gives a view row's plain text; CoverTextKey uses this to show that
// covering added marks and changed nothing else.
QString WithoutMarks(std::u16string_view line) {
  QString text = ToQString(line);
  text.remove(QChar(versetta::kCoverMark16));
  return text;
}

// The engine's lines are the text wrapped for the view as it is now, its width and
// its font, however the start-up or a resize reached them.
void VerifyWrappedForTheView(const versetta::PracticeEngine& engine, const PracticeView& view) {
  // Wraps the source text again with the view's own width function and client width, so the
  // expected rows follow whatever font and size the view has now.
  const auto expected =
      versetta::WrapText(engine.SourceText(), view.MakeWidthFunction(), view.ClientTextWidth());
  QVERIFY(engine.UnmaskedLines() == expected);
  // The view must show one row per wrapped line, so its row count equals the length of the fresh
  // wrap.
  QCOMPARE(view.DisplayLineCount(), static_cast<int>(expected.size()));
}

// The view was wrapped for its width and font: no row is wider than the view.
// Spaces at a line's end may run into the margin.
void VerifyRowsFit(const PracticeView& view) {
  for (const auto& line : view.Lines()) {
    // Marks are dropped before measuring, so only the visible characters count toward the row's
    // width.
    QString text = WithoutMarks(line);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    // The failure message prints the row that does not fit, already trimmed of its trailing
    // spaces.
    QVERIFY2(view.TextWidth(text.toStdU16String()) <= view.ClientTextWidth(), qPrintable(text));
  }
}

// A covered word in a view line: where its opening mark stands and what it hides.
struct CoveredSpan {
  qsizetype start = 0;  // index of the opening mark
  // Text between the opening mark and its closing mark, with neither mark included.
  QString word;
};

// Pairs the marks in order: the first with the second, the third with the fourth, and so on. With
// # standing for the mark, "a #bc# d" gives open 2, close 5, word mid(3, 2) = "bc", and the next
// search starts at index 6.
std::vector<CoveredSpan> CoveredSpans(std::u16string_view line) {
  std::vector<CoveredSpan> spans;
  const QString text = ToQString(line);
  const QChar mark(versetta::kCoverMark16);
  for (qsizetype open = text.indexOf(mark); open >= 0;) {
    const qsizetype close = text.indexOf(mark, open + 1);
    // An opening mark with no closing mark after it ends the scan, so half a pair yields no span.
    if (close < 0) break;
    spans.push_back({open, text.mid(open + 1, close - open - 1)});
    open = text.indexOf(mark, close + 1);
  }
  return spans;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // The file is truncated first, so afterwards it holds exactly the given bytes and nothing of its
  // old tail.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Sends a vertical wheel event straight to the widget's centre, bypassing the platform. In Qt a
// positive delta means away from the user, that is, up, so callers pass a negative delta to scroll
// down.
void SendWheel(QWidget* widget, int delta_y) {
  const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers the event at once, so the scroll has taken effect when this returns.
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
char* toString(const Remembered& r) {
  // QTest finds this overload to print a Remembered in a failed QCOMPARE. QTest::toString
  // allocates the returned string with new[], and the caller frees it. Each arg fills the
  // lowest-numbered %n still open, so the calls run in the order %1 to %14.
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

}  // namespace

// Each test function, and each row of its data, gets a fresh temporary data folder and a newly
// started, active window from init; cleanup destroys both afterwards. Helpers find the controls by
// object name and drive them with QTest key and mouse events.
class PracticeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before any test: it installs the message filter and keeps the application alive
  // across window closes.
  void initTestCase();
  // Runs before each test row. It checks the first-start state that every test builds on.
  void init();
  void cleanup();

  // Each _data function declares columns and rows; QTest runs the matching test once per row and
  // fetches values with QFETCH.
  void CoverTextKey_data();
  void CoverTextKey();
  void ModeKeys_data();
  void ModeKeys();
  void SwitchKeys_data();
  void SwitchKeys();
  void AmountKeysAtTheEnds_data();
  void AmountKeysAtTheEnds();
  void FontKeys_data();
  void FontKeys();
  void LaptopFontKeys_data();
  void LaptopFontKeys();
  void LaptopFontKeysWaitForAPanelThatTakesKeys_data();
  void LaptopFontKeysWaitForAPanelThatTakesKeys();
  void HoverReveal_data();
  void HoverReveal();
  void RevealOnClick();
  void QuickRevealRestoresTheView_data();
  void QuickRevealRestoresTheView();
  void GutterFollowsTheWheel_data();
  void GutterFollowsTheWheel();
  void ScrollBarMovesTheView();
  void ResizeKeepsTheChoice_data();
  void ResizeKeepsTheChoice();
  void ResizeKeepsTheTopWord_data();
  void ResizeKeepsTheTopWord();
  void HiddenBarShowsTheViewsBackground_data();
  void HiddenBarShowsTheViewsBackground();
  void SettingsComeBackAfterClose_data();
  void SettingsComeBackAfterClose();
  void PlaceOffEveryScreenIsBroughtBack();
  void AMissingCollectionTakesTheSettingsWithIt();
  void DamagedTextsToldOnceAndKept();

 private:
  // Builds the window and its session on the data folder, as the program does,
  // and shows it; keys go to it once it is active.
  void Start();
  // Keys sent through QTest reach the focus widget, which needs an active window, so tests that
  // type use this rather than Start alone.
  void StartActive() {
    Start();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void CloseWindow();
  // The program's own subfolder inside the temporary folder; texts.dat, settings.dat and
  // texts.dat.damaged are checked there.
  fs::path Folder() const { return fs::path(data_->path().toStdString()) / "Versetta"; }

  PracticeView* View() const { return window_->View(); }
  // The window's controls, found as a person's tools would find them: by name.
  template <typename T = QWidget>
  T* Child(const char* name) const {
    // findChild searches all descendants recursively by object name and returns null when none
    // matches, so panels placed inside the window are found too.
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
    // Modes are numbered from 1, while kModeLabelNames is indexed from 0.
    return Child<versetta::ModeLabel>(kModeLabelNames[mode - 1]);
  }
  versetta::ModeLabel* SpreadEvenlyLabel() const {
    return Child<versetta::ModeLabel>("spreadEvenlyLabel");
  }
  const versetta::PracticeController& Practice() const { return session_->Practice(); }
  const versetta::PracticeEngine& Engine() const { return Practice().Engine(); }
  // After init this reads "N/0 ", with a trailing space, where N is Entries().
  QString Caption() const { return Child<QLabel>("wordCountLabel")->text(); }
  int Mode() const { return static_cast<int>(Engine().Mode()); }
  QList<int> MarkedModes() const;
  // The engine's entry count, which includes line-break entries; CoverTextKey separates those with
  // IsLineBreak.
  int Entries() const { return static_cast<int>(Engine().WordCount()); }
  Remembered State() const;

  // Takes a key and its modifiers packed into one int, as the _data tables store them, and splits
  // them again before sending.
  void Key(int combined);
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Key(QKeyCombination(modifiers, key).toCombined());
  }
  QWidget* KeyTarget() const;
  void PressModeLabel(int mode);
  void MoveAmountTo(int amount);
  // N, W, H, E, Enter and F11 each switch one thing; what it is now, and what of
  // the window does not agree with it.
  bool Switch(const QString& option) const;
  // Returns the name of the first widget that disagrees with the option's current value, or an
  // empty string when all agree.
  QString OutOfStep(const QString& option) const;
  // Positive notches scroll down, toward the end of the text.
  void Wheel(int notches);

  // The program's random source, seeded so that any draw from it can be told.
  static void ArmRandomProbe() { versetta::ProgramRandom().Seed(kProbeSeed); }
  // Draws once from the program's source and once from a fresh source with the same seed. Equal
  // draws mean nothing drew from the program's source since ArmRandomProbe. The check itself uses
  // up one draw, so each check needs a new ArmRandomProbe.
  static bool RandomDrawnSinceProbe() {
    versetta::RandomSource fresh(kProbeSeed);
    return versetta::ProgramRandom().Below(kProbeRange) != fresh.Below(kProbeRange);
  }

  // The first covered word in sight that is (or is not) the first token of its row.
  bool FindCoveredWord(int& row, CoveredSpan& span, bool first_token = false) const;
  // Returns a point at the middle of the covered word, in the view's coordinates.
  QPoint PointOver(int row, const CoveredSpan& span) const;

  // Members are destroyed in reverse order, so the window goes before the folder even without
  // cleanup.
  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  // Set to null whenever the window is destroyed, so no test reaches a session that belonged to an
  // old window.
  PracticeSession* session_ = nullptr;
};

void PracticeWindowTest::initTestCase() {
  // Keeps the previous handler so that every other message still reaches it.
  default_handler = qInstallMessageHandler(DropMaskWarnings);
  // The tests close and start the window again; the application stays.
  QApplication::setQuitOnLastWindowClosed(false);
}

void PracticeWindowTest::init() {
  // A new temporary folder each time means every start in init is a first start that seeds the
  // default collection.
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  StartActive();
  // A first start seeds the default collection and shows its first text.
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));
  // A first start writes the collection file at once.
  QVERIFY(fs::exists(Folder() / "texts.dat"));
  QCOMPARE(Mode(), 1);
  // Mode 1 covers nothing, so no entry is flagged.
  QCOMPARE(Caption(), QStringLiteral("%1/0 ").arg(Entries()));
  // The text must be longer than the view for the wheel, scroll bar and top-row tests to have
  // anything to scroll.
  QVERIFY(View()->DisplayLineCount() > View()->RowsInSight());
}

// Destroys the window before the folder; resetting the QTemporaryDir deletes the folder with every
// file written into it.
void PracticeWindowTest::cleanup() {
  window_.reset();
  session_ = nullptr;
  data_.reset();
}

void PracticeWindowTest::Start() {
  // The window is built first, because the session is constructed on a reference to it and on the
  // data folder's path.
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  // The dialog is parented to the window, so it is destroyed along with it.
  new versetta::InfoDialog(window_.get());  // what the program has to tell shows in it
  // Moved before show, so the first geometry the window reports is kStartPlace.
  window_->move(kStartPlace);
  window_->show();
  // Waits only until the window is exposed; StartActive adds the wait for activation.
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // The pointer rests off the text, so the first move onto it is a real move.
  QTest::mouseMove(Child("titleBar"), QPoint(1, 1));
}

void PracticeWindowTest::CloseWindow() {
  // close() returns true only when the close is accepted. The window is then destroyed, so the
  // next Start builds everything anew from what the close saved.
  QVERIFY(window_->close());
  window_.reset();
  session_ = nullptr;
}

QList<int> PracticeWindowTest::MarkedModes() const {
  QList<int> marked;
  // Checks every mode label from 1 to kModeLabelNames' length; callers expect exactly one to be
  // marked.
  for (int mode = 1; mode <= versetta::kModeCount; ++mode) {
    if (ModeLabel(mode)->IsMarked()) marked << mode;
  }
  return marked;
}

// Reads each value from the control a person sees, or from the options, rather than from saved
// data. The place comes from NormalGeometry, so a full-screen window still reports its normal
// rectangle.
Remembered PracticeWindowTest::State() const {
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

QWidget* PracticeWindowTest::KeyTarget() const {
  QWidget* focused = QApplication::focusWidget();
  // Keys go to the focused widget when it belongs to this window, and otherwise to the window
  // itself, so typing reaches a panel's box when it has focus.
  return focused != nullptr && focused->window() == window_.get() ? focused : window_.get();
}

void PracticeWindowTest::Key(int combined) {
  const QKeyCombination key = QKeyCombination::fromCombined(combined);
  QTest::keyClick(KeyTarget(), key.key(), key.keyboardModifiers());
}

void PracticeWindowTest::PressModeLabel(int mode) {
  // Clicks one pixel inside the label's top-left corner, then checks that the mode really changed.
  QTest::mouseClick(ModeLabel(mode), Qt::LeftButton, {}, QPoint(1, 1));
  QCOMPARE(Mode(), mode);
}

void PracticeWindowTest::MoveAmountTo(int amount) {
  // Each arrow press moves the slider one step. The 40-press cap turns a slider that will not move
  // into a failed QCOMPARE instead of an endless loop.
  for (int presses = 0; Amount()->value() != amount && presses < 40; ++presses) {
    Key(Amount()->value() < amount ? Qt::Key_Right : Qt::Key_Left);
  }
  QCOMPARE(Amount()->value(), amount);
}

// Wheel(2) sends a delta of -240, two notches down.
void PracticeWindowTest::Wheel(int notches) { SendWheel(View(), -notches * kWheelNotch); }

// Scans the rows in sight, from the first visible row to the first row past the view (clipped at
// the row count), and returns the first span whose preceding text is all separators exactly when
// first_token is asked for. When nothing is found, row is left one past the last row scanned.
bool PracticeWindowTest::FindCoveredWord(int& row, CoveredSpan& span, bool first_token) const {
  const auto& lines = View()->Lines();
  const int first = View()->FirstVisibleLine();
  const int last = std::min(first + View()->RowsInSight(), View()->DisplayLineCount());
  for (row = first; row < last; ++row) {
    const std::u16string_view line = lines[static_cast<size_t>(row)];
    for (const CoveredSpan& found : CoveredSpans(line)) {
      const std::u16string_view before = std::u16string_view(line).substr(0, found.start);
      // all_of on an empty range is true, so a span at index 0 counts as a row's first token. For
      // example "  #w# x" has the prefix "  " and counts too.
      if (std::all_of(before.begin(), before.end(), versetta::IsSeparatorUnit) == first_token) {
        span = found;
        return true;
      }
    }
  }
  return false;
}

QPoint PracticeWindowTest::PointOver(int row, const CoveredSpan& span) const {
  const std::u16string_view line = View()->Lines()[static_cast<size_t>(row)];
  // Measures the row's text up to the opening mark to find where the word starts.
  const int left = View()->TextWidth(std::u16string_view(line).substr(0, span.start));
  const int width = View()->TextWidth(span.word.toStdU16String());
  // The row's offset from the top of the view. With first visible row 3, row 5 and a line height
  // of 20, top is 40 and the point's y is 50.
  const int top = (row - View()->FirstVisibleLine()) * View()->LineHeight();
  return {PracticeView::kMargin + left + width / 2, top + View()->LineHeight() / 2};
}

// --- C: cover some words --------------------------------------------------------------

void PracticeWindowTest::CoverTextKey_data() {
  // Amounts are in tenths of the entries: one tenth, half, and all.
  QTest::addColumn<int>("amount");
  QTest::newRow("a tenth") << 1;
  QTest::newRow("half") << 5;
  QTest::newRow("all") << 10;
}

void PracticeWindowTest::CoverTextKey() {
  QFETCH(int, amount);
  // Taken in mode 1, where nothing is covered, so these are the plain rows to compare with later.
  const versetta::ViewRows shown_all = View()->Lines();
  MoveAmountTo(amount);

  // C selects mode 5, the cover-text label in kModeLabelNames order.
  Key(Qt::Key_C);

  QCOMPARE(Mode(), 5);
  QCOMPARE(MarkedModes(), QList<int>{5});
  // Only the selected label is drawn opaque.
  QVERIFY(ModeLabel(5)->IsOpaque());
  QVERIFY(!ModeLabel(1)->IsOpaque());
  // Changing the mode keeps the amount the slider was set to.
  QCOMPARE(Amount()->value(), amount);

  // Entries are flagged in tenths, halves to the even neighbour.
  const long double share = static_cast<long double>(amount) / 10.0L;
  // llrint rounds to the nearest integer, and halves to the even one. For example 25 entries at
  // amount 5 give 12.5 and so 12, while 35 entries at amount 1 give 3.5 and so 4.
  const auto flagged = static_cast<int>(std::llrint(static_cast<long double>(Entries()) * share));
  QCOMPARE(static_cast<int>(Engine().FlaggedCount()), flagged);
  // The caption reads "entries/flagged " with a trailing space.
  QCOMPARE(Caption(), QStringLiteral("%1/%2 ").arg(Entries()).arg(flagged));

  // Every flagged token is one covered word in the view; the text itself is untouched.
  int flagged_tokens = 0;
  for (std::size_t i = 0; i < Engine().WordCount(); ++i) {
    // Flagged line-break entries draw no covered word, so only the other flagged entries are
    // counted against the spans.
    if (Engine().Flags()[i] && !Engine().IsLineBreak(i)) ++flagged_tokens;
  }
  int covered = 0;
  const auto& lines = View()->Lines();
  // Covering adds marks but never adds or removes rows.
  QCOMPARE(lines.size(), shown_all.size());
  for (std::size_t row = 0; row < lines.size(); ++row) {
    // With its marks removed, each row is exactly the plain row, so covering only wraps words in
    // marks.
    QCOMPARE(WithoutMarks(lines[row]), ToQString(shown_all[row]));
    for (const CoveredSpan& span : CoveredSpans(lines[row])) {
      ++covered;
      // Each span hides one non-empty word with no spaces in or around it, so a pair of marks
      // never stretches across a separator.
      QVERIFY2(!span.word.isEmpty() && span.word.trimmed() == span.word &&
                   !span.word.contains(QLatin1Char(' ')),
               qPrintable(span.word));
    }
  }
  QCOMPARE(covered, flagged_tokens);
  // At amount 10, every entry that is not a line break is covered.
  if (amount == 10) {
    int tokens = 0;
    for (std::size_t i = 0; i < Engine().WordCount(); ++i)
      tokens += Engine().IsLineBreak(i) ? 0 : 1;
    QCOMPARE(covered, tokens);
  }
}

// --- Mode keys ------------------------------------------------------------------------

void PracticeWindowTest::ModeKeys_data() {
  // Each row gives the mode to start from, the keys to press in turn, and the mode expected after
  // each key; modifiers are packed into the key ints.
  QTest::addColumn<int>("start");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QList<int>>("modes");
  const int a = Qt::Key_A;
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  // As these rows show, S moves between modes 7 and 8, and F between 2 and 3.
  QTest::newRow("S three times") << 1 << QList<int>{Qt::Key_S, Qt::Key_S, Qt::Key_S}
                                 << QList<int>{7, 8, 7};
  QTest::newRow("F three times") << 1 << QList<int>{Qt::Key_F, Qt::Key_F, Qt::Key_F}
                                 << QList<int>{2, 3, 2};
  QTest::newRow("S from scramble inside") << 8 << QList<int>{Qt::Key_S} << QList<int>{7};
  QTest::newRow("F from first letter & blanks") << 3 << QList<int>{Qt::Key_F} << QList<int>{2};
  // The arrows wrap around: Down at mode 8 gives 1, and Up at 1 gives 8.
  QTest::newRow("Down wraps") << 8 << QList<int>{Qt::Key_Down} << QList<int>{1};
  QTest::newRow("Up wraps") << 1 << QList<int>{Qt::Key_Up} << QList<int>{8};
  QTest::newRow("Down walks") << 1 << QList<int>(7, Qt::Key_Down)
                              << QList<int>{2, 3, 4, 5, 6, 7, 8};
  QTest::newRow("Up walks") << 8 << QList<int>(7, Qt::Key_Up) << QList<int>{7, 6, 5, 4, 3, 2, 1};
  // A selects mode 1 whether or not Shift or Ctrl is held.
  QTest::newRow("A") << 5 << QList<int>{a} << QList<int>{1};
  QTest::newRow("Shift+A") << 5 << QList<int>{shift | a} << QList<int>{1};
  QTest::newRow("Ctrl+A") << 5 << QList<int>{ctrl | a} << QList<int>{1};
  // B, L and C select modes 6, 4 and 5.
  QTest::newRow("B, L, C") << 1 << QList<int>{Qt::Key_B, Qt::Key_L, Qt::Key_C}
                           << QList<int>{6, 4, 5};
  QTest::newRow("Ctrl+S") << 1 << QList<int>{ctrl | Qt::Key_S} << QList<int>{7};
}

void PracticeWindowTest::ModeKeys() {
  QFETCH(int, start);
  QFETCH(QList<int>, keys);
  QFETCH(QList<int>, modes);
  PressModeLabel(start);
  // Scrolling first makes the first visible row greater than 0, so an arrow key that scrolled the
  // text would show up as a change.
  Wheel(1);
  const int first = View()->FirstVisibleLine();
  QVERIFY(first > 0);
  for (qsizetype i = 0; i < keys.size(); ++i) {
    // Armed before each key, so each selection is checked for its own draw.
    ArmRandomProbe();
    Key(keys[i]);
    QCOMPARE(Mode(), modes[i]);
    QCOMPARE(View()->FirstVisibleLine(), first);  // the arrows never scroll the text
    QCOMPARE(MarkedModes(), QList<int>{modes[i]});
    // Every selection draws a new choice of words (Beginnings masks by place, not
    // by choice) and shows its caption.
    if (modes[i] != 6) QVERIFY(RandomDrawnSinceProbe());
    // The caption must match the engine's label after every selection.
    QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  }
}

void PracticeWindowTest::SwitchKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("option");
  // The option string chooses, in Switch and OutOfStep, which state and which widgets are read.
  QTest::newRow("N") << int(Qt::Key_N) << "line numbers";
  QTest::newRow("W") << int(Qt::Key_W) << "whole line";
  QTest::newRow("H") << int(Qt::Key_H) << "on click";
  QTest::newRow("E") << int(Qt::Key_E) << "spread evenly";
  QTest::newRow("Return") << int(Qt::Key_Return) << "toolbar";
  // The keypad's Enter is Key_Enter with KeypadModifier, a different key from the main Return, and
  // it must switch the toolbar as well.
  QTest::newRow("keypad Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined()
                                << "toolbar";
  QTest::newRow("F11") << int(Qt::Key_F11) << "full screen";
}

// Any string not matched above falls through to full screen.
bool PracticeWindowTest::Switch(const QString& option) const {
  if (option == "line numbers") return Practice().Options().LineNumbers;
  if (option == "whole line") return Practice().Options().ShowLine;
  if (option == "on click") return Practice().Options().ShowOnClick;
  if (option == "spread evenly") return Engine().SpreadEvenly();
  if (option == "toolbar") return window_->IsToolbarShown();
  return window_->IsFullScreen();
}

// Options with no widget to check here (whole line, on click, full screen) always report an empty
// string.
QString PracticeWindowTest::OutOfStep(const QString& option) const {
  const bool on = Switch(option);
  if (option == "line numbers") {
    // The view takes the gutter's width when the numbers are off.
    if (Gutter()->isVisible() != on) return "gutter";
    // With numbers on, the view sits right of the gutter's fixed width; with them off, it starts
    // at x = 0.
    if (View()->x() != (on ? versetta::LineNumberGutter::kWidth : 0)) return "view's left";
  }
  if (option == "spread evenly") {
    const auto* label = SpreadEvenlyLabel();
    // The label must be both marked and opaque when the option is on, and neither when it is off.
    if (label->IsMarked() != on || label->IsOpaque() != on) return "spreadEvenlyLabel";
  }
  if (option == "toolbar" && Toolbar()->isVisible() != on) return "toolbar";
  return {};
}

void PracticeWindowTest::SwitchKeys() {
  QFETCH(int, key);
  QFETCH(QString, option);
  Key(Qt::Key_C);
  // Mode 5 with amount 3 is a state that a switch which reset or reselected anything would visibly
  // change.
  MoveAmountTo(3);
  const bool at_start = Switch(option);
  // Two presses: the first flips the option and the second flips it back, so both directions are
  // checked.
  for (bool expected : {!at_start, at_start}) {
    Key(key);
    // QTRY_COMPARE retries for up to five seconds, for switches such as full screen that take
    // effect only after later events.
    QTRY_COMPARE(Switch(option), expected);
    QCOMPARE(OutOfStep(option), QString());
    // A switch leaves the mode, the amount and the caption as they were.
    QCOMPARE(Mode(), 5);
    QCOMPARE(Amount()->value(), 3);
    QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  }
}

// --- Amount keys ----------------------------------------------------------------------

void PracticeWindowTest::AmountKeysAtTheEnds_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("key");
  QTest::newRow("Right at 10, scramble words") << 7 << int(Qt::Key_Right);
  QTest::newRow("Left at 1, scramble words") << 7 << int(Qt::Key_Left);
  QTest::newRow("Right at 10, cover text") << 5 << int(Qt::Key_Right);
  QTest::newRow("Left at 1, cover text") << 5 << int(Qt::Key_Left);
  // In mode 6 the slider's maximum is not 10, so this row goes to whatever maximum that mode sets.
  QTest::newRow("Right at the longest line, beginnings") << 6 << int(Qt::Key_Right);
}

void PracticeWindowTest::AmountKeysAtTheEnds() {
  QFETCH(int, mode);
  QFETCH(int, key);
  PressModeLabel(mode);
  const bool right = key == Qt::Key_Right;
  // Goes to the slider's end in the key's direction, bounded by MoveAmountTo's cap.
  MoveAmountTo(right ? Amount()->maximum() : Amount()->minimum());
  // For modes 5 and 7 the ends are 1 and 10; for mode 6 the right end is the slider's own maximum.
  QCOMPARE(Amount()->value(), right ? (mode == 6 ? Amount()->maximum() : 10) : 1);
  const versetta::ViewRows lines = View()->Lines();
  const QString caption = Caption();
  const int amount = Amount()->value();

  // Armed only after the end is reached, so only the key pressed at the end is measured.
  ArmRandomProbe();
  Key(static_cast<Qt::Key>(key));

  // A key that pushes past the end must change neither the slider, the engine's amount, the
  // caption nor the rows.
  QCOMPARE(Amount()->value(), amount);
  QCOMPARE(Engine().GetAmount().Position(), amount);
  QCOMPARE(Caption(), caption);
  QVERIFY(View()->Lines() == lines);
  QVERIFY2(!RandomDrawnSinceProbe(), "the key re-rendered");

  // The other way is a real change and renders.
  Key(right ? Qt::Key_Left : Qt::Key_Right);
  QCOMPARE(Amount()->value(), right ? amount - 1 : amount + 1);
  // A step back from the end changes the rows: a new draw, or a different length of beginnings.
  QVERIFY(View()->Lines() != lines);
}

// --- Font keys ------------------------------------------------------------------------

void PracticeWindowTest::FontKeys_data() {
  // Each row gives the starting size, the key, whether it comes from the keypad, and the expected
  // size. The rows bound sizes to 5 through 20, keypad * gives 12 from either end, and
  // main-keyboard + and - do nothing.
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("keypad");
  QTest::addColumn<int>("size");
  QTest::newRow("keypad + from 10") << 10 << int(Qt::Key_Plus) << true << 11;
  QTest::newRow("keypad + at 20") << 20 << int(Qt::Key_Plus) << true << 20;
  QTest::newRow("keypad - from 14") << 14 << int(Qt::Key_Minus) << true << 13;
  QTest::newRow("keypad - at 5") << 5 << int(Qt::Key_Minus) << true << 5;
  QTest::newRow("keypad * from 20") << 20 << int(Qt::Key_Asterisk) << true << 12;
  QTest::newRow("keypad * from 5") << 5 << int(Qt::Key_Asterisk) << true << 12;
  QTest::newRow("main + from 10") << 10 << int(Qt::Key_Plus) << false << 10;
  QTest::newRow("main - from 10") << 10 << int(Qt::Key_Minus) << false << 10;
}

void PracticeWindowTest::FontKeys() {
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(bool, keypad);
  QFETCH(int, size);
  // Every test starts at the designed size, since init starts from a fresh folder.
  QCOMPARE(View()->FontSize(), PracticeView::kDesignedPointSize);
  // Walks to the starting size with keypad keys, capped at 20 presses.
  for (int presses = 0; View()->FontSize() != from && presses < 20; ++presses) {
    Key(View()->FontSize() < from ? Qt::Key_Plus : Qt::Key_Minus, Qt::KeypadModifier);
  }
  QCOMPARE(View()->FontSize(), from);
  // Mode 5 and a three-notch scroll put covered words in sight and the top row away from the
  // start, where keeping the top word can be seen.
  PressModeLabel(5);
  Wheel(3);

  // The first word of the top row, counted from the start of the text.
  const auto words_before = [this](int row) {
    int words = 0;
    for (int r = 0; r < row; ++r) words += static_cast<int>(Engine().TokenCount(r));
    return words;
  };
  const int top_row = View()->FirstVisibleLine();
  const int top_word = words_before(top_row) + 1;
  const versetta::ViewRows lines = View()->Lines();
  const QString caption = Caption();

  Key(static_cast<Qt::Key>(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);

  QCOMPARE(View()->FontSize(), size);
  QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  // At an end the size is unchanged, and the same words stay covered.
  if (size == from) QCOMPARE(Caption(), caption);  // the same words stay covered
  // Main-keyboard + and - are not font keys, so the scroll place and the rows stay as they were.
  if (!keypad) {
    QCOMPARE(View()->FirstVisibleLine(), top_row);
    QVERIFY(View()->Lines() == lines);
    return;
  }
  // The row that now holds the top word is the top row, unless the text ends first.
  int row = 0;
  while (row + 1 < View()->DisplayLineCount() && words_before(row + 1) < top_word) ++row;
  // The highest first row the view may take. With 50 rows and 20 in sight it is 31; the max keeps
  // it at 0 for short texts.
  const int last_top = std::max(0, View()->DisplayLineCount() + 1 - View()->RowsInSight());
  QCOMPARE(View()->FirstVisibleLine(), std::min(row, last_top));
  // The gutter numbers rows from 1.
  QCOMPARE(Gutter()->FirstNumber(), View()->FirstVisibleLine() + 1);
  VerifyRowsFit(*View());
}

// twin is the keypad key that should do the same as the laptop key; 0 means the key must do
// nothing.
void PracticeWindowTest::LaptopFontKeys_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");   // the laptop's key, with its modifiers
  QTest::addColumn<int>("twin");  // the keypad key that does the same; 0 when none
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  const int keypad = Qt::KeypadModifier;
  const int larger = keypad | Qt::Key_Plus;
  const int smaller = keypad | Qt::Key_Minus;
  const int reset = keypad | Qt::Key_Asterisk;
  // Ctrl+=, Ctrl+Shift+= (reported as +) and Ctrl++ on a keyboard with its own + key all mean
  // larger.
  QTest::newRow("Ctrl+= from 10") << 10 << (ctrl | Qt::Key_Equal) << larger;
  QTest::newRow("Ctrl+Shift+= (+) from 10") << 10 << (ctrl | shift | Qt::Key_Plus) << larger;
  QTest::newRow("Ctrl++ of a keyboard with a + key") << 10 << (ctrl | Qt::Key_Plus) << larger;
  QTest::newRow("Ctrl+= at 20") << 20 << (ctrl | Qt::Key_Equal) << larger;
  QTest::newRow("Ctrl+- from 14") << 14 << (ctrl | Qt::Key_Minus) << smaller;
  QTest::newRow("Ctrl+- at 5") << 5 << (ctrl | Qt::Key_Minus) << smaller;
  QTest::newRow("Ctrl+0 from 20") << 20 << (ctrl | Qt::Key_0) << reset;
  QTest::newRow("Ctrl+0 from 5") << 5 << (ctrl | Qt::Key_0) << reset;
  // Without Ctrl they stay what they were: no command.
  QTest::newRow("= alone") << 10 << int(Qt::Key_Equal) << 0;
  QTest::newRow("Shift+= alone") << 10 << (shift | Qt::Key_Plus) << 0;
  QTest::newRow("- alone") << 10 << int(Qt::Key_Minus) << 0;
  QTest::newRow("0 alone") << 10 << int(Qt::Key_0) << 0;
}

// Rather than fixed sizes, the expected result is taken by pressing the twin from the same start
// and then walking back, so the laptop key must match its twin exactly.
void PracticeWindowTest::LaptopFontKeys() {
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, twin);
  const auto go_to = [this](int size) {
    for (int presses = 0; View()->FontSize() != size && presses < 20; ++presses) {
      Key(View()->FontSize() < size ? Qt::Key_Plus : Qt::Key_Minus, Qt::KeypadModifier);
    }
    QCOMPARE(View()->FontSize(), size);
  };
  go_to(from);
  int expected = from;
  QString caption = Caption();
  if (twin != 0) {
    Key(twin);
    expected = View()->FontSize();
    caption = Caption();
    go_to(from);
  }
  // With twin 0, the expected size and caption stay those before the key.
  Key(key);
  QCOMPARE(View()->FontSize(), expected);
  QCOMPARE(Caption(), caption);
  VerifyRowsFit(*View());
}

// Object names of text controls inside the browser and editor panels.
void PracticeWindowTest::LaptopFontKeysWaitForAPanelThatTakesKeys_data() {
  QTest::addColumn<QString>("panel");
  QTest::newRow("browser's filter box") << "filterBox";
  QTest::newRow("editor's body") << "editorBody";
  QTest::newRow("editor's title box") << "titleBox";
}

void PracticeWindowTest::LaptopFontKeysWaitForAPanelThatTakesKeys() {
  QFETCH(QString, panel);
  // The companion window lives only for this test; the session's panels are set up on it.
  versetta::CompanionWindow companion;
  session_->SetUpPanels(companion);
  const bool browser = panel == QLatin1String("filterBox");
  if (browser) {
    // M opens the browser, and Ctrl+D the editor.
    Key(Qt::Key_M);
    QTRY_VERIFY(session_->Panels().IsShown(versetta::Panel::Browser));
  } else {
    Key(Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(session_->Panels().IsShown(versetta::Panel::Editor));
  }
  auto* control = Child(panel.toLatin1().constData());
  QVERIFY(control != nullptr);
  // Clicking inside the control gives it focus, so KeyTarget sends the following keys to it.
  QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, 4));
  QTRY_COMPARE(QApplication::focusWidget(), control);
  const int size = View()->FontSize();
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  const int keypad = Qt::KeypadModifier;
  // None of these keys may change the font or take focus from the control while its panel is
  // shown.
  for (const int key : {ctrl | Qt::Key_Equal, ctrl | shift | Qt::Key_Plus, ctrl | Qt::Key_Minus,
                        ctrl | Qt::Key_0, keypad | Qt::Key_Plus, keypad | Qt::Key_Minus}) {
    Key(key);
    QCOMPARE(View()->FontSize(), size);
    QVERIFY(QApplication::focusWidget() == control);
  }
  // The keypad's signs were typed into the control, as any key is while the panel shows.
  auto* line = qobject_cast<QLineEdit*>(control);
  // The control is either a QLineEdit or a QPlainTextEdit. The keypad + and - were typed last and
  // in order, so the text contains "+-".
  const QString typed =
      line != nullptr ? line->text() : qobject_cast<QPlainTextEdit*>(control)->toPlainText();
  QVERIFY2(typed.contains(QLatin1String("+-")), qPrintable(typed));
  // Closed, the same keys are font keys again.
  if (browser) {
    // Escape closes the browser; the editor is closed with its cancel button.
    Key(Qt::Key_Escape);
  } else {
    QTest::mouseClick(Child("cancelButton"), Qt::LeftButton, {}, QPoint(4, 4));
  }
  // Waits until no panel takes keys before sending a font key again.
  QTRY_VERIFY(!session_->Panels().TakesKeys());
  Key(Qt::Key_Equal, Qt::ControlModifier);
  // Ctrl+= grows the font by exactly one point.
  QCOMPARE(View()->FontSize(), size + 1);
}

// --- Reveal ---------------------------------------------------------------------------

void PracticeWindowTest::HoverReveal_data() {
  // whole_line turns on the W option; first_token picks a row's first covered word; then is where
  // the pointer moves after the word; shown is whether the box is visible afterwards; scrolled is
  // the number of wheel notches taken first.
  QTest::addColumn<bool>("whole_line");
  QTest::addColumn<bool>("first_token");
  QTest::addColumn<QString>("then");  // where the pointer goes after the word
  QTest::addColumn<bool>("shown");
  QTest::addColumn<int>("scrolled");  // wheel notches first
  QTest::newRow("the word") << false << false << "" << true << 0;
  QTest::newRow("a row's first word") << false << true << "" << true << 0;
  QTest::newRow("then the left margin") << false << false << "margin" << false << 0;
  QTest::newRow("then right of the line") << false << false << "past end" << false << 0;
  QTest::newRow("then the gutter") << false << false << "gutter" << false << 0;
  QTest::newRow("then the toolbar") << false << false << "toolbar" << false << 0;
  // With whole line on, the box stays while the pointer moves along the same row past its end or
  // into the margin, and it shows the whole source line.
  QTest::newRow("whole line, right of the line") << true << false << "past end" << true << 0;
  QTest::newRow("whole line, left margin") << true << false << "margin" << true << 0;
  QTest::newRow("the word, scrolled") << false << false << "" << true << 2;
  QTest::newRow("whole line, scrolled") << true << false << "past end" << true << 2;
}

void PracticeWindowTest::HoverReveal() {
  QFETCH(bool, whole_line);
  QFETCH(bool, first_token);
  QFETCH(QString, then);
  QFETCH(bool, shown);
  QFETCH(int, scrolled);
  Key(Qt::Key_C);
  MoveAmountTo(5);
  // The whole-line option is off after init, so one W turns it on.
  if (whole_line) Key(Qt::Key_W);
  Wheel(scrolled);
  // Each notch scrolls three rows, so Wheel(2) puts row 6 at the top.
  QCOMPARE(View()->FirstVisibleLine(), 3 * scrolled);
  QCOMPARE(Practice().Options().ShowLine, whole_line);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span, first_token));
  const QPoint over = PointOver(row, span);
  const std::u16string_view line = View()->Lines()[static_cast<size_t>(row)];
  // The engine's unmasked lines index like the view's rows, so the same row index gives the hidden
  // row's full text.
  const QString source_line = ToQString(Engine().UnmaskedLines()[static_cast<size_t>(row)]);
  // What the box shows and where: the word alone, or for a row's first token the
  // token from the row's start (its leading spaces and the ones after the word).
  QString text = span.word;
  // Width of the row's text before the opening mark, which is where the box's text begins.
  int text_left = View()->TextWidth(std::u16string_view(line).substr(0, span.start));
  if (first_token) {
    const QString plain = WithoutMarks(line);
    // A first token has only separators before it, so no earlier span shifts the indices and
    // span.start indexes the plain row too. For "  word  x", end starts at 6 and runs over two
    // spaces to 8, giving "  word  ".
    qsizetype end = span.start + span.word.size();
    while (end < plain.size() && versetta::IsSeparatorUnit(plain[end].unicode())) ++end;
    text = plain.left(end);
    text_left = 0;
  }
  if (whole_line) {
    text = source_line;
    text_left = 0;
  }

  // Moving onto the covered word is enough to show the box.
  QTest::mouseMove(View(), over);
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->Text(), text);
  // The box's text lands exactly on the hidden text, in the view's font.
  const QPoint text_at = View()->geometry().topLeft() +
                         QPoint(PracticeView::kMargin + text_left,
                                (row - View()->FirstVisibleLine()) * View()->LineHeight());
  // The box's text starts kInset inside its top-left corner, and must stand exactly over the
  // hidden text: the view's position plus the margin, plus text_left, plus the row's offset.
  QCOMPARE(Box()->geometry().topLeft() + QPoint(RevealBox::kInset, RevealBox::kInset), text_at);
  QCOMPARE(Box()->font(), View()->font());
  // The box is as wide as its text plus one inset on each side.
  QCOMPARE(Box()->width(), View()->TextWidth(text.toStdU16String()) + 2 * RevealBox::kInset);
  if (then.isEmpty()) return;

  // Each move after the word stays on the word's row.
  const int y = over.y();
  if (then == "margin") {
    // Half the margin is left of the text, inside the view.
    QTest::mouseMove(View(), QPoint(PracticeView::kMargin / 2, y));
  } else if (then == "past end") {
    // Four pixels past the end of the row's text.
    QTest::mouseMove(View(), QPoint(PracticeView::kMargin + View()->TextWidth(line) + 4, y));
  } else if (then == "gutter") {
    QTest::mouseMove(Gutter(), QPoint(5, y));
  } else {
    // Near the toolbar's right end, outside the view.
    QTest::mouseMove(Toolbar(), QPoint(Toolbar()->width() - 5, 5));
  }
  QTRY_COMPARE(Box()->isVisible(), shown);
  // When the box stays, it shows the whole source line.
  if (shown) QCOMPARE(Box()->Text(), source_line);
}

void PracticeWindowTest::RevealOnClick() {
  Key(Qt::Key_C);
  MoveAmountTo(5);
  // H turns on reveal-on-click, so hovering alone must not show the box.
  Key(Qt::Key_H);
  QVERIFY(Practice().Options().ShowOnClick);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span));
  const QPoint over = PointOver(row, span);

  QTest::mouseMove(View(), over);
  QVERIFY(!Box()->isVisible());
  // Pressing the button on the word shows the box with the word.
  QTest::mousePress(View(), Qt::LeftButton, {}, over);
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->Text(), span.word);
  // Held, the box stays where it is wherever the pointer goes.
  const QRect place = Box()->geometry();
  QTest::mouseMove(View(), QPoint(PracticeView::kMargin / 2, over.y()));
  QVERIFY(Box()->isVisible());
  QCOMPARE(Box()->geometry(), place);
  QCOMPARE(Box()->Text(), span.word);
  // Releasing the button hides the box, wherever the pointer is.
  QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(PracticeView::kMargin / 2, over.y()));
  QTRY_VERIFY(!Box()->isVisible());
}

void PracticeWindowTest::QuickRevealRestoresTheView_data() {
  QTest::addColumn<bool>("by_key");
  QTest::newRow("Space") << true;
  QTest::newRow("quickRevealButton") << false;
}

void PracticeWindowTest::QuickRevealRestoresTheView() {
  QFETCH(bool, by_key);
  // S selects mode 7, in which words are scrambled.
  Key(Qt::Key_S);
  MoveAmountTo(5);
  Wheel(1);
  const int first = View()->FirstVisibleLine();
  QVERIFY(first > 0);
  const versetta::ViewRows masked = View()->Lines();
  const QString caption = Caption();
  // Masked rows must differ from the plain ones, or the reveal would not be visible.
  QVERIFY(masked != Engine().UnmaskedLines());
  QWidget* button = Child("quickRevealButton");

  if (by_key) {
    // Only a press is sent, so the reveal lasts until the release further down.
    QTest::keyPress(KeyTarget(), Qt::Key_Space);
  } else {
    QTest::mousePress(button, Qt::LeftButton);
  }
  // Checked at once, without retry, so the rows must change while the press is handled.
  QVERIFY(View()->Lines() == Engine().UnmaskedLines());
  QCOMPARE(View()->FirstVisibleLine(), first);
  // During the reveal the caption reports nothing flagged.
  QCOMPARE(Caption(), QStringLiteral("%1/0 ").arg(Entries()));

  if (by_key) {
    // A held key repeats as release and press pairs, both marked as repeats.
    for (int i = 0; i < 3; ++i) {
      // The last argument marks these as auto-repeat events; they must neither end nor restart the
      // reveal.
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
      QApplication::sendEvent(KeyTarget(), &release);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
      QApplication::sendEvent(KeyTarget(), &press);
    }
    QVERIFY(Practice().QuickRevealActive());
    QVERIFY(View()->Lines() == Engine().UnmaskedLines());
    QTest::keyRelease(KeyTarget(), Qt::Key_Space);
  } else {
    QTest::mouseRelease(button, Qt::LeftButton);
  }

  QVERIFY(!Practice().QuickRevealActive());
  // The rows come back letter for letter as before, so ending the reveal draws no new scramble.
  QVERIFY(View()->Lines() == masked);  // the same scrambled letters, too
  QCOMPARE(View()->FirstVisibleLine(), first);
  QCOMPARE(Caption(), caption);
}

// --- Gutter and wheel -----------------------------------------------------------------

void PracticeWindowTest::GutterFollowsTheWheel_data() {
  QTest::addColumn<QList<int>>("notches");  // down is positive
  QTest::addColumn<int>("first");
  QTest::addColumn<bool>("box_stays");  // nothing scrolled
  // One notch is three rows.
  QTest::newRow("one notch") << QList<int>{1} << 3 << false;
  QTest::newRow("two notches") << QList<int>{1, 1} << 6 << false;
  QTest::newRow("two down, one up") << QList<int>{2, -1} << 3 << false;
  // Wheeling up at the top scrolls nothing, so the box stays; in every row that scrolls, the box
  // is hidden.
  QTest::newRow("up at the top") << QList<int>{-1} << 0 << true;
}

void PracticeWindowTest::GutterFollowsTheWheel() {
  QFETCH(QList<int>, notches);
  QFETCH(int, first);
  QFETCH(bool, box_stays);
  Key(Qt::Key_C);
  MoveAmountTo(5);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span));
  QTest::mouseMove(View(), PointOver(row, span));
  QTRY_VERIFY(Box()->isVisible());

  for (int n : notches) Wheel(n);

  const auto* gutter = Gutter();
  const int rows = View()->RowsInSight();
  QCOMPARE(View()->FirstVisibleLine(), first);
  QCOMPARE(gutter->FirstNumber(), first + 1);
  // With first row 3 and 20 rows in sight, LastNumber is 24.
  QCOMPARE(gutter->LastNumber(), first + rows + 1);
  QCOMPARE(Bar()->Position(), first);
  QCOMPARE(Box()->isVisible(), box_stays);

  // A change of mode keeps the place.
  Key(Qt::Key_Down);
  QCOMPARE(Mode(), 6);
  QCOMPARE(View()->FirstVisibleLine(), first);
  QCOMPARE(gutter->FirstNumber(), first + 1);
  QCOMPARE(Bar()->Position(), first);
}

void PracticeWindowTest::ScrollBarMovesTheView() {
  auto* bar = Bar();
  QVERIFY(bar->isVisible());
  // A point across the middle of the bar, half an arrow length above its bottom, on the down
  // arrow.
  const QPoint down_arrow(bar->width() / 2, bar->height() - versetta::ScrollBar::kArrowLength / 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, down_arrow);
  QTest::mouseClick(bar, Qt::LeftButton, {}, down_arrow);
  // Each click on the arrow moves the view one row, so two clicks give row 2.
  QCOMPARE(View()->FirstVisibleLine(), 2);
  QCOMPARE(bar->Position(), 2);
  QCOMPARE(Gutter()->FirstNumber(), 3);
  // Clicking the bar leaves focus on the view, so keys keep working.
  QVERIFY(View()->hasFocus());

  // The bar's end shows the end of the text.
  for (int clicks = 0; clicks < 200 && bar->Position() < bar->Maximum(); ++clicks) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, down_arrow);
  }
  QCOMPARE(View()->FirstVisibleLine(), bar->Maximum());
  // At the bar's maximum, the last row is in sight.
  QVERIFY(View()->FirstVisibleLine() + View()->RowsInSight() >= View()->DisplayLineCount());
  QCOMPARE(Gutter()->FirstNumber(), bar->Maximum() + 1);
}

void PracticeWindowTest::ResizeKeepsTheChoice_data() {
  QTest::addColumn<QSize>("change");
  QTest::newRow("taller") << QSize(0, 80);
  QTest::newRow("narrower") << QSize(-200, 0);
  QTest::newRow("wider and taller") << QSize(200, 40);
}

void PracticeWindowTest::ResizeKeepsTheChoice() {
  QFETCH(QSize, change);
  // Large enough a font that the longer lines wrap.
  for (int i = 0; i < 6; ++i) Key(Qt::Key_Plus, Qt::KeypadModifier);
  Key(Qt::Key_C);
  MoveAmountTo(5);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span));
  // A box that was shown must be hidden by the resize.
  QTest::mouseMove(View(), PointOver(row, span));
  QTRY_VERIFY(Box()->isVisible());
  const versetta::ViewRows lines = View()->Lines();
  const QString caption = Caption();
  const QSize view_size = View()->size();

  window_->resize(window_->size() + change);
  QTRY_COMPARE(View()->size(), view_size + change);

  QVERIFY(!Box()->isVisible());
  QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  // With the width unchanged, no row wraps anew, so the rows and the covered words stay the same.
  if (change.width() == 0) {
    // No line break moved: the same words stay covered.
    QVERIFY(View()->Lines() == lines);
    QCOMPARE(Caption(), caption);
    return;
  }
  // A width change re-wraps the text, and every new row must still fit the view.
  QVERIFY(View()->Lines() != lines);
  VerifyRowsFit(*View());
}

// --- Settings and start-up ------------------------------------------------------------

void PracticeWindowTest::ResizeKeepsTheTopWord_data() {
  QTest::addColumn<QSize>("change");  // an empty change is full screen and back
  QTest::newRow("narrower") << QSize(-200, 0);
  QTest::newRow("wider") << QSize(300, 0);
  QTest::newRow("wider and taller") << QSize(400, 150);
  QTest::newRow("full screen and back") << QSize();
}

void PracticeWindowTest::ResizeKeepsTheTopWord() {
  QFETCH(QSize, change);
  // A long text of words that each appear once, in lines of varied length.
  std::u16string body;
  int word = 0;
  // 3000 lines of 8 to 16 words each (8 + line % 9), each word "w" plus a running number. Since
  // every word appears once, the top row's first word marks one place in the text.
  for (int line = 0; line < 3000; ++line) {
    for (int i = 0; i < 8 + line % 9; ++i)
      body += u"w" + QString::number(++word).toStdU16String() + u" ";
    body += u"\r\n";
  }
  // LoadText replaces the text in the session's controller; the view then shows it from the start.
  session_->Practice().LoadText(u"Long", body);
  // Row 2270 is deep in the text, far from both ends, so the view's limits do not decide the top
  // row after re-wrapping.
  View()->SetFirstVisibleLine(2270);
  QCOMPARE(View()->FirstVisibleLine(), 2270);
  const auto top_row_words = [this] {
    return ToQString(View()->Lines()[static_cast<size_t>(View()->FirstVisibleLine())])
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  };
  // The first word of the top row, the word that must stay on the top row after every change.
  const QString top_word = top_row_words().value(0);
  QVERIFY(!top_word.isEmpty());
  const auto verify_top_word_kept = [&](const char* when) {
    QVERIFY2(top_row_words().contains(top_word),
             qPrintable(QString("%1: %2 is not on the top row %3")
                            .arg(when, top_word, top_row_words().join(' '))));
    QCOMPARE(Gutter()->FirstNumber(), View()->FirstVisibleLine() + 1);
  };

  const versetta::ViewRows lines = View()->Lines();
  // An empty QSize selects full screen and back, instead of a resize.
  if (change.isEmpty()) {
    Key(Qt::Key_F11);
    QTRY_VERIFY(window_->IsFullScreen());
    // Full screen re-wraps the text; coming back must give the very same rows as before.
    QTRY_VERIFY(View()->Lines() != lines);
    verify_top_word_kept("full screen");
    Key(Qt::Key_F11);
    QTRY_VERIFY(!window_->IsFullScreen());
    QTRY_VERIFY(View()->Lines() == lines);
    verify_top_word_kept("back from full screen");
    return;
  }
  const QSize view_size = View()->size();
  window_->resize(window_->size() + change);
  QTRY_COMPARE(View()->size(), view_size + change);
  // The resized view wraps differently, yet the top word must still be on the top row.
  QVERIFY(View()->Lines() != lines);
  verify_top_word_kept("resized");
}

void PracticeWindowTest::HiddenBarShowsTheViewsBackground_data() {
  QTest::addColumn<bool>("picture");
  QTest::newRow("colour") << false;
  QTest::newRow("picture") << true;
}

void PracticeWindowTest::HiddenBarShowsTheViewsBackground() {
  QFETCH(bool, picture);
  PracticeView* view = View();
  // The view's plain background colour; the tile below is filled with it too.
  const QColor colour(0xE0, 0xD0, 0x90);
  view->SetBackgroundColor(colour);
  QImage tile(32, 32, QImage::Format_RGB32);
  tile.fill(colour);
  // Every fourth row of the 32-by-32 tile is a line of another colour, so a seam at the bar's
  // place would show as stripes out of line.
  for (int y = 0; y < 32; y += 4) {
    for (int x = 0; x < 32; ++x) tile.setPixel(x, y, qRgb(0x20, 0x60, 0xA0));
  }
  if (picture) {
    view->SetBackgroundPicture(QPixmap::fromImage(tile));
  } else {
    view->ClearBackgroundPicture();
  }
  // Two short lines fit in the view, so the scroll bar is hidden.
  session_->Practice().LoadText(u"Short", u"Two short\r\nlines\r\n");
  QVERIFY(Bar()->isHidden());

  // Where the bar would stand, the text area shows what the view would paint
  // there, its tiles going on from the view's without a seam; no white strip.
  QWidget* area = Child("textArea");
  const QRect place = Bar()->geometry();
  // The bar's place starts at the first column right of the view.
  QCOMPARE(place.left(), view->geometry().right() + 1);
  const QImage shot = area->grab().toImage();
  QImage expected(place.size(), QImage::Format_RGB32);
  {
    // The bar's place in the view's coordinates; the painter is moved back by its corner, so
    // painting it lands at (0, 0) of expected.
    const QRect in_view = place.translated(-view->pos());
    QPainter painter(&expected);
    painter.translate(-in_view.topLeft());
    view->PaintBackground(painter, in_view);
  }
  int white = 0;
  for (int y = 0; y < place.height(); ++y) {
    for (int x = 0; x < place.width(); ++x) {
      // Alpha is masked off, so only the RGB values are compared.
      const QRgb got = shot.pixel(place.left() + x, place.top() + y) & 0xFFFFFF;
      // White is counted on its own, so a white expected image cannot pass the pixel check
      // unnoticed.
      if (got == 0xFFFFFFu) ++white;
      QVERIFY2(got == (expected.pixel(x, y) & 0xFFFFFF),
               qPrintable(QString("at %1,%2: %3").arg(x).arg(y).arg(got, 6, 16)));
    }
  }
  QCOMPARE(white, 0);
  if (picture) {
    // The stripes run on at the same rows as in the view's right margin.
    const int margin_x = view->geometry().right() - 2;
    for (int y = place.top(); y < place.top() + 40; ++y) {
      // Over 40 rows, the tile's stripes at the bar's place match the view's margin on the same
      // rows.
      QCOMPARE(shot.pixel(place.left() + 3, y), shot.pixel(margin_x, y));
    }
  }
}

void PracticeWindowTest::SettingsComeBackAfterClose_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<int>("amount");
  QTest::addColumn<QRect>("place");
  // Closed once at the place before the keys: a close in full screen keeps the
  // normal place saved before.
  QTest::addColumn<bool>("place_saved_first");
  const int keypad = Qt::KeypadModifier;
  // S twice gives mode 8; two keypad + raise the font; E spreads evenly; Return hides the toolbar;
  // N, W and H turn their options on; amount 4.
  QTest::newRow("scramble inside, evenly, toolbar hidden, options on")
      << QList<int>{Qt::Key_S,
                    Qt::Key_S,
                    keypad | Qt::Key_Plus,
                    keypad | Qt::Key_Plus,
                    Qt::Key_E,
                    Qt::Key_Return,
                    Qt::Key_N,
                    Qt::Key_W,
                    Qt::Key_H}
      << 4 << QRect(130, 90, 900, 650) << false;
  QTest::newRow("beginnings, smaller font")
      << QList<int>{Qt::Key_B, keypad | Qt::Key_Minus, keypad | Qt::Key_Minus} << 3
      << QRect(60, 40, 700, 620) << false;
  // L gives mode 4, and F11 goes full screen before the close.
  QTest::newRow("full screen") << QList<int>{Qt::Key_L, Qt::Key_F11} << 7
                               << QRect(100, 80, 820, 640) << true;
}

void PracticeWindowTest::SettingsComeBackAfterClose() {
  QFETCH(QList<int>, keys);
  QFETCH(int, amount);
  QFETCH(QRect, place);
  QFETCH(bool, place_saved_first);
  // The designed state at first start, kept to show that the keys changed something.
  const Remembered designed = State();
  window_->setGeometry(place);
  QTRY_COMPARE(window_->geometry(), place);
  // A close before the keys saves the normal place; the later close in full screen must keep that
  // place.
  if (place_saved_first) {
    CloseWindow();
    StartActive();
    QCOMPARE(window_->geometry(), place);
  }
  for (int key : keys) Key(key);
  MoveAmountTo(amount);
  const Remembered before = State();
  QVERIFY(before != designed);
  // The normal place stays the one set, even in full screen, because State reads NormalGeometry.
  QCOMPARE(before.place, place);

  CloseWindow();
  // The close writes settings.dat into the program's folder.
  QVERIFY(fs::exists(Folder() / "settings.dat"));
  StartActive();

  // Every remembered value comes back after a restart.
  QCOMPARE(State(), before);
  // The restored font and size produce a fresh wrap of the text.
  VerifyWrappedForTheView(Engine(), *View());
  QCOMPARE(MarkedModes(), QList<int>{before.mode});
  QCOMPARE(SpreadEvenlyLabel()->IsMarked(), before.spread_evenly);
  QCOMPARE(Engine().SpreadEvenly(), before.spread_evenly);
  QCOMPARE(Engine().GetAmount().Position(), before.amount);
  QCOMPARE(Toolbar()->isVisible(), before.toolbar);
  QCOMPARE(Gutter()->isVisible(), before.line_numbers);
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));
  QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
}

void PracticeWindowTest::PlaceOffEveryScreenIsBroughtBack() {
  // A rectangle far from the origin, expected to lie off every screen of the test platform.
  const QRect away(2400, 1600, 800, 600);
  window_->setGeometry(away);
  QTRY_COMPARE(window_->geometry(), away);
  CloseWindow();
  StartActive();
  // After restart, the window must lie within its screen's available area and keep its 800-by-600
  // size.
  const QRect screen = window_->screen()->availableGeometry();
  const std::unique_ptr<char[]> state(toString(State()));  // QTest's strings are ours to free
  QVERIFY2(screen.contains(window_->geometry()), state.get());
  QCOMPARE(window_->size(), away.size());
}

void PracticeWindowTest::AMissingCollectionTakesTheSettingsWithIt() {
  Key(Qt::Key_B);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  CloseWindow();
  // Removing the collection file also removes the mode and font that were set before the close.
  QVERIFY(fs::remove(Folder() / "texts.dat"));

  StartActive();
  // A new collection starts with the designed settings.
  QCOMPARE(Mode(), 1);
  QCOMPARE(View()->FontSize(), PracticeView::kDesignedPointSize);
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));
  QVERIFY(fs::exists(Folder() / "texts.dat"));
}

void PracticeWindowTest::DamagedTextsToldOnceAndKept() {
  CloseWindow();
  std::vector<std::uint8_t> damaged = ReadBytes(Folder() / "texts.dat");
  QVERIFY(damaged.size() > 10);
  // The last 10 bytes are cut off, so the file ends partway through its last text.
  damaged.resize(damaged.size() - 10);  // cut inside the last text
  WriteBytes(Folder() / "texts.dat", damaged);

  // Closes each message as soon as it is up, and keeps what it said.
  QStringList messages;
  // Every 5 ms it checks for a modal InfoDialog; when one is up, it records the message and
  // presses Return to close it.
  QTimer closer;
  closer.setInterval(5);
  connect(&closer, &QTimer::timeout, this, [&messages] {
    if (auto* box = qobject_cast<versetta::InfoDialog*>(QApplication::activeModalWidget())) {
      messages << box->findChild<QLabel*>("messageLabel")->text();
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  closer.start();

  // Start alone, not StartActive, since a modal message may be up while the window starts.
  Start();
  QTRY_COMPARE(messages.size(), 1);
  // The message names the kept copy, and that copy holds exactly the damaged bytes.
  QVERIFY2(messages[0].contains("texts.dat.damaged"), qPrintable(messages[0]));
  QCOMPARE(ReadBytes(Folder() / "texts.dat.damaged"), damaged);
  // What could be read is there to practise.
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));

  // Showing the window again tells nothing new.
  window_->hide();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Two passes of processEvents let queued work run, giving a second message the chance to appear.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QCOMPARE(messages.size(), 1);
}

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PracticeWindowTest)
#include "practice_window_test.moc"
