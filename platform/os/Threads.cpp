/*
 * Starts workers and pauses threads through replaceable launchers and sleepers, and keeps a count
 * of the launched workers that are running. startDetached raises the count before the thread
 * exists and the thread lowers it after its task; waitOnce lowers it for the length of a wait, and
 * whichever side ends the wait raises it through resume. Each Waiter lives on its waiting thread's
 * stack and is listed in one global vector, so waitersMutex covers registration, counting and
 * removal alike.
 */
#include "platform/os/Threads.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace os {
namespace {

std::atomic<ThreadLauncher*> installedLauncher{nullptr};

std::mutex sleeperMutex;
std::function<void(std::chrono::microseconds)> installedSleeper;

// Lockstep accounting: tasks of the system launcher that run, and every wait in a WorkerCondition.
std::atomic<int64_t> runningCount{0};
// Threads not started by startDetached, the main thread among them, leave this false, so their
// waits do not touch runningCount.
thread_local bool onLaunchedWorker = false;

struct Waiter {
  WorkerCondition* condition;
  int64_t steadyDeadline;
  bool counted;  // a launched worker whose wait has not been ended by another thread yet
};
std::mutex waitersMutex;  // guards `waiters` and every Waiter::counted; taken after a caller's lock
std::vector<Waiter*> waiters;

// Under waitersMutex: the waiter runs again.
void resume(Waiter& waiter) {
  // A notify and the waiter's own return both reach this for the same wait; the flag lets only the
  // first add one back, so the count cannot rise twice.
  if (!waiter.counted) return;
  waiter.counted = false;
  runningCount.fetch_add(1);
}

// Counted as running from now (the launching thread) until the task returns (its own thread).
template <typename Task>
bool startDetached(Task&& task) {
  // Counted before the thread is created: a host reading runningWorkers straight after the launch
  // must not find a 0 that looks idle. The catch below takes it back when no thread starts.
  runningCount.fetch_add(1);
  try {
    std::thread([task = std::forward<Task>(task)]() mutable {
      onLaunchedWorker = true;
      // For launchAsync this call makes the future ready, so a thread waiting on that future may
      // still see the worker counted for a moment.
      task();
      runningCount.fetch_sub(1);
    }).detach();
    return true;
  } catch (const std::system_error& e) {
    runningCount.fetch_sub(1);
    std::fprintf(stderr, "os: cannot start a worker thread: %s\n", e.what());
    return false;
  }
}

}  // namespace

size_t runningWorkers() { return static_cast<size_t>(std::max<int64_t>(runningCount.load(), 0)); }

void steadyClockMoved() {
  std::lock_guard<std::mutex> hold(waitersMutex);
  const int64_t now = steadyMicros();
  for (Waiter* waiter : waiters) {
    if (waiter->steadyDeadline == WorkerCondition::NoSteadyDeadline || waiter->steadyDeadline > now) continue;
    // Count first, wake second: the worker is back in the total before it can go on. With now at
    // 500, a deadline of 400 is resumed and one of 600 is left waiting.
    resume(*waiter);
    // Without the waiter's mutex this wake can come before it waits; it then sees the time on its next poll.
    waiter->condition->condition_.notify_all();
  }
}

bool WorkerCondition::steadyTimeHasCome(int64_t deadlineMicros) { return steadyMicros() >= deadlineMicros; }

bool WorkerCondition::waitOnce(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point until,
                               int64_t steadyDeadline) {
  Waiter self{this, steadyDeadline, false};
  {
    std::lock_guard<std::mutex> hold(waitersMutex);
    // Read under the waiters' mutex: a move announced after this read finds the waiter registered.
    if (steadyDeadline != NoSteadyDeadline && steadyTimeHasCome(steadyDeadline)) return true;
    self.counted = onLaunchedWorker;
    if (self.counted) runningCount.fetch_sub(1);
    waiters.push_back(&self);
  }
  const bool timedOut = condition_.wait_until(lock, until) == std::cv_status::timeout;
  std::lock_guard<std::mutex> hold(waitersMutex);
  // self is in this stack frame, so it has to leave the list before the function returns, or the
  // list would keep a dangling pointer.
  waiters.erase(std::find(waiters.begin(), waiters.end(), &self));
  resume(self);
  return !timedOut;
}

