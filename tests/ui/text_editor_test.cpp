// The text editor in the real window: a new text from the clipboard, the title
// rules, editing from the main window and from the browser, renaming under a
// sort, Cancel, keys typed into the body, a failed save, and dropped files.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUrl>

#include "collection_fixture.h"
#include "view/scroll_bar.h"

using namespace collection_test;

namespace {

// The titles are not in sorted order, so sorting in the browser visibly moves them; Mango, the
// first, is the text on screen when a test starts.
const std::vector<std::pair<QString, QString>> kThree = {
    {"Mango", "mango body"},
    {"Apple", "apple body"},
    {"Kiwi", "kiwi body"},
};

}  // namespace

class TextEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Panels opening and closing between tests must not end the application.
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void AddFromTheClipboard();
  void AClipboardTextPastTheCapIsRefused();
  void TitleRules_data();
  void TitleRules();
  void EditFromTheMainWindowReloads();
  void EditFromTheBrowserLeavesTheView();
  void RenameUnderASortMovesTheTitle();
  void CancelKeepsTheFile();
  void TypingGoesIntoTheBody();
  void EscapeNeverThrowsTypingAway();
  void LongBodyGetsTheScrollBar();
  void FailedSaveIsToldAndTheTextKept();
  void DroppedFiles_data();
  void DroppedFiles();
};

// The clipboard is held to the cap of a dropped file and refused in the same words.
void TextEditorTest::AClipboardTextPastTheCapIsRefused() {
  Fixture f(kThree);
  const std::vector<char> before = ReadBytes(f.TextsPath());
  InfoAnswers answers;
  // One byte past 10 MB, in letters of one byte each.
  QGuiApplication::clipboard()->setText(QString(10 * 1024 * 1024 + 1, QLatin1Char('a')));
  f.ClickPicture("addTextButton");
  QTRY_COMPARE(answers.messages, QStringList{"The text on the clipboard is larger than 10 MB."});
  QVERIFY(!f.Shown(Panel::Editor));
  // Counted in the bytes a file of it would hold: fewer characters than the cap, in
  // letters of two bytes each, are still too many.
  QGuiApplication::clipboard()->setText(QString(6 * 1024 * 1024, QChar(0x00e9)));
  f.ClickPicture("addTextButton");
  QTRY_COMPARE(answers.messages.size(), 2);
  // The second refusal uses exactly the words of the first.
  QCOMPARE(answers.messages.last(), answers.messages.first());
  QVERIFY(!f.Shown(Panel::Editor));
  // Neither refusal changed the texts file by a single byte.
  QCOMPARE(ReadBytes(f.TextsPath()), before);
  QGuiApplication::clipboard()->clear();  // the tests after this one paste
}

void TextEditorTest::AddFromTheClipboard() {
  Fixture f(kThree);
  QGuiApplication::clipboard()->setText("first line\nsecond line\nthird line");
  f.ClickPicture("addTextButton");
  QVERIFY(f.Shown(Panel::Editor));
  QCOMPARE(f.Editor()->Mode(), TextEditor::EditorMode::AddNew);
  QCOMPARE(f.Editor()->TitleBox()->text(), QStringLiteral("Untitled"));
  // The editor opens without taking the keyboard focus.
  QVERIFY(!f.Editor()->isAncestorOf(QApplication::focusWidget()));
  QTest::mouseClick(f.Editor()->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);

  QVERIFY(!f.Shown(Panel::Editor));
  QCOMPARE(f.ListTitles().first(), QStringLiteral("Untitled"));
  QCOMPARE(f.SelectedRows(), QList<int>{0});
  // The new text is stored first, ahead of the three that were there, and keeps their order.
  QCOMPARE(StoredTitles(f.TextsPath()), (QStringList{"Untitled", "Mango", "Apple", "Kiwi"}));
  TextCollection stored;
  stored.OpenCollection(f.TextsPath());
  // Position 1 holds the new entry, the first title in the stored list above.
  stored.MoveTo(1);
  // The clipboard's line breaks are stored as carriage return and line feed.
  QCOMPARE(Q(stored.EntryAt().Body), QStringLiteral("first line\r\nsecond line\r\nthird line"));
  QCOMPARE(f.ShownTitle(), QStringLiteral("Untitled"));
  QCOMPARE(Q(f.Session().Practice().Engine().SourceText()),
           QStringLiteral("first line\r\nsecond line\r\nthird line"));

  // An empty clipboard gives an empty body; opening again starts over.
  QGuiApplication::clipboard()->clear();
  f.ClickPicture("addTextButton");
  f.Editor()->TitleBox()->setText("typed");
  // A second click while the editor is open drops the typed title and starts again from Untitled
  // with an empty body.
  f.ClickPicture("addTextButton");
  QCOMPARE(f.Editor()->Body()->toPlainText(), QString());
  QCOMPARE(f.Editor()->TitleBox()->text(), QStringLiteral("Untitled"));
}

