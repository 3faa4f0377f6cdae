// The typed recall check in the real window: T starts it, the keys answer the
// asked words, Tab gives one up, Escape ends it with nothing kept, and the summary
// and the progress store tell the result.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "check/check_controller.h"
#include "check/check_summary.h"
#include "check_fixture.h"
#include "dialogs/info_dialog.h"
#include "editor/collection_panels.h"
#include "editor/text_editor.h"
#include "practice/practice_controller.h"
#include "recall/progress_store.h"
#include "view/practice_view.h"
#include "widgets/mode_label.h"

using versetta::CheckAnswer;
using versetta::CheckController;
using versetta::MaskMode;
using versetta::PracticeView;
using versetta::ProgressStore;

using check_test::Fixture;
using check_test::InfoCloser;
namespace fs = std::filesystem;

// A QObject whose private slots QtTest runs one by one as test functions; each slot ending in
// _data supplies the rows for the slot of the same name without that ending.
class RecallCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void KeysAnswerTheFirstLetter_data();
  void KeysAnswerTheFirstLetter();
  void ScriptedRunIsSummedUpAndKept();
  void OnlyTheMissedWordsAsksJustThose();
  void EscapeMidwayKeepsNothingAndRestoresTheView();
  void NoPracticeKeyActsDuringACheck();
  void AnswersRepaintOnlyTheirRowsAndShowTheirColours();
  void ACheckGoesOnThroughAResize();
  void TheEditorTakesTheHistoryAlong();
  void ADamagedStoreIsSetAsideAndToldOnce();
  void EveryCheckTriesTheStoreAndSaysWhenItWasNotKept();
  void PictureStartsACheckAndAskedWordsFollowTheMode();
  void AnInputMethodCommitAnswersLikeTypedKeys();
  void AMissedWordChosenStandsClearOfTheSummary_data();
  void AMissedWordChosenStandsClearOfTheSummary();
};

// Each row gives the text to practise, what is typed, whether that answer counts as right, and how
// many words the check asks; every row asks exactly one word.
void RecallCheckTest::KeysAnswerTheFirstLetter_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("right");
  QTest::addColumn<int>("asked");
  // Case folds both ways: a capital typed matches a small first letter, and a small letter matches
  // a capital word.
  QTest::newRow("small letter") << "kingdom"
                                << "k" << true << 1;
  QTest::newRow("capital typed") << "kingdom"
                                 << "K" << true << 1;
  QTest::newRow("capital word") << "Kingdom"
                                << "k" << true << 1;
  QTest::newRow("wrong letter") << "kingdom"
                                << "j" << false << 1;
  // Accents fold on either side, and one accent matches another: "è" answers "élan" just as "e"
  // does.
  QTest::newRow("accented word") << "élan"
                                 << "e" << true << 1;
  QTest::newRow("accent typed") << "elan"
                                << "é" << true << 1;
  QTest::newRow("capital accent") << "Über"
                                  << "u" << true << 1;
  QTest::newRow("other accent") << "élan"
                                << "è" << true << 1;
  // Digits are compared as themselves, so the letter "l" does not stand in for the digit "1".
  QTest::newRow("digit") << "1849"
                         << "1" << true << 1;
  QTest::newRow("digit wrong") << "1849"
                               << "l" << false << 1;
  // A leading symbol is the word's first character: "'" answers "'tis" and "t" does not.
  QTest::newRow("symbol first") << "'tis"
                                << "'" << true << 1;
  QTest::newRow("letter after symbol") << "'tis"
                                       << "t" << false << 1;
  // The dash and the ellipsis are separate tokens, yet only "kingdom" is asked, so the expected
  // count stays 1.
  QTest::newRow("punctuation word skipped") << QString::fromUtf8("— … kingdom") << "k" << true << 1;
  // Marks and letter variants fold away, in the word and in what is typed.
  QTest::newRow("Hebrew points") << QStringLiteral("בְּרֵאשִׁית") << QStringLiteral("ב") << true << 1;
  // The point typed with the letter is folded away as well, so "שׁ" matches the plain letter that
  // begins "שלום".
  QTest::newRow("Hebrew point typed") << QStringLiteral("שלום") << QStringLiteral("שׁ") << true << 1;
  QTest::newRow("Arabic harakat") << QStringLiteral("بِسْمِ") << QStringLiteral("ب") << true << 1;
  // Alef with hamza above or below, with madda, or as wasla, all count as plain alef.
  QTest::newRow("hamza above alef") << QStringLiteral("أحمد") << QStringLiteral("ا") << true << 1;
  QTest::newRow("hamza below alef") << QStringLiteral("إسلام") << QStringLiteral("ا") << true << 1;
  QTest::newRow("madda") << QStringLiteral("آمين") << QStringLiteral("ا") << true << 1;
  QTest::newRow("alef wasla") << QStringLiteral("ٱلله") << QStringLiteral("ا") << true << 1;
  QTest::newRow("alef typed with hamza")
      << QStringLiteral("ابن") << QStringLiteral("أ") << true << 1;
  // Typed alef maksura answers a word that begins with yeh, and typed teh marbuta answers one that
  // begins with heh.
  QTest::newRow("alef maksura typed") << QStringLiteral("يوم") << QStringLiteral("ى") << true << 1;
  QTest::newRow("teh marbuta typed") << QStringLiteral("هو") << QStringLiteral("ة") << true << 1;
  // Folding does not join different letters: "ت" typed against "بيت" stays missed.
  QTest::newRow("Arabic other letter")
      << QStringLiteral("بيت") << QStringLiteral("ت") << false << 1;
  // The answer is the first character as written, here the leading vowel sign rather than the
  // consonant after it.
  QTest::newRow("Thai word: its first character")
      << QStringLiteral("เมือง") << QStringLiteral("เ") << true << 1;
}

