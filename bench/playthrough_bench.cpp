// The whole reference play-through as one process of the desktop host, with the clock, time zone and
// seed of its test and a loopback backup service of its own: wall time from exec to exit, and the process's peak
// resident set against its goal.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/HostProcess.h"

namespace {

constexpr double kPeakRssGoalMb = 100;

void BM_Playthrough(benchmark::State& state) {
  double peakRssMb = 0;
  for (auto _ : state) {
    const benchhost::HostRun run =
        benchhost::runHost(GLIMMER_HOST_BIN,
                           {"--script", GLIMMER_PLAYTHROUGH_SCRIPT, "--clock", "2023-05-01T03:00:00Z", "--tz",
                            "Asia/Tokyo", "--seed", "20230501"},
                           "writable", {{"--backup-service", "service"}});
    if (!run.ok) {
      state.SkipWithError("glimmer-host failed the play-through");
      return;
    }
    state.SetIterationTime(run.seconds);
    peakRssMb = std::max(peakRssMb, run.peakRssMb);
  }
  state.counters["peak_rss_MB"] = peakRssMb;
  state.counters["peak_rss_goal_MB"] = kPeakRssGoalMb;
  state.counters["within_goal"] = peakRssMb <= kPeakRssGoalMb ? 1 : 0;
}

BENCHMARK(BM_Playthrough)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
