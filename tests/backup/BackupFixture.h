#pragma once
// Backup runs against the loopback service: a fixed zone and stepped clock, workers started by the
// test (so it can join them), the completion pause recorded instead of slept, the main thread pumped
// frame by frame until the run's result arrives, and every store call checked to be on the main thread.

#include "backup/BackupManager.h"
#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/MsgpackReader.h"
#include "data/StateFileManager.h"
#include "platform/backupservice/LoopbackBackupService.h"
#include "platform/engine/Director.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/UserDefault.h"
#include "platform/os/Clock.h"
#include "platform/os/CredentialStore.h"
#include "platform/os/LocalTime.h"
#include "platform/os/MainThread.h"
#include "platform/os/Threads.h"
#include "tests/scenes/SceneBaseFixture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace backuptest {

using backupservice::Endpoint;
using backupservice::Hostile;
using backupservice::Recorded;

// While it lives, the game state holds a block that refuses to pack, so no image can be made.
class UnpackableGame {
 public:
  UnpackableGame() { GameState::getInstance()->addExtraState(std::make_unique<Refusing>()); }
  ~UnpackableGame() { GameState::getInstance()->extraStates.erase(kTag); }
  UnpackableGame(const UnpackableGame&) = delete;
  UnpackableGame& operator=(const UnpackableGame&) = delete;

 private:
  static constexpr uint32_t kTag = 0x52464e45;
  struct Refusing final : GameState::IExtraState {
    uint32_t tag() const override { return kTag; }
    void initialize() override {}
    bool serialize(GameState::Packer&) override { return false; }
    bool deserialize(MsgpackReader&) override { return true; }
  };
};

struct BackupOutcome {
  int code = -1;
  std::string id;
  std::string password;
  std::string date;
  std::vector<std::string> progress;  // "<percent> <key>" in arrival order
};

// On any scene fixture: the plain scene base, or the dialog fixture with its running scene.
template <typename Base>
class BackupFixtureOn : public Base {
 protected:
  // 2020-05-10 12:00 JST.
  static constexpr int64_t kStartSeconds = 1589079600;

  void SetUp() override {
    Base::SetUp();
    zone_ = std::make_unique<os::ScopedTimeZone>(os::kZoneWithoutDst);
    clockScope_ = std::make_unique<os::ScopedClock>(clock_);
    launcherScope_ = std::make_unique<os::ScopedThreadLauncher>(launcher_);
    sleeperScope_ = std::make_unique<os::ScopedSleeper>([this](std::chrono::microseconds d) { pauses_.push_back(d); });
    GameState::getInstance()->initialize();
    EventQueue::getInstance()->deserialize({});
    StateFileManager::getInstance()->stateFileIndex = 0;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(30);
    client->setTimeoutForRead(60);
    client->setBodyLogging(true);
    client->clearLogs();
    manager()->setServiceAddresses(server_.timeUrl(), server_.manifestUrl());
    manager()->setMailer([this](const std::string& s, const std::string& b) { mails_.push_back({s, b}); });
    os::resetOffMainThreadCalls();
  }

  void TearDown() override {
    EXPECT_EQ(os::offMainThreadCalls(), 0u) << "a store was called off the main thread";
    manager()->setServiceAddresses("", "");
    manager()->setMailer({});
    manager()->setAnswerWaitLimit(std::chrono::minutes(10));
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setBodyLogging(false);
    client->clearLogs();
    client->setTimeoutForConnect(30);
    client->setTimeoutForRead(60);
    sleeperScope_.reset();
    launcherScope_.reset();
    clockScope_.reset();
    zone_.reset();
    Base::TearDown();
  }

  static BackupManager* manager() { return BackupManager::getInstance(); }
  static engine::UserDefault* kv() { return engine::UserDefault::getInstance(); }
  static os::CredentialStore& credentials() { return os::CredentialStore::getInstance(); }

  // Runs frames until `done` holds; false when it has not after 30 s of wall time.
  static bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
      std::this_thread::yield();
    }
    return true;
  }

  // Starts the launched worker (if any), pumps until `done`, joins the worker.
  void finishRun(const std::function<bool()>& done) {
    std::thread worker = launcher_.runNextOnThread();
    const bool finished = pumpUntil(done);
    if (worker.joinable()) worker.join();
    ASSERT_TRUE(finished) << "the run gave no result";
    Base::frame();  // anything queued after the result
  }

  BackupOutcome backup() {
    auto outcome = std::make_shared<BackupOutcome>();
    manager()->RegisterBackupData(
        [outcome](int percent, std::string key) { outcome->progress.push_back(std::to_string(percent) + " " + key); },
        [outcome](int code, std::string id, std::string password, std::string date) {
          outcome->code = code;
          outcome->id = std::move(id);
          outcome->password = std::move(password);
          outcome->date = std::move(date);
        },
        BackupManager::DebugNone);
    finishRun([outcome] { return outcome->code != -1; });
    return *outcome;
  }

  BackupOutcome restore(const std::string& id, const std::string& password) {
    auto outcome = std::make_shared<BackupOutcome>();
    manager()->RestoreBackupData(
        id, password,
        [outcome](int percent, std::string key) { outcome->progress.push_back(std::to_string(percent) + " " + key); },
        [outcome](int code) { outcome->code = code; });
    finishRun([outcome] { return outcome->code != -1; });
    return *outcome;
  }

  // A "fresh installation": both stores forget everything, on disk too.
  void forgetStores() {
    for (const char* key :
         {BackupManager::TIME_STAMP_KEY, BackupManager::LOCAL_TIME_STAMP_KEY, BackupManager::RESTORED_OR_BACKUPED_KEY,
          BackupManager::USER_ID_KEY, BackupManager::TOKEN_KEY, BackupManager::USER_ID_AND_TOKEN_HASH_KEY,
          BackupManager::BACKUPED_USER_ID_KEY, BackupManager::BACKUPED_PASSWORD_KEY}) {
      kv()->deleteValueForKey(key);
      credentials().remove(key);
    }
    kv()->flush();
    credentials().commit();
  }

  std::optional<std::string> credential(const char* key) { return credentials().get(key); }

  backupservice::LoopbackBackupService server_;
  os::ManualClock clock_{kStartSeconds * 1000000};
  os::ManualThreadLauncher launcher_;
  std::vector<std::chrono::microseconds> pauses_;
  std::vector<std::pair<std::string, std::string>> mails_;

 private:
  std::unique_ptr<os::ScopedTimeZone> zone_;
  std::unique_ptr<os::ScopedClock> clockScope_;
  std::unique_ptr<os::ScopedThreadLauncher> launcherScope_;
  std::unique_ptr<os::ScopedSleeper> sleeperScope_;
};

using BackupFixture = BackupFixtureOn<testscenes::SceneBaseFixture>;

}  // namespace backuptest
