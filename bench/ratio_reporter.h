// Runs the registered benchmarks and prints, after the usual table, each measured
// figure as a ratio to its baseline from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace versetta::bench {

struct Ratio {
  std::string measured;
  std::string baseline;
  double target;  // the ratio the figure must stay at or below
  // Compare processor time instead of wall time: for work that runs on one thread
  // without waiting, it is what a busy shared machine disturbs least.
  bool cpu_time = false;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        cpu_times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name, bool cpu_time = false) const {
    const auto& times = cpu_time ? cpu_times_ : times_;
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> cpu_times_;
};

// Returns 0 when every ratio meets its target, 1 otherwise.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int status = 0;
  std::printf("\n%-44s %-36s %8s %8s\n", "figure", "baseline", "ratio", "target");
  for (const auto& ratio : ratios) {
    const double measured = reporter.Time(ratio.measured, ratio.cpu_time);
    const double baseline = reporter.Time(ratio.baseline, ratio.cpu_time);
    if (measured <= 0 || baseline <= 0) continue;  // filtered out on the command line
    const double value = measured / baseline;
    const bool ok = value <= ratio.target;
    if (!ok) status = 1;
    std::printf("%-44s %-36s %7.2fx %7.2fx %s\n", ratio.measured.c_str(), ratio.baseline.c_str(),
                value, ratio.target, ok ? "ok" : "OVER");
  }
  benchmark::Shutdown();
  return status;
}

}  // namespace versetta::bench
