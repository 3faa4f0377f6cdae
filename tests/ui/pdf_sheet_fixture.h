// The real window with a text to put on paper, in a data folder of its own, and a
// folder for the sheets: what the tests of the PDF sheet share.
#pragma once

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/cover_mark.h"
#include "engine/random_source.h"
#include "export_actions/paper_sheet_action.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "session_window.h"
#include "view/colour_schemes.h"
#include "view/practice_view.h"

namespace pdf_test {

using versetta::MaskMode;
using versetta::PaperSheetAction;
using versetta::test::SessionWindow;

// Digits inside and outside covered words, signs, letters outside ASCII, a tab.
inline constexpr char16_t kPoem[] =
    u"In 1849 a maiden lived by the sea,\r\n"
    u"Tom & Jerry <b> say \"hi\" on 42nd street\r\n"
    u"\r\n"
    u"tab\there caf\u00e9 costs 5\u20ac on day 7\r\n"
    u"last line x9 y10 z\r\n";

// Right to left (Hebrew, Arabic) and written without spaces (Thai, Chinese).
inline constexpr char16_t kScripts[] =
    u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d9\u05e4\u05d4 12\r\n"
    u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\r\n"
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22\u0e21\u0e32\u0e01\r\n"
    u"\u4e2d\u6587\u7684\u6587\u672c\u5f88\u597d\r\n";

inline constexpr std::uint32_t kSeed = 1849;

// The words a row shows: covered words are gone, a bar parts the words beside it.
inline QStringList ShownWords(std::u16string_view row) {
  QString shown;
  bool covered = false;
  for (const char16_t unit : row) {
    if (unit == versetta::kCoverMark16) {
      covered = !covered;
      shown += QLatin1Char(' ');
    } else if (!covered) {
      shown += QChar(unit);
    }
  }
  return shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A window per test function, on a fresh data folder, and a fresh folder for its sheets.
class SheetFixture {
 protected:
  void InitTestCase();
  void Init();
  void Cleanup();
  void Show(const std::u16string& title, const char16_t* text, MaskMode mode, int amount);
  PaperSheetAction* Paper() const { return w_->window.findChild<PaperSheetAction*>(); }
  QString Path(const QString& name) const { return out_->filePath(name); }
  // The view's words row by row, each row's number first when numbers show.
  QStringList ViewWords(bool numbered) const;
  void ChooseScheme(const QString& caption);
  void ClickOptions(const QStringList& options);
  bool Numbered() const { return w_->session->Practice().Options().LineNumbers; }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<QTemporaryDir> out_;
  std::unique_ptr<SessionWindow> w_;
};

inline void SheetFixture::InitTestCase() {
  versetta::test::QuietMaskWarnings();
  for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/deps installs poppler-utils")
                           .arg(QString::fromLatin1(tool))));
  }
}

inline void SheetFixture::Init() {
  data_ = std::make_unique<QTemporaryDir>();
  out_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid() && out_->isValid());
  w_ = std::make_unique<SessionWindow>(data_->path());
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
  QVERIFY(Paper() != nullptr);
}

inline void SheetFixture::Cleanup() {
  w_.reset();
  data_.reset();
  out_.reset();
}

inline void SheetFixture::Show(const std::u16string& title, const char16_t* text, MaskMode mode,
                               int amount) {
  versetta::PracticeController& practice = w_->session->Practice();
  versetta::ProgramRandom().Seed(kSeed);
  practice.LoadText(title, text);
  practice.SelectMode(mode);
  practice.SetAmount(amount);
}

inline void SheetFixture::ChooseScheme(const QString& caption) {
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
  QWidget* panel = w_->session->Panels().Widget(versetta::Panel::Options);
  for (const auto& scheme : versetta::kColourSchemes) {
    if (caption == QLatin1String(scheme.Caption))
      QTest::mouseClick(panel->findChild<QWidget*>(scheme.Name), Qt::LeftButton, {}, QPoint(3, 3));
  }
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
}

inline void SheetFixture::ClickOptions(const QStringList& options) {
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
  QWidget* panel = w_->session->Panels().Widget(versetta::Panel::Options);
  for (const QString& option : options) {
    QTest::mouseClick(panel->findChild<QWidget*>(option), Qt::LeftButton, {}, QPoint(3, 3));
  }
  QTest::mouseClick(w_->Child("optionsButton"), Qt::LeftButton, {}, QPoint(5, 5));
}

inline QStringList SheetFixture::ViewWords(bool numbered) const {
  QStringList words;
  const versetta::ViewRows& rows = w_->window.View()->Lines();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (numbered) words << QString::number(row + 1);
    words += ShownWords(rows[row]);
  }
  return words;
}

}  // namespace pdf_test
