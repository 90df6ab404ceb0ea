#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"
#include "platform/os/MainThread.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

class UserDefaultTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    store()->clearCalls();
  }
  static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
  std::string filePath() const { return writablePath() + engine::UserDefault::kFileName; }
};

TEST_F(UserDefaultTest, DefaultsForKeysNeverWritten) {
  EXPECT_EQ(store()->getStringForKey("WebInfoKey"), "");
  EXPECT_EQ(store()->getStringForKey("WebInfoKey", "fallback"), "fallback");
  EXPECT_FALSE(store()->getBoolForKey("BackupManager_restored_or_backuped_key"));
  EXPECT_TRUE(store()->getBoolForKey("BackupManager_restored_or_backuped_key", true));
}

TEST_F(UserDefaultTest, FlushedValuesSurviveARestartAndUnflushedOnesDoNot) {
  store()->setStringForKey("WebInfoKey", "notice-12");
  store()->setStringForKey("WebInfoUrl", std::string("https://x.test/\0a\n\"", 19));
  store()->setBoolForKey("BackupManager_restored_or_backuped_key", true);
  ASSERT_TRUE(store()->flush());
  EXPECT_TRUE(std::filesystem::exists(filePath()));

  store()->setStringForKey("BackupManager_time_stamp_key", "2020-01-31T09:05:00+0900");
  store()->deleteValueForKey("WebInfoKey");
  store()->reload();  // killed before the second flush

  EXPECT_EQ(store()->getStringForKey("WebInfoKey"), "notice-12");
  EXPECT_EQ(store()->getStringForKey("WebInfoUrl"), std::string("https://x.test/\0a\n\"", 19));
  EXPECT_TRUE(store()->getBoolForKey("BackupManager_restored_or_backuped_key"));
  EXPECT_EQ(store()->getStringForKey("BackupManager_time_stamp_key"), "");

  store()->deleteValueForKey("WebInfoKey");
  ASSERT_TRUE(store()->flush());
  store()->reload();
  EXPECT_EQ(store()->getStringForKey("WebInfoKey", "gone"), "gone");
}

TEST_F(UserDefaultTest, TheCallLogKeepsTheLatestCallsWithinItsBound) {
  // A long session reads and writes without end; the log must not grow with it.
  const size_t made = os::StoreCallLog::MaxCalls * 3 + 7;
  for (size_t i = 0; i < made; ++i) store()->setStringForKey("k" + std::to_string(i), "v");
  const auto calls = store()->getCalls();
  EXPECT_LE(calls.size(), os::StoreCallLog::MaxCalls);
  EXPECT_GE(calls.size(), os::StoreCallLog::MaxCalls / 2);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().key, "k" + std::to_string(made - 1));
  EXPECT_EQ(calls.front().key, "k" + std::to_string(made - calls.size())) << "the latest ones, in order";
}

TEST_F(UserDefaultTest, BoolsAndTextsReadEachOther) {
  store()->setBoolForKey("flag", true);
  EXPECT_EQ(store()->getStringForKey("flag"), "true");
  store()->setBoolForKey("flag", false);
  EXPECT_EQ(store()->getStringForKey("flag"), "false");
  EXPECT_FALSE(store()->getBoolForKey("flag", true));
  store()->setStringForKey("flag", "true");
  EXPECT_TRUE(store()->getBoolForKey("flag"));
  store()->setStringForKey("flag", "yes");
  EXPECT_FALSE(store()->getBoolForKey("flag", true));
}

TEST_F(UserDefaultTest, EachWritableFolderHasItsOwnValues) {
  store()->setStringForKey("k", "first folder");
  ASSERT_TRUE(store()->flush());
  testsupport::TempDir other;
  engine::FileUtils::getInstance()->setWritablePath(other.path());
  EXPECT_EQ(store()->getStringForKey("k"), "");
  engine::FileUtils::getInstance()->setWritablePath(writablePath());
  EXPECT_EQ(store()->getStringForKey("k"), "first folder");
}

