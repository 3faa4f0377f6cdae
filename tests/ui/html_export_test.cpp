// The export of the practice view against the real window: the bytes of a few
// views against golden files, the same bytes as `versetta-data sheet --html` for
// the same view, the save dialog driven for real (suffix, last name, overwrite
// question, cancel, the folder it opens in) and a failing write that leaves the old
// file whole and says so, and a FIFO or a device saved onto that stays what it is.
//
// VERSETTA_UPDATE_GOLDEN=1 writes the golden files anew instead of comparing.
#define QTEST_QPA_MOUSE_HANDLING

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/random_source.h"
#include "export_actions/html_export_action.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "saving_support.h"
#include "session_window.h"
#include "view/colour_schemes.h"
#include "view/practice_view.h"

using versetta::HtmlExportAction;
using versetta::MaskMode;
using versetta::Panel;
using versetta::test::KeepInfoMessages;
using versetta::test::ModalDriver;
using versetta::test::ReadAll;
using versetta::test::SaveWhileWritesFail;
using versetta::test::SessionWindow;
using versetta::test::WriteAll;
using versetta::test::WriteFailure;

namespace {

// Digits inside and outside the covered words, the characters the page must
// escape, runs of spaces, a tab, letters outside ASCII and a closing tag.
const char16_t kSampleText[] =
    u"In 1849 a maiden lived by the sea,\r\n"
    u"Tom & Jerry <b> say \"hi\" it's 42nd street\r\n"
    u"a  b\r\n"
    u"    \r\n"
    u"tab\there caf\u00e9 costs 5\u20ac on day 7\r\n"
    u"</HTML> is only text 2024\r\n"
    u"last line x9 y10 z\r\n";

constexpr std::uint32_t kSeed = 1849;

// Sets environment variables while it lives; puts back what was there before.
class EnvironmentFor {
 public:
  EnvironmentFor(std::initializer_list<std::pair<const char*, QString>> values) {
    for (const auto& [name, value] : values) {
      saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
      qputenv(name, QFile::encodeName(value));
    }
  }
  ~EnvironmentFor() {
    for (const Saved& saved : saved_) {
      if (saved.was_set) {
        qputenv(saved.name, saved.value);
      } else {
        qunsetenv(saved.name);
      }
    }
  }
  EnvironmentFor(const EnvironmentFor&) = delete;
  EnvironmentFor& operator=(const EnvironmentFor&) = delete;

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool was_set;
  };
  std::vector<Saved> saved_;
};

}  // namespace

class HtmlExportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void GoldenViews_data();
  void GoldenViews();
  void AgreesWithTheSheetCommand();
  void LeftoversOfAKilledExportGo();
  void SaveDialogDrivenForReal();
  void SaveDialogOpensInDocumentsThenWhereLastSaved_data();
  void SaveDialogOpensInDocumentsThenWhereLastSaved();
  void FailingWriteKeepsTheOldFile_data();
  void FailingWriteKeepsTheOldFile();
  void SpecialFilesKeepTheirKind_data();
  void SpecialFilesKeepTheirKind();

 private:
  void ShowSample(MaskMode mode, bool spread, int amount);
  void ChooseScheme(const char* caption);
  HtmlExportAction* Action() const { return w_->window.findChild<HtmlExportAction*>(); }
  QString Path(const QString& name) const { return out_->filePath(name); }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<QTemporaryDir> out_;
  std::unique_ptr<SessionWindow> w_;
  QPalette palette_;
};

void HtmlExportTest::initTestCase() {
  versetta::test::QuietMaskWarnings();
  palette_ = QApplication::palette();
}

void HtmlExportTest::init() {
  QApplication::setPalette(palette_);
  data_ = std::make_unique<QTemporaryDir>();
  out_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid() && out_->isValid());
  w_ = std::make_unique<SessionWindow>(data_->path());
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
  QVERIFY(Action() != nullptr);
}

void HtmlExportTest::cleanup() {
  w_.reset();
  data_.reset();
  out_.reset();
}

// The sample in `mode`, drawn from a seeded random source by the same steps as
// `versetta-data sheet --seed` takes: load (a first draw), spread evenly, the
// mode, the amount.
void HtmlExportTest::ShowSample(MaskMode mode, bool spread, int amount) {
  versetta::PracticeController& practice = w_->session->Practice();
  versetta::ProgramRandom().Seed(kSeed);
  practice.LoadText(u"Sample", kSampleText);
  if (spread) QTest::keyClick(&w_->window, Qt::Key_E);
  practice.SelectMode(mode);
  practice.SetAmount(amount);
}

