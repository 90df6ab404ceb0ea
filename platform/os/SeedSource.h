#pragma once
// Where the gameplay random generators get their seeds: one 32-bit seed per generator.
// The default reads "/dev/urandom"; tests install a FixedSeedSource so runs repeat.
// Used on the main thread.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace os {

class SeedSource {
 public:
  virtual ~SeedSource() = default;
  virtual uint32_t nextSeed() = 0;
  // Seeds of the draws that only shape how things look and move (which idle animation plays next,
  // where a flight lands). How many of them a stretch of play takes follows the frames, so a source
  // that repeats keeps them apart from the gameplay's. By default the same as nextSeed().
  virtual uint32_t nextPresentationSeed() { return nextSeed(); }
};

// Reads 4 bytes from a random device file per seed; falls back to std::random_device when the file
// cannot be read.
class DeviceSeedSource final : public SeedSource {
 public:
  explicit DeviceSeedSource(std::string device = "/dev/urandom") : device_(std::move(device)) {}
  uint32_t nextSeed() override;

 private:
  std::string device_;
};

// Hands out the given seeds in order, then start over; with no seeds, base, base + 1, base + 2, ... and
// apart from those the presentation seeds base + 2^31, base + 2^31 + 1, ... (with given seeds, those
// come from the same list).
class FixedSeedSource final : public SeedSource {
 public:
  static constexpr uint32_t PresentationOffset = 0x80000000u;

  explicit FixedSeedSource(uint32_t base) : base_(base) {}
  explicit FixedSeedSource(std::vector<uint32_t> seeds) : seeds_(std::move(seeds)) {}
  uint32_t nextSeed() override;
  uint32_t nextPresentationSeed() override;
  // Seeds handed out so far by nextSeed (and by nextPresentationSeed with given seeds).
  size_t count() const { return count_; }

 private:
  uint32_t base_ = 0;
  std::vector<uint32_t> seeds_;
  size_t count_ = 0;
  size_t presentationCount_ = 0;
};

// The installed source; nullptr restores the device source. The caller keeps ownership.
void setSeedSource(SeedSource* source);
SeedSource& seedSource();
// Shorthand: seedSource().nextSeed().
uint32_t nextSeed();
// Shorthand: seedSource().nextPresentationSeed().
uint32_t nextPresentationSeed();

class ScopedSeedSource {
 public:
  explicit ScopedSeedSource(SeedSource& source);
  ~ScopedSeedSource();
  ScopedSeedSource(const ScopedSeedSource&) = delete;
  ScopedSeedSource& operator=(const ScopedSeedSource&) = delete;

 private:
  SeedSource* previous_;
};

}  // namespace os