// T starts the check and one key answers the single asked word, which ends the check. The summary
// is waited for with QTRY because it may appear only after the event loop has run.
void RecallCheckTest::KeysAnswerTheFirstLetter() {
  QFETCH(QString, text);
  QFETCH(QString, typed);
  QFETCH(bool, right);
  QFETCH(int, asked);
  Fixture f(text.toStdU16String());
  // The caption reads answered/asked followed by a space, so it shows "0/1 " before anything is
  // typed.
  f.Key(Qt::Key_T);
  QVERIFY(f.Check().Asking());
  QCOMPARE(static_cast<int>(f.Check().Check()->Asked()), asked);
  QCOMPARE(f.Caption(), QStringLiteral("0/%1 ").arg(asked));
  f.Type(typed);
  QCOMPARE(f.Check().Check()->AnswerOf(0), right ? CheckAnswer::Right : CheckAnswer::Missed);
  QTRY_VERIFY(f.Check().SummaryShown());
}

// The text has eleven words: Mary, had, a, little, lamb, its, fleece, was, white, as, snow. Every
// key answers one word in that order, whether the answer is right or wrong.
void RecallCheckTest::ScriptedRunIsSummedUpAndKept() {
  Fixture f(u"Mary had a little lamb,\r\nits fleece was white as snow.\r\n");
  f.Key(Qt::Key_T);
  QCOMPARE(f.Caption(), QStringLiteral("0/11 "));
  // m h right, x for "a" missed, Tab gives "little" up; a held key answers once.
  f.Type("m");
  f.Type("H");
  f.Type("x");
  f.Key(Qt::Key_Tab);
  // m, H, x and Tab make four answers, and the caption counts all of them, not only the right
  // ones.
  QCOMPARE(f.Caption(), QStringLiteral("4/11 "));
  QTest::sendKeyEvent(QTest::Press, &f.View(), Qt::Key_L, QStringLiteral("l"), Qt::NoModifier);
  // The second press is an autorepeat event; the caption staying at 5 shows that it answered
  // nothing more.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), true);
  QApplication::sendEvent(&f.View(), &repeat);
  QTest::sendKeyEvent(QTest::Release, &f.View(), Qt::Key_L, QStringLiteral("l"), Qt::NoModifier);
  QCOMPARE(f.Caption(), QStringLiteral("5/11 "));
  // Backspace is no undo and a space answers nothing.
  f.Key(Qt::Key_Backspace);
  f.Type(" ");
  QCOMPARE(f.Caption(), QStringLiteral("5/11 "));
  // These six keys answer "its" to "snow", bringing the count to eleven, which ends the check.
  for (const char* key : {"i", "f", "w", "w", "a", "s"}) f.Type(QString::fromLatin1(key));
  QTRY_VERIFY(f.Check().SummaryShown());
  auto* summary = f.Check().Summary();
  QVERIFY(summary->isVisible());
  // The button is enabled here because two words were missed.
  QVERIFY(summary->findChild<QWidget*>("missedOnlyButton")->isEnabled());
  const auto kept = f.Recorded();
  QCOMPARE(kept.size(), std::size_t{1});
  QCOMPARE(kept[0].asked, 11);
  // Right is 9 because "a" was missed with x and "little" was given up with Tab.
  QCOMPARE(kept[0].right, 9);
  QCOMPARE(kept[0].mode, 1);
  QCOMPARE(kept[0].missed.size(), std::size_t{2});
  // Words are numbered from 1, so "a", the third word, has number 3.
  QCOMPARE(kept[0].missed[0].number, 3u);
  QCOMPARE(kept[0].missed[0].word, std::string("a"));
  QCOMPARE(kept[0].missed[1].word, std::string("little"));
  // The summary sits in the middle of the text area; Close gives the text back.
  const QWidget* area = f.w->window.TextArea();
  QCOMPARE(summary->parentWidget(), area);
  // The centres may differ by one pixel, since an odd width cannot be split into two equal integer
  // halves.
  QVERIFY(qAbs(summary->geometry().center().x() - area->rect().center().x()) <= 1);
  auto* close = summary->findChild<QPushButton*>("closeCheckButton");
  QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  QTRY_VERIFY(!summary->isVisible());
  QVERIFY(!f.Practice().CheckViewShown());
  // After Close, the caption goes back to the practice view's own text instead of the check's
  // answered/asked count.
  QCOMPARE(f.Caption(), QStringLiteral("13/0 "));
}

