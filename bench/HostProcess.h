#pragma once
// Runs the desktop host as a whole process for the process benchmarks: a fresh writable folder under
// /tmp (removed afterwards), the host's standard output thrown away, and the child's own figures.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace benchhost {

struct HostRun {
  bool ok = false;       // started and ended with status 0
  double seconds = 0;    // wall time from spawn to exit
  double peakRssMb = 0;  // the child's peak resident set, MiB
};

// Runs `host` with `options`, then "--writable" and the fresh folder (with `writableLeaf` appended when
// given, so the host makes that folder itself), then each of `folderOptions` with a folder of that leaf
// name inside the fresh folder.
inline HostRun runHost(const std::string& host, const std::vector<std::string>& options,
                       const std::string& writableLeaf = "",
                       const std::vector<std::pair<std::string, std::string>>& folderOptions = {}) {
  HostRun run;
  char folder[] = "/tmp/glimmer-bench-XXXXXX";
  if (!mkdtemp(folder)) return run;
  std::vector<std::string> args = {host};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--writable");
  args.push_back(writableLeaf.empty() ? std::string(folder) : std::string(folder) + "/" + writableLeaf);
  for (const auto& [option, leaf] : folderOptions) {
    args.push_back(option);
    args.push_back(std::string(folder) + "/" + leaf);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  bool ok = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (ok) ok = wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
  run.ok = ok;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return run;
}

}  // namespace benchhost
