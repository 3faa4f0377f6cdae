// Reading aloud on a 1 MB text: the first step of the plan, and a reading started in
// the middle of the text up to the first line handed to the engine, against
// splitting the whole text into lines. The first step must not depend on the text's
// length; a start in the middle may cost at most what splitting the text does.
//
//   cmake --preset bench && cmake --build build/bench -j2 --target rehearsal_bench
//   build/bench/bench/rehearsal_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ratio_reporter.h"
#include "rehearsal/rehearsal.h"
#include "rehearsal/rehearsal_plan.h"
#include "rehearsal/text_lines.h"

namespace {

using versetta::Rehearsal;
using versetta::RehearsalOrder;
using versetta::RehearsalPlan;
using versetta::RehearsalTimer;
using versetta::SpeechEngine;
using versetta::SpeechVoice;
using versetta::TextLines;

// About a million UTF-16 units of verse: lines of 3 to 11 words, a stanza break
// every eight lines.
const std::u16string& LongText() {
  static const std::u16string text = [] {
    static const std::u16string_view kWords[] = {u"It",   u"was",  u"many", u"and",   u"a",
                                                 u"year", u"ago,", u"in",   u"sea,",  u"by",
                                                 u"the",  u"lee;", u"love", u"loved", u"me."};
    std::u16string out;
    std::uint32_t state = 12345;
    for (int line = 0; out.size() < 1'000'000; ++line) {
      state = state * 1103515245u + 12345u;
      const int words = 3 + static_cast<int>((state >> 16) % 9);
      for (int w = 0; w < words; ++w) {
        state = state * 1103515245u + 12345u;
        if (w > 0) out += u' ';
        out += kWords[(state >> 16) % std::size(kWords)];
      }
      out += line % 8 == 7 ? u"\n\n" : u"\n";
    }
    return out;
  }();
  return text;
}

class SilentEngine : public SpeechEngine {
 public:
  void SetListener(Listener*) override {}
  void Say(std::u16string_view text) override { benchmark::DoNotOptimize(text.data()); }
  void Stop() override {}
  std::vector<SpeechVoice> Voices() const override { return {}; }
  void SetVoice(const SpeechVoice&) override {}
  void SetRate(double) override {}
};

class IdleTimer : public RehearsalTimer {
 public:
  void Start(std::int64_t, std::function<void()>) override {}
  void Cancel() override {}
};

// Baseline: every line of the text, as views.
void BM_SplitIntoLines(benchmark::State& state) {
  const std::u16string_view text = LongText();
  for (auto _ : state) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find(u'\n', start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_SplitIntoLines);

// The first step of stepped repeats, gap then line, from the first line.
void BM_FirstStep(benchmark::State& state) {
  const std::u16string_view text = LongText();
  for (auto _ : state) {
    TextLines lines(text);
    RehearsalPlan plan(lines, {.order = RehearsalOrder::kGapThenLine, .stepped = true});
    benchmark::DoNotOptimize(plan.Next());
  }
}
BENCHMARK(BM_FirstStep);

// From the press to the first line handed to the engine, reading from the middle.
void BM_StartInTheMiddle(benchmark::State& state) {
  const std::u16string_view text = LongText();
  static const std::size_t middle = TextLines(text).Count() / 2;
  SilentEngine engine;
  IdleTimer timer;
  Rehearsal rehearsal(engine, timer, [] { return std::int64_t{0}; }, {});
  for (auto _ : state) {
    rehearsal.Start(text, {}, {.order = RehearsalOrder::kLineThenGap, .start_line = middle});
  }
}
BENCHMARK(BM_StartInTheMiddle);

}  // namespace

int main(int argc, char** argv) {
  return versetta::bench::RunWithRatios(argc, argv,
                                        {{"BM_FirstStep", "BM_SplitIntoLines", 0.01, true},
                                         {"BM_StartInTheMiddle", "BM_SplitIntoLines", 1.0, true}});
}
