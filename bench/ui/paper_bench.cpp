// The practice sheet as a PDF against the HTML page of the same view, measured in
// the same run and printed as a ratio:
//
//   HtmlPage   the export picture's HTML page of the view, written to a file
//   PdfSheet   the PDF of the same view (every page laid out and painted, fonts
//              embedded), written to a file
//
// The view is the real PracticeWindow at its designed size showing a 50,000-word text
// in "Cover text", with line numbers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "app/practice_session.h"
#include "bench_window.h"
#include "export_actions/html_export_action.h"
#include "export_actions/paper_sheet_action.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "ratio_reporter.h"
#include "view/practice_view.h"

namespace {

constexpr int kWords = 50000;

std::u16string LongText() { return versetta::bench::RiverText(kWords); }

struct Window {
  QTemporaryDir data;
  QTemporaryDir out;
  versetta::PracticeWindow form;
  versetta::PracticeSession session{form, data.path().toStdString()};
  versetta::HtmlExportAction html{*form.View(), &form};
  versetta::PaperSheetAction paper{*form.View(), session.Practice(), &form};

  Window() {
    form.show();
    QApplication::processEvents();
    session.Practice().LoadText(u"A long text", LongText());
    session.Practice().SelectMode(versetta::MaskMode::CoverText);
    QApplication::processEvents();
  }
};

std::unique_ptr<Window> the_window;

void HtmlPage(benchmark::State& state) {
  const QString path = the_window->out.filePath(QStringLiteral("view.htm"));
  for (auto _ : state) benchmark::DoNotOptimize(the_window->html.SaveTo(path));
}

void PdfSheet(benchmark::State& state) {
  const QString path = the_window->out.filePath(QStringLiteral("view.pdf"));
  for (auto _ : state) benchmark::DoNotOptimize(the_window->paper.SaveTo(path));
}

BENCHMARK(HtmlPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PdfSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  versetta::bench::QuietMaskWarnings();
  the_window = std::make_unique<Window>();
  std::printf("%d view lines\n", the_window->form.View()->DisplayLineCount());
  const int status = versetta::bench::RunWithRatios(
      argc, argv, {{"PdfSheet/min_time:2.000", "HtmlPage/min_time:2.000", 3.0, true}});
  the_window.reset();
  return status;
}
