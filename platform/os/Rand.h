#pragma once
// A pseudo-random non-negative int in [0, RAND_MAX], like C rand(): emitter seeds and cache busters.
// The default calls std::rand(); tests install their own function. Main thread only.

#include <functional>

namespace os {

int rand();

// Installs a source; an empty function restores std::rand.
void setRand(std::function<int()> source);

class ScopedRand {
 public:
  explicit ScopedRand(std::function<int()> source);
  ~ScopedRand();
  ScopedRand(const ScopedRand&) = delete;
  ScopedRand& operator=(const ScopedRand&) = delete;

 private:
  std::function<int()> previous_;
};

}  // namespace os
