#include "platform/os/MainThread.h"

#include <atomic>
#include <cstdio>

namespace os {
namespace {

// Dynamic initialisation runs on the thread that starts the process.
std::thread::id startupThread = std::this_thread::get_id();
std::atomic<size_t> refusedCalls{0};

std::thread::id& mainId() {
  static std::thread::id id = startupThread;
  return id;
}

}  // namespace

std::thread::id mainThreadId() { return mainId(); }

bool isMainThread() { return std::this_thread::get_id() == mainId(); }

void setMainThread(std::thread::id id) { mainId() = id; }

bool checkMainThread(const char* what) {
  if (isMainThread()) return true;
  refusedCalls.fetch_add(1, std::memory_order_relaxed);
  std::fprintf(stderr, "os: %s called off the main thread; call refused (post it to the main thread)\n", what);
  return false;
}

size_t offMainThreadCalls() { return refusedCalls.load(std::memory_order_relaxed); }

void resetOffMainThreadCalls() { refusedCalls.store(0, std::memory_order_relaxed); }

void StoreCallLog::record(const char* op, const std::string& key, bool refused) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Bounded: a long session makes store calls without end. The older half goes when it is full.
  if (calls_.size() >= MaxCalls) calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(MaxCalls / 2));
  calls_.push_back({op, key, std::this_thread::get_id(), refused});
}

std::vector<StoreCall> StoreCallLog::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void StoreCallLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

}  // namespace os