// Words one to five are answered o, x, t, x, f, so "two" and "four" are missed. Those are words 2
// and 4, and they are the only words the missed-only check asks.
void RecallCheckTest::OnlyTheMissedWordsAsksJustThose() {
  Fixture f(u"one two three four five\r\n");
  f.Key(Qt::Key_T);
  for (const char* key : {"o", "x", "t", "x", "f"}) f.Type(QString::fromLatin1(key));
  QTRY_VERIFY(f.Check().SummaryShown());
  auto* missed_only = f.Check().Summary()->findChild<QPushButton*>("missedOnlyButton");
  QTest::mouseClick(missed_only, Qt::LeftButton, Qt::NoModifier, missed_only->rect().center());
  QVERIFY(f.Check().Asking());
  QCOMPARE(f.AskedNumbers(), (std::vector<std::uint32_t>{2, 4}));
  QCOMPARE(f.Caption(), QStringLiteral("0/2 "));
  f.Type("t");
  f.Type("f");
  QTRY_VERIFY(f.Check().SummaryShown());
  const auto kept = f.Recorded();
  // Both runs are kept; only the second, which asked just the missed words, is marked as a drill.
  QCOMPARE(kept.size(), std::size_t{2});
  QCOMPARE(kept[1].asked, 2);
  QCOMPARE(kept[1].right, 2);
  QVERIFY(!kept[0].drill);
  QVERIFY(kept[1].drill);
  // The drill missed nothing, so there is nothing left to ask again and the button is disabled.
  QVERIFY(!f.Check().Summary()->findChild<QPushButton*>("missedOnlyButton")->isEnabled());
  // "Check again" asks the same words again.
  auto* again = f.Check().Summary()->findChild<QPushButton*>("checkAgainButton");
  QTest::mouseClick(again, Qt::LeftButton, Qt::NoModifier, again->rect().center());
  // Check again repeats the drill's two words, not the whole text.
  QCOMPARE(f.AskedNumbers(), (std::vector<std::uint32_t>{2, 4}));
}

