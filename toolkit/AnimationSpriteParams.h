#pragma once
// The per-node records of an animation file: the player writes one record per file node each
// frame and marks the properties it wrote; the animation node applies the marked ones and clears
// the marks.

#include <cstdint>
#include <string>

namespace AnimationSpriteParams {

// Properties written since the node last applied its record. The same values are the masks with
// which a node opts out of updates.
enum DirtyBit : uint32_t {
  DirtyCell = 0x1,
  DirtyX = 0x2,
  DirtyY = 0x4,
  DirtyScaleX = 0x8,
  DirtyScaleY = 0x10,
  DirtyRotation = 0x20,
  DirtyOpacity = 0x40,
  DirtyZ = 0x80,
  DirtyFlipX = 0x100,
  DirtyFlipY = 0x200,
  DirtyVisible = 0x400,
  DirtyAnchorAdjustX = 0x800,
  DirtyAnchorAdjustY = 0x1000,
  DirtyOffsetX = 0x2000,
  DirtyOffsetY = 0x4000,
  DirtyColor = 0x8000,
  DirtyVertex = 0x10000,
  DirtyEvent = 0x20000,
  // Every bit but the event: what a selection writes.
  DirtyAllButEvent = 0x1FFFF,
};

// SpriteParam::flags bits.
enum NodeFlag : uint32_t {
  FlagHidden = 0x1,
  FlagFlipX = 0x2,
  FlagFlipY = 0x4,
};

// Offsets in points of the quad corners top-left, bottom-left, top-right, bottom-right.
struct VertexParam {
  float tlX = 0, tlY = 0;
  float blX = 0, blY = 0;
  float trX = 0, trY = 0;
  float brX = 0, brY = 0;
  bool operator==(const VertexParam&) const = default;
};

struct TextureRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const TextureRect&) const = default;
};

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color&) const = default;
};

struct SpriteParam {
  uint32_t dirty = 0;  // DirtyBit
  int16_t parent = 0;  // parent node id; negative: the animation node itself
  int16_t kind = 0;    // AnimationNodeKind
  uint32_t flags = 0;  // NodeFlag
  float x = 0, y = 0;
  float anchorX = 0, anchorY = 0;  // cell pivot + 0.5 for a sprite showing a cell, else 0
  float scaleX = 0, scaleY = 0;
  float opacity = 0;                           // 0 to 1
  float rotation = 0;                          // degrees, clockwise
  float anchorAdjustX = 0, anchorAdjustY = 0;  // added to the anchor
  float offsetX = 0, offsetY = 0;              // added to the position
  int32_t z = 0;
  std::string textureName;    // sheet of the shown cell as the file names it; empty: no cell
  uint16_t textureIndex = 0;  // sheet index of the shown cell
  int16_t cellIndex = 0;
  TextureRect textureRect;  // the cell's rectangle within its sheet
  Color color;
  VertexParam vertex;
  uint32_t eventEffectHash = 0;  // name hashes of the last event key that fired
  uint32_t eventSoundHash = 0;
};

}  // namespace AnimationSpriteParams
