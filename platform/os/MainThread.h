#pragma once
// Which thread is the main thread, and a check for stand-ins whose calls belong on it.
// The main thread is the one that started the process, unless setMainThread says otherwise.

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace os {

std::thread::id mainThreadId();
bool isMainThread();
// For hosts whose frame loop runs on another thread.
void setMainThread(std::thread::id id);

// True on the main thread. Elsewhere it logs `what` as a programming error, counts it and returns
// false: the caller then refuses the call.
bool checkMainThread(const char* what);
// Calls refused by checkMainThread since the start (or the last reset).
size_t offMainThreadCalls();
void resetOffMainThreadCalls();

// One call to a main-thread-only store, as its call log keeps it (never with values).
struct StoreCall {
  std::string op;
  std::string key;  // empty for whole-store operations
  std::thread::id thread;
  bool refused;  // made off the main thread
};

// A store's call log: the latest MaxCalls to MaxCalls / 2 calls. Safe from any thread, so calls made by
// mistake off the main thread are recorded next to the main thread's own.
class StoreCallLog {
 public:
  static constexpr size_t MaxCalls = 4096;

  // Records a call by the calling thread.
  void record(const char* op, const std::string& key, bool refused);
  std::vector<StoreCall> calls() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<StoreCall> calls_;
};

}  // namespace os
