// One backup and one restore of a late-game save against the loopback service, with the completion
// pause taken out: what is left is the image, the exchanges and the main-thread hand-offs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "backup/BackupManager.h"
#include "bench/LateGameFolder.h"
#include "data/GameState.h"
#include "platform/backupservice/LoopbackBackupService.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"
#include "platform/os/Threads.h"
#include "tests/data/StateImages.h"

namespace {

struct Service {
  Service() : sleeper([](std::chrono::microseconds) {}) {
    BackupManager::getInstance()->setServiceAddresses(server.timeUrl(), server.manifestUrl());
  }
  ~Service() { BackupManager::getInstance()->setServiceAddresses("", ""); }

  // Runs frames until the run has reported; false after 10 s.
  static bool pumpUntil(const bool& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
      std::this_thread::yield();
    }
    return true;
  }

  int backup() {
    // No stored time: no interval to wait out between iterations.
    engine::UserDefault::getInstance()->deleteValueForKey(BackupManager::TIME_STAMP_KEY);
    bool done = false;
    int result = -1;
    BackupManager::getInstance()->RegisterBackupData(
        [](int, std::string) {},
        [&](int code, std::string newId, std::string newPassword, std::string) {
          result = code;
          id = std::move(newId);
          password = std::move(newPassword);
          done = true;
        },
        BackupManager::DebugNone);
    return pumpUntil(done) ? result : -1;
  }

  int restore() {
    engine::UserDefault::getInstance()->deleteValueForKey(BackupManager::RESTORED_OR_BACKUPED_KEY);
    bool done = false;
    int result = -1;
    BackupManager::getInstance()->RestoreBackupData(
        id, password, [](int, std::string) {},
        [&](int code) {
          result = code;
          done = true;
        });
    return pumpUntil(done) ? result : -1;
  }

  os::ScopedSleeper sleeper;
  backupservice::LoopbackBackupService server;
  benchmix::LateGameFolder folder;  // the pack, a scratch writable folder and a late-game state
  std::string id;
  std::string password;
};

Service& service() {
  static Service scenario;
  return scenario;
}

void BM_BackupLateGame(benchmark::State& state) {
  Service& s = service();
  for (auto _ : state) {
    if (s.backup() != BackupManager::Success) state.SkipWithError("backup failed");
  }
}
BENCHMARK(BM_BackupLateGame)->Unit(benchmark::kMillisecond);

void BM_RestoreLateGame(benchmark::State& state) {
  Service& s = service();
  if (s.id.empty() && s.backup() != BackupManager::Success) state.SkipWithError("no backup to restore");
  for (auto _ : state) {
    if (s.restore() != BackupManager::Success) state.SkipWithError("restore failed");
  }
}
BENCHMARK(BM_RestoreLateGame)->Unit(benchmark::kMillisecond);

}  // namespace
