#pragma once
// Particle storage of an emitter: one array per particle property, slot k of every array belongs to
// particle k. The live particles of an emitter always occupy slots 0 to count - 1.

namespace qfglib::mod {

class ParticleData {
 public:
  ParticleData() = default;
  ~ParticleData() { release(); }
  ParticleData(const ParticleData&) = delete;
  ParticleData& operator=(const ParticleData&) = delete;

  // Allocates every array for n particles (contents uninitialised). False when n is negative or an
  // allocation failed; every array is then absent.
  bool init(int n);
  // Frees every array that exists; capacity 0.
  void release();
  // Copies slot `from` into slot `to` in every array.
  void copyParticle(int to, int from);
  // Copies slots 0 to count - 1 of every array from other (count is cut to both capacities).
  void copyParticlesFrom(const ParticleData& other, int count);
  // Exchanges every array and the capacity with other.
  void swap(ParticleData& other);

  int getMaxCount() const { return maxCount_; }

  // Position relative to the emitter origin.
  float* x = nullptr;
  float* y = nullptr;
  // Emitter position at the particle's birth.
  float* startX = nullptr;
  float* startY = nullptr;
  // Current colour (0 to 1) and its change per second.
  float* r = nullptr;
  float* g = nullptr;
  float* b = nullptr;
  float* a = nullptr;
  float* dr = nullptr;
  float* dg = nullptr;
  float* db = nullptr;
  float* da = nullptr;
  // Size (a factor of the texture rectangle) and its change per second.
  float* size = nullptr;
  float* dSize = nullptr;
  // Degrees clockwise, and degrees per second.
  float* rotation = nullptr;
  float* dRotation = nullptr;
  // Seconds; the particle is dead at 0 or less.
  float* timeToLive = nullptr;
  // Quad of the particle in a batch atlas.
  unsigned int* atlasIndex = nullptr;
  // Gravity mode: velocity (points per second) and accelerations.
  float* dirX = nullptr;
  float* dirY = nullptr;
  float* radialAccel = nullptr;
  float* tangentialAccel = nullptr;
  // Radius mode: radians, radians per second, distance from the origin and its change per second.
  float* angle = nullptr;
  float* angularSpeed = nullptr;
  float* radius = nullptr;
  float* dRadius = nullptr;

 private:
  template <typename F>
  static void forEachArray(F&& f);

  int maxCount_ = 0;
};

}  // namespace qfglib::mod
