#pragma once
// The wall clock every "now" of the game reads: microseconds since the Unix epoch; and the steady
// clock that time-outs read: microseconds from an arbitrary start, never moved when the wall clock is
// set. The real clocks (std::chrono::system_clock, std::chrono::steady_clock) are installed by
// default; tests install ManualClocks. Reading is safe from any thread; installing is done by tests
// and the host while no worker runs.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace os {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since 1970-01-01 00:00:00 UTC (a steady clock: since its own start).
  virtual int64_t nowMicros() const = 0;
};

class SystemClock final : public Clock {
 public:
  int64_t nowMicros() const override;
};

class SteadySystemClock final : public Clock {
 public:
  int64_t nowMicros() const override;
};

// A clock that moves only when told to; thread-safe.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t startMicros = 0) : now_(startMicros) {}
  int64_t nowMicros() const override { return now_.load(std::memory_order_acquire); }
  void setMicros(int64_t micros) { now_.store(micros, std::memory_order_release); }
  void setSeconds(int64_t seconds) { setMicros(seconds * 1000000); }
  void advanceMicros(int64_t micros) { now_.fetch_add(micros, std::memory_order_acq_rel); }
  void advanceSeconds(double seconds) { advanceMicros(static_cast<int64_t>(seconds * 1e6)); }

 private:
  std::atomic<int64_t> now_;
};

// The installed clock; nullptr restores the system clock. The caller keeps ownership.
void setClock(const Clock* clock);
const Clock& clock();

// Shorthands over the installed clock.
int64_t nowMicros();
int64_t nowSeconds();  // whole seconds, rounded toward negative infinity
std::chrono::system_clock::time_point now();

// The installed steady clock; nullptr restores the system's. The caller keeps ownership.
void setSteadyClock(const Clock* clock);
const Clock& steadyClock();
int64_t steadyMicros();

enum class ClockKind { Wall, Steady };

// Nanoseconds of the monotonic clock (CLOCK_MONOTONIC, which the JVM's System.nanoTime also reads):
// stamps that put events of different sources in one order. Not a wall time; never stepped.
int64_t monotonicNanos();

// Installs a clock for the life of the scope, then restores the previous one.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock, ClockKind kind = ClockKind::Wall);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::atomic<const Clock*>& slot_;
  const Clock* previous_;
};

}  // namespace os
