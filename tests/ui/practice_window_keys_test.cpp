// The practice window's keys: cover, modes, switches, amount and font size.
#include "practice_window_fixture.h"

using namespace practice_window_test;

// Key tests on the shared practice-window fixture. The init and cleanup slots give each data row
// its own window and session.
class PracticeWindowKeysTest : public QObject, public PracticeWindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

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

 private:
  // N, W, H, E, Enter and F11 each switch one thing; what it is now, and what of
  // the window does not agree with it.
  bool Switch(const QString& option) const;
  // Returns an empty string when the window agrees with Switch(option), or else the name of the
  // first part that is out of step.
  QString OutOfStep(const QString& option) const;
};

// --- C: cover some words --------------------------------------------------------------

void PracticeWindowKeysTest::CoverTextKey_data() {
  // The amount is in tenths: 1, 5 and 10.
  QTest::addColumn<int>("amount");
  QTest::newRow("a tenth") << 1;
  QTest::newRow("half") << 5;
  QTest::newRow("all") << 10;
}

// The rows are captured before any key is pressed, with nothing covered, so they can be compared
// with the covered rows later.
void PracticeWindowKeysTest::CoverTextKey() {
  QFETCH(int, amount);
  const versetta::ViewRows shown_all = View()->Lines();
  MoveAmountTo(amount);

  Key(Qt::Key_C);

  // C selects mode 5 and marks only that label. The amount set before the key must survive the
  // switch.
  QCOMPARE(Mode(), 5);
  QCOMPARE(MarkedModes(), QList<int>{5});
  QVERIFY(ModeLabel(5)->IsOpaque());
  QVERIFY(!ModeLabel(1)->IsOpaque());
  QCOMPARE(Amount()->value(), amount);

  // Entries are flagged in tenths, halves to the even neighbour.
  const long double share = static_cast<long double>(amount) / 10.0L;
  // llrint rounds with the default mode, half to even: 25 entries at a half give 12.5, which
  // becomes 12, while 27 entries give 13.5, which becomes 14.
  const auto flagged = static_cast<int>(std::llrint(static_cast<long double>(Entries()) * share));
  QCOMPARE(static_cast<int>(Engine().FlaggedCount()), flagged);
  // The caption has the form "entries/flagged " with a trailing space, for example "376/0 ".
  QCOMPARE(Caption(), QStringLiteral("%1/%2 ").arg(Entries()).arg(flagged));

  // Every flagged token is one covered word in the view; the text itself is untouched.
  int flagged_tokens = 0;
  // Line-break entries can carry flags but show no word, so only the other tokens are counted.
  for (std::size_t i = 0; i < Engine().WordCount(); ++i) {
    if (Engine().Flags()[i] && !Engine().IsLineBreak(i)) ++flagged_tokens;
  }
  int covered = 0;
  const auto& lines = View()->Lines();
  QCOMPARE(lines.size(), shown_all.size());
  // Each row, once its cover marks are stripped, must equal the row shown before the key: covering
  // marks words and never changes them.
  for (std::size_t row = 0; row < lines.size(); ++row) {
    QCOMPARE(WithoutMarks(lines[row]), ToQString(shown_all[row]));
    for (const CoveredSpan& span : CoveredSpans(lines[row])) {
      ++covered;
      // Each covered span must hold exactly one word: non-empty, with no surrounding whitespace
      // and no inner space.
      QVERIFY2(!span.word.isEmpty() && span.word.trimmed() == span.word &&
                   !span.word.contains(QLatin1Char(' ')),
               qPrintable(span.word));
    }
  }
  QCOMPARE(covered, flagged_tokens);
  // At 10 tenths every token that is not a line break is covered.
  if (amount == 10) {
    int tokens = 0;
    for (std::size_t i = 0; i < Engine().WordCount(); ++i)
      tokens += Engine().IsLineBreak(i) ? 0 : 1;
    QCOMPARE(covered, tokens);
  }
}

// --- Mode keys ------------------------------------------------------------------------

