#pragma once
// Every effect of the effect list ("gd/el.bin") with its file's bytes, preloaded once at start-up,
// so that effects (one-shot animations or particle emitters) can be made mid-frame by name or name
// hash without touching the file system. Main thread only.

#include "toolkit/AnimationFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {
class Node;
}

class EffectCache {
 public:
  static constexpr const char* EffectListPath = "gd/el.bin";

  struct EffectCacheEntry {
    int kind = 0;  // 0 particle effect, any other value animation effect
    SharedBytes data;
    std::string directory;  // of the effect's file, ending with "/" or empty
    int positionType = 0;   // of a particle effect: 0 free, 1 relative, 2 grouped
  };

  // Created empty on first use, kept for the life of the process.
  static EffectCache* getInstance();

  // Reads the list and every file it names, in file order; the first of two entries with the same
  // name stays. A list that cannot be read, and entries whose file is missing or malformed, are
  // reported and left out. Returns the number of effects held.
  size_t preloadEffects();

  // The effect, autoreleased and not attached; null for a name the list lacks. An animation effect
  // removes itself when its animation ends (autoRemove is not used); a particle effect is started,
  // and removes itself when it has finished only with autoRemove.
  engine::Node* createEffect(const std::string& name, bool autoRemove);
  engine::Node* createEffect(uint32_t hash, bool autoRemove);
  engine::Node* createAnimationEffect(const EffectCacheEntry& entry, bool autoRemove);
  engine::Node* createParticleEffect(const EffectCacheEntry& entry, bool autoRemove);

  const EffectCacheEntry* findEntry(uint32_t hash) const;
  size_t size() const { return entries_.size(); }
  // Forgets every effect (tests, and a preload from another asset root).
  void clear() { entries_.clear(); }

 private:
  EffectCache() = default;

  std::unordered_map<uint32_t, EffectCacheEntry> entries_;
};