// Starts a check from Cover text at amount 10, answers one word, then presses Escape. Everything
// the practice showed before must come back unchanged, and no store file may be created.
void RecallCheckTest::EscapeMidwayKeepsNothingAndRestoresTheView() {
  Fixture f(u"It was many and many a year ago,\r\nIn a kingdom by the sea,\r\n",
            MaskMode::CoverText);
  f.Practice().SetAmount(10);
  const auto lines = f.View().Lines();
  const QString caption = f.Caption();
  const int amount = f.Practice().Engine().GetAmount().Position();
  f.Key(Qt::Key_T);
  QVERIFY(f.View().Lines() != lines);  // the plain text, for the check's own covers
  f.Type("i");
  // Only "It" has been answered, so the caption shows 1 over however many words the check asked.
  QCOMPARE(f.Caption(), QStringLiteral("1/%1 ").arg(f.Check().Check()->Asked()));
  f.Key(Qt::Key_Escape);
  QVERIFY(!f.Check().Asking());
  QVERIFY(!f.Check().SummaryShown());
  QCOMPARE(f.View().Lines(), lines);  // the same words hidden as before
  QCOMPARE(f.Caption(), caption);
  QCOMPARE(f.Practice().Mode(), MaskMode::CoverText);
  QCOMPARE(f.Practice().Engine().GetAmount().Position(), amount);
  QVERIFY(!fs::exists(f.StorePath()));
}

// Practice keys pressed during a check must neither change the practice state nor answer a word.
// Keypad + and * and letters are the exceptions: each of them is typed as an answer.
void RecallCheckTest::NoPracticeKeyActsDuringACheck() {
  Fixture f(u"Mary had a little lamb,\r\nits fleece was white as snow.\r\n", MaskMode::CoverText);
  f.Practice().SetAmount(10);
  const int amount = f.Practice().Engine().GetAmount().Position();
  const auto options = f.Practice().Options();
  const int font = f.View().FontSize();
  f.Key(Qt::Key_T);
  // More than four words must be asked, so the four answers below leave the check still running.
  QVERIFY(f.Check().Check()->Asked() > 4);
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return,
                            Qt::Key_Space, Qt::Key_Backspace}) {
    f.Key(key);
  }
  f.Key(Qt::Key_Plus, Qt::KeypadModifier);
  f.Key(Qt::Key_Asterisk, Qt::KeypadModifier);
  QCOMPARE(f.Check().Check()->Answered(), std::size_t{2});  // + and * typed as answers
  // Letters are answers, not commands.
  f.Key(Qt::Key_A);
  f.Key(Qt::Key_N);
  QCOMPARE(f.Check().Check()->Answered(), std::size_t{4});
  QVERIFY(f.Check().Asking());
  QCOMPARE(f.Practice().Mode(), MaskMode::CoverText);
  QCOMPARE(f.Practice().Engine().GetAmount().Position(), amount);
  QCOMPARE(f.Practice().Options().LineNumbers, options.LineNumbers);
  QCOMPARE(f.View().FontSize(), font);
  QVERIFY(!f.Practice().QuickRevealActive());
  QVERIFY(f.w->Child("toolbar")->isVisible());  // the toolbar stayed
  // No reveal under the pointer either.
  QTest::mouseMove(&f.View(), f.View().TextRect(1, 5, 1).center());
  QVERIFY(!f.View().AttachedRevealBox()->isVisible());
}

