/*
 * Routes time reads through two atomic pointers, one for wall time and one for steady time, where
 * null selects the built-in clock. Setters and ScopedClock store with release and readers load
 * with acquire, so a reader sees a fully built clock. The pointers own nothing, so a clock must
 * outlive its installation.
 */
#include "platform/os/Clock.h"

#include <time.h>

namespace os {
namespace {

const SystemClock systemClock;
const SteadySystemClock steadySystemClock;
std::atomic<const Clock*> installed{nullptr};
std::atomic<const Clock*> installedSteady{nullptr};

std::atomic<const Clock*>& slotOf(ClockKind kind) { return kind == ClockKind::Steady ? installedSteady : installed; }

}  // namespace

int64_t SystemClock::nowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SteadySystemClock::nowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void setSteadyClock(const Clock* clock) { installedSteady.store(clock, std::memory_order_release); }

const Clock& steadyClock() {
  const Clock* c = installedSteady.load(std::memory_order_acquire);
  return c ? *c : steadySystemClock;
}

int64_t steadyMicros() { return steadyClock().nowMicros(); }

void setClock(const Clock* clock) { installed.store(clock, std::memory_order_release); }

const Clock& clock() {
  const Clock* c = installed.load(std::memory_order_acquire);
  return c ? *c : systemClock;
}

int64_t nowMicros() { return clock().nowMicros(); }

// Asks the system directly, so installed clocks, manual ones included, have no effect here.
int64_t monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t nowSeconds() {
  const int64_t us = nowMicros();
  // Division truncates toward zero, so negatives are rounded by hand: -1500000 gives 2499999 /
  // 1000000 = 2, hence -2, while -1000000 gives exactly -1.
  return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}

std::chrono::system_clock::time_point now() {
  using namespace std::chrono;
  return system_clock::time_point(duration_cast<system_clock::duration>(microseconds(nowMicros())));
}

ScopedClock::ScopedClock(const Clock& clock, ClockKind kind)
    : slot_(slotOf(kind)), previous_(slot_.load(std::memory_order_acquire)) {
  slot_.store(&clock, std::memory_order_release);
}

// Nested scopes on one slot must end in reverse order, or an outer clock's pointer is put back
// after its scope.
ScopedClock::~ScopedClock() { slot_.store(previous_, std::memory_order_release); }

}  // namespace os
