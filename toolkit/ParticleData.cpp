/*
 * Runs allocation, release, copying and swapping over one compile-time list of member pointers, so
 * these operations cover the same 26 arrays. init begins with release and falls back to it on
 * failure, which leaves an object owning either all its arrays or none.
 */
#include "toolkit/ParticleData.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace qfglib::mod {

template <typename F>
void ParticleData::forEachArray(F&& f) {
  // An array left out of this list would stay null and be skipped by copies and swaps.
  static constexpr auto kArrays = std::make_tuple(
      &ParticleData::x, &ParticleData::y, &ParticleData::startX, &ParticleData::startY, &ParticleData::r,
      &ParticleData::g, &ParticleData::b, &ParticleData::a, &ParticleData::dr, &ParticleData::dg, &ParticleData::db,
      &ParticleData::da, &ParticleData::size, &ParticleData::dSize, &ParticleData::rotation, &ParticleData::dRotation,
      &ParticleData::timeToLive, &ParticleData::atlasIndex, &ParticleData::dirX, &ParticleData::dirY,
      &ParticleData::radialAccel, &ParticleData::tangentialAccel, &ParticleData::angle, &ParticleData::angularSpeed,
      &ParticleData::radius, &ParticleData::dRadius);
  static_assert(std::tuple_size_v<decltype(kArrays)> == 26);
  std::apply([&](auto... member) { (f(member), ...); }, kArrays);
}

bool ParticleData::init(int n) {
  release();
  if (n < 0) return false;
  bool ok = true;
  forEachArray([&](auto member) {
    using Element = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
    // Failure shows up as null instead of an exception; n = 0 still yields non-null arrays, so
    // init(0) succeeds.
    this->*member = new (std::nothrow) Element[static_cast<size_t>(n)];
    ok = ok && this->*member != nullptr;
  });
  if (!ok) {
    release();
    return false;
  }
  maxCount_ = n;
  return true;
}

void ParticleData::release() {
  forEachArray([&](auto member) {
    delete[](this->*member);
    this->*member = nullptr;
  });
  maxCount_ = 0;
}

void ParticleData::copyParticle(int to, int from) {
  // Neither index is checked; both must be below the capacity.
  forEachArray([&](auto member) { (this->*member)[to] = (this->*member)[from]; });
}

void ParticleData::copyParticlesFrom(const ParticleData& other, int count) {
  count = std::min({count, maxCount_, other.maxCount_});
  // Absent arrays mean capacity 0, so memcpy is not reached with null pointers.
  if (count <= 0) return;
  forEachArray([&](auto member) {
    std::memcpy(this->*member, other.*member, sizeof(*(this->*member)) * static_cast<size_t>(count));
  });
}

void ParticleData::swap(ParticleData& other) {
  forEachArray([&](auto member) { std::swap(this->*member, other.*member); });
  std::swap(maxCount_, other.maxCount_);
}

}  // namespace qfglib::mod
