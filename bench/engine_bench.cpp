// The practice engine on long texts: Render(true) in "Cover text" and Rewrap, on
// generated texts of 5,000 and 50,000 words with a fixed-width measure (one column
// per UTF-16 unit, 60 columns). The growth checks print the cost per word at both
// sizes and their ratio; the target is a ratio of at most 1.2 (linear
// growth). The program exits 1 when a ratio is above it.
//
//   cmake --preset bench && cmake --build build/bench -j2
//   build/bench/bench/engine_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/practice_engine.h"
#include "storage/utf8_codec.h"

namespace {

using versetta::CodeUnitWidth;
using versetta::MaskMode;
using versetta::PracticeEngine;
using versetta::RandomSource;

constexpr int kSmall = 5000;
constexpr int kLarge = 50000;
constexpr int kColumns = 60;
constexpr double kLimit = 1.2;

// A poem-like text: lines of 4 to 12 words with punctuation, a stanza break every
// 8 lines, and every 50th line a long paragraph that the 60-column view wraps.
std::u16string MakeText(int words, std::uint32_t seed) {
  static const char* const kWords[] = {"It",      "was",           "many",    "and",        "a",
                                       "year",    "ago,",          "In",      "kingdom",    "by",
                                       "the",     "sea,",          "That",    "maiden",     "there",
                                       "lived",   "whom",          "you",     "may",        "know",
                                       "Annabel", "Lee;",          "with",    "no",         "other",
                                       "thought", "Than",          "to",      "love",       "be",
                                       "loved",   "me.",           "don't",   "well-known", "3:16",
                                       "1849",    "\u00E9t\u00E9", "\u20AC5", "(as",        "all)"};
  constexpr int kCount = sizeof kWords / sizeof kWords[0];
  RandomSource random(seed);
  std::string text;
  int line = 0;
  int written = 0;
  while (written < words) {
    const int length = line % 50 == 49 ? 120 : 4 + static_cast<int>(random.Below(9));
    for (int k = 0; k < length && written < words; ++k, ++written) {
      if (k) text += ' ';
      text += kWords[random.Below(kCount)];
    }
    text += "\r\n";
    if (++line % 8 == 0) text += "\r\n";
  }
  return versetta::Utf8Codec::Decode(text);
}

PracticeEngine MakeEngine(int words, std::uint32_t seed, RandomSource& random) {
  PracticeEngine engine(random);
  engine.SetText(MakeText(words, seed));
  engine.Rewrap(CodeUnitWidth, kColumns);
  engine.SetAmount(5);
  engine.SetMode(MaskMode::CoverText);
  return engine;
}

// Texts of `words` words, as many different ones as make 50,000 words: the steps
// cycle through them. Stepping one small text again and again would let the
// processor's branch predictor learn its branches by heart, which makes small
// texts look up to twice as fast per word as they are.
std::vector<PracticeEngine> MakeEngines(int words, RandomSource& random) {
  std::vector<PracticeEngine> engines;
  for (int k = 0; k < kLarge / words; ++k) {
    engines.push_back(MakeEngine(words, 1000 + static_cast<std::uint32_t>(k), random));
  }
  return engines;
}

void RenderStep(PracticeEngine& engine) { benchmark::DoNotOptimize(engine.Render(true)); }

void RewrapStep(PracticeEngine& engine) {
  engine.Rewrap(CodeUnitWidth, kColumns);
  benchmark::DoNotOptimize(engine.Lines().data());
}

template <void (*Step)(PracticeEngine&)>
void BySize(benchmark::State& state) {
  RandomSource random(1);
  auto engines = MakeEngines(static_cast<int>(state.range(0)), random);
  std::size_t next = 0;
  for (auto _ : state) {
    Step(engines[next]);
    next = (next + 1) % engines.size();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The growth check. Each iteration times one step on each of ten texts of 5,000
// words and one step on a text of 50,000 words (the same number of words) back to
// back, in this thread's CPU time, the order alternating, so that both sizes meet
// the same conditions on a shared machine. Reported: the median over the
// iterations of the cost per word at each size and of the ratio of the two within
// one iteration.
template <void (*Step)(PracticeEngine&)>
void Growth(benchmark::State& state) {
  RandomSource random(1);
  auto small = MakeEngines(kSmall, random);
  auto large = MakeEngines(kLarge, random);
  std::vector<double> smalls;
  std::vector<double> larges;
  std::vector<double> ratios;
  bool small_first = true;
  for (auto _ : state) {
    double small_seconds = 0;
    double large_seconds = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const double t0 = ThreadSeconds();
      if ((pass == 0) == small_first) {
        for (auto& engine : small) Step(engine);
        small_seconds = ThreadSeconds() - t0;
      } else {
        Step(large.front());
        large_seconds = ThreadSeconds() - t0;
      }
    }
    small_first = !small_first;
    smalls.push_back(small_seconds * 1e9 / kLarge);
    larges.push_back(large_seconds * 1e9 / kLarge);
    ratios.push_back(large_seconds / small_seconds);
  }
  const auto median = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  state.counters["ns_per_word_5000"] = median(smalls);
  state.counters["ns_per_word_50000"] = median(larges);
  state.counters["ratio"] = median(ratios);
}

BENCHMARK_TEMPLATE(BySize, RenderStep)
    ->Name("RenderCoverText")
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BySize, RewrapStep)
    ->Name("Rewrap")
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Growth, RenderStep)
    ->Name("RenderCoverTextGrowth")
    ->Iterations(61)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Growth, RewrapStep)
    ->Name("RewrapGrowth")
    ->Iterations(401)
    ->Unit(benchmark::kMillisecond);

// Collects the growth checks' counters.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const auto ratio = run.counters.find("ratio");
      if (ratio == run.counters.end()) continue;
      results_.push_back({run.run_name.function_name, run.counters.at("ns_per_word_5000").value,
                          run.counters.at("ns_per_word_50000").value, ratio->second.value});
    }
  }
  struct Result {
    std::string name;
    double small;
    double large;
    double ratio;
  };
  const std::vector<Result>& Results() const { return results_; }

 private:
  std::vector<Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  bool linear = true;
  std::printf("\n%-22s %14s %14s %8s\n", "per word", "5,000 words", "50,000 words", "ratio");
  for (const auto& result : reporter.Results()) {
    const bool ok = result.ratio <= kLimit;
    linear = linear && ok;
    std::printf("%-22s %11.1f ns %11.1f ns %8.3f  %s\n", result.name.c_str(), result.small,
                result.large, result.ratio, ok ? "linear (at most 1.2)" : "ABOVE 1.2");
  }
  return linear ? 0 : 1;
}