void TextEditorTest::TitleRules_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  // A blank or tab-only title becomes Untitled, a leading blank stays, and a title of 30 letters
  // is cut to its first 25.
  QTest::newRow("blank") << "   "
                         << "Untitled";
  QTest::newRow("tab only") << "\t"
                            << "Untitled";
  QTest::newRow("leading blank kept") << " Lead"
                                      << " Lead";
  QTest::newRow("cut at 25") << "abcdefghijklmnopqrstuvwxyz0123"
                             << "abcdefghijklmnopqrstuvwxy";
}

void TextEditorTest::TitleRules() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  Fixture f(kThree);
  f.ClickPicture("addTextButton");
  QLineEdit* title = f.Editor()->TitleBox();
  title->clear();
  // The title is typed key by key rather than set, so it goes through the same path as the user's
  // typing.
  QTest::keyClicks(title, typed);
  QTest::mouseClick(f.Editor()->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
  QCOMPARE(StoredTitles(f.TextsPath()).first(), stored);
}

void TextEditorTest::EditFromTheMainWindowReloads() {
  Fixture f(kThree);
  f.ClickPicture("editTextButton");
  // The edit picture opens the text on screen, Mango, in ChangeCurrent mode with its stored body.
  QCOMPARE(f.Editor()->Mode(), TextEditor::EditorMode::ChangeCurrent);
  QCOMPARE(f.Editor()->TitleBox()->text(), QStringLiteral("Mango"));
  QCOMPARE(f.Editor()->Body()->toPlainText(), QStringLiteral("mango body"));
  f.Editor()->Body()->setPlainText("ripe mango\nsweet");
  f.Editor()->Accept();
  // Accept reloads the practice with the new body, line feed turned into carriage return and line
  // feed, and leaves the titles as they were.
  QCOMPARE(Q(f.Session().Practice().Engine().SourceText()), QStringLiteral("ripe mango\r\nsweet"));
  QCOMPARE(StoredTitles(f.TextsPath()), (QStringList{"Mango", "Apple", "Kiwi"}));
}

void TextEditorTest::EditFromTheBrowserLeavesTheView() {
  Fixture f(kThree);
  f.OpenBrowser();
  // A double click on row 1 opens Apple for editing, not the text on screen.
  QTest::mouseDClick(f.List()->viewport(), Qt::LeftButton, {}, f.RowPoint(1));
  QVERIFY(f.Shown(Panel::Editor));
  QCOMPARE(f.Editor()->TitleBox()->text(), QStringLiteral("Apple"));
  f.Editor()->TitleBox()->setText("Apricot");
  f.Editor()->Accept();
  // Accepting returns to the browser with the renamed row still selected, while the practice keeps
  // Mango and its body.
  QVERIFY(f.Shown(Panel::Browser));
  QCOMPARE(f.ListTitles(), (QStringList{"Mango", "Apricot", "Kiwi"}));
  QCOMPARE(f.SelectedRows(), QList<int>{1});
  QCOMPARE(f.ShownTitle(), QStringLiteral("Mango"));
  QCOMPARE(Q(f.Session().Practice().Engine().SourceText()), QStringLiteral("mango body"));
}

