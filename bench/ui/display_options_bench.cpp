// The display options on a long text against QPlainTextEdit making the same
// change to the same text, measured in the same run and printed as ratios:
//
//   SchemeSwitch          a colour scheme chosen (colours and picture, top line
//                         kept), alternating "Sepia" and "Text2", and one paint
//   PlainTextEditPalette  a palette change of the stock widget, and one paint
//   BoldToggle            bold switched on or off (re-wrap, Render(false)), and
//                         one paint
//   PlainTextEditFont     a font change of the stock widget (re-layout), one paint
//
// Both show a 50,000-word text in the real PracticeWindow at its designed 800 x 600.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <string>

#include "app/practice_session.h"
#include "bench_window.h"
#include "engine/cover_mark.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "ratio_reporter.h"
#include "view/colour_schemes.h"
#include "view/practice_view.h"

namespace {

using versetta::PracticeSession;
using versetta::PracticeView;
using versetta::PracticeWindow;

constexpr int kWords = 50000;

std::u16string LongText() { return versetta::bench::RiverText(kWords); }

struct Window {
  QTemporaryDir data;
  PracticeWindow form;
  PracticeSession session{form, data.path().toStdString()};

  Window() {
    form.show();
    QApplication::processEvents();
    session.Practice().LoadText(u"A long text", LongText());
    session.Practice().SelectMode(versetta::MaskMode::CoverText);
    session.Practice().Surface().View.SetFirstVisibleLine(2000);
    QApplication::processEvents();
  }
  PracticeView& View() const { return *form.View(); }
};

std::unique_ptr<Window> the_window;

// The stock widget at the view's size and font, showing the view's text.
void SetUpEdit(QPlainTextEdit& edit) {
  const PracticeView& view = the_window->View();
  QString plain = QString::fromStdU16String(view.Text());
  plain.remove(QChar(versetta::kCoverMark16));
  plain.remove(QLatin1Char('\r'));
  edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit.setReadOnly(true);
  edit.setFrameShape(QFrame::NoFrame);
  edit.setFont(view.font());
  edit.resize(view.size());
  edit.setPlainText(plain);
  edit.show();
  QApplication::processEvents();
}

void SchemeSwitch(benchmark::State& state) {
  versetta::PracticeController& practice = the_window->session.Practice();
  PracticeView& view = the_window->View();
  const auto& sepia = versetta::kColourSchemes[1];
  const auto& dotted = versetta::kColourSchemes[4];
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const auto& scheme = flip ? dotted : sepia;
    practice.SetColourScheme(scheme.FontColor, scheme.BackgroundColor, scheme.PictureIndex);
    view.repaint();
  }
}

void PlainTextEditPalette(benchmark::State& state) {
  QPlainTextEdit edit;
  SetUpEdit(edit);
  QPalette sepia = edit.palette();
  sepia.setColor(QPalette::Base, QColor(180, 150, 114));
  sepia.setColor(QPalette::Text, QColor(45, 45, 45));
  QPalette dark = edit.palette();
  dark.setColor(QPalette::Base, QColor(61, 69, 87));
  dark.setColor(QPalette::Text, QColor(242, 242, 242));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    edit.setPalette(flip ? dark : sepia);
    edit.viewport()->repaint();
  }
}

void BoldToggle(benchmark::State& state) {
  versetta::PracticeController& practice = the_window->session.Practice();
  PracticeView& view = the_window->View();
  for (auto _ : state) {
    practice.SetBold(!view.Bold());
    view.repaint();
  }
  state.counters["lines"] = view.DisplayLineCount();
}

void PlainTextEditFont(benchmark::State& state) {
  QPlainTextEdit edit;
  SetUpEdit(edit);
  QFont regular = edit.font();
  QFont bold = regular;
  bold.setBold(true);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    edit.setFont(flip ? bold : regular);
    benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    edit.viewport()->repaint();
  }
  state.counters["lines"] = edit.document()->blockCount();
}

BENCHMARK(SchemeSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlainTextEditPalette)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BoldToggle)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlainTextEditFont)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  versetta::bench::QuietMaskWarnings();
  the_window = std::make_unique<Window>();
  std::printf("view %dx%d, %d view lines\n", the_window->View().width(),
              the_window->View().height(), the_window->View().DisplayLineCount());
  const int status = versetta::bench::RunWithRatios(
      argc, argv,
      {{"SchemeSwitch/min_time:1.000", "PlainTextEditPalette/min_time:1.000", 0.5, true},
       {"BoldToggle/min_time:1.000", "PlainTextEditFont/min_time:1.000", 0.5, true}});
  the_window.reset();
  return status;
}
