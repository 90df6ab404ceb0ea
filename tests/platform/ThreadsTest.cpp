#include "platform/os/Clock.h"
#include "platform/os/MainThread.h"
#include "platform/os/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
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

// Lockstep: what a host stepping frames sees of the system launcher's workers.
class WorkerCountTest : public ::testing::Test {
 protected:
  // Workers of earlier tests may still be on their way out after their last visible step.
  void SetUp() override { ASSERT_TRUE(runningBecomes(0)); }

  // Spins until the count is `n` (workers get there on their own); false after 10 s of wall time.
  static bool runningBecomes(size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (os::runningWorkers() != n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  // Launches `wait`, then holds the worker (running) until release() once the wait is over.
  void launch(std::function<void()> wait) {
    ASSERT_TRUE(os::threadLauncher().launchDetached([this, wait = std::move(wait)] {
      wait();
      waited_.set_value();
      gate_.get_future().wait();
    }));
  }
  bool waited() { return waitedFuture_.wait_for(0s) == std::future_status::ready; }
  void waitOver() { waitedFuture_.wait(); }
  void release() { gate_.set_value(); }

  std::mutex mutex_;
  os::WorkerCondition condition_;
  bool ready_ = false;

 private:
  std::promise<void> waited_;
  std::future<void> waitedFuture_ = waited_.get_future();
  std::promise<void> gate_;
};

TEST_F(WorkerCountTest, AWorkerRunsFromItsLaunchUntilItReturns) {
  launch([] {});
  EXPECT_EQ(os::runningWorkers(), 1u) << "counted from the launch, before the thread has started";
  waitOver();
  release();
  EXPECT_TRUE(runningBecomes(0));
}

TEST_F(WorkerCountTest, AWorkerWaitingForTheMainThreadIsIdleUntilNotifiedThenRunsBeforeNotifyReturns) {
  launch([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    condition_.waitFor(lock, std::chrono::minutes(10), [this] { return ready_; });
  });
  ASSERT_TRUE(runningBecomes(0));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = true;
    condition_.notifyAll();
    EXPECT_EQ(os::runningWorkers(), 1u) << "the notifier counts the worker it woke";
  }
  waitOver();
  EXPECT_EQ(os::runningWorkers(), 1u);
  release();
  EXPECT_TRUE(runningBecomes(0));
}

TEST_F(WorkerCountTest, AWaitThatTimesOutCountsItsWorkerAgain) {
  bool held = true;
  launch([this, &held] {
    std::unique_lock<std::mutex> lock(mutex_);
    held = condition_.waitFor(lock, 0us, [] { return false; });
  });
  waitOver();
  EXPECT_FALSE(held);
  EXPECT_EQ(os::runningWorkers(), 1u);
  release();
  EXPECT_TRUE(runningBecomes(0));
}

TEST_F(WorkerCountTest, ASleepOnTheSteadyClockLastsItsTimeOfThatClockAndTheMoveThatEndsItCountsTheWorker) {
  os::ManualClock steady(1'000'000);
  os::ScopedClock useSteady(steady, os::ClockKind::Steady);
  launch([] { os::sleepOnSteadyClock(500ms); });
  ASSERT_TRUE(runningBecomes(0));
  steady.advanceMicros(499'999);
  os::steadyClockMoved();
  EXPECT_FALSE(waited());
  steady.advanceMicros(1);
  os::steadyClockMoved();
  EXPECT_EQ(os::runningWorkers(), 1u) << "counted by the move, before the worker wakes";
  waitOver();
  release();
  EXPECT_TRUE(runningBecomes(0));
}

TEST_F(WorkerCountTest, ASteadyWaitEndsOnNotifyOrOnItsTimeAndThreadsNotLaunchedAreNeverCounted) {
  os::ManualClock steady(0);
  os::ScopedClock useSteady(steady, os::ClockKind::Steady);
  std::vector<bool> results;
  std::thread plain([&] {
    std::unique_lock<std::mutex> lock(mutex_);
    results.push_back(condition_.waitUntilSteady(lock, 1000, [this] { return ready_; }));
    results.push_back(condition_.waitUntilSteady(lock, 1000, [] { return false; }));
  });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = true;
    condition_.notifyAll();
  }
  EXPECT_EQ(os::runningWorkers(), 0u);
  steady.advanceMicros(1000);
  os::steadyClockMoved();
  plain.join();
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(os::runningWorkers(), 0u);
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
