// Showing a long text in the practice view against QPlainTextEdit showing the
// same text at the same size, measured in the same run and printed as ratios.
// Also the engine's per-token measuring against asking Qt for each token.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "view/practice_view.h"
#include "view/text_measure.h"

namespace {

constexpr int kWords = 50000;
constexpr int kWordsPerLine = 5;
constexpr int kViewWidth = 706;
constexpr int kViewHeight = 509;

struct Content {
  std::u16string shown;  // what the engine hands the view: lines with cover marks
  QString plain;         // the same text as a stock widget would show it
  std::vector<std::u16string> tokens;
};

// A text of kWords words, five to a line, every seventh word covered and some
// words carrying digits, as the engine would give it in "Cover text".
const Content& TheContent() {
  static const Content content = [] {
    static const char16_t* const kWordsList[] = {
        u"It",    u"was",     u"many", u"and", u"year", u"ago,",    u"In",
        u"a",     u"kingdom", u"by",   u"the", u"sea,", u"That",    u"maiden",
        u"there", u"lived",   u"whom", u"you", u"may",  u"know1849"};
    Content built;
    for (int i = 0; i < kWords; ++i) {
      std::u16string token = kWordsList[(i * 7 + i / 3) % 20];
      if (i % 7 == 3) token = u"\3" + token + u"\3";
      token += u' ';
      built.tokens.push_back(token);
      built.shown += token;
      if (i % kWordsPerLine == kWordsPerLine - 1) built.shown += u"\r\n";
    }
    built.plain = QString::fromStdU16String(built.shown);
    built.plain.remove(QChar(3));
    return built;
  }();
  return content;
}

void ShowWidget(QWidget& widget) {
  widget.resize(kViewWidth, kViewHeight);
  widget.show();
  QApplication::processEvents();
}

void PracticeViewShow(benchmark::State& state) {
  const Content& content = TheContent();
  versetta::PracticeView view;
  ShowWidget(view);
  for (auto _ : state) {
    view.BeginUpdate();
    view.SetText(content.shown);
    view.EndUpdate();
    view.repaint();
  }
  state.counters["lines"] = view.DisplayLineCount();
}

void PlainTextEditShow(benchmark::State& state) {
  const Content& content = TheContent();
  QPlainTextEdit edit;
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setReadOnly(true);
  edit.setFont(versetta::PracticeView().font());
  ShowWidget(edit);
  for (auto _ : state) {
    edit.setPlainText(content.plain);
    benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    edit.viewport()->repaint();
  }
  state.counters["lines"] = edit.document()->blockCount();
}

void PracticeViewMeasureTokens(benchmark::State& state) {
  const Content& content = TheContent();
  versetta::PracticeView view;
  for (auto _ : state) {
    long long total = 0;
    for (const auto& token : content.tokens) total += view.TextWidth(token);
    benchmark::DoNotOptimize(total);
  }
}

void FontMetricsMeasureTokens(benchmark::State& state) {
  const Content& content = TheContent();
  const QFontMetrics metrics(versetta::TextMeasure::HintedFont(versetta::PracticeView().font()));
  for (auto _ : state) {
    long long total = 0;
    for (const auto& token : content.tokens) {
      QString text = QString::fromStdU16String(token);
      text.remove(QChar(3));
      total += metrics.horizontalAdvance(text);
    }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(PracticeViewShow)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTextEditShow)->Unit(benchmark::kMillisecond);
BENCHMARK(PracticeViewMeasureTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(FontMetricsMeasureTokens)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const std::string& ours, const std::string& baseline, double target) const {
    const auto a = times_.find(ours);
    const auto b = times_.find(baseline);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%s / %s = %.3f (target <= %.2f): %s\n", ours.c_str(), baseline.c_str(), ratio,
                target, ratio <= target ? "met" : "MISSED");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("PracticeViewShow", "PlainTextEditShow", 0.5);
  reporter.PrintRatio("PracticeViewMeasureTokens", "FontMetricsMeasureTokens", 0.5);
  benchmark::Shutdown();
  return 0;
}
