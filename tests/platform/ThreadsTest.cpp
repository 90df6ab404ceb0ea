#include "platform/os/MainThread.h"
#include "platform/os/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ThreadLauncherTest, SystemLauncherRunsOnAnotherThread) {
  std::promise<std::thread::id> ran;
  auto id = ran.get_future();
  ASSERT_TRUE(os::threadLauncher().launchDetached([&] { ran.set_value(std::this_thread::get_id()); }));
  EXPECT_NE(id.get(), std::this_thread::get_id());

  std::atomic<bool> asyncRan{false};
  auto done = os::threadLauncher().launchAsync([&] { asyncRan = true; });
  ASSERT_TRUE(done.valid());
  done.wait();
  EXPECT_TRUE(asyncRan);
}

TEST(ThreadLauncherTest, ManualLauncherHoldsTasksUntilTheTestRunsThem) {
  os::ManualThreadLauncher manual;
  os::ScopedThreadLauncher scoped(manual);
  std::vector<int> order;
  EXPECT_TRUE(os::threadLauncher().launchDetached([&] { order.push_back(1); }));
  auto future = os::threadLauncher().launchAsync([&] { order.push_back(2); });
  EXPECT_EQ(manual.pending(), 2u);
  EXPECT_TRUE(order.empty());
  EXPECT_NE(future.wait_for(0s), std::future_status::ready);

  EXPECT_TRUE(manual.runNextHere());
  std::thread worker = manual.runNextOnThread();
  ASSERT_TRUE(worker.joinable());
  worker.join();
  EXPECT_EQ(future.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(manual.runNextHere());
  EXPECT_FALSE(manual.runNextOnThread().joinable());
  EXPECT_EQ(manual.launched(), 2u);
}

TEST(ThreadLauncherTest, RefusingLauncherDropsTheTask) {
  os::ManualThreadLauncher manual;
  manual.setRefusing(true);
  EXPECT_FALSE(manual.launchDetached([] {}));
  EXPECT_FALSE(manual.launchAsync([] {}).valid());
  EXPECT_EQ(manual.pending(), 0u);
}

TEST(SleepTest, InjectedSleeperSeesTheDurationAndScopeRestores) {
  std::vector<std::chrono::microseconds> slept;
  {
    os::ScopedSleeper scoped([&](std::chrono::microseconds d) { slept.push_back(d); });
    os::sleepFor(500ms);
    std::thread([] { os::sleepFor(2s); }).join();
  }
  EXPECT_EQ(slept, (std::vector<std::chrono::microseconds>{500ms, 2s}));
  os::sleepFor(0us);  // real sleep, returns
}

TEST(MainThreadTest, OffMainCallsAreRefusedAndCounted) {
  os::resetOffMainThreadCalls();
  EXPECT_TRUE(os::isMainThread());
  EXPECT_TRUE(os::checkMainThread("test"));
  bool onWorker = true;
  std::thread([&] { onWorker = os::checkMainThread("test"); }).join();
  EXPECT_FALSE(onWorker);
  EXPECT_EQ(os::offMainThreadCalls(), 1u);
  os::resetOffMainThreadCalls();
}

}  // namespace