void PracticeWindowKeysTest::ModeKeys_data() {
  // Each key column packs its modifier flags and key code into one int. The modes column gives the
  // mode expected after each key in turn.
  QTest::addColumn<int>("start");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QList<int>>("modes");
  const int a = Qt::Key_A;
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  // S alternates between 7 and 8, and F between 2 and 3. From a mode outside the pair, the key
  // goes to the pair's first mode.
  QTest::newRow("S three times") << 1 << QList<int>{Qt::Key_S, Qt::Key_S, Qt::Key_S}
                                 << QList<int>{7, 8, 7};
  QTest::newRow("F three times") << 1 << QList<int>{Qt::Key_F, Qt::Key_F, Qt::Key_F}
                                 << QList<int>{2, 3, 2};
  QTest::newRow("S from scramble inside") << 8 << QList<int>{Qt::Key_S} << QList<int>{7};
  QTest::newRow("F from first letter & blanks") << 3 << QList<int>{Qt::Key_F} << QList<int>{2};
  QTest::newRow("Down wraps") << 8 << QList<int>{Qt::Key_Down} << QList<int>{1};
  QTest::newRow("Up wraps") << 1 << QList<int>{Qt::Key_Up} << QList<int>{8};
  // QList<int>(7, Qt::Key_Down) is seven copies of Down, not a two-element list.
  QTest::newRow("Down walks") << 1 << QList<int>(7, Qt::Key_Down)
                              << QList<int>{2, 3, 4, 5, 6, 7, 8};
  QTest::newRow("Up walks") << 8 << QList<int>(7, Qt::Key_Up) << QList<int>{7, 6, 5, 4, 3, 2, 1};
  QTest::newRow("A") << 5 << QList<int>{a} << QList<int>{1};
  QTest::newRow("Shift+A") << 5 << QList<int>{shift | a} << QList<int>{1};
  QTest::newRow("Ctrl+A") << 5 << QList<int>{ctrl | a} << QList<int>{1};
  QTest::newRow("B, L, C") << 1 << QList<int>{Qt::Key_B, Qt::Key_L, Qt::Key_C}
                           << QList<int>{6, 4, 5};
  QTest::newRow("Ctrl+S") << 1 << QList<int>{ctrl | Qt::Key_S} << QList<int>{7};
}

void PracticeWindowKeysTest::ModeKeys() {
  QFETCH(int, start);
  QFETCH(QList<int>, keys);
  QFETCH(QList<int>, modes);
  // After the start mode is set, one wheel step leaves the first visible line above 0, so any
  // scroll caused by the keys would show.
  PressModeLabel(start);
  Wheel(1);
  const int first = View()->FirstVisibleLine();
  QVERIFY(first > 0);
  for (qsizetype i = 0; i < keys.size(); ++i) {
    // The probe is armed before each key, so RandomDrawnSinceProbe reports only draws caused by
    // that key.
    ArmRandomProbe();
    Key(keys[i]);
    QCOMPARE(Mode(), modes[i]);
    QCOMPARE(View()->FirstVisibleLine(), first);  // the arrows never scroll the text
    QCOMPARE(MarkedModes(), QList<int>{modes[i]});
    // Every selection draws a new choice of words (Beginnings masks by place, not
    // by choice) and shows its caption.
    if (modes[i] != 6) QVERIFY(RandomDrawnSinceProbe());
    QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  }
}

void PracticeWindowKeysTest::SwitchKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("option");
  QTest::newRow("N") << int(Qt::Key_N) << "line numbers";
  QTest::newRow("W") << int(Qt::Key_W) << "whole line";
  QTest::newRow("H") << int(Qt::Key_H) << "on click";
  QTest::newRow("E") << int(Qt::Key_E) << "spread evenly";
  QTest::newRow("Return") << int(Qt::Key_Return) << "toolbar";
  // Keypad Enter carries KeypadModifier, packed into the int with toCombined().
  QTest::newRow("keypad Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined()
                                << "toolbar";
  QTest::newRow("F11") << int(Qt::Key_F11) << "full screen";
}

// Maps an option name to its current state. Any name not listed falls through to full screen.
bool PracticeWindowKeysTest::Switch(const QString& option) const {
  if (option == "line numbers") return Practice().Options().LineNumbers;
  if (option == "whole line") return Practice().Options().ShowLine;
  if (option == "on click") return Practice().Options().ShowOnClick;
  if (option == "spread evenly") return Engine().SpreadEvenly();
  if (option == "toolbar") return window_->IsToolbarShown();
  return window_->IsFullScreen();
}

QString PracticeWindowKeysTest::OutOfStep(const QString& option) const {
  const bool on = Switch(option);
  if (option == "line numbers") {
    // The view takes the gutter's width when the numbers are off.
    if (Gutter()->isVisible() != on) return "gutter";
    // The view starts at the gutter's width when numbers are on, and at 0 when they are off.
    if (View()->x() != (on ? versetta::LineNumberGutter::kWidth : 0)) return "view's left";
  }
  if (option == "spread evenly") {
    const auto* label = SpreadEvenlyLabel();
    if (label->IsMarked() != on || label->IsOpaque() != on) return "spreadEvenlyLabel";
  }
  if (option == "toolbar" && Toolbar()->isVisible() != on) return "toolbar";
  return {};
}

