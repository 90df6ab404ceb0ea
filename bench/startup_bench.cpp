// Whole-process start-up of the desktop host on the sample pack with a fresh writable folder: from exec
// to the end of the first frame (the launch scene runs) and to the notice scene entering (frame 61).

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the host for `frames` frames; false when it could not be started or failed.
bool runHost(const std::string& frames) {
  char folder[] = "/tmp/glimmer-startup-XXXXXX";
  if (!mkdtemp(folder)) return false;
  std::vector<std::string> args = {GLIMMER_HOST_BIN, "--quiet", "--writable", folder, "--frames", frames};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  bool ok = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
  int status = 0;
  if (ok) ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return ok;
}

void measure(benchmark::State& state, const char* frames) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!runHost(frames)) {
      state.SkipWithError("glimmer-host failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_HostToFirstLaunchFrame(benchmark::State& state) { measure(state, "1"); }
void BM_HostToNoticeScene(benchmark::State& state) { measure(state, "61"); }

BENCHMARK(BM_HostToFirstLaunchFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_HostToNoticeScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

}  // namespace