// Uses 200 lines of five words each, then checks which rows are painted again after one answer,
// and the colours of the covered word and of a missed word.
void RecallCheckTest::AnswersRepaintOnlyTheirRowsAndShowTheirColours() {
  std::u16string body;
  for (int i = 0; i < 200; ++i) body += u"Mary had a little lamb\r\n";
  Fixture f(body);
  f.w->window.resize(700, 500);
  f.Key(Qt::Key_T);
  PracticeView& view = f.View();
  // repaint forces a full paint at once, so the painted range spans many rows before the single
  // answer narrows it.
  view.repaint();  // the check's first look, painted now
  QVERIFY(view.PaintedRows().second - view.PaintedRows().first > 5);
  const QRect mary = view.TextRect(1, 0, view.TextWidth(u"Mary"));
  QImage image = view.grab().toImage();
  // The first asked word is covered, and underlined in the accent colour.
  QCOMPARE(image.pixelColor(mary.center()), PracticeView::kCoverBackground);
  QCOMPARE(image.pixelColor(mary.center().x(), mary.bottom()), versetta::ModeLabel::kAccentColour);
  f.Type("x");
  // Only the rows of the answered word and the next one are painted again.
  QTRY_COMPARE(view.PaintedRows(), std::make_pair(1, 2));
  image = view.grab().toImage();
  // Scans every pixel of the word's rectangle for a strong red, since the word's letters may cover
  // only some of it.
  bool red = false;
  for (int x = mary.left(); x <= mary.right(); ++x) {
    for (int y = mary.top(); y <= mary.bottom(); ++y) {
      const QColor c = image.pixelColor(x, y);
      red = red || (c.red() > 150 && c.green() < 90 && c.blue() < 90);
    }
  }
  QVERIFY2(red, "a missed word shows in red");
  // The cover is lifted from the answered word, so the grey no longer shows at its centre.
  QVERIFY(image.pixelColor(mary.center()) != PracticeView::kCoverBackground);
  // The view follows the asked word down the text.
  for (int i = 0; i < 5 * 60; ++i) f.Type("m");
  const int row = 61;
  QVERIFY(row >= view.FirstVisibleLine() && row < view.FirstVisibleLine() + view.RowsInSight());
}

// Starts a check on one long line, narrows the window partway through, and checks that the check
// goes on and that the next cover follows the new wrap.
void RecallCheckTest::ACheckGoesOnThroughAResize() {
  Fixture f(u"Mary had a little lamb, its fleece was white as snow\r\n");
  f.w->window.resize(900, 600);
  f.Key(Qt::Key_T);
  f.Type("m");
  f.Type("h");
  const int rows_before = f.View().DisplayLineCount();
  f.w->window.resize(620, 600);
  // Either more display lines or a narrower client area shows that the resize has taken effect;
  // both are accepted, because the wrap may not add a row.
  QTRY_VERIFY(f.View().DisplayLineCount() > rows_before || f.View().ClientTextWidth() < 600);
  QVERIFY(f.Check().Asking());
  QVERIFY(f.Practice().CheckViewShown());
  f.Type("a");
  f.Type("l");
  // m, h, a and l answer Mary, had, a and little rightly, so "lamb" is the next asked word.
  QCOMPARE(f.Check().Check()->Right(), std::size_t{4});
  // The next word is covered where the new wrap put it.
  const auto& lines = f.View().Lines();
  int row = 0;
  int column = -1;
  // The new wrap may move "lamb" to another row, so it is found by searching the lines, and its x
  // position is measured from the text before it.
  for (; row < static_cast<int>(lines.size()); ++row) {
    column = static_cast<int>(lines[static_cast<std::size_t>(row)].find(u"lamb"));
    if (column >= 0) break;
  }
  QVERIFY(column >= 0);
  const std::u16string_view line = lines[static_cast<std::size_t>(row)];
  const int x = f.View().TextWidth(line.substr(0, static_cast<std::size_t>(column)));
  const QRect lamb = f.View().TextRect(row, x, f.View().TextWidth(u"lamb"));
  QCOMPARE(f.View().grab().toImage().pixelColor(lamb.center()), PracticeView::kCoverBackground);
}