void TextEditorTest::RenameUnderASortMovesTheTitle() {
  Fixture f(kThree);
  f.OpenBrowser();
  f.Browser()->findChild<QAction*>("sortAscending")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"Apple", "Kiwi", "Mango"}));
  QTest::mouseDClick(f.List()->viewport(), Qt::LeftButton, {}, f.RowPoint(0));
  f.Editor()->TitleBox()->setText("Zebra");
  f.Editor()->Accept();
  // Zebra sorts last, the selection and the current row follow it to row 2, and the file is stored
  // in the sorted order too.
  QCOMPARE(f.ListTitles(), (QStringList{"Kiwi", "Mango", "Zebra"}));
  QCOMPARE(f.SelectedRows(), QList<int>{2});
  QCOMPARE(f.List()->currentIndex().row(), 2);
  QCOMPARE(StoredTitles(f.TextsPath()), (QStringList{"Kiwi", "Mango", "Zebra"}));

  // The edit picture edits the text on screen, which the browser's edit left alone,
  // and loads it renamed.
  QTest::keyClick(f.List(), Qt::Key_Escape);
  QCOMPARE(f.ShownTitle(), QStringLiteral("Mango"));
  f.ClickPicture("editTextButton");
  QCOMPARE(f.Editor()->TitleBox()->text(), QStringLiteral("Mango"));
  f.Editor()->TitleBox()->setText("Banana");
  f.Editor()->Accept();
  // Banana sorts first, and the practice shows the new title.
  QCOMPARE(f.ListTitles(), (QStringList{"Banana", "Kiwi", "Zebra"}));
  QCOMPARE(f.ShownTitle(), QStringLiteral("Banana"));
}

