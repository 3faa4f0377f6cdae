// The panels (help and About, hint box, browser and editor, display options, the
// export, the typed recall check, the info box) are built once the main window's
// first frame is on the screen, or earlier by whatever wants them first: every road
// to a panel, taken right after show() with no event processed in between, does
// what it always did. Once all of them have come into the window, each name in it
// is its own and says what the thing is.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "browser/collection_browser.h"
#include "browser/title_list_view.h"
#include "check/check_controller.h"
#include "collection/text_collection.h"
#include "dialogs/about_box.h"
#include "dialogs/info_dialog.h"
#include "editor/text_editor.h"
#include "practice/hint_box.h"
#include "practice/panel_host.h"
#include "practice/practice_window.h"
#include "session_window.h"
#include "settings/app_settings.h"
#include "view/practice_view.h"

namespace fs = std::filesystem;
using versetta::Panel;
using versetta::PracticeSession;
using versetta::PracticeWindow;
using versetta::TextEditor;

namespace {

// The ways to a panel a person has from the first moment.
enum class Road {
  CollectionPicture,
  BrowserKey,
  AddPicture,
  EditPicture,
  HelpPicture,
  OptionsPicture,
  ExportPicture,
  CheckPicture,
  CheckKey,
  DroppedFile,
  Hint,
  Close,
  DamagedTexts,
};

// Answers each modal box as it comes up (the info box with Enter, the save dialog
// with Escape) and keeps what came up: the message, or the dialog's name.
class ModalAnswers : public QObject {
 public:
  ModalAnswers() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start();
  }
  QStringList seen;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<versetta::InfoDialog*>(modal)) {
      seen << box->findChild<QLabel*>("messageLabel")->text();
      QTest::keyClick(box, Qt::Key_Return);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      seen << dialog->objectName();
      dialog->reject();
    }
  }
  QTimer timer_;
};

// Notes whether the panels were there when the view painted first.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& view, const PracticeSession& session) : session_(session) {
    view.installEventFilter(this);
  }
  bool painted = false;
  bool panels_then = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      panels_then = session_.PanelsBuilt();
      watched->removeEventFilter(this);
    }
    return false;
  }

 private:
  const PracticeSession& session_;
};

}  // namespace

class PanelsOnDemandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void FirstRoadToAPanel_data();
  void FirstRoadToAPanel();
  void BuiltAfterTheFirstFrame();
  void NamesInTheWindowAreUniqueAndSayWhatTheyAre();

 private:
  fs::path Folder() const { return fs::path(data_->path().toStdString()) / "Versetta"; }
  // The window on the data folder, shown; no event has been processed since.
  void Start();
  QWidget* Child(const char* name) const { return window_->findChild<QWidget*>(name); }
  void Click(const char* name) {
    QWidget* picture = Child(name);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
  }
  bool Shown(Panel which) const { return session_->Panels().IsShown(which); }
  versetta::CollectionBrowser* Browser() const {
    return static_cast<versetta::CollectionBrowser*>(session_->Panels().Widget(Panel::Browser));
  }
  TextEditor* Editor() const {
    return static_cast<TextEditor*>(session_->Panels().Widget(Panel::Editor));
  }
  QString ShownTitle() const { return window_->findChild<QLabel*>("titleLabel")->text().trimmed(); }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  std::unique_ptr<versetta::CompanionWindow> companion_;
  PracticeSession* session_ = nullptr;  // owned by the window
};

void PanelsOnDemandTest::initTestCase() { versetta::test::QuietMaskWarnings(); }

void PanelsOnDemandTest::init() {
  // Three texts, and saved settings that make the second the current one, so a
  // browser that took the collection's cursor elsewhere shows.
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  fs::create_directories(Folder());
  versetta::TextCollection texts;
  texts.OpenCollection(Folder() / "texts.dat");
  texts.InsertEntry(u"Three", u"the third text");
  texts.InsertEntry(u"Two", u"the second text");
  texts.InsertEntry(u"One", u"the first text");
  texts.SaveCollection(Folder() / "texts.dat");
  versetta::AppSettings settings;
  settings.Item = 1;
  settings.Save(Folder() / "settings.dat", true);
}

void PanelsOnDemandTest::cleanup() {
  window_.reset();
  companion_.reset();
  session_ = nullptr;
  data_.reset();
}

void PanelsOnDemandTest::Start() {
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  companion_ = std::make_unique<versetta::CompanionWindow>();
  session_->SetUpPanels(*companion_);
  window_->show();
}

void PanelsOnDemandTest::FirstRoadToAPanel_data() {
  QTest::addColumn<Road>("road");
  QTest::newRow("collection picture") << Road::CollectionPicture;
  QTest::newRow("M") << Road::BrowserKey;
  QTest::newRow("add picture") << Road::AddPicture;
  QTest::newRow("edit picture") << Road::EditPicture;
  QTest::newRow("help picture") << Road::HelpPicture;
  QTest::newRow("options picture") << Road::OptionsPicture;
  QTest::newRow("export picture") << Road::ExportPicture;
  QTest::newRow("check picture") << Road::CheckPicture;
  QTest::newRow("T") << Road::CheckKey;
  QTest::newRow("dropped file") << Road::DroppedFile;
  QTest::newRow("hint of a picture") << Road::Hint;
  QTest::newRow("close") << Road::Close;
  QTest::newRow("damaged texts.dat") << Road::DamagedTexts;
}