// Gives up every word of a text, edits that text, and checks that the kept check is then found
// under the edited body's hash.
void RecallCheckTest::TheEditorTakesTheHistoryAlong() {
  Fixture f(u"placeholder\r\n");
  // Practise the collection's first text, as the editor changes the current one.
  f.w->session->LoadSelectedText();
  f.Practice().SelectMode(MaskMode::ShowAll);
  const std::u16string title = f.Practice().Title();
  f.Key(Qt::Key_T);
  while (f.Check().Asking()) f.Key(Qt::Key_Tab);
  f.Key(Qt::Key_Escape);
  auto* edit = f.w->Child("editTextButton");
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  auto* editor = f.w->companion.findChild<versetta::TextEditor*>();
  // The editor may open in the companion window or in the main window, so both are searched.
  if (editor == nullptr) editor = f.w->window.findChild<versetta::TextEditor*>();
  QVERIFY(editor != nullptr);
  QTRY_VERIFY(editor->isVisible());
  editor->Body()->appendPlainText(QStringLiteral("One more line."));
  editor->Accept();
  QTRY_VERIFY(f.Practice().Engine().SourceText().find(u"One more line.") != std::u16string::npos);
  auto opened = ProgressStore::Open(f.StorePath().string());
  QVERIFY(opened.store != nullptr);
  const std::string title8 = QString::fromStdU16String(title).toStdString();
  const auto moved = opened.store->RecentChecks(
      {title8, versetta::BodyHash(f.Practice().Engine().SourceText())}, 10);
  QCOMPARE(moved.size(), std::size_t{1});
}

// Writes bytes that are not a database where the store should be. The first check must tell about
// it once, set the file aside with a ".damaged" suffix, and keep the result in a new store.
void RecallCheckTest::ADamagedStoreIsSetAsideAndToldOnce() {
  Fixture f(u"one two\r\n");
  fs::create_directories(f.StorePath().parent_path());
  std::ofstream(f.StorePath(), std::ios::binary) << "this is not a database at all";
  InfoCloser closer;
  f.Key(Qt::Key_T);
  f.Type("o");
  f.Type("t");
  QTRY_VERIFY(f.Check().SummaryShown());
  QCOMPARE(closer.shown, 1);
  QVERIFY(closer.message.contains("progress.sqlite"));
  QVERIFY(fs::exists(f.StorePath().string() + ".damaged"));
  QCOMPARE(f.Recorded().size(), std::size_t{1});
  f.Key(Qt::Key_T);  // check again: no further message
  f.Type("o");
  f.Type("t");
  QTRY_COMPARE(f.Recorded().size(), std::size_t{2});
  // The second check is kept as well, and the message count is still 1.
  QCOMPARE(closer.shown, 1);
}

