/*
 * Hands out 32-bit seeds from whichever source is installed, or from one device source built on
 * first use when none is. The installed pointer is read on each call, so a swap by
 * ScopedSeedSource takes effect at once and its destructor puts the earlier pointer back.
 */
#include "platform/os/SeedSource.h"

#include <atomic>
#include <cstdio>
#include <random>

namespace os {
namespace {

std::atomic<SeedSource*> installed{nullptr};

SeedSource& deviceSource() {
  static DeviceSeedSource source;
  return source;
}

}  // namespace

uint32_t DeviceSeedSource::nextSeed() {
  uint32_t seed = 0;
  if (FILE* f = std::fopen(device_.c_str(), "rb")) {
    const size_t n = std::fread(&seed, sizeof seed, 1, f);
    std::fclose(f);
    if (n == 1) return seed;
  }
  std::random_device rd;
  return rd();
}

uint32_t FixedSeedSource::nextSeed() {
  const size_t i = count_++;
  if (seeds_.empty()) return base_ + static_cast<uint32_t>(i);
  return seeds_[i % seeds_.size()];
}

uint32_t FixedSeedSource::nextPresentationSeed() {
  if (!seeds_.empty()) return nextSeed();
  // With base 5 and no list, nextSeed gives 5, 6, 7 and this gives 0x80000005, 0x80000006. The
  // separate counter keeps these draws from shifting the gameplay seeds.
  return base_ + PresentationOffset + static_cast<uint32_t>(presentationCount_++);
}

void setSeedSource(SeedSource* source) { installed.store(source, std::memory_order_release); }

SeedSource& seedSource() {
  SeedSource* s = installed.load(std::memory_order_acquire);
  return s ? *s : deviceSource();
}

uint32_t nextSeed() { return seedSource().nextSeed(); }

uint32_t nextPresentationSeed() { return seedSource().nextPresentationSeed(); }

ScopedSeedSource::ScopedSeedSource(SeedSource& source) : previous_(installed.load(std::memory_order_acquire)) {
  setSeedSource(&source);
}

ScopedSeedSource::~ScopedSeedSource() { setSeedSource(previous_); }

}  // namespace os
