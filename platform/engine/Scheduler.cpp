/*
 * Keeps per-frame updates and keyed timers in vectors whose entries stay put while a pass runs.
 * Removal marks an entry dead, additions made during a pass wait in pending lists, and reclaim
 * frees the dead and merges the pending. updateByTarget_ points at live updates only, so code that
 * kills an update must also drop it from that map. The main-thread queue is separate and is the
 * only state under the mutex.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame deltas are floats; sums compare with this slack so 6 × (1/60 s) reaches 0.1 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

struct Scheduler::UpdateEntry {
  const void* target;
  int priority;
  uint64_t sequence;
  bool paused;
  // Skipped at once but freed only by reclaim, so a callback can remove its own entry while its fn
  // is still running.
  bool dead = false;
  Callback fn;
};

struct Scheduler::Timer {
  const void* target;
  std::string key;
  Callback fn;
  float interval;
  unsigned repeat;
  float delay;
  bool paused;
  bool dead = false;
  // Selects what the gathered time is measured against: the delay while false, the interval once
  // true.
  bool delayDone;
  double elapsed = 0;
  unsigned timesExecuted = 0;
};

// Defaulted here because the unique_ptr members need the complete UpdateEntry and Timer types to
// destroy them.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
  // The sequence breaks ties, so an update with priority 0 joining priorities 0, 0, 5 lands third,
  // before the 5.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
    return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
  });
  updates_.insert(at, std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback fn) {
  auto found = updateByTarget_.find(target);
  if (found != updateByTarget_.end()) {
    // With the same priority the old callback and paused state stay, and the fn passed in is
    // dropped.
    if (found->second->priority == priority) return;
    // The old entry may be the one running now, so it is only marked; it stays in its list until
    // the next reclaim.
    found->second->dead = true;
    needsReclaim_ = true;
    updateByTarget_.erase(found);
  }
  auto entry = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, ++sequence_, paused, false, std::move(fn)});
  updateByTarget_[target] = entry.get();
  if (locked_) {
    pendingUpdates_.push_back(std::move(entry));
  } else {
    insertUpdate(std::move(entry));
  }
}

void Scheduler::unscheduleUpdate(const void* target) {
  auto found = updateByTarget_.find(target);
  if (found == updateByTarget_.end()) return;
  found->second->dead = true;
  needsReclaim_ = true;
  updateByTarget_.erase(found);
  if (!locked_) reclaim();
}

bool Scheduler::isUpdateScheduled(const void* target) const { return updateByTarget_.count(target) != 0; }

int Scheduler::getUpdatePriority(const void* target, int fallback) const {
  auto found = updateByTarget_.find(target);
  return found == updateByTarget_.end() ? fallback : found->second->priority;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
  // Searching the pending list too keeps a key unique within a pass. Skipping dead timers lets a
  // key be unscheduled and scheduled afresh in the same pass.
  for (const auto* list : {&timers_, &pendingTimers_}) {
    for (const auto& t : *list) {
      if (!t->dead && t->target == target && t->key == key) return t.get();
    }
  }
  return nullptr;
}

void Scheduler::schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
  // The existing timer keeps its callback, paused state, gathered time and call count. With 3
  // calls made and repeat now 2, its next call is the last.
  if (Timer* existing = findTimer(key, target)) {
    existing->interval = interval;
    existing->repeat = repeat;
    existing->delay = delay;
    return;
  }
  auto timer = std::make_unique<Timer>(
      Timer{target, key, std::move(fn), interval, repeat, delay, paused, false, delay <= 0, 0, 0});
  (locked_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  if (Timer* t = findTimer(key, target)) {
    // After this mark findTimer no longer sees the timer, even if its storage survives until the
    // pass ends.
    t->dead = true;
    needsReclaim_ = true;
    if (!locked_) reclaim();
  }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  auto found = updateByTarget_.find(target);
  if (found != updateByTarget_.end()) {
    found->second->dead = true;
    updateByTarget_.erase(found);
    needsReclaim_ = true;
  }
  for (const auto* list : {&timers_, &pendingTimers_}) {
    for (const auto& t : *list) {
      if (t->target == target && !t->dead) {
        t->dead = true;
        needsReclaim_ = true;
      }
    }
  }
  // Also clears out an entry left dead by an earlier change of priority.
  if (!locked_ && needsReclaim_) reclaim();
}

void Scheduler::unscheduleAll() {
  for (auto& e : updates_) e->dead = true;
  for (auto& e : pendingUpdates_) e->dead = true;
  for (auto& t : timers_) t->dead = true;
  for (auto& t : pendingTimers_) t->dead = true;
  updateByTarget_.clear();
  needsReclaim_ = true;
  if (!locked_) reclaim();
}

void Scheduler::pauseTarget(const void* target) {
  auto found = updateByTarget_.find(target);
  if (found != updateByTarget_.end()) found->second->paused = true;
  for (const auto* list : {&timers_, &pendingTimers_}) {
    for (const auto& t : *list) {
      // A paused timer gathers no time, so after resuming it continues from the elapsed value it
      // had.
      if (t->target == target) t->paused = true;
    }
  }
}

void Scheduler::resumeTarget(const void* target) {
  auto found = updateByTarget_.find(target);
  if (found != updateByTarget_.end()) found->second->paused = false;
  for (const auto* list : {&timers_, &pendingTimers_}) {
    for (const auto& t : *list) {
      if (t->target == target) t->paused = false;
    }
  }
}

bool Scheduler::isTargetPaused(const void* target) const {
  // Tells "everything is paused" from "nothing is scheduled"; the latter returns false.
  bool any = false;
  auto found = updateByTarget_.find(target);
  if (found != updateByTarget_.end()) {
    if (!found->second->paused) return false;
    any = true;
  }
  for (const auto* list : {&timers_, &pendingTimers_}) {
    for (const auto& t : *list) {
      if (t->target != target || t->dead) continue;
      if (!t->paused) return false;
      any = true;
    }
  }
  return any;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  mainThreadQueue_.push_back(std::move(fn));
}

size_t Scheduler::getMainThreadQueueLength() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return mainThreadQueue_.size();
}

void Scheduler::runUpdates(float dt) {
  // Index loop: entries are owned by unique_ptr and never erased during the pass.
  for (size_t i = 0; i < updates_.size(); ++i) {
    UpdateEntry* e = updates_[i].get();
    if (!e->dead && !e->paused) e->fn(dt);
  }
}

void Scheduler::runTimers(float dt) {
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = timers_[i].get();
    if (t->dead || t->paused) continue;
    t->elapsed += dt;
    double due = t->delayDone ? t->interval : t->delay;
    if (t->elapsed + kTimeSlack < due) continue;
    // Keeps the surplus so calls do not drift: with interval 0.1 and frames of 0.06, the second
    // frame reaches 0.12, calls, and carries 0.02. A single frame of 0.25 leaves 0.15, which fmod
    // cuts to 0.05.
    t->elapsed -= due;
    // At most one call per frame: a backlog longer than one interval is dropped.
    if (t->interval > 0 && t->elapsed + kTimeSlack >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
    if (t->interval <= 0) t->elapsed = 0;
    t->delayDone = true;
    ++t->timesExecuted;
    // The first call is not a repeat: with repeat 2, the third call makes timesExecuted 3, which
    // exceeds 2 and ends the timer.
    const bool last = t->repeat != REPEAT_FOREVER && t->timesExecuted > t->repeat;
    t->fn(dt);
    // The callback may have unscheduled this timer itself; t is still valid because nothing is
    // freed while locked_ is set.
    if (last && !t->dead) {
      t->dead = true;
      needsReclaim_ = true;
    }
  }
}

void Scheduler::drainMainThreadQueue() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Taking the whole batch and running it unlocked lets a function queue more work without
    // deadlocking on the mutex; that work lands in the emptied queue for the next frame.
    work.swap(mainThreadQueue_);
  }
  for (auto& fn : work) fn();
}

void Scheduler::reclaim() {
  needsReclaim_ = false;
  // Dead entries go first, then live pending ones join: updates at their sorted place, timers at
  // the end. Pending entries that died before joining are destroyed by the clear.
  std::erase_if(updates_, [](const auto& e) { return e->dead; });
  std::erase_if(timers_, [](const auto& t) { return t->dead; });
  for (auto& e : pendingUpdates_) {
    if (!e->dead) insertUpdate(std::move(e));
  }
  pendingUpdates_.clear();
  for (auto& t : pendingTimers_) {
    if (!t->dead) timers_.push_back(std::move(t));
  }
  pendingTimers_.clear();
}

void Scheduler::update(float dt) {
  ++frames_;
  locked_ = true;
  runUpdates(dt);
  runTimers(dt);
  // Unlocked before the merge and the queue drain, so functions from the queue add to the main
  // lists directly and their removals are reclaimed immediately.
  locked_ = false;
  if (needsReclaim_ || !pendingUpdates_.empty() || !pendingTimers_.empty()) reclaim();
  drainMainThreadQueue();
}

std::vector<Scheduler::UpdateEntryInfo> Scheduler::getUpdateEntries() const {
  std::vector<const UpdateEntry*> live;
  for (const auto* list : {&updates_, &pendingUpdates_}) {
    for (const auto& e : *list) {
      if (!e->dead) live.push_back(e.get());
    }
  }
  // Pending updates are not merged yet, so sorting by the key insertUpdate uses gives the order
  // they will run in.
  std::stable_sort(live.begin(), live.end(), [](const UpdateEntry* a, const UpdateEntry* b) {
    return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
  });
  std::vector<UpdateEntryInfo> out;
  out.reserve(live.size());
  for (const UpdateEntry* e : live) out.push_back({e->target, e->priority, e->paused});
  return out;
}

std::vector<Scheduler::TimerInfo> Scheduler::getTimers() const {
  std::vector<TimerInfo> out;
  for (const auto* list : {&timers_, &pendingTimers_}) {
    for (const auto& t : *list) {
      if (!t->dead) out.push_back({t->target, t->key, t->interval, t->repeat, t->delay, t->paused, t->timesExecuted});
    }
  }
  return out;
}

}  // namespace engine
