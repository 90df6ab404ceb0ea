#pragma once
// Starting worker threads and pausing them, behind seams: the system launcher and std::this_thread
// by default; tests install a ManualThreadLauncher (tasks wait until the test runs them) and a sleeper
// that returns at once.

#include <chrono>
#include <cstddef>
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

}  // namespace os
