// The smoke run: with COLORBOOK_BENCH_SMOKE=1 in the environment (.ci/run sets it) the
// benchmarks that play the game for fixed durations or fixed numbers of frames play a few
// only, so CI sees every benchmark start, run and report in seconds. Without it a run keeps
// its durations and its numbers. Its figures say nothing; only that they came.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

inline bool Smoke() {
  static const bool smoke = [] {
    const char* value = std::getenv("COLORBOOK_BENCH_SMOKE");
    return value && *value && std::strcmp(value, "0") != 0;
  }();
  return smoke;
}

// `normal` in a measuring run, `smoke` in a smoke run.
template <typename T>
T SmokeOr(T normal, T smoke) {
  return Smoke() ? smoke : normal;
}

// The names Google Benchmark gives a benchmark with a fixed count or time, as the ratio
// lines look them up.
inline std::string WithIterations(const std::string& name, int iterations) {
  return name + "/iterations:" + std::to_string(iterations);
}
inline std::string WithMinTime(const std::string& name, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "/min_time:%0.3f", seconds);
  return name + text;
}

}  // namespace bench
