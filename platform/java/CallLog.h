#pragma once
// Ordered record of the calls a stand-in received, with typed arguments, for tests to assert on.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace standin {

// String pairs, e.g. a map handed to the host (kept sorted by key there, in call order elsewhere).
using Pairs = std::vector<std::pair<std::string, std::string>>;

// One argument as the caller passed it: 32- and 64-bit integers stay apart, floats are widened to double.
using Arg = std::variant<bool, int32_t, int64_t, double, std::string, Pairs>;

struct Call {
  std::string name;
  std::vector<Arg> args;

  bool operator==(const Call&) const = default;
};

// Readable form, e.g. `play(3, "audio/bgm/x.ogg", true)`.
std::string toString(const Arg& arg);
std::string toString(const Call& call);
// GoogleTest prints calls with this.
void PrintTo(const Call& call, std::ostream* out);

// Nanoseconds of the system's monotonic clock, the clock the Java side's System.nanoTime reads on
// Linux: call logs of different stand-ins can be merged in the order the calls happened.
int64_t monotonicNanos();

class CallLog {
 public:
  // Stamped with monotonicNanos() now.
  void record(std::string name, std::vector<Arg> args = {});
  // A call seen elsewhere, at `stamp` on the monotonic clock.
  void record(std::string name, std::vector<Arg> args, int64_t stamp);
  void clear() {
    calls_.clear();
    stamps_.clear();
  }

  const std::vector<Call>& calls() const { return calls_; }
  // When call i was made (monotonicNanos).
  int64_t stamp(size_t i) const { return stamps_[i]; }
  size_t size() const { return calls_.size(); }
  // Calls with this name, in order.
  std::vector<Call> named(std::string_view name) const;
  size_t count(std::string_view name) const;
  // The names of all calls, in order.
  std::vector<std::string> names() const;

 private:
  std::vector<Call> calls_;
  std::vector<int64_t> stamps_;
};

}  // namespace standin
