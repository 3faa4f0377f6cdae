// A Chinese text against a Latin text of the same number of words: the render of
// each in "Cover text" and "First letter", on 50,000 words, with a fixed-width measure
// (60 columns). The Chinese lines are cut into words by the word breaker when they
// are wrapped; a render must then cost at most 1.5 times the Latin one. And a text of
// one 1 MB line mixing Latin words, dashes and ideographs, wrapped, against the same
// text in lines of 60 units: the breaker's work grows with the line's length, so the
// one long line costs at most 1.5 times the short ones. The program exits 1 when a
// ratio is above its target.
//
//   build/dev/bench/script_bench
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/practice_engine.h"
#include "ratio_reporter.h"
#include "storage/utf8_codec.h"

namespace {

using versetta::MaskMode;
using versetta::PracticeEngine;
using versetta::RandomSource;

constexpr int kWords = 50000;
constexpr int kColumns = 60;

// Lines of 6 to 12 words drawn from `words`, joined by `space`, each line closed by
// `stop`.
std::u16string MakeText(const std::vector<std::u16string>& words, std::u16string_view space,
                        std::u16string_view stop) {
  RandomSource random(11);
  std::u16string text;
  for (int written = 0; written < kWords;) {
    const int length = 6 + static_cast<int>(random.Below(7));
    for (int k = 0; k < length && written < kWords; ++k, ++written) {
      if (k) text += space;
      text += words[random.Below(static_cast<std::uint32_t>(words.size()))];
    }
    text += stop;
    text += u"\r\n";
  }
  return text;
}

std::u16string ChineseText() {
  return MakeText({u"明月", u"故乡", u"春风", u"山水", u"白云", u"天下", u"先生", u"朋友", u"学生",
                   u"中国", u"时候", u"今天", u"地上", u"花开", u"大海", u"长江"},
                  u"", u"。");
}

std::u16string LatinText() {
  return MakeText(
      {u"moon", u"home", u"spring", u"wind", u"river", u"cloud", u"world", u"friend", u"student",
       u"country", u"time", u"today", u"ground", u"flower", u"ocean", u"stream"},
      u" ", u".");
}

template <MaskMode mode>
void Render(benchmark::State& state, const std::u16string& text) {
  RandomSource random(5);
  PracticeEngine engine(random);
  engine.SetText(text);
  engine.Rewrap(versetta::CodeUnitWidth, kColumns);
  engine.SetMode(mode);
  engine.SetAmount(5);
  for (auto _ : state) {
    versetta::RenderResult shown = engine.Render(true);
    benchmark::DoNotOptimize(shown.lines.size());
    engine.RecycleLines(std::move(shown.lines));
  }
}

// About 1 MB in UTF-8: Latin words joined by dashes (neither separators nor words)
// between Chinese words, with no separator anywhere.
std::u16string MixedLine() {
  std::u16string line;
  while (line.size() < (1 << 19)) line += u"abc—def—明月故乡";
  return line;
}

// The same units in lines of 60.
std::u16string MixedLines() {
  const std::u16string line = MixedLine();
  std::u16string text;
  for (std::size_t at = 0; at < line.size(); at += 60) {
    text += std::u16string_view(line).substr(at, 60);
    text += u"\n";
  }
  return text;
}

// A text handed to the engine and wrapped, as the window does when it opens one.
void Wrap(benchmark::State& state, const std::u16string& text) {
  RandomSource random(5);
  for (auto _ : state) {
    PracticeEngine engine(random);
    engine.SetText(text);
    engine.Rewrap(versetta::CodeUnitWidth, kColumns);
    benchmark::DoNotOptimize(engine.WordCount());
  }
}

void OneLongLine(benchmark::State& state) { Wrap(state, MixedLine()); }
void ShortLines(benchmark::State& state) { Wrap(state, MixedLines()); }

void ChineseCover(benchmark::State& state) { Render<MaskMode::CoverText>(state, ChineseText()); }
void LatinCover(benchmark::State& state) { Render<MaskMode::CoverText>(state, LatinText()); }
void ChineseFirstLetter(benchmark::State& state) {
  Render<MaskMode::FirstLetter>(state, ChineseText());
}
void LatinFirstLetter(benchmark::State& state) {
  Render<MaskMode::FirstLetter>(state, LatinText());
}

BENCHMARK(LatinCover)->Unit(benchmark::kMillisecond);
BENCHMARK(ChineseCover)->Unit(benchmark::kMillisecond);
BENCHMARK(LatinFirstLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(ChineseFirstLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(ShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(OneLongLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return versetta::bench::RunWithRatios(argc, argv,
                                        {{"ChineseCover", "LatinCover", 1.5, true},
                                         {"ChineseFirstLetter", "LatinFirstLetter", 1.5, true},
                                         {"OneLongLine", "ShortLines", 1.5, true}});
}
