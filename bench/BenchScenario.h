#pragma once
// Lets one bench program be timed by Google Benchmark and counted by callgrind. Under
// callgrind (bench/callgrind.sh) the program runs its scenario a fixed number of times with
// instruction collection switched on only around the measured step, so the instruction count
// per repetition does not depend on how many iterations Google Benchmark would pick.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace bench {

// A named scenario: `prepare` builds its world and returns the step that is measured.
using Scenario = std::function<std::function<void()>()>;

inline int RunUnderCallgrindOrBenchmark(int argc, char** argv, const std::map<std::string, Scenario>& scenarios) {
  const char* wanted = std::getenv("SJ_CALLGRIND_SCENARIO");
  if (wanted) {
    const auto found = scenarios.find(wanted);
    if (found == scenarios.end()) {
      std::fprintf(stderr, "no scenario named %s\n", wanted);
      return 2;
    }
    const char* repsText = std::getenv("SJ_CALLGRIND_REPS");
    const int reps = repsText ? std::atoi(repsText) : 100;
    std::function<void()> step = found->second();
    step();  // one warm-up repetition outside the count
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < reps; ++i) step();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(wanted);
    std::printf("%s: %d repetitions counted\n", wanted, reps);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
