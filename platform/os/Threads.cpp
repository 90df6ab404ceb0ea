#include "platform/os/Threads.h"

#include <atomic>
#include <cstdio>
#include <system_error>
#include <utility>

namespace os {
namespace {

std::atomic<ThreadLauncher*> installedLauncher{nullptr};

std::mutex sleeperMutex;
std::function<void(std::chrono::microseconds)> installedSleeper;

template <typename Task>
bool startDetached(Task&& task) {
  try {
    std::thread(std::forward<Task>(task)).detach();
    return true;
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "os: cannot start a worker thread: %s\n", e.what());
    return false;
  }
}

}  // namespace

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
  setSleeper(std::move(sleeper));
}

ScopedSleeper::~ScopedSleeper() { setSleeper(std::move(previous_)); }

}  // namespace os
