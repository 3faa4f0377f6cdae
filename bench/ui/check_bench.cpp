// One keystroke of a typed recall check on a long text against one Render(false) of
// the same text, measured in the same run and printed as ratios, each without and
// with the paint that follows:
//
//   CheckKeystroke/0   a real key press answering the asked word: the check, the marks
//                      of the rows it changes and the caption
//   CheckKeystroke/1   the same and the paint of what changed (its rows, the caption)
//   Render/0           Render(false) of the real window (engine, view, scroll bar,
//                      gutter, caption)
//   Render/1           the same and the paint of the view
//
// The window is the real PracticeWindow at its designed size, offscreen, practising 50,000
// words in "Show all", where a check asks every word.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "bench_window.h"
#include "check/check_controller.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "ratio_reporter.h"
#include "view/practice_view.h"

namespace {

using versetta::CompanionWindow;
using versetta::PracticeSession;
using versetta::PracticeWindow;

constexpr int kWords = 50000;

std::u16string LongText() { return versetta::bench::LongPracticeText(kWords); }

struct Window {
  QTemporaryDir data;
  PracticeWindow form;
  PracticeSession session{form, data.path().toStdString()};
  CompanionWindow companion;

  Window() {
    session.SetUpPanels(companion);
    form.show();
    session.EnsurePanels();
    QApplication::processEvents();
    session.Practice().LoadText(u"A long text", LongText());
    session.Practice().SelectMode(versetta::MaskMode::ShowAll);
    QApplication::processEvents();
  }
};

std::unique_ptr<Window> the_window;

void CheckKeystroke(benchmark::State& state) {
  versetta::CheckController& check = *the_window->session.Check();
  versetta::PracticeView& view = *the_window->form.View();
  for (auto _ : state) {
    if (!check.Asking()) {
      state.PauseTiming();
      check.Cancel();
      check.Start();
      QApplication::processEvents();
      state.ResumeTiming();
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&view, &press);
    if (state.range(0) != 0) QApplication::processEvents();
  }
  check.Cancel();
}

void Render(benchmark::State& state) {
  for (auto _ : state) {
    the_window->session.Practice().Render(false);
    if (state.range(0) != 0) QApplication::processEvents();
  }
}

BENCHMARK(CheckKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(Render)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  versetta::bench::QuietMaskWarnings();
  the_window = std::make_unique<Window>();
  std::printf("%d view lines\n", the_window->form.View()->DisplayLineCount());
  const int status = versetta::bench::RunWithRatios(
      argc, argv,
      {{"CheckKeystroke/0/min_time:1.000", "Render/0/min_time:1.000", 0.02, true},
       {"CheckKeystroke/1/min_time:1.000", "Render/1/min_time:1.000", 0.02, true}});
  the_window.reset();
  return status;
}
