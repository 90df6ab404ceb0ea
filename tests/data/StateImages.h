#pragma once
// Building saved-game images for tests, benchmarks and the fuzzer: whole images of a state, bodies
// element by element, headers around hand-made bodies, and a realistic late-game state.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/GameState.h"

namespace stateimages {

using Bytes = std::vector<uint8_t>;

// The current game state's image (through serialize: observers told, count raised).
Bytes saveImage(GameState& state);

// A sound header (current version, CRC and digest) in front of `body`.
Bytes wrapBody(const std::string& body, uint64_t serializeCount = 1);
// The same image with the version bytes 4 and 5 replaced and the CRC recomputed.
Bytes withVersion(Bytes image, uint8_t major, uint8_t minor);

// msgpack bytes written by `write`.
std::string packed(const std::function<void(GameState::Packer&)>& write);

// A body split into its elements (each as msgpack bytes) and what follows them (the extra blocks).
struct Body {
  std::vector<std::string> elements;
  std::string tail;

  // The array of elements (array 16), then the tail.
  std::string bytes() const;
  Bytes image(uint64_t serializeCount = 1) const { return wrapBody(bytes(), serializeCount); }
};
Body splitImage(const Bytes& image);

// The golden saves, by file name: a fresh game, an early one (two harvests) and the late game below.
// Leaves the state holding the late game.
std::vector<std::pair<std::string, Bytes>> goldenImages(GameState& state);

// 60 areas with 40 harvested kinds each, 50 slot creatures, 3 molds, 20 queued persistent events,
// every other member set too.
void buildLateGame(GameState& state);

}  // namespace stateimages