void WorkerCondition::notifyAll() {
  {
    std::lock_guard<std::mutex> hold(waitersMutex);
    for (Waiter* waiter : waiters) {
      if (waiter->condition == this) resume(*waiter);
    }
  }
  condition_.notify_all();
}

void sleepOnSteadyClock(std::chrono::microseconds duration) {
  std::mutex mutex;
  WorkerCondition never;
  std::unique_lock<std::mutex> lock(mutex);
  // The predicate is never true and nobody else can reach this condition, so only the deadline
  // ends the pause; spurious and polling wakes go round the loop again.
  never.waitUntilSteady(lock, steadyMicros() + duration.count(), [] { return false; });
}

bool SystemThreadLauncher::launchDetached(std::function<void()> task) { return startDetached(std::move(task)); }

std::future<void> SystemThreadLauncher::launchAsync(std::function<void()> task) {
  std::packaged_task<void()> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  // A detached thread keeps the future from blocking in its destructor (unlike std::async).
  if (!startDetached(std::move(packaged))) return {};
  return done;
}

bool ManualThreadLauncher::launchDetached(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refusing_) return false;
  tasks_.emplace_back(std::move(task));
  ++launched_;
  return true;
}

std::future<void> ManualThreadLauncher::launchAsync(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refusing_) return {};
  tasks_.emplace_back(std::move(task));
  ++launched_;
  return tasks_.back().get_future();
}

void ManualThreadLauncher::setRefusing(bool refusing) {
  std::lock_guard<std::mutex> lock(mutex_);
  refusing_ = refusing;
}

size_t ManualThreadLauncher::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

size_t ManualThreadLauncher::launched() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return launched_;
}

bool ManualThreadLauncher::takeNext(std::packaged_task<void()>& task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (tasks_.empty()) return false;
  task = std::move(tasks_.front());
  tasks_.pop_front();
  return true;
}

bool ManualThreadLauncher::runNextHere() {
  std::packaged_task<void()> task;
  if (!takeNext(task)) return false;
  // takeNext has released mutex_ by now, so the task may launch further tasks on this launcher
  // without a deadlock.
  task();
  return true;
}

std::thread ManualThreadLauncher::runNextOnThread() {
  std::packaged_task<void()> task;
  if (!takeNext(task)) return {};
  return std::thread(std::move(task));
}

void setThreadLauncher(ThreadLauncher* launcher) { installedLauncher.store(launcher, std::memory_order_release); }

ThreadLauncher& threadLauncher() {
  static SystemThreadLauncher system;
  ThreadLauncher* l = installedLauncher.load(std::memory_order_acquire);
  return l ? *l : system;
}

ScopedThreadLauncher::ScopedThreadLauncher(ThreadLauncher& launcher)
    : previous_(installedLauncher.load(std::memory_order_acquire)) {
  setThreadLauncher(&launcher);
}

ScopedThreadLauncher::~ScopedThreadLauncher() { setThreadLauncher(previous_); }

void sleepFor(std::chrono::microseconds duration) {
  std::function<void(std::chrono::microseconds)> sleeper;
  {
    std::lock_guard<std::mutex> lock(sleeperMutex);
    // Copied out so that the pause itself runs unlocked; otherwise one sleeping thread would hold
    // up every other sleepFor.
    sleeper = installedSleeper;
  }
  if (sleeper) {
    sleeper(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

void setSleeper(std::function<void(std::chrono::microseconds)> sleeper) {
  std::lock_guard<std::mutex> lock(sleeperMutex);
  installedSleeper = std::move(sleeper);
}

ScopedSleeper::ScopedSleeper(std::function<void(std::chrono::microseconds)> sleeper) {
  {
    std::lock_guard<std::mutex> lock(sleeperMutex);
    previous_ = installedSleeper;
  }
  // setSleeper locks the same non-recursive mutex, so the block above has to release it first.
  setSleeper(std::move(sleeper));
}

ScopedSleeper::~ScopedSleeper() { setSleeper(std::move(previous_)); }

}  // namespace os