void HtmlExportTest::ChooseScheme(const char* caption) {
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
  QWidget* panel = w_->session->Panels().Widget(Panel::Options);
  for (const auto& scheme : versetta::kColourSchemes) {
    if (QLatin1String(scheme.Caption) == QLatin1String(caption))
      QTest::mouseClick(panel->findChild<QWidget*>(scheme.Name), Qt::LeftButton, {}, QPoint(3, 3));
  }
}

void HtmlExportTest::GoldenViews_data() {
  QTest::addColumn<QString>("golden");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QColor>("system_text");
  const QColor black(0, 0, 0);
  QTest::newRow("cover text") << "cover_text.htm" << int(MaskMode::CoverText) << "White" << false
                              << black;
  QTest::newRow("black scheme") << "black_scheme.htm" << int(MaskMode::ShowAll) << "Black" << false
                                << black;
  // Bold belongs to the view's font, not to the page: the same file as without.
  QTest::newRow("black scheme, bold")
      << "black_scheme.htm" << int(MaskMode::ShowAll) << "Black" << true << black;
  // The system's text colour is written as the colour it stands for.
  QTest::newRow("first letter, system text colour")
      << "first_letter_system_colour.htm" << int(MaskMode::FirstLetter) << "Text1" << false
      << QColor(16, 32, 48);
}

void HtmlExportTest::GoldenViews() {
  QFETCH(QString, golden);
  QFETCH(int, mode);
  QFETCH(QString, scheme);
  QFETCH(bool, bold);
  QFETCH(QColor, system_text);
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Text, system_text);
  QApplication::setPalette(palette);

  ShowSample(*versetta::ModeFromNumber(mode), true, 3);
  ChooseScheme(qPrintable(scheme));
  if (bold) w_->session->Practice().SetBold(true);
  QCOMPARE(w_->window.View()->Bold(), bold);

  const QString file = Path("view.htm");
  QVERIFY(Action()->SaveTo(file));
  const QByteArray written = ReadAll(file);
  QCOMPARE(written.toStdString(), HtmlExportAction::ViewBytes(*w_->window.View()));
  // As many lines as the view has, and 13 more.
  QCOMPARE(written.count("\r\n"), w_->window.View()->DisplayLineCount() + 13);

  const QString golden_path = QStringLiteral(VERSETTA_GOLDEN_DIR "/") + golden;
  if (qEnvironmentVariableIsSet("VERSETTA_UPDATE_GOLDEN")) QVERIFY(WriteAll(golden_path, written));
  QCOMPARE(written, ReadAll(golden_path));
}

// An export killed part-way leaves its temporary file beside the page; the next export
// into the folder takes it away, and leaves alone what is not a dead export's.
void HtmlExportTest::LeftoversOfAKilledExportGo() {
  ShowSample(MaskMode::CoverText, true, 3);
  // A process that has ended: its number is free.
  QProcess gone;
  gone.start(QStringLiteral("true"), {});
  QVERIFY(gone.waitForFinished(20000));
  const QString dead = QString::number(gone.processId() > 0 ? gone.processId() : 999999);
  const QString live = QString::number(QCoreApplication::applicationPid());
  const QStringList leftovers{"old.htm.tmp-" + dead + "-0", "other.html.tmp-" + dead + "-3"};
  const QStringList kept{"running.htm.tmp-" + live + "-0", "notes.txt.tmp-" + dead + "-0",
                         "page.htm.tmp-x-1"};
  for (const QString& name : leftovers + kept) QVERIFY(WriteAll(Path(name), "half"));

  QVERIFY(Action()->SaveTo(Path("page.htm")));
  for (const QString& name : leftovers) QVERIFY2(!QFile::exists(Path(name)), qPrintable(name));
  for (const QString& name : kept) QVERIFY2(QFile::exists(Path(name)), qPrintable(name));
}

