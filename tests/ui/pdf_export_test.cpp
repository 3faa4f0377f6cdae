// Saving and printing the practice sheet against the real window: the save dialog
// writes PDF or HTML by the file type chosen; a failed write is told and leaves the old
// file; Ctrl+P and the export picture's context menu print the same pages, which look
// like the saved ones; the data tool's sheet command writes the same PDF.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "export_actions/html_export_action.h"
#include "pdf_read_back.h"
#include "pdf_sheet_fixture.h"
#include "saving_support.h"
#include "widgets/panel_look.h"

using pdf_test::FontsNotEmbedded;
using pdf_test::Info;
using pdf_test::InkNotShared;
using pdf_test::kPoem;
using pdf_test::kScripts;
using pdf_test::PageImage;
using pdf_test::PageLines;
using pdf_test::ShownWords;
using pdf_test::Tool;
using pdf_test::Words;
using versetta::HtmlExportAction;
using versetta::MaskMode;
using versetta::test::KeepInfoMessages;
using versetta::test::ModalDriver;
using versetta::test::ReadAll;
using versetta::test::SaveWhileWritesFail;
using versetta::test::WriteAll;
using versetta::test::WriteFailure;

namespace {

// A step that prints to the file `path` from the print dialog, which offers printing to
// a file where no printer is set up.
ModalDriver::Step PrintTo(const QString& path) {
  return [path](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    if (dialog == nullptr) return false;
    auto* printers = dialog->findChild<QComboBox*>("printers");
    const int to_file = printers->findText(QStringLiteral("Print to File (PDF)"));
    if (to_file < 0) return false;
    printers->setCurrentIndex(to_file);
    dialog->findChild<QLineEdit*>("filename")->setText(path);
    QTest::keyClick(dialog, Qt::Key_Return);
    return true;
  };
}

}  // namespace

class PdfExportTest : public QObject, private pdf_test::SheetFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void SaveDialogWritesByTheFileType();
  void FailedWriteIsToldAndKeepsTheOldFile_data();
  void FailedWriteIsToldAndKeepsTheOldFile();
  void PrintsTheSamePages();
  void SavedPagesLookLikePrintedPages_data();
  void SavedPagesLookLikePrintedPages();
  void SheetCommandWritesThePdf();
};

void PdfExportTest::SaveDialogWritesByTheFileType() {
  Show(u"A Poem", kPoem, MaskMode::FirstLetter, 3);
  QWidget* picture = w_->Child("exportPicture");
  ModalDriver driver;

  // "PDF files (*.pdf)" chosen: a bare name gets ".pdf" and the PDF of the view.
  QStringList filters;
  driver.Start([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    filters = dialog->nameFilters();
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(Path("sheet"));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(Path("sheet.pdf")));
  QCOMPARE(filters, (QStringList{"Html files (*.htm)", "PDF files (*.pdf)"}));
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(ReadAll(Path("sheet.pdf")).startsWith("%PDF-"));
  QCOMPARE(Words(PageLines(Path("sheet.pdf")).value(0)), ViewWords(Numbered()));

  // The first file type, as always: the HTML page, byte for byte.
  driver.Start([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Up);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(Path("page"));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(Path("page.htm")));
  QCOMPARE(ReadAll(Path("page.htm")).toStdString(),
           HtmlExportAction::ViewBytes(*w_->window.View()));
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), (QStringList{"page.htm", "sheet.pdf"}));
}

void PdfExportTest::FailedWriteIsToldAndKeepsTheOldFile_data() {
  QTest::addColumn<WriteFailure>("failure");
  QTest::addColumn<QString>("reason");
  QTest::newRow("read-only folder")
      << WriteFailure::ReadOnlyFolder << QString::fromLocal8Bit(strerror(EACCES));
  // The file system refuses the bytes half way, as a full disk does.
  QTest::newRow("write cut short")
      << WriteFailure::CutShort << QString::fromLocal8Bit(strerror(EFBIG));
}

