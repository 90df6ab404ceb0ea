#pragma once
// Builds ready particle emitters from particle-effect files (".bef"): one gravity-mode emitter each,
// with its texture, capacity, rate, duration, the variances of new particles, gravity and blending.

#include "toolkit/ParticleSystemQuad.h"

#include <cstddef>
#include <cstdint>
#include <string>

class EffectFactory {
 public:
  // How particles relate to a moving emitter; any value other than 0 and 1 means grouped.
  enum EffectPositionType : int { FREE = 0, RELATIVE = 1, GROUPED = 2 };

  // Reads the whole file through the file utilities; the texture is looked up in the file's directory
  // (the path up to and including its last "/"). Null when the file is missing or invalid.
  static qfglib::mod::ParticleSystemQuad* createParticleFromFile(const std::string& path, EffectPositionType type,
                                                                 bool keepEndless);
  // From the bytes of an effect file (needed only during the call); directory ends with "/" or is
  // empty. Null when the buffer fails verification or lacks a required field. The emitter is
  // autoreleased, removes itself when its last particle dies, and emits at once only when it is endless
  // (duration -1) and keepEndless is set; any other emitter is created stopped.
  static qfglib::mod::ParticleSystemQuad* createParticleFromData(const uint8_t* data, size_t size,
                                                                 const std::string& directory, EffectPositionType type,
                                                                 bool keepEndless);
  // The emitter's position type: 0 for 0, 1 for 1, 2 for anything else.
  static int get_position_type(int type);
  // Runs the emitter's update `steps` times with 1/60 s, as if it had been running.
  static void warmUpParticleSystem(qfglib::mod::ParticleSystem* system, int steps);
};
