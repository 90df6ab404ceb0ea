#pragma once
// Per-frame updates by priority, keyed interval callbacks, and the run-on-main-thread queue.
//
// One `update(dt)` runs, in this order: the per-frame updates by ascending priority (registration order
// within a priority), then the keyed callbacks in registration order, then the main-thread queue (FIFO).
// Targets are opaque pointers (nodes, the application delegate, ...). Inside any callback it is safe to
// schedule (runs from the next frame), unschedule anything (takes effect at once; storage is reclaimed at
// the end of the pass) and to destroy the target, provided its destructor unschedules it.
// Everything but `performFunctionInMainThread` is main thread only.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Per-frame update of `target`. A target has at most one: scheduling again with another priority
  // replaces it (the new one joins the end of its priority); with the same priority it changes nothing.
  void scheduleUpdate(const void* target, int priority, bool paused, Callback fn);
  void unscheduleUpdate(const void* target);
  bool isUpdateScheduled(const void* target) const;
  // Priority of the target's update; `fallback` when it has none.
  int getUpdatePriority(const void* target, int fallback = 0) const;

  // Keyed callback: first call once `delay` has passed, or without a delay once `interval` has gathered
  // (0 = every frame); then whenever the time gathered since the last call reaches `interval`; at most
  // one call per frame. It runs `repeat` + 1 times, or forever with REPEAT_FOREVER. Scheduling an
  // existing key again changes its interval, repeat and delay in place.
  void schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback fn, const void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0, paused, key);
  }
  void unschedule(const std::string& key, const void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // The update and every keyed callback of the target.
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  // True when the target has something scheduled and all of it is paused.
  bool isTargetPaused(const void* target) const;

  // Queues `fn` to run on the main thread during the next queue drain. Any thread; never blocks for long.
  // Work queued while the queue is draining runs in the next frame.
  void performFunctionInMainThread(std::function<void()> fn);
  size_t getMainThreadQueueLength() const;

  // One frame: updates, keyed callbacks, main-thread queue.
  void update(float dt);

  // Observability.
  struct UpdateEntryInfo {
    const void* target;
    int priority;
    bool paused;
  };
  struct TimerInfo {
    const void* target;
    std::string key;
    float interval;
    unsigned repeat;
    float delay;
    bool paused;
    unsigned timesExecuted;
  };
  // Live per-frame updates in run order (including those that join at the end of the current pass).
  std::vector<UpdateEntryInfo> getUpdateEntries() const;
  // Live keyed callbacks in run order.
  std::vector<TimerInfo> getTimers() const;
  uint64_t getFrameCount() const { return frames_; }

 private:
  struct UpdateEntry;
  struct Timer;

  void insertUpdate(std::unique_ptr<UpdateEntry> entry);
  Timer* findTimer(const std::string& key, const void* target) const;
  void runUpdates(float dt);
  void runTimers(float dt);
  void drainMainThreadQueue();
  void reclaim();

  std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by (priority, sequence)
  std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
  std::unordered_map<const void*, UpdateEntry*> updateByTarget_;
  std::vector<std::unique_ptr<Timer>> timers_;  // registration order
  std::vector<std::unique_ptr<Timer>> pendingTimers_;
  uint64_t sequence_ = 0;
  uint64_t frames_ = 0;
  bool locked_ = false;
  bool needsReclaim_ = false;

  mutable std::mutex queueMutex_;
  std::vector<std::function<void()>> mainThreadQueue_;
};

}  // namespace engine