void TextEditorTest::CancelKeepsTheFile() {
  Fixture f(kThree);
  const std::vector<char> before = ReadBytes(f.TextsPath());
  // Counting the writes shows Cancel did not even rewrite the same bytes.
  WriteCounter writes(f.Folder());
  f.ClickPicture("editTextButton");
  f.Editor()->TitleBox()->setText("Changed");
  f.Editor()->Body()->setPlainText("changed body");
  QTest::mouseClick(f.Editor()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  QVERIFY(!f.Shown(Panel::Editor));
  QCOMPARE(writes.Writes("texts.dat"), 0);
  QCOMPARE(ReadBytes(f.TextsPath()), before);
  QCOMPARE(f.ListTitles(), (QStringList{"Mango", "Apple", "Kiwi"}));
  QCOMPARE(Q(f.Session().Practice().Engine().SourceText()), QStringLiteral("mango body"));
}

void TextEditorTest::TypingGoesIntoTheBody() {
  Fixture f(kThree);
  // Mode and toolbar are noted first, so a key that reached the main window rather than the body
  // would show here as a change.
  const auto mode = f.Session().Practice().Mode();
  const bool toolbar = f.Window().IsToolbarShown();
  QGuiApplication::clipboard()->clear();
  f.ClickPicture("addTextButton");
  QPlainTextEdit* body = f.Editor()->Body();
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  QVERIFY(body->hasFocus());
  QTest::keyClicks(body, "cab s");
  QTest::keyClick(body, Qt::Key_Return);
  QTest::keyClicks(body, "fa");
  // Return in the body gives carriage return and line feed in the text the editor hands on.
  QCOMPARE(Q(f.Editor()->BodyText()), QStringLiteral("cab s\r\nfa"));
  QCOMPARE(f.Session().Practice().Mode(), mode);
  QCOMPARE(f.Window().IsToolbarShown(), toolbar);
}

void TextEditorTest::EscapeNeverThrowsTypingAway() {
  Fixture f(kThree);
  // Escape is tried once with typing in the body and once with typing in the title.
  for (const bool in_title : {false, true}) {
    f.ClickPicture("editTextButton");
    QVERIFY(f.Shown(Panel::Editor));
    QWidget* box =
        in_title ? static_cast<QWidget*>(f.Editor()->TitleBox()) : f.Editor()->Body()->viewport();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    // The keys go to whatever has the focus, so the click above must have given the focus to the
    // box.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(f.Shown(Panel::Editor));  // what was typed is still there to accept
    // Either the body or the title holds the typed x, depending on the round.
    QVERIFY(Q(f.Editor()->BodyText()).contains('x') ||
            f.Editor()->TitleBox()->text().contains('x'));
    QTest::mouseClick(f.Editor()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QVERIFY(!f.Shown(Panel::Editor));
  }
  // Untouched, Escape cancels as the button does.
  f.ClickPicture("editTextButton");
  // With nothing typed, Escape closes the editor straight away.
  QTest::keyClick(f.Editor()->TitleBox(), Qt::Key_Escape);
  QVERIFY(!f.Shown(Panel::Editor));
}

void TextEditorTest::LongBodyGetsTheScrollBar() {
  Fixture f(kThree);
  QString lines;
  for (int i = 1; i <= 200; ++i) lines += QStringLiteral("line %1\n").arg(i);
  QGuiApplication::clipboard()->setText(lines);
  f.ClickPicture("addTextButton");
  // 200 lines are more than the editor shows at once, so its own bar has to appear.
  versetta::ScrollBar* bar = f.Editor()->Bar();
  QTRY_VERIFY(bar->isVisible());
  QCOMPARE(bar->width(), TextEditor::kBarWidth);
  QCOMPARE(bar->geometry().right(), f.Editor()->width() - 1);
  // The range is waited for rather than read at once, as it is set only after the bar appears.
  QTRY_VERIFY(bar->Maximum() > 100);
  // Setting the bar's position scrolls the body's own scroll bar to the same line.
  bar->SetPosition(40);  // as a drag would
  QCOMPARE(f.Editor()->Body()->verticalScrollBar()->value(), 40);
  // A short text hides it again.
  f.Editor()->Body()->setPlainText("short");
  QTRY_VERIFY(!bar->isVisible());
}

void TextEditorTest::FailedSaveIsToldAndTheTextKept() {
  Fixture f(kThree);
  const std::vector<char> before = ReadBytes(f.TextsPath());
  InfoAnswers answers;
  QGuiApplication::clipboard()->setText("kept in memory");
  f.ClickPicture("addTextButton");
  f.Editor()->TitleBox()->setText("New");

  // Return is queued to answer the info box the failed save brings up; the message count is
  // checked straight after Accept, so the box must be answered while the save runs.
  answers.Queue(Qt::Key_Return);
  {
    // The limit holds only inside this block, so the save under it fails while the later save and
    // the checks run without it.
    FileSizeLimit limit(16);
    QVERIFY(limit.IsSet());
    f.Editor()->Accept();
  }
  QCOMPARE(answers.messages.size(), 1);
  // The message names the file and carries the system's "File too large" text.
  QVERIFY2(answers.messages[0].contains("texts.dat"), qPrintable(answers.messages[0]));
  QVERIFY2(answers.messages[0].contains("File too large"), qPrintable(answers.messages[0]));
  // The file on disk is untouched, while the list and the practice keep New in memory.
  QCOMPARE(ReadBytes(f.TextsPath()), before);
  QCOMPARE(f.ListTitles(), (QStringList{"New", "Mango", "Apple", "Kiwi"}));
  QCOMPARE(f.ShownTitle(), QStringLiteral("New"));
  // The next save that can write keeps everything accepted so far.
  f.ClickPicture("editTextButton");
  // Accepting New unchanged saves again, and this time the file takes every text accepted so far,
  // New included.
  f.Editor()->Accept();
  QCOMPARE(StoredTitles(f.TextsPath()), (QStringList{"New", "Mango", "Apple", "Kiwi"}));
}

void TextEditorTest::DroppedFiles_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("title");  // empty: refused
  QTest::addColumn<QString>("body");
  QTest::addColumn<QString>("refusal");

  // The title is the file name without .txt, and carriage return with line feed shows in the
  // editor as one line break.
  QTest::newRow("utf-8") << "poem.txt" << QByteArray("caf\xc3\xa9\r\nline") << "poem"
                         << "caf\u00e9\nline"
                         << "";
  // The UTF-8 mark is dropped from the body.
  QTest::newRow("utf-8 with mark") << "bom.txt" << QByteArray("\xef\xbb\xbfhi") << "bom"
                                   << "hi"
                                   << "";
  // A byte that is not valid UTF-8 is read as 8-bit text, 0xe9 giving é.
  QTest::newRow("8-bit") << "old.txt" << QByteArray("caf\xe9") << "old"
                         << "caf\u00e9"
                         << "";
  // The title is cut to its first 25 letters, ending at "for".
  QTest::newRow("long name cut") << "a very long file name for a poem.txt" << QByteArray("x")
                                 << "a very long file name for"
                                 << "x"
                                 << "";
  // The length is passed because the bytes hold zeros; after the mark ff fe each letter is two
  // bytes, the low byte first.
  QTest::newRow("utf-16 little-endian with mark") << "le.txt"
                                                  << QByteArray(
                                                         "\xff\xfe"
                                                         "c\0a\0f\0\xe9\0\r\0\n\0x\0",
                                                         16)
                                                  << "le"
                                                  << "caf\u00e9\nx"
                                                  << "";
  // After the mark fe ff the high byte comes first, so the last pair 4e 2d reads as U+4E2D.
  QTest::newRow("utf-16 big-endian with mark")
      << "be.txt" << QByteArray("\xfe\xff\0h\0i\x4e\x2d", 8) << "be"
      << "hi\u4e2d"
      << "";
  // A mark followed by zero letters is refused as not text.
  QTest::newRow("utf-16 that is not text") << "odd.txt" << QByteArray("\xff\xfe\0\0\0\0", 6) << ""
                                           << ""
                                           << "odd.txt is not a text file.";
  // U+202E, the 0x01 control and U+2066 are left out, so the title is abcd.
  QTest::newRow("controls and direction marks left out of the title") << QString::fromUtf16(
                                                                             u"a\u202eb\x01"
                                                                             u"c\u2066d.txt")
                                                                      << QByteArray("x") << "abcd"
                                                                      << "x"
                                                                      << "";
  // Zero bytes with no mark in front make the file binary, and it is refused.
  QTest::newRow("binary") << "picture.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << ""
                          << ""
                          << "picture.png is not a text file.";
  // One byte past the 10 MB cap, refused with the same words as the clipboard's.
  QTest::newRow("too large") << "big.txt" << QByteArray(10 * 1024 * 1024 + 1, 'a') << ""
                             << ""
                             << "big.txt is larger than 10 MB.";
}

void TextEditorTest::DroppedFiles() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, title);
  QFETCH(QString, body);
  QFETCH(QString, refusal);
  Fixture f(kThree);
  const std::vector<char> before = ReadBytes(f.TextsPath());
  InfoAnswers answers;
  // The dropped file lives in its own temporary folder, away from the collection's folder.
  QTemporaryDir drops;
  const QString path = drops.filePath(name);
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = f.Window().TextArea()->geometry().center();
  // The window must take the drag when it enters before the drop itself, as it would on a real
  // drag.
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f.Window(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f.Window(), &drop);
  QVERIFY(drop.isAccepted());

  // An empty refusal means the file opens as a new text in the editor and no box comes up.
  if (refusal.isEmpty()) {
    QTRY_VERIFY(f.Shown(Panel::Editor));
    QCOMPARE(f.Editor()->TitleBox()->text(), title);
    QCOMPARE(f.Editor()->Body()->toPlainText(), body);
    QCOMPARE(f.Editor()->Mode(), TextEditor::EditorMode::AddNew);
  } else {
    QTRY_COMPARE(answers.messages, QStringList{refusal});
    QVERIFY(!f.Shown(Panel::Editor));
  }
  // Nothing is stored before Accept.
  QCOMPARE(ReadBytes(f.TextsPath()), before);
}

QTEST_MAIN(TextEditorTest)
#include "text_editor_test.moc"
