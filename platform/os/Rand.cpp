/*
 * Routes every rand() call through one replaceable function and falls back to std::rand() while it
 * is empty; ScopedRand swaps that function in for a scope and then puts the previous one back.
 */
#include "platform/os/Rand.h"

#include <cstdlib>
#include <utility>

namespace os {
namespace {

std::function<int()>& source() {
  static std::function<int()> f;
  return f;
}

}  // namespace

int rand() {
  const auto& f = source();
  if (!f) return std::rand();
  const int v = f();
  // Callers rely on a non-negative value.
  return v < 0 ? 0 : v;
}

void setRand(std::function<int()> f) { source() = std::move(f); }

ScopedRand::ScopedRand(std::function<int()> f) : previous_(source()) { setRand(std::move(f)); }

ScopedRand::~ScopedRand() { setRand(std::move(previous_)); }

}  // namespace os
