#pragma once
// Vertex layouts shared by sprites, particles and the renderer.

#include "platform/engine/Color.h"

#include <cstddef>

namespace engine {

struct Vertex3F {
  float x = 0;
  float y = 0;
  float z = 0;
};

struct Tex2F {
  float u = 0;
  float v = 0;
};

// Position, colour, texture coordinates: 24 bytes.
struct V3F_C4B_T2F {
  Vertex3F vertices;
  Color4B colors;
  Tex2F texCoords;
};

// One textured quad, corners in the order top-left, bottom-left, top-right, bottom-right: 96 bytes.
struct V3F_C4B_T2F_Quad {
  V3F_C4B_T2F tl;
  V3F_C4B_T2F bl;
  V3F_C4B_T2F tr;
  V3F_C4B_T2F br;
};

static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout is 24 bytes");
static_assert(offsetof(V3F_C4B_T2F, colors) == 12, "colour at byte 12");
static_assert(offsetof(V3F_C4B_T2F, texCoords) == 16, "texture coordinates at byte 16");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "quad layout is 96 bytes");

}  // namespace engine