// A store that cannot be opened is tried again at every check, and each check that is
// not kept says so in its summary; a store deleted while the program runs is begun anew
// rather than written where nobody will find it.
void RecallCheckTest::EveryCheckTriesTheStoreAndSaysWhenItWasNotKept() {
  Fixture f(u"one two\r\n");
  // A directory at the store's path means the file can never be opened, so each check fails to be
  // kept.
  fs::create_directories(f.StorePath());  // a folder where the file should be
  InfoCloser closer;
  const auto run_check = [&f] {
    f.Key(Qt::Key_T);
    f.Type("o");
    f.Type("t");
    QTRY_VERIFY(f.Check().SummaryShown());
  };
  // The label may not exist until the first summary has been built, so it is looked up again
  // inside the loop if it is still null here.
  auto* not_kept = f.w->Child<QLabel>("notKeptLine");
  for (int check = 0; check < 2; ++check) {
    run_check();
    QVERIFY(not_kept != nullptr || (not_kept = f.w->Child<QLabel>("notKeptLine")) != nullptr);
    QVERIFY(not_kept->isVisible());
    QVERIFY2(not_kept->statusTip().contains("progress.sqlite"), qPrintable(not_kept->statusTip()));
    // Escape closes the summary before the next check starts.
    f.Key(Qt::Key_Escape);
  }
  QCOMPARE(closer.shown, 1);  // told once in a box; every summary says it

  // Removing the empty folder clears the path; the next check creates the store there and keeps
  // its result.
  fs::remove(f.StorePath());
  run_check();
  QVERIFY(!not_kept->isVisible());
  QCOMPARE(f.Recorded().size(), std::size_t{1});
  f.Key(Qt::Key_Escape);

  // The store is removed with its SQLite -wal and -shm side files while the program runs; the next
  // check must begin a new file, which holds only that one check.
  fs::remove(f.StorePath());
  fs::remove(f.StorePath().string() + "-wal");
  fs::remove(f.StorePath().string() + "-shm");
  run_check();
  QVERIFY(!not_kept->isVisible());
  QCOMPARE(f.Recorded().size(), std::size_t{1});  // in the new file, where it can be found
}

void RecallCheckTest::PictureStartsACheckAndAskedWordsFollowTheMode() {
  Fixture f(u"It was many and many a year ago,\r\nIn a kingdom by the sea,\r\n",
            MaskMode::Beginnings);
  f.Practice().SetAmount(3);
  auto* picture = f.w->Child("checkPicture");
  QVERIFY(picture->isVisible());
  QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
  QVERIFY(f.Check().Asking());
  // Beginnings at 3 hides each line's words from the fourth on: 5 + 3.
  QCOMPARE(f.AskedNumbers(), (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 12, 13, 14}));
  // A new mode ends the check; the view shows that mode.
  f.Key(Qt::Key_Escape);
  // The new mode is chosen outside a check, so T then starts a check in Cover text.
  f.Practice().SelectMode(MaskMode::CoverText);
  f.Key(Qt::Key_T);
  QVERIFY(f.Check().Asking());
  auto* label = f.w->Child("coverTextLabel");  // "Cover text"
  // Clicking a mode label during a check ends the check and brings back the practice view.
  QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
  QVERIFY(!f.Check().Asking());
  QVERIFY(!f.Practice().CheckViewShown());
}

void RecallCheckTest::AnInputMethodCommitAnswersLikeTypedKeys() {
  // Each word of a Chinese line asks its first character; an input method commits
  // one or several, each answering a word in turn.
  Fixture f(u"床前明月光");
  f.Key(Qt::Key_T);
  QVERIFY(f.Check().Asking());
  QCOMPARE(static_cast<int>(f.Check().Check()->Asked()), 4);
  QVERIFY(f.View().testAttribute(Qt::WA_InputMethodEnabled));
  // A composing string with no commit is still being typed, so no word is answered.
  QInputMethodEvent composing(QStringLiteral("chuang"), {});
  QApplication::sendEvent(&f.View(), &composing);
  QCOMPARE(static_cast<int>(f.Check().Check()->Answered()), 0);
  QInputMethodEvent one;
  one.setCommitString(QStringLiteral("床"));
  QApplication::sendEvent(&f.View(), &one);
  QInputMethodEvent two;
  // One commit of two characters answers two words in turn: "前" is right for the second word and
  // "木" is missed for the third.
  two.setCommitString(QStringLiteral("前木"));
  QApplication::sendEvent(&f.View(), &two);
  QCOMPARE(f.Check().Check()->AnswerOf(0), CheckAnswer::Right);
  QCOMPARE(f.Check().Check()->AnswerOf(1), CheckAnswer::Right);
  QCOMPARE(f.Check().Check()->AnswerOf(2), CheckAnswer::Missed);
  QCOMPARE(f.Caption(), QStringLiteral("3/4 "));
}