void PdfExportTest::FailedWriteIsToldAndKeepsTheOldFile() {
  QFETCH(WriteFailure, failure);
  QFETCH(QString, reason);
  Show(u"A Poem", kPoem, MaskMode::CoverText, 5);
  const QString file = Path("kept.pdf");
  const QByteArray old_bytes("%PDF-1.4 an older sheet\n");
  QVERIFY(WriteAll(file, old_bytes));
  QStringList told;
  ModalDriver driver;
  driver.Start(KeepInfoMessages(&told));
  const auto saved =
      SaveWhileWritesFail(failure, out_->path(), 1000, [&] { return Paper()->SaveTo(file); });
  if (!saved) QSKIP("this user's writes cannot be refused");
  QVERIFY(!*saved);
  QCOMPARE(told.size(), 1);
  QVERIFY2(told[0].contains(file), qPrintable(told[0]));
  QVERIFY2(told[0].contains(reason), qPrintable(told[0]));
  QCOMPARE(ReadAll(file), old_bytes);
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), QStringList{"kept.pdf"});
}

void PdfExportTest::PrintsTheSamePages() {
  Show(u"A Poem", kPoem, MaskMode::CoverText, 4);
  ModalDriver driver;
  driver.Start(PrintTo(Path("printed.pdf")));
  QTest::keyClick(&w_->window, Qt::Key_P, Qt::ControlModifier);
  QTRY_VERIFY(QFile::exists(Path("printed.pdf")));
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QTRY_COMPARE(Words(PageLines(Path("printed.pdf")).value(0)), ViewWords(Numbered()));
  QCOMPARE(Info(Path("printed.pdf"), "Title"), QStringLiteral("A Poem"));

  // The export picture's context menu has the same entry; its click is still the
  // save dialog's.
  QWidget* picture = w_->Child("exportPicture");
  bool menu = false;
  bool styled = false;
  driver.Start([&](QWidget* modal) {
    auto* entries = qobject_cast<QMenu*>(modal);
    if (entries != nullptr) {
      menu = entries->actions().contains(w_->window.findChild<QAction*>("printAction"));
      // In the panels' look, not a white system menu.
      styled = entries->grab().toImage().pixelColor(2, 2) == versetta::look::kPanel;
      QTest::keyClick(entries, Qt::Key_Down);
      QTest::keyClick(entries, Qt::Key_Return);
      return false;
    }
    return PrintTo(Path("from_menu.pdf"))(modal);
  });
  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(8, 8));
  QTRY_VERIFY(QFile::exists(Path("from_menu.pdf")));
  QVERIFY(menu);
  QVERIFY(styled);
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(Words(PageLines(Path("from_menu.pdf")).value(0)), ViewWords(Numbered()));
}

void PdfExportTest::SavedPagesLookLikePrintedPages_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QStringList>("options");
  const QString poem = QString::fromUtf16(kPoem);
  const QString scripts = QString::fromUtf16(kScripts);
  const auto cover = int(MaskMode::CoverText);
  // The lines of "Text1" tiled from the rows' top left, the rows over them; every
  // script, laid out whole, on white; and in italic, which the fonts of most of those
  // scripts lack, so it is their upright letters slanted.
  QTest::newRow("poem, lined") << poem << cover << "Text1" << QStringList{};
  QTest::newRow("scripts, white") << scripts << cover << "White" << QStringList{};
  QTest::newRow("scripts, italic") << scripts << cover << "White" << QStringList{"italicOption"};
}