void HtmlExportTest::AgreesWithTheSheetCommand() {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Text, Qt::black);
  QApplication::setPalette(palette);
  ShowSample(MaskMode::CoverText, true, 3);
  ChooseScheme("White");
  const QString exported = Path("view.htm");
  QVERIFY(Action()->SaveTo(exported));

  // The same text as a file, with plain line feeds as a person would keep it.
  QString text = QString::fromStdU16String(kSampleText);
  text.remove(QLatin1Char('\r'));
  const QString text_file = Path("sample.txt");
  QVERIFY(WriteAll(text_file, text.toUtf8()));
  QProcess sheet;
  sheet.start(QStringLiteral(VERSETTA_DATA_TOOL),
              {"sheet", "--mode", "Cover text", "--spread", "--amount", "3", "--seed",
               QString::number(kSeed), "--html", text_file});
  QVERIFY(sheet.waitForFinished(20000));
  QCOMPARE(sheet.exitCode(), 0);
  const QByteArray from_sheet = sheet.readAllStandardOutput();
  QVERIFY(from_sheet.contains("<FONT STYLE=\"color: #8B8B8B; background-color: #808080\">"));
  QCOMPARE(ReadAll(exported), from_sheet);
}

void HtmlExportTest::SaveDialogDrivenForReal() {
  ShowSample(MaskMode::ShowAll, false, 1);
  QWidget* picture = w_->Child("exportPicture");
  const QString base = Path("practice");
  const QString saved = base + QStringLiteral(".htm");

  // A name typed without extension gets ".htm".
  QStringList filters;
  bool resizable = false;
  ModalDriver driver;
  driver.Start([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    filters = dialog->nameFilters();
    resizable = dialog->isSizeGripEnabled();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(base);
    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    return true;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(saved));
  // The page comes first; the PDF of the sheet is the second file type.
  QCOMPARE(filters, (QStringList{"Html files (*.htm)", "PDF files (*.pdf)"}));
  QVERIFY(resizable);
  QCOMPARE(ReadAll(saved).toStdString(), HtmlExportAction::ViewBytes(*w_->window.View()));
  QCOMPARE(Action()->LastName(), saved);

  // The next time offers the same name; saving over it asks first, then
  // replaces the file whole.
  w_->session->Practice().SelectMode(MaskMode::FirstLetter);
  const std::string second = HtmlExportAction::ViewBytes(*w_->window.View());
  QString offered;
  bool asked = false;
  driver.Start([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
      return false;
    }
    if (auto* question = qobject_cast<QMessageBox*>(modal)) {
      asked = true;
      question->button(QMessageBox::Yes)->click();
      return true;
    }
    return false;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_COMPARE(ReadAll(saved).toStdString(), second);
  QVERIFY(asked);
  QCOMPARE(QDir(out_->path()).absoluteFilePath(offered), saved);

  // Cancel writes nothing.
  w_->session->Practice().SelectMode(MaskMode::ShowAll);
  bool cancelled = false;
  driver.Start([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    QTest::keyClick(dialog, Qt::Key_Escape);
    cancelled = true;
    return true;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_VERIFY(cancelled);
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(ReadAll(saved).toStdString(), second);
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), QStringList{"practice.htm"});
}

void HtmlExportTest::SaveDialogOpensInDocumentsThenWhereLastSaved_data() {
  QTest::addColumn<QStringList>("folders");  // made in the home folder beforehand
  QTest::addColumn<QString>("named");        // XDG_DOCUMENTS_DIR in user-dirs.dirs, if any
  QTest::addColumn<QString>("first");        // where the dialog opens first, from home
  QTest::newRow("Documents") << QStringList{"Documents"} << ""
                             << "Documents";
  QTest::newRow("no documents folder") << QStringList{} << ""
                                       << "";
  QTest::newRow("the one user-dirs.dirs names")
      << QStringList{"Documents", "Papers"} << "$HOME/Papers"
      << "Papers";
  QTest::newRow("user-dirs.dirs names a missing one") << QStringList{} << "$HOME/Gone"
                                                      << "";
}

void HtmlExportTest::SaveDialogOpensInDocumentsThenWhereLastSaved() {
  QFETCH(QStringList, folders);
  QFETCH(QString, named);
  QFETCH(QString, first);
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QDir at(home.path());
  for (const QString& folder : folders) QVERIFY(at.mkpath(folder));
  QVERIFY(at.mkpath(".config"));
  if (!named.isEmpty()) {
    QVERIFY(WriteAll(at.filePath(".config/user-dirs.dirs"),
                     "XDG_DOCUMENTS_DIR=\"" + named.toUtf8() + "\"\n"));
  }
  const EnvironmentFor environment{{"HOME", home.path()},
                                   {"XDG_CONFIG_HOME", at.filePath(".config")}};
  const QStringList before = at.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  ShowSample(MaskMode::ShowAll, false, 1);
  QWidget* picture = w_->Child("exportPicture");

  // The first time in this run: the documents folder, or home without one. Saved
  // elsewhere, the next time opens there.
  const QString elsewhere = Path("elsewhere");
  QVERIFY(QDir().mkpath(elsewhere));
  QStringList opened;
  ModalDriver driver;
  const auto save_as = [&](const QString& path) {
    driver.Start([&opened, path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) return false;
      opened << dialog->directory().absolutePath();
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setText(path);
      QTest::keyClick(name, Qt::Key_Return);
      return true;
    });
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
    QTRY_VERIFY(QFile::exists(path));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  };
  save_as(QDir(elsewhere).filePath("first.htm"));
  save_as(QDir(elsewhere).filePath("second.htm"));
  const QString expected = first.isEmpty() ? at.absolutePath() : at.absoluteFilePath(first);
  QCOMPARE(opened, (QStringList{expected, QDir(elsewhere).absolutePath()}));
  // The dialog made no folder of its own in the home folder.
  const QStringList after = at.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& folder : after) QVERIFY2(before.contains(folder), qPrintable(folder));
}