void PanelsOnDemandTest::FirstRoadToAPanel() {
  QFETCH(Road, road);
  ModalAnswers answers;
  QTemporaryDir drops;
  const QString dropped_path = drops.filePath("Dropped poem.txt");
  if (road == Road::AddPicture) QGuiApplication::clipboard()->setText("from the clipboard");
  if (road == Road::DroppedFile) {
    QFile file(dropped_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a dropped text");
  }
  if (road == Road::DamagedTexts) {
    fs::resize_file(Folder() / "texts.dat", fs::file_size(Folder() / "texts.dat") - 10);
  }

  Start();
  QVERIFY(!session_->PanelsBuilt());
  switch (road) {
    case Road::CollectionPicture:
      Click("collectionButton");
      break;
    case Road::BrowserKey:
      QTest::keyClick(window_.get(), Qt::Key_M);
      break;
    case Road::AddPicture:
      Click("addTextButton");
      break;
    case Road::EditPicture:
      Click("editTextButton");
      break;
    case Road::HelpPicture:
      Click("helpButton");
      break;
    case Road::OptionsPicture:
      Click("optionsButton");
      break;
    case Road::ExportPicture:
      Click("exportPicture");
      break;
    case Road::CheckPicture:
      Click("checkPicture");
      break;
    case Road::CheckKey:
      QTest::keyClick(window_.get(), Qt::Key_T);
      break;
    case Road::DroppedFile: {
      QMimeData mime;
      mime.setUrls({QUrl::fromLocalFile(dropped_path)});
      const QPoint at = window_->TextArea()->geometry().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(window_.get(), &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(window_.get(), &drop);
      QVERIFY(drop.isAccepted());
      break;
    }
    case Road::Hint:
      // Entered from the title bar: a window shown under a still pointer is never entered.
      QTest::mouseMove(Child("titleBar"), QPoint(1, 1));
      QTest::mouseMove(Child("collectionButton"), Child("collectionButton")->rect().center());
      break;
    case Road::Close:
      Click("closeButton");
      break;
    case Road::DamagedTexts:
      break;
  }

  switch (road) {
    case Road::CollectionPicture:
    case Road::BrowserKey:
      QTRY_VERIFY(Shown(Panel::Browser));
      QCOMPARE(Browser()->CurrentItem(), 1);
      QCOMPARE(Browser()->List()->selectionModel()->selectedRows().size(), 1);
      QCOMPARE(Browser()->List()->selectionModel()->selectedRows().first().row(), 1);
      break;
    case Road::AddPicture:
      QTRY_VERIFY(Shown(Panel::Editor));
      QCOMPARE(Editor()->Mode(), TextEditor::EditorMode::AddNew);
      QCOMPARE(Editor()->Body()->toPlainText(), QStringLiteral("from the clipboard"));
      break;
    case Road::EditPicture:
      QTRY_VERIFY(Shown(Panel::Editor));
      QCOMPARE(Editor()->Mode(), TextEditor::EditorMode::ChangeCurrent);
      QCOMPARE(Editor()->TitleBox()->text(), QStringLiteral("Two"));
      QCOMPARE(Editor()->Body()->toPlainText(), QStringLiteral("the second text"));
      break;
    case Road::HelpPicture:
      QTRY_VERIFY(Shown(Panel::Help));
      break;
    case Road::OptionsPicture:
      QTRY_VERIFY(Shown(Panel::Options));
      break;
    case Road::ExportPicture:
      QTRY_COMPARE(answers.seen, QStringList{"exportSaveDialog"});
      break;
    case Road::CheckPicture:
    case Road::CheckKey:
      QTRY_VERIFY(session_->Check() != nullptr && session_->Check()->Asking());
      QCOMPARE(session_->Check()->Check()->Asked(), std::size_t{3});  // "the second text"
      break;
    case Road::DroppedFile:
      QTRY_VERIFY(Shown(Panel::Editor));
      QCOMPARE(Editor()->Mode(), TextEditor::EditorMode::AddNew);
      QCOMPARE(Editor()->TitleBox()->text(), QStringLiteral("Dropped poem"));
      QCOMPARE(Editor()->Body()->toPlainText(), QStringLiteral("a dropped text"));
      break;
    case Road::Hint:
      QTRY_VERIFY(session_->Hints() != nullptr && session_->Hints()->isVisible());
      QCOMPARE(session_->Hints()->text(), QStringLiteral("Show available texts in collection"));
      break;
    case Road::Close: {
      // The close saves the practised text as the current item, browser or none.
      QVERIFY(!window_->isVisible());
      versetta::AppSettings saved;
      saved.LoadOrCreate(Folder() / "settings.dat");
      QCOMPARE(saved.Item, 1);
      break;
    }
    case Road::DamagedTexts:
      QTRY_COMPARE(answers.seen.size(), 1);
      QVERIFY2(answers.seen.first().contains("texts.dat.damaged"),
               qPrintable(answers.seen.first()));
      break;
  }
  // Whatever came first, the practised text is the one the settings name.
  QCOMPARE(ShownTitle(), QStringLiteral("Two"));
  QCOMPARE(session_->Files().Collection.CurrentPosition(), 2);
}

void PanelsOnDemandTest::BuiltAfterTheFirstFrame() {
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  companion_ = std::make_unique<versetta::CompanionWindow>();
  session_->SetUpPanels(*companion_);
  FirstPaint first_paint(*window_->View(), *session_);
  QCoreApplication::processEvents();
  const auto none_yet = [this] {
    return !session_->PanelsBuilt() && session_->Hints() == nullptr &&
           session_->Check() == nullptr && window_->findChild<versetta::InfoDialog*>() == nullptr &&
           window_->findChild<versetta::AboutBox*>() == nullptr &&
           companion_->findChildren<QWidget*>().isEmpty();
  };
  QVERIFY(none_yet());

  window_->show();
  QVERIFY(none_yet());
  QTRY_VERIFY(session_->PanelsBuilt());
  QVERIFY(first_paint.painted);
  QVERIFY(!first_paint.panels_then);

  for (const Panel which : {Panel::Editor, Panel::Browser, Panel::Help, Panel::Options}) {
    QVERIFY(session_->Panels().Widget(which) != nullptr);
    QVERIFY(!Shown(which));
  }
  QVERIFY(session_->Hints() != nullptr && !session_->Hints()->isVisible());
  QVERIFY(session_->Check() != nullptr && !session_->Check()->Asking());
  QVERIFY(window_->findChild<versetta::InfoDialog*>() != nullptr);
  QVERIFY(window_->findChild<versetta::AboutBox*>() != nullptr);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // The browser's list follows the practised text, which stays the collection's
  // current entry.
  QCOMPARE(ShownTitle(), QStringLiteral("Two"));
  QCOMPARE(session_->Files().Collection.CurrentPosition(), 2);
  QCOMPARE(Browser()->CurrentItem(), 1);
  QCOMPARE(Browser()->List()->selectionModel()->selectedRows().size(), 1);
  QCOMPARE(Browser()->List()->selectionModel()->selectedRows().first().row(), 1);
}

void PanelsOnDemandTest::NamesInTheWindowAreUniqueAndSayWhatTheyAre() {
  Start();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QTRY_VERIFY(session_->PanelsBuilt());
  // Everything that moves into the window when first used: the hint box, a check's
  // summary, then each panel.
  QTest::mouseMove(Child("titleBar"), QPoint(1, 1));
  QTest::mouseMove(Child("collectionButton"), Child("collectionButton")->rect().center());
  QTRY_VERIFY(session_->Hints()->isVisible());
  QTest::keyClick(window_.get(), Qt::Key_T);
  QTest::keyClicks(window_.get(), "tst");  // "the second text"
  QTRY_VERIFY(session_->Check()->SummaryShown());
  Click("closeCheckButton");
  QTRY_VERIFY(!session_->Check()->SummaryShown());
  for (const auto& [picture, panel] : {std::pair{"helpButton", Panel::Help},
                                       {"optionsButton", Panel::Options},
                                       {"collectionButton", Panel::Browser},
                                       {"editTextButton", Panel::Editor}}) {
    Click(picture);
    QTRY_VERIFY2(Shown(panel), picture);
  }
  QVERIFY(companion_->findChildren<QWidget*>().isEmpty());

  // Names as a form designer gives them, by kind and number.
  const QRegularExpression designer_name(
      "^(Label|Image|Panel|FlatButton|PlusMemoU|TntPanel|TntEdit|TntLabel|TntListBox|ALPanel|"
      "ALScrollBar|JvGradient|suiTrackBar|Timer|PopupMenu|Memo|TForm)\\d*$");
  QSet<QString> names;
  for (const QObject* each : window_->findChildren<QObject*>()) {
    const QString name = each->objectName();
    if (name.isEmpty() || name.startsWith("qt_")) continue;  // Qt names the parts of its own
    QVERIFY2(!names.contains(name), qPrintable(name + " is used twice"));
    QVERIFY2(!designer_name.match(name).hasMatch(), qPrintable(name));
    names.insert(name);
  }
  for (const char* moved_in : {"hintBox", "checkSummary", "helpPanel", "optionsPanel",
                               "collectionBrowser", "textEditor", "infoDialog", "aboutBox"}) {
    QVERIFY2(names.contains(moved_in), moved_in);
  }
}

QTEST_MAIN(PanelsOnDemandTest)
#include "panels_on_demand_test.moc"
