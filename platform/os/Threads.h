#pragma once
// Starting worker threads and pausing them, behind seams: the system launcher and std::this_thread
// by default; tests install a ManualThreadLauncher (tasks wait until the test runs them) and a sleeper
// that returns at once. For hosts that run frames in lockstep, workers of the system launcher are
// counted while they run, and WorkerCondition lets them wait without counting.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace os {

class ThreadLauncher {
 public:
  virtual ~ThreadLauncher() = default;
  // Runs the task on a new detached thread; false when no thread could be started (the task is dropped).
  virtual bool launchDetached(std::function<void()> task) = 0;
  // Runs the task on a new thread; the future is ready once it has returned, and its destruction does
  // not wait. An invalid future (valid() false) when no thread could be started.
  virtual std::future<void> launchAsync(std::function<void()> task) = 0;
};

// Each task counts as running (runningWorkers) from its launch until it returns, except while it waits
// in a WorkerCondition.
class SystemThreadLauncher final : public ThreadLauncher {
 public:
  bool launchDetached(std::function<void()> task) override;
  std::future<void> launchAsync(std::function<void()> task) override;
};

// Keeps launched tasks until the test runs them, in launch order; can refuse like a system out of threads.
// Thread-safe.
class ManualThreadLauncher final : public ThreadLauncher {
 public:
  bool launchDetached(std::function<void()> task) override;
  std::future<void> launchAsync(std::function<void()> task) override;

  void setRefusing(bool refusing);
  size_t pending() const;
  size_t launched() const;
  // Runs the oldest pending task on the calling thread; false when none is pending.
  bool runNextHere();
  // Starts the oldest pending task on a new thread, which the caller joins; not joinable when none.
  std::thread runNextOnThread();

 private:
  bool takeNext(std::packaged_task<void()>& task);

  mutable std::mutex mutex_;
  std::deque<std::packaged_task<void()>> tasks_;
  size_t launched_ = 0;
  bool refusing_ = false;
};

// The installed launcher; nullptr restores the system one. The caller keeps ownership.
void setThreadLauncher(ThreadLauncher* launcher);
ThreadLauncher& threadLauncher();

class ScopedThreadLauncher {
 public:
  explicit ScopedThreadLauncher(ThreadLauncher& launcher);
  ~ScopedThreadLauncher();
  ScopedThreadLauncher(const ScopedThreadLauncher&) = delete;
  ScopedThreadLauncher& operator=(const ScopedThreadLauncher&) = delete;

 private:
  ThreadLauncher* previous_;
};

// Pauses the calling thread through the installed sleeper (std::this_thread::sleep_for by default).
void sleepFor(std::chrono::microseconds duration);
// An empty function restores the real sleep. Install only while no worker runs.
void setSleeper(std::function<void(std::chrono::microseconds)> sleeper);

class ScopedSleeper {
 public:
  explicit ScopedSleeper(std::function<void(std::chrono::microseconds)> sleeper);
  ~ScopedSleeper();
  ScopedSleeper(const ScopedSleeper&) = delete;
  ScopedSleeper& operator=(const ScopedSleeper&) = delete;

 private:
  std::function<void(std::chrono::microseconds)> previous_;
};

// ---- lockstep

// Tasks of the system launcher that have not returned and are not waiting in a WorkerCondition.
size_t runningWorkers();

// Tells the waits on the steady clock that the installed one has moved (a host's manual clock, after a
// frame): each wait whose time has come counts as running again, then is woken.
void steadyClockMoved();

// A condition variable for workers that wait for another thread (the main thread's answer) or for a time
// of the steady clock. A task of the system launcher does not count as running while it waits here;
// whoever ends the wait (notifyAll, or steadyClockMoved once its time has come) counts it as running
// again before going on, so a host waiting for every worker to be idle never takes a worker it has just
// woken for an idle one. Waits and notifyAll are called under the same mutex, the caller's `lock`.
class WorkerCondition {
 public:
  // As std::condition_variable::wait_for with a predicate: true when `done` held, false when `limit` (of
  // wall time) ran out first.
  template <typename Predicate>
  bool waitFor(std::unique_lock<std::mutex>& lock, std::chrono::microseconds limit, Predicate done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (!waitOnce(lock, until, NoSteadyDeadline)) return done();
    }
    return true;
  }

  // True when `done` held; false once the installed steady clock reached `deadlineMicros` first. Between
  // wakes the clock is read again every SteadyPollInterval of wall time, so a clock that moves without
  // steadyClockMoved (the real one) is seen too.
  template <typename Predicate>
  bool waitUntilSteady(std::unique_lock<std::mutex>& lock, int64_t deadlineMicros, Predicate done) {
    while (!done()) {
      if (steadyTimeHasCome(deadlineMicros)) return false;
      waitOnce(lock, std::chrono::steady_clock::now() + SteadyPollInterval, deadlineMicros);
    }
    return true;
  }

  // Wakes every waiter (under the waiters' mutex).
  void notifyAll();

  static constexpr std::chrono::milliseconds SteadyPollInterval{100};

 private:
  static constexpr int64_t NoSteadyDeadline = INT64_MIN;
  static bool steadyTimeHasCome(int64_t deadlineMicros);
  // One wait until `until`, or until steadyClockMoved reaches `steadyDeadline`; false when it timed out.
  bool waitOnce(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point until,
                int64_t steadyDeadline);
  friend void steadyClockMoved();

  std::condition_variable condition_;
};

// A sleeper for setSleeper: the pause lasts `duration` of the installed steady clock, and the caller waits
// in a WorkerCondition meanwhile (a host with a manual clock pauses its workers for frames, not wall time).
void sleepOnSteadyClock(std::chrono::microseconds duration);

}  // namespace os