// Cover mode and amount 3 are set first, so a switch that reset the mode or the amount would be
// caught. Each key is pressed twice: the first press must flip the option and the second must flip
// it back.
void PracticeWindowKeysTest::SwitchKeys() {
  QFETCH(int, key);
  QFETCH(QString, option);
  Key(Qt::Key_C);
  MoveAmountTo(3);
  const bool at_start = Switch(option);
  for (bool expected : {!at_start, at_start}) {
    Key(key);
    // QTRY waits, because the full-screen change may arrive asynchronously.
    QTRY_COMPARE(Switch(option), expected);
    QCOMPARE(OutOfStep(option), QString());
    QCOMPARE(Mode(), 5);
    QCOMPARE(Amount()->value(), 3);
    QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  }
}

// --- Amount keys ----------------------------------------------------------------------

void PracticeWindowKeysTest::AmountKeysAtTheEnds_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("key");
  QTest::newRow("Right at 10, scramble words") << 7 << int(Qt::Key_Right);
  QTest::newRow("Left at 1, scramble words") << 7 << int(Qt::Key_Left);
  QTest::newRow("Right at 10, cover text") << 5 << int(Qt::Key_Right);
  QTest::newRow("Left at 1, cover text") << 5 << int(Qt::Key_Left);
  // In Beginnings the amount's top is the longest line rather than 10, so only the Right end is
  // tested there.
  QTest::newRow("Right at the longest line, beginnings") << 6 << int(Qt::Key_Right);
}

void PracticeWindowKeysTest::AmountKeysAtTheEnds() {
  QFETCH(int, mode);
  QFETCH(int, key);
  PressModeLabel(mode);
  const bool right = key == Qt::Key_Right;
  MoveAmountTo(right ? Amount()->maximum() : Amount()->minimum());
  // The value at the end is the maximum for mode 6, 10 for the other modes' right end, and 1 for
  // the left end.
  QCOMPARE(Amount()->value(), right ? (mode == 6 ? Amount()->maximum() : 10) : 1);
  const versetta::ViewRows lines = View()->Lines();
  const QString caption = Caption();
  const int amount = Amount()->value();

  // A key past the end must change nothing: no new random draw, the same rows and the same
  // caption.
  ArmRandomProbe();
  Key(static_cast<Qt::Key>(key));

  QCOMPARE(Amount()->value(), amount);
  QCOMPARE(Engine().GetAmount().Position(), amount);
  QCOMPARE(Caption(), caption);
  QVERIFY(View()->Lines() == lines);
  QVERIFY2(!RandomDrawnSinceProbe(), "the key re-rendered");

  // The other way is a real change and renders.
  Key(right ? Qt::Key_Left : Qt::Key_Right);
  QCOMPARE(Amount()->value(), right ? amount - 1 : amount + 1);
  QVERIFY(View()->Lines() != lines);
}

// --- Font keys ------------------------------------------------------------------------

void PracticeWindowKeysTest::FontKeys_data() {
  // The font size ranges from 5 to 20. Keypad * sets 12 from either end, and the main keyboard's +
  // and - leave the size alone.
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

void PracticeWindowKeysTest::FontKeys() {
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(bool, keypad);
  QFETCH(int, size);
  QCOMPARE(View()->FontSize(), PracticeView::kDesignedPointSize);
  // The walk uses the keypad +/- keys and is capped at 20 presses, so an unreachable size fails
  // the QCOMPARE below instead of looping forever.
  for (int presses = 0; View()->FontSize() != from && presses < 20; ++presses) {
    Key(View()->FontSize() < from ? Qt::Key_Plus : Qt::Key_Minus, Qt::KeypadModifier);
  }
  QCOMPARE(View()->FontSize(), from);
  // Cover mode and three wheel steps put the top row in the middle of the text, where a reflow can
  // shift it.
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
  // When the size does not change, the caption stays the same, which shows that no new words were
  // drawn.
  if (size == from) QCOMPARE(Caption(), caption);  // the same words stay covered
  // Keys without the keypad modifier leave the view exactly as it was.
  if (!keypad) {
    QCOMPARE(View()->FirstVisibleLine(), top_row);
    QVERIFY(View()->Lines() == lines);
    return;
  }
  // The row that now holds the top word is the top row, unless the text ends first.
  int row = 0;
  while (row + 1 < View()->DisplayLineCount() && words_before(row + 1) < top_word) ++row;
  // The highest first line the view allows. For example, 40 display lines and 12 rows in sight
  // give 40 + 1 - 12 = 29.
  const int last_top = std::max(0, View()->DisplayLineCount() + 1 - View()->RowsInSight());
  QCOMPARE(View()->FirstVisibleLine(), std::min(row, last_top));
  // Gutter numbers are 1-based.
  QCOMPARE(Gutter()->FirstNumber(), View()->FirstVisibleLine() + 1);
  VerifyRowsFit(*View());
}

void PracticeWindowKeysTest::LaptopFontKeys_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");   // the laptop's key, with its modifiers
  QTest::addColumn<int>("twin");  // the keypad key that does the same; 0 when none
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  const int keypad = Qt::KeypadModifier;
  // The keypad keys that the laptop keys must match: larger, smaller and reset.
  const int larger = keypad | Qt::Key_Plus;
  const int smaller = keypad | Qt::Key_Minus;
  const int reset = keypad | Qt::Key_Asterisk;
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
  // Shift+= arrives as Shift with Key_Plus. Without Ctrl it is no command.
  QTest::newRow("Shift+= alone") << 10 << (shift | Qt::Key_Plus) << 0;
  QTest::newRow("- alone") << 10 << int(Qt::Key_Minus) << 0;
  QTest::newRow("0 alone") << 10 << int(Qt::Key_0) << 0;
}

