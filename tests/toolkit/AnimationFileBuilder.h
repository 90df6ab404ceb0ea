#pragma once
// Builds animation files in memory for tests and benchmarks: nodes, sheets, cells and animations
// described as plain values. Name tables are sorted the way the authoring tool sorts them, and each
// node's name index points into the sorted table.

#include "toolkit/AnimationFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace animtest {

struct Track {
  uint16_t kind = 0;
  uint16_t initial = 0;
  std::vector<uint16_t> keys;
  std::vector<QFGLib::InterpolationParam> interpolations;  // one per key
  QFGLib::AttributeValue type = QFGLib::AttributeValue::NONE;
  std::vector<float> floats;
  std::vector<uint8_t> ubytes;
  std::vector<int16_t> shorts;
  std::vector<QFGLib::ColorValue> colors;
  std::vector<QFGLib::VertexValue> vertices;
  std::vector<std::pair<uint32_t, uint32_t>> events;  // effect hash, sound hash
};

QFGLib::InterpolationParam interpolation(InterpolationKind kind, float p1 = 0, float p2 = 0, float p3 = 0,
                                         float p4 = 0);
Track floatTrack(AttributeKind kind, std::vector<uint16_t> keys, std::vector<float> values,
                 InterpolationKind interp = InterpolationKind::Linear);
Track ubyteTrack(AttributeKind kind, std::vector<uint16_t> keys, std::vector<uint8_t> values,
                 InterpolationKind interp = InterpolationKind::Step);
Track shortTrack(AttributeKind kind, std::vector<uint16_t> keys, std::vector<int16_t> values,
                 InterpolationKind interp = InterpolationKind::Step);
Track colorTrack(std::vector<uint16_t> keys, std::vector<QFGLib::ColorValue> values,
                 InterpolationKind interp = InterpolationKind::Linear);
Track vertexTrack(std::vector<uint16_t> keys, std::vector<QFGLib::VertexValue> values,
                  InterpolationKind interp = InterpolationKind::Linear);
Track toggleTrack(AttributeKind kind, std::vector<uint16_t> keys, uint16_t initial);
Track triggerTrack(std::vector<uint16_t> keys);
Track eventTrack(std::vector<uint16_t> keys, std::vector<std::pair<uint32_t, uint32_t>> events);

QFGLib::ColorValue rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Fields left at 0 are not written (they read back as 0); scales and opacity start at 1.
struct Base {
  float x = 0, y = 0;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;
  float opacity = 1;
  float anchorAdjustX = 0, anchorAdjustY = 0;
  int cell = 0;
  uint32_t flags = 0;
  int16_t z = 0;
  std::optional<QFGLib::ColorValue> color;
  std::optional<QFGLib::VertexValue> vertex;
};

struct Part {
  std::optional<Base> base = Base{};
  std::optional<std::vector<Track>> tracks;  // none: the part has no track vector
};

struct Animation {
  std::string name;
  uint16_t loop = 0;
  uint32_t frames = 0;
  std::vector<Part> parts;
};

struct Node {
  AnimationNodeKind kind = AnimationNodeKind::Group;
  std::string name;
  int16_t parent = -1;
  uint8_t flags = 0;
  std::optional<QFGLib::InstanceRef> instance;
  std::optional<QFGLib::EffectRef> effect;
};

// A node of the given kind and name under `parent` (-1: a root).
Node nodeOf(AnimationNodeKind kind, const std::string& name, int16_t parent = -1, uint8_t flags = 0);

struct Sheet {
  std::string name;
  float width = 0, height = 0;
};

struct File {
  std::vector<Node> nodes;
  std::vector<Sheet> sheets;
  std::vector<QFGLib::Cell> cells;
  std::vector<Animation> animations;
  std::vector<std::string> strings;
  std::vector<std::pair<uint32_t, int16_t>> exportedCells;  // id, cell index
  std::optional<QFGLib::BoundingBox> boundingBox;
};

SharedBytes build(const File& file);

// One sprite per file; cell i is 10 x 10 at (10 i, 0) on sheet "sheet.png" (100 x 20).
File spriteFile(int sprites, int cells, std::vector<Animation> animations);

}  // namespace animtest
