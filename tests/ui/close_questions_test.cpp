// Closing the real window while something would be lost: typing in the editor and
// the answers of a check under way. Each answer of the question, by the close
// picture and by Ctrl+Q, and what it leaves in texts.dat and progress.sqlite.

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "check/check_controller.h"
#include "check/progress_file.h"
#include "collection_fixture.h"
#include "view/practice_view.h"

using namespace collection_test;

namespace {

const std::vector<std::pair<QString, QString>> kTwo = {
    {"Mango", "mango body"},
    {"Apple", "apple body"},
};

const QString kEditorQuestion = QStringLiteral("Keep your changes to the text?");
const QString kCheckQuestion =
    QStringLiteral("End the check? Your answers so far will not be kept.");

// How the person asks to close.
enum class CloseBy { Picture, CtrlQ };

void Close(Fixture& f, CloseBy by, QWidget* focus) {
  if (by == CloseBy::Picture) {
    f.ClickPicture("closeButton");
  } else {
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
  }
}

// The checks progress.sqlite keeps, counted by the texts with a schedule.
std::size_t ScheduledTexts(const fs::path& folder) {
  versetta::ProgressFile progress(folder / "progress.sqlite");
  return progress.Schedules().size();
}

}  // namespace

Q_DECLARE_METATYPE(CloseBy)

class CloseQuestionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void TypingInTheEditor_data();
  void TypingInTheEditor();
  void NothingTypedClosesAtOnce();
  void CheckUnderWay_data();
  void CheckUnderWay();
};

void CloseQuestionsTest::TypingInTheEditor_data() {
  QTest::addColumn<CloseBy>("by");
  QTest::addColumn<QString>("title");  // typed over the title
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QStringList>("stored");  // the titles texts.dat holds after

  const QStringList before{"Mango", "Apple"};
  QTest::newRow("save") << CloseBy::Picture << "Fig"
                        << "Save" << true << QStringList{"Fig", "Mango", "Apple"};
  QTest::newRow("save, blank title") << CloseBy::Picture << " "
                                     << "Save" << true << QStringList{"Untitled", "Mango", "Apple"};
  QTest::newRow("discard") << CloseBy::Picture << "Fig"
                           << "Discard" << true << before;
  QTest::newRow("cancel") << CloseBy::Picture << "Fig"
                          << "Cancel" << false << before;
  QTest::newRow("Ctrl+Q, save") << CloseBy::CtrlQ << "Fig"
                                << "Save" << true << QStringList{"Fig", "Mango", "Apple"};
  QTest::newRow("Ctrl+Q, cancel") << CloseBy::CtrlQ << "Fig"
                                  << "Cancel" << false << before;
}

void CloseQuestionsTest::TypingInTheEditor() {
  QFETCH(CloseBy, by);
  QFETCH(QString, title);
  QFETCH(QString, answer);
  QFETCH(bool, closed);
  QFETCH(QStringList, stored);
  Fixture f(kTwo);
  QGuiApplication::clipboard()->clear();
  f.ClickPicture("addTextButton");
  QVERIFY(f.Shown(Panel::Editor));
  QPlainTextEdit* body = f.Editor()->Body();
  QTest::mouseClick(body->viewport(), Qt::LeftButton);
  QTest::keyClicks(body, "ripe fig");
  QLineEdit* title_box = f.Editor()->TitleBox();
  title_box->selectAll();
  QTest::keyClicks(title_box, title);

  InfoAnswers answers;
  answers.QueueButton(answer);
  Close(f, by, body);
  QCOMPARE(answers.messages, QStringList{kEditorQuestion});
  QCOMPARE(f.Window().isVisible(), !closed);
  QCOMPARE(StoredTitles(f.TextsPath()), stored);
  if (!closed) {
    // Kept open as it was: the editor and its typing still there.
    QVERIFY(f.Shown(Panel::Editor));
    QCOMPARE(body->toPlainText(), QStringLiteral("ripe fig"));
  }
}

void CloseQuestionsTest::NothingTypedClosesAtOnce() {
  Fixture f(kTwo);
  f.ClickPicture("editTextButton");
  QVERIFY(f.Shown(Panel::Editor));
  InfoAnswers answers;
  f.ClickPicture("closeButton");
  QVERIFY(!f.Window().isVisible());
  QCOMPARE(answers.messages, QStringList{});
}

void CloseQuestionsTest::CheckUnderWay_data() {
  QTest::addColumn<CloseBy>("by");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("closed");

  QTest::newRow("end") << CloseBy::Picture << "End" << true;
  QTest::newRow("continue") << CloseBy::Picture << "Continue" << false;
  QTest::newRow("Ctrl+Q, end") << CloseBy::CtrlQ << "End" << true;
  QTest::newRow("Ctrl+Q, continue") << CloseBy::CtrlQ << "Continue" << false;
}

void CloseQuestionsTest::CheckUnderWay() {
  QFETCH(CloseBy, by);
  QFETCH(QString, answer);
  QFETCH(bool, closed);
  Fixture f(kTwo);
  versetta::CheckController& check = *f.Session().Check();
  QWidget* view = f.Window().View();
  QTest::keyClick(view, Qt::Key_A);  // "Show all": the check asks every word
  QTest::keyClick(view, Qt::Key_T);
  QVERIFY(check.Asking());
  QTest::keyClick(view, Qt::Key_M);  // "mango", right

  InfoAnswers answers;
  answers.QueueButton(answer);
  Close(f, by, view);
  QCOMPARE(answers.messages, QStringList{kCheckQuestion});
  QCOMPARE(f.Window().isVisible(), !closed);
  QCOMPARE(check.Asking(), !closed);
  QCOMPARE(ScheduledTexts(f.Folder()), std::size_t{0});
  if (closed) return;
  // The check goes on where it was and is kept when it ends.
  QTest::keyClick(view, Qt::Key_B);
  QVERIFY(!check.Asking());
  QCOMPARE(ScheduledTexts(f.Folder()), std::size_t{1});
}

QTEST_MAIN(CloseQuestionsTest)
#include "close_questions_test.moc"