void PdfExportTest::SavedPagesLookLikePrintedPages() {
  QFETCH(QString, text);
  QFETCH(int, mode);
  QFETCH(QString, scheme);
  QFETCH(QStringList, options);
  Show(u"A Poem", reinterpret_cast<const char16_t*>(text.utf16()), *versetta::ModeFromNumber(mode),
       4);
  ChooseScheme(scheme);
  ClickOptions(options);
  if (!Numbered()) QTest::keyClick(&w_->window, Qt::Key_N);
  QVERIFY(Numbered());
  const QString saved = Path("saved.pdf");
  QVERIFY(Paper()->SaveTo(saved));
  ModalDriver driver;
  driver.Start(PrintTo(Path("printed.pdf")));
  QTest::keyClick(&w_->window, Qt::Key_P, Qt::ControlModifier);
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

  // The saved document sets its own glyphs; the printer is painted on by Qt. Both
  // pages must show the same things in the same places.
  const QImage ours = PageImage(saved, 1, 200).convertToFormat(QImage::Format_RGB32);
  QImage printed;
  QTRY_VERIFY(!(printed = PageImage(Path("printed.pdf"), 1, 200)).isNull());
  printed = printed.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(ours.size(), printed.size());
  const double apart = InkNotShared(ours, printed);
  QVERIFY2(apart < 0.1, qPrintable(QStringLiteral("%1 of the ink differs").arg(apart)));
}

void PdfExportTest::SheetCommandWritesThePdf() {
  // The same words as the command's own lines for the same view.
  QString text = QString::fromStdU16String(kPoem);
  text.remove(QLatin1Char('\r'));
  const QString text_file = Path("poem.txt");
  QVERIFY(WriteAll(text_file, text.toUtf8()));
  const QStringList view{"sheet", "--mode", "Cover text", "--amount",
                         "4",     "--seed", "7",          text_file};
  const QString lines = Tool(QStringLiteral(VERSETTA_DATA_TOOL), view);
  QStringList expected;
  for (const QString& row : lines.split(QLatin1Char('\n'))) {
    expected += ShownWords(row.toStdU16String());
  }
  const QString pdf = Path("sheet.pdf");
  const auto run = [&](const QString& locale) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(VERSETTA_DATA_TOOL), QStringList(view.mid(0, 7))
                                                           << "--pdf" << pdf << text_file);
    process->waitForFinished(60000);
    return process;
  };
  QCOMPARE(run(QStringLiteral("C.UTF-8"))->exitCode(), 0);
  QCOMPARE(Words(PageLines(pdf).value(0)), expected);
  QCOMPARE(Info(pdf, "Title"), QStringLiteral("poem"));
  QCOMPARE(FontsNotEmbedded(pdf), QStringList());
  QVERIFY2(Info(pdf, "Page size").contains(QStringLiteral("A4")),
           qPrintable(Info(pdf, "Page size")));
  // Letter where the locale's paper is.
  if (Tool(QStringLiteral("locale"), {"-a"}).contains(QStringLiteral("en_US.utf8"))) {
    QCOMPARE(run(QStringLiteral("en_US.UTF-8"))->exitCode(), 0);
    QVERIFY2(Info(pdf, "Page size").contains(QStringLiteral("letter")),
             qPrintable(Info(pdf, "Page size")));
  }

  // A write the file system cuts short (as a full disk does): the file is named with
  // the reason, and the old one stays whole.
  const QByteArray old_bytes("%PDF-1.4 old\n");
  QVERIFY(WriteAll(pdf, old_bytes));
  QProcess refused;
  refused.start(QStringLiteral("sh"), {"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                                       QStringLiteral(VERSETTA_DATA_TOOL), "sheet", "--mode",
                                       "Cover text", "--pdf", pdf, text_file});
  QVERIFY(refused.waitForFinished(60000));
  QCOMPARE(refused.exitCode(), 1);
  const QString error = QString::fromLocal8Bit(refused.readAllStandardError());
  QVERIFY2(error.contains(pdf) && error.contains(QString::fromLocal8Bit(strerror(EFBIG))),
           qPrintable(error));
  QCOMPARE(ReadAll(pdf), old_bytes);
  QCOMPARE(QDir(out_->path()).entryList(QDir::Files), (QStringList{"poem.txt", "sheet.pdf"}));
}

QTEST_MAIN(PdfExportTest)
#include "pdf_export_test.moc"