TEST_F(UserDefaultTest, DamagedFileStartsEmptyAndIsReplacedByTheNextFlush) {
  store()->setStringForKey("k", "v");
  ASSERT_TRUE(store()->flush());
  std::string bytes;
  {
    std::ifstream in(filePath(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string damaged[] = {"", "GHKV", bytes.substr(0, bytes.size() - 1), bytes + "x", "XXXX" + bytes.substr(4)};
  for (const auto& d : damaged) {
    std::ofstream(filePath(), std::ios::binary | std::ios::trunc) << d;
    store()->reload();
    testing::internal::CaptureStderr();
    EXPECT_EQ(store()->getStringForKey("k"), "");
    testing::internal::GetCapturedStderr();
  }
  store()->setStringForKey("k", "again");
  ASSERT_TRUE(store()->flush());
  store()->reload();
  EXPECT_EQ(store()->getStringForKey("k"), "again");
}

TEST_F(UserDefaultTest, FileThatCannotBeReadIsNeverReplacedBlindly) {
  store()->setStringForKey("kept", "1");
  store()->setStringForKey("dropped", "x");
  ASSERT_TRUE(store()->flush());
  const std::string saved = filePath() + ".saved";
  std::filesystem::rename(filePath(), saved);
  std::filesystem::create_directory(filePath());  // there, but reading it fails

  testing::internal::CaptureStderr();
  store()->reload();
  EXPECT_EQ(store()->getStringForKey("kept"), "");
  store()->setStringForKey("new", "2");
  store()->deleteValueForKey("dropped");
  EXPECT_FALSE(store()->flush());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(filePath()));

  // Readable again: the next flush keeps what was stored and what this run changed.
  std::filesystem::remove(filePath());
  std::filesystem::rename(saved, filePath());
  ASSERT_TRUE(store()->flush());
  store()->reload();
  EXPECT_EQ(store()->getStringForKey("kept"), "1");
  EXPECT_EQ(store()->getStringForKey("new"), "2");
  EXPECT_EQ(store()->getStringForKey("dropped", "gone"), "gone");
}

TEST_F(UserDefaultTest, ValuesTooLargeToReadBackAreNotFlushed) {
  store()->setStringForKey("k", "kept");
  ASSERT_TRUE(store()->flush());
  store()->setStringForKey("huge", std::string(size_t{16} << 20, 'x'));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store()->flush());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too large"), std::string::npos);
  store()->reload();
  EXPECT_EQ(store()->getStringForKey("k"), "kept");
  EXPECT_EQ(store()->getStringForKey("huge"), "");
}

TEST_F(UserDefaultTest, OffMainThreadCallsAreDetectedAndRefused) {
  os::resetOffMainThreadCalls();
  store()->setStringForKey("k", "main");
  std::string seen = "unset";
  bool flushed = true;
  std::thread([&] {
    seen = store()->getStringForKey("k", "refused");
    store()->setStringForKey("k", "worker");
    store()->setBoolForKey("b", true);
    store()->deleteValueForKey("k");
    flushed = store()->flush();
  }).join();
  EXPECT_EQ(seen, "refused");
  EXPECT_FALSE(flushed);
  EXPECT_EQ(store()->getStringForKey("k"), "main");
  EXPECT_EQ(os::offMainThreadCalls(), 5u);
  const auto& calls = store()->getCalls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_FALSE(calls[0].refused);
  for (size_t i = 1; i <= 5; ++i) {
    EXPECT_TRUE(calls[i].refused);
    EXPECT_NE(calls[i].thread, std::this_thread::get_id());
  }
  EXPECT_EQ(calls[5].op, "flush");
  os::resetOffMainThreadCalls();
}

TEST_F(UserDefaultTest, OffMainCallsRacingTheMainThreadAreEachRecorded) {
  os::resetOffMainThreadCalls();
  constexpr size_t kCalls = 2000;
  testing::internal::CaptureStderr();
  std::thread worker([] {
    for (size_t i = 0; i < kCalls; ++i) store()->setStringForKey("k", "worker");
  });
  for (size_t i = 0; i < kCalls; ++i) store()->setStringForKey("k", "main");
  worker.join();
  testing::internal::GetCapturedStderr();
  const auto calls = store()->getCalls();
  EXPECT_EQ(calls.size(), 2 * kCalls);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.refused; }), long{kCalls});
  EXPECT_EQ(os::offMainThreadCalls(), kCalls);
  EXPECT_EQ(store()->getStringForKey("k"), "main");
  os::resetOffMainThreadCalls();
}

}  // namespace
