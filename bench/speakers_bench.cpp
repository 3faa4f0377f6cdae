// Finding the speakers of a whole play of 30,000 words, made up here as printed
// plays are written (acts and scenes, entrances in brackets, "NAME. speech" with
// verse lines below, abbreviated names, asides), against the baseline of splitting
// the same text into lines and counting their words. The figure must stay within 8
// times the baseline; its absolute time (goal: under 20 ms in the bench build) is in
// the table. The program exits 1 when the ratio is above its target.
//
//   build/bench/bench/speakers_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random_source.h"
#include "engine/text_model.h"
#include "ratio_reporter.h"
#include "speakers/script_finder.h"

namespace {

using versetta::RandomSource;

constexpr int kWords = 30000;

std::u16string MakePlay() {
  const std::vector<std::u16string> names = {u"HAMLET",  u"HORATIO",  u"OPHELIA",  u"POLONIUS",
                                             u"LAERTES", u"GERTRUDE", u"CLAUDIUS", u"GHOST"};
  const std::vector<std::u16string> words = {
      u"the",   u"lord",  u"night", u"what", u"sweet", u"speak", u"heaven", u"father",
      u"mind",  u"good",  u"king",  u"dear", u"death", u"soul",  u"grave",  u"honest",
      u"shall", u"never", u"madam", u"thou", u"love",  u"fair",  u"tongue", u"sleep"};
  RandomSource random(17);
  const auto pick = [&random](const std::vector<std::u16string>& from) -> const std::u16string& {
    return from[random.Below(static_cast<std::uint32_t>(from.size()))];
  };
  std::u16string text;
  int written = 0;
  int act = 0;
  int speech = 0;
  while (written < kWords) {
    if (speech % 120 == 0) {
      text += u"ACT ";
      text += static_cast<char16_t>(u'1' + act++ % 9);
      text += u"\r\nSCENE 1. A room in the castle.\r\n\r\n";
    }
    if (speech % 15 == 0) text += u"[Enter " + pick(names) + u" and " + pick(names) + u"]\r\n";
    const std::u16string& name = pick(names);
    if (random.Below(4) == 0) {  // "Ham.", as older printings abbreviate
      text += name[0];
      text += static_cast<char16_t>(name[1] - u'A' + u'a');
      text += static_cast<char16_t>(name[2] - u'A' + u'a');
      text += u". ";
    } else {
      text += name + u". ";
    }
    if (random.Below(6) == 0) text += u"(aside) ";
    const int lines = 1 + static_cast<int>(random.Below(4));
    for (int line = 0; line < lines; ++line) {
      const int length = 6 + static_cast<int>(random.Below(5));
      for (int k = 0; k < length; ++k, ++written) {
        if (k) text += u' ';
        text += pick(words);
      }
      text += line + 1 < lines ? u",\r\n" : u".\r\n";
    }
    ++speech;
  }
  return text;
}

const std::u16string& Play() {
  static const std::u16string play = MakePlay();
  return play;
}

void SplitLinesAndWords(benchmark::State& state) {
  for (auto _ : state) {
    const versetta::TextScan scan = versetta::ScanText(Play());
    std::size_t words = 0;
    for (const versetta::TextLine& line : scan.lines) {
      words += versetta::CountTokens(std::u16string_view(Play()).substr(line.start, line.length));
    }
    benchmark::DoNotOptimize(words);
  }
}

void FindSpeakers(benchmark::State& state) {
  std::size_t speakers = 0;
  for (auto _ : state) {
    const versetta::Script script = versetta::FindSpeakers(Play());
    speakers = script.speakers.size();
    benchmark::DoNotOptimize(script.lines.data());
  }
  state.counters["speakers"] = static_cast<double>(speakers);
}

BENCHMARK(SplitLinesAndWords)->Unit(benchmark::kMillisecond);
BENCHMARK(FindSpeakers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return versetta::bench::RunWithRatios(argc, argv,
                                        {{"FindSpeakers", "SplitLinesAndWords", 8.0, true}});
}
