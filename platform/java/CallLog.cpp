/*
 * Stores calls with their time stamps and turns them into readable text. Both record forms end in
 * the one that takes a stamp, and the queries scan the stored calls in recording order. Text is
 * only for display, since comparing calls uses the typed values.
 */
#include "platform/java/CallLog.h"

#include "platform/os/Clock.h"

#include <cstdio>
#include <type_traits>

namespace standin {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string toString(const Arg& arg) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int32_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          // The suffix tells the 64-bit 5, printed as 5L, from the 32-bit 5.
          return std::to_string(v) + "L";
        } else if constexpr (std::is_same_v<T, double>) {
          char buf[32];
          // Prints six significant digits, so 0.1234567 shows as 0.123457 and 2.0 as 2. Two calls
          // can therefore print alike and still differ.
          std::snprintf(buf, sizeof buf, "%g", v);
          return buf;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return quoted(v);
        } else {
          std::string out = "{";
          for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += quoted(v[i].first) + ": " + quoted(v[i].second);
          }
          return out + "}";
        }
      },
      arg);
}

std::string toString(const Call& call) {
  std::string out = call.name + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) out += ", ";
    out += toString(call.args[i]);
  }
  return out + ")";
}

void PrintTo(const Call& call, std::ostream* out) { *out << toString(call); }

int64_t monotonicNanos() { return os::monotonicNanos(); }

void CallLog::record(std::string name, std::vector<Arg> args) {
  record(std::move(name), std::move(args), monotonicNanos());
}

// Appends to both vectors together, since stamp(i) belongs to calls()[i]. Entries are not sorted
// by stamp.
void CallLog::record(std::string name, std::vector<Arg> args, int64_t stamp) {
  calls_.push_back(Call{std::move(name), std::move(args)});
  stamps_.push_back(stamp);
}

// Returns copies, which outlive clear() but carry no stamps.
std::vector<Call> CallLog::named(std::string_view name) const {
  std::vector<Call> out;
  for (const auto& c : calls_) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}

size_t CallLog::count(std::string_view name) const {
  size_t n = 0;
  for (const auto& c : calls_) n += c.name == name;
  return n;
}

std::vector<std::string> CallLog::names() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.name);
  return out;
}

}  // namespace standin
