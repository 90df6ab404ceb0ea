#pragma once
// The CPU renderer's target: premultiplied 32-bit pixels drawn through Cairo. Scene points map to
// pixels by an origin and a scale, with y turned downwards (row 0 is the top). Textured quads follow
// the blend functions and programs of their commands; the GL view's scissor clips while it is on.

#include "platform/engine/BlendFunc.h"
#include "platform/engine/Color.h"
#include "platform/engine/GLConstants.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"
#include "platform/engine/VertexTypes.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class GLProgram;
struct PixelImage;

class Canvas {
 public:
  // Transparent pixels; sizes below 1 become 1. Above the pixel cap (that of pictures) or when the
  // memory cannot be had, the canvas is unusable: it draws nothing, reads transparent and encodes nothing.
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool isUsable() const;
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // pixel x = (x - origin.x) · scaleX, pixel y = height - (y - origin.y) · scaleY.
  void setPointMapping(const Vec2& origin, float scaleX, float scaleY);
  Vec2 pointToPixel(const Vec2& point) const;

  void clear(const Color4B& color);
  // Quads of `textureName` (0: the vertex colour alone) in the space of `modelView`.
  void drawQuads(GLuint textureName, const GLProgram* program, const BlendFunc& blend, const V3F_C4B_T2F_Quad* quads,
                 size_t count, const Mat4& modelView);

  // A Cairo context whose user space is the node space of `modelView` (points, y up), clipped to the
  // scissor; hand it back with endPaint.
  cairo_t* beginPaint(const Mat4& modelView);
  void endPaint();

  // Straight (not premultiplied) RGBA of a pixel; transparent outside.
  Color4B getPixel(int x, int y) const;
  // A copy of the pixels (an empty image from an unusable canvas).
  PixelImage toImage() const;
  std::vector<uint8_t> encodePng(bool withAlpha) const;
  bool writePng(const std::string& path, bool withAlpha = true) const;

 private:
  void clipToScissor();

  int width_;
  int height_;
  Vec2 origin_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace engine