// Each row places the missed word on a given line of 200 and sets a font size, so the word can lie
// at the top, in the middle or at the bottom, under a small or a large font.
void RecallCheckTest::AMissedWordChosenStandsClearOfTheSummary_data() {
  QTest::addColumn<int>("line");    // of the missed word, from 1, in 200 lines
  QTest::addColumn<int>("points");  // the font's size
  QTest::newRow("first line") << 1 << 10;
  QTest::newRow("middle") << 100 << 10;
  QTest::newRow("last line") << 200 << 10;
  QTest::newRow("large font") << 100 << 26;
  QTest::newRow("large font, last line") << 200 << 26;
  QTest::newRow("too large for a band") << 100 << 48;
}

// Asks only "kitten", misses it, and chooses it in the summary's list. The view must bring the
// word into sight without the summary covering it, and the word must blink and then stay shown as
// a missed word.
void RecallCheckTest::AMissedWordChosenStandsClearOfTheSummary() {
  QFETCH(int, line);
  QFETCH(int, points);
  std::u16string body;
  std::size_t begin = 0;
  for (int i = 1; i <= 200; ++i) {
    // begin is the UTF-16 offset of "kitten" in the body, counted as the length of everything
    // before it.
    if (i == line) begin = body.size() + std::u16string_view(u"Mary had a little ").size();
    body += i == line ? u"Mary had a little kitten\r\n" : u"Mary had a little lamb\r\n";
  }
  Fixture f(body);
  f.w->window.resize(1200, 600);
  f.Practice().SetFontSize(points);
  f.Check().StartWith({{begin, begin + 6, static_cast<std::uint32_t>(5 * line), U'k'}});
  f.Type("x");
  QTRY_VERIFY(f.Check().SummaryShown());
  auto* list = f.Check().Summary()->findChild<QListWidget*>("missedWordList");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());

  PracticeView& view = f.View();
  // The word's row is found by searching the lines, since wrapping and scrolling decide where it
  // lands.
  int row = 0;
  while (view.Lines()[static_cast<std::size_t>(row)].find(u"kitten") == std::u16string::npos) ++row;
  const QRect word =
      view.TextRect(row, view.TextWidth(u"Mary had a little "), view.TextWidth(u"kitten"));
  QWidget* area = f.w->window.TextArea();
  QTRY_VERIFY(view.rect().contains(word));
  // The word's rectangle is mapped into the text area's coordinates, which the summary's geometry
  // uses as well.
  const QRect in_area(view.mapTo(area, word.topLeft()), word.size());
  QVERIFY2(!f.Check().Summary()->geometry().intersects(in_area),
           qPrintable(QStringLiteral("word at %1, box from %2 to %3")
                          .arg(in_area.top())
                          .arg(f.Check().Summary()->geometry().top())
                          .arg(f.Check().Summary()->geometry().bottom())));
  QVERIFY(area->rect().contains(f.Check().Summary()->geometry()));
  // It blinks in the accent colour, underlined, and then stays as missed words are.
  const auto lit = [&] {
    return view.grab().toImage().pixelColor(word.center().x(), word.bottom()) ==
           versetta::ModeLabel::kAccentColour;
  };
  QTRY_VERIFY(lit());
  // The flash timer stopping marks the end of the blink; after it the underline must be gone.
  QTRY_VERIFY(!f.w->window.findChild<QTimer*>("missedWordFlash")->isActive());
  QVERIFY(!lit());
}

QTEST_MAIN(RecallCheckTest)
#include "recall_check_test.moc"
