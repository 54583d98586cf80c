// The console table of Google Benchmark, keeping each benchmark's time per iteration so that a
// program can print ratios against its same-run baselines after the table. With
// --benchmark_repetitions the median stands for the benchmark.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
  // Colour only on a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "ratio WHAT: R" for the time of `measured` over that of `baseline`; nothing when
  // either did not run (filtered out, or skipped with an error).
  void PrintRatio(const char* what, const std::string& measured,
                  const std::string& baseline) const {
    auto m = seconds_.find(measured), b = seconds_.find(baseline);
    if (m == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
    std::printf("ratio %s: %.3f\n", what, m->second / b->second);
  }

private:
  std::map<std::string, double> seconds_;
};

}  // namespace bench