void PracticeWindowKeysTest::LaptopFontKeys() {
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
  // With no twin, the key must leave the size and the caption untouched.
  int expected = from;
  QString caption = Caption();
  // The twin's effect is measured first, then the size is walked back to `from`, so the laptop key
  // must reproduce exactly what the twin did.
  if (twin != 0) {
    Key(twin);
    expected = View()->FontSize();
    caption = Caption();
    go_to(from);
  }
  Key(key);
  QCOMPARE(View()->FontSize(), expected);
  QCOMPARE(Caption(), caption);
  // The rows must still fit the view after the change.
  VerifyRowsFit(*View());
}

void PracticeWindowKeysTest::LaptopFontKeysWaitForAPanelThatTakesKeys_data() {
  QTest::addColumn<QString>("panel");
  QTest::newRow("browser's filter box") << "filterBox";
  QTest::newRow("editor's body") << "editorBody";
  QTest::newRow("editor's title box") << "titleBox";
}

// The companion window lives on the stack for this case only. M opens the browser and Ctrl+D opens
// the editor.
void PracticeWindowKeysTest::LaptopFontKeysWaitForAPanelThatTakesKeys() {
  QFETCH(QString, panel);
  versetta::CompanionWindow companion;
  session_->SetUpPanels(companion);
  const bool browser = panel == QLatin1String("filterBox");
  if (browser) {
    Key(Qt::Key_M);
    QTRY_VERIFY(session_->Panels().IsShown(versetta::Panel::Browser));
  } else {
    Key(Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(session_->Panels().IsShown(versetta::Panel::Editor));
  }
  auto* control = Child(panel.toLatin1().constData());
  QVERIFY(control != nullptr);
  // The click at (4, 4) lands inside the control and gives it focus, so it becomes the panel that
  // takes keys.
  QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, 4));
  QTRY_COMPARE(QApplication::focusWidget(), control);
  const int size = View()->FontSize();
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  const int keypad = Qt::KeypadModifier;
  // No font key, laptop or keypad, may change the size or move focus away from the control while
  // the panel takes keys.
  for (const int key : {ctrl | Qt::Key_Equal, ctrl | shift | Qt::Key_Plus, ctrl | Qt::Key_Minus,
                        ctrl | Qt::Key_0, keypad | Qt::Key_Plus, keypad | Qt::Key_Minus}) {
    Key(key);
    QCOMPARE(View()->FontSize(), size);
    QVERIFY(QApplication::focusWidget() == control);
  }
  // The keypad's signs were typed into the control, as any key is while the panel shows.
  auto* line = qobject_cast<QLineEdit*>(control);
  // The filter box and the title box are line edits, and the editor's body is a plain text edit.
  const QString typed =
      line != nullptr ? line->text() : qobject_cast<QPlainTextEdit*>(control)->toPlainText();
  // The keypad + and then - were typed in order, so "+-" appears in the text.
  QVERIFY2(typed.contains(QLatin1String("+-")), qPrintable(typed));
  // Closed, the same keys are font keys again.
  if (browser) {
    // Escape closes the browser. The editor is closed with its cancel button instead.
    Key(Qt::Key_Escape);
  } else {
    QTest::mouseClick(Child("cancelButton"), Qt::LeftButton, {}, QPoint(4, 4));
  }
  // TakesKeys turning false means the panels no longer hold the keys.
  QTRY_VERIFY(!session_->Panels().TakesKeys());
  Key(Qt::Key_Equal, Qt::ControlModifier);
  // With the panels closed, Ctrl+= grows the font by one point again.
  QCOMPARE(View()->FontSize(), size + 1);
}

QTEST_MAIN(PracticeWindowKeysTest)
#include "practice_window_keys_test.moc"