void HtmlExportTest::FailingWriteKeepsTheOldFile_data() {
  QTest::addColumn<WriteFailure>("failure");
  QTest::addColumn<QString>("reason");
  QTest::newRow("read-only folder")
      << WriteFailure::ReadOnlyFolder << QString::fromLocal8Bit(strerror(EACCES));
  // The file system refuses the bytes half way, as a full disk does.
  QTest::newRow("write cut short")
      << WriteFailure::CutShort << QString::fromLocal8Bit(strerror(EFBIG));
}

void HtmlExportTest::FailingWriteKeepsTheOldFile() {
  QFETCH(WriteFailure, failure);
  QFETCH(QString, reason);
  ShowSample(MaskMode::CoverText, false, 5);
  const QString file = Path("kept.htm");
  const QByteArray old_bytes("<HTML>an older page</HTML>\r\n");
  QVERIFY(WriteAll(file, old_bytes));

  QStringList told;
  ModalDriver driver;
  driver.Start(KeepInfoMessages(&told));
  const auto saved =
      SaveWhileWritesFail(failure, out_->path(), 100, [&] { return Action()->SaveTo(file); });
  if (!saved) QSKIP("this user's writes cannot be refused");
  QVERIFY(!*saved);
  QCOMPARE(told.size(), 1);
  QVERIFY2(told[0].contains(file), qPrintable(told[0]));
  QVERIFY2(told[0].contains(reason), qPrintable(told[0]));
  QCOMPARE(ReadAll(file), old_bytes);
  // Nothing half written is left beside it.
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), QStringList{"kept.htm"});
}

void HtmlExportTest::SpecialFilesKeepTheirKind_data() {
  QTest::addColumn<int>("minor");       // of the device made, 0 for a FIFO nobody reads
  QTest::addColumn<QString>("reason");  // in the message, empty when saved
  QTest::newRow("FIFO") << 0 << QStringLiteral("No program reads from this FIFO.");
  QTest::newRow("null device") << 3 << QString();
  QTest::newRow("full device") << 7 << QString::fromLocal8Bit(strerror(ENOSPC));
}

// A page saved onto a FIFO or a device is written into it or refused, and the node
// stays what it was: never replaced by a plain file.
void HtmlExportTest::SpecialFilesKeepTheirKind() {
  QFETCH(int, minor);
  QFETCH(QString, reason);
  if (minor != 0 && geteuid() != 0) QSKIP("only the superuser makes devices");
  ShowSample(MaskMode::CoverText, false, 5);
  const QString file = Path("page.htm");
  const QByteArray name = QFile::encodeName(file);
  const mode_t kind = minor == 0 ? S_IFIFO : S_IFCHR;
  QCOMPARE(mknod(name.constData(), kind | 0600, makedev(1, minor)), 0);

  QStringList told;
  ModalDriver driver;
  driver.Start(KeepInfoMessages(&told));
  QCOMPARE(Action()->SaveTo(file), reason.isEmpty());
  QCOMPARE(told.size(), reason.isEmpty() ? 0 : 1);
  if (!reason.isEmpty()) {
    QVERIFY2(told[0].contains(file), qPrintable(told[0]));
    QVERIFY2(told[0].contains(reason), qPrintable(told[0]));
  }
  struct stat info {};
  QCOMPARE(lstat(name.constData(), &info), 0);
  QCOMPARE(info.st_mode & S_IFMT, kind);
  QCOMPARE(QDir(out_->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
           QStringList{"page.htm"});
}

QTEST_MAIN(HtmlExportTest)
#include "html_export_test.moc"
