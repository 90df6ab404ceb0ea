// Whole-process start-up of the desktop host on the sample pack with a fresh writable folder: from exec
// to the end of the first frame (the launch scene runs) and to the notice scene entering (frame 61).

#include <benchmark/benchmark.h>

#include "bench/HostProcess.h"

namespace {

void measure(benchmark::State& state, const char* frames) {
  for (auto _ : state) {
    const benchhost::HostRun run = benchhost::runHost(GLIMMER_HOST_BIN, {"--quiet", "--frames", frames});
    if (!run.ok) {
      state.SkipWithError("glimmer-host failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
}

void BM_HostToFirstLaunchFrame(benchmark::State& state) { measure(state, "1"); }
void BM_HostToNoticeScene(benchmark::State& state) { measure(state, "61"); }

BENCHMARK(BM_HostToFirstLaunchFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_HostToNoticeScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

}  // namespace
