#pragma once
// Animation files (".bin" under "gr/"): FlatBuffers buffers of namespace QFGLib, read in place.
// Loading verifies the buffer once, so a damaged or foreign file gives no data instead of reads
// out of bounds; everything after that reads the buffer through the generated accessors.

#include "anim_generated.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes, shared by everything that reads them in place.
using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

enum class AnimationNodeKind : int16_t {
  Group = 0,
  Sprite = 1,
  Instance = 2,  // nested animation file
  Emitter = 3,   // particle emitter
};

enum class AnimationLoopType : uint16_t {
  Once = 0,
  Loop = 1,
  // Any other value plays on without end.
};

enum class AttributeKind : uint16_t {
  Cell = 0,
  X = 1,
  Y = 2,
  // 3 to 5 are unused.
  Rotation = 6,
  ScaleX = 7,
  ScaleY = 8,
  Opacity = 9,
  Z = 10,
  FlipX = 11,
  FlipY = 12,
  Hidden = 13,
  Color = 14,
  Vertex = 15,
  AnchorAdjustX = 16,
  AnchorAdjustY = 17,
  OffsetX = 18,
  OffsetY = 19,
};

enum class InterpolationKind : uint16_t {
  Step = 0,
  Linear = 1,
  Hermite = 2,
  Bezier = 3,
  // Any other value makes the segment's value 0.
};

namespace AnimationFile {

inline constexpr uint8_t kTouchableFlag = 0x10;  // NodeDef flags

// True when the bytes hold a well-formed animation file.
bool verify(const uint8_t* data, size_t size);

// The whole file read from the packaged assets (no language variant) and verified; null when it
// is missing, empty or malformed.
SharedBytes load(const std::string& path);

// The root of bytes from `load` or built in code; null for null or empty bytes.
const QFGLib::AnimationFile* root(const SharedBytes& bytes);

// The node kind as the player reads it: values above 3 read as a group.
AnimationNodeKind nodeKind(uint16_t stored);

// The path up to and including its last "/"; empty when it has none.
std::string directoryOf(std::string_view path);
// A nested instance's file: directory + pool name + ".bin".
std::string instancePath(std::string_view directory, std::string_view name);
// A particle emitter's file: directory + pool name + ".bef".
std::string emitterPath(std::string_view directory, std::string_view name);

}  // namespace AnimationFile
