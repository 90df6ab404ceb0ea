/*
 * Draws quads in software into a Cairo image of premultiplied 32-bit pixels. drawQuads takes
 * corners through the model-view matrix and the point mapping, prepares the texels and paints them
 * through an affine map; beginPaint lends out the context under the same mapping until endPaint
 * restores it. Both apply the GL view's scissor as it stands at the call. getPixel, toImage and
 * encodePng read the surface back, and give transparent or empty results when it is not usable.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/Director.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/GLView.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/Texture2D.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Factors from 0 to 255, where 255 leaves a channel unchanged. With the defaults, drawQuads can
// paint straight from the texture without a copy, unless a pixel function is set.
struct Multiplier {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool squareAlpha = false;  // colour again by the texel's alpha (source-alpha blending of premultiplied texels)
  bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255 && !squareAlpha; }
};

// Multiplies two values of 0 to 255 and scales back to that range. 255 leaves the other value
// unchanged; 128 by 128 gives (16384 + 127) / 255 = 64.
uint32_t mul255(uint32_t x, uint32_t y) { return (x * y + 127) / 255; }

// The vertex colour multiply of a tinted quad, on premultiplied pixels.
void tint(uint32_t* px, size_t count, const Multiplier& m) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = px[i];
    const uint32_t a = p >> 24;
    uint32_t r = mul255(p >> 16 & 0xFF, m.r), g = mul255(p >> 8 & 0xFF, m.g), b = mul255(p & 0xFF, m.b);
    if (m.squareAlpha) {
      r = mul255(r, a);
      g = mul255(g, a);
      b = mul255(b, a);
    }
    const uint32_t na = mul255(a, m.a);
    // Keep the pixel premultiplied even for colours brighter than their alpha.
    px[i] = na << 24 | std::min(r, na) << 16 | std::min(g, na) << 8 | std::min(b, na);
  }
}

Color4B averageColor(const V3F_C4B_T2F_Quad& q) {
  const Color4B* c[4] = {&q.tl.colors, &q.bl.colors, &q.tr.colors, &q.br.colors};
  // One colour serves the whole quad, so differing corners are reduced to a rounded mean per
  // channel: 255, 255, 0 and 0 give (510 + 2) / 4 = 128.
  if (std::all_of(c + 1, c + 4, [&](const Color4B* o) { return *o == *c[0]; })) return *c[0];
  const auto avg = [&](uint8_t Color4B::*field) {
    return static_cast<uint8_t>(((*c[0]).*field + (*c[1]).*field + (*c[2]).*field + (*c[3]).*field + 2) / 4);
  };
  return Color4B(avg(&Color4B::r), avg(&Color4B::g), avg(&Color4B::b), avg(&Color4B::a));
}

// The destination factor alone picks the operator. A source factor of GL_SRC_ALPHA is instead
// worked into the colours by drawQuads.
cairo_operator_t operatorFor(const BlendFunc& blend) {
  if (blend.dst == GL_ONE) return CAIRO_OPERATOR_ADD;
  if (blend.dst == GL_ZERO) return CAIRO_OPERATOR_SOURCE;
  return CAIRO_OPERATOR_OVER;
}

// The affine map taking texel points t0, t1, t2 to pixel points p0, p1, p2; false when degenerate.
bool solveAffine(const Vec2 t[3], const Vec2 p[3], cairo_matrix_t* out) {
  // Inverts the matrix of the two texel edges and multiplies it by the pixel edges; the
  // translation then puts t0 on p0. Texels (0, 0), (0, 10), (10, 0) going to pixels (5, 25), (5,
  // 5), (25, 25) give xx = 2, yy = -2 and a translation of (5, 25).
  const double a = t[1].x - t[0].x, b = t[2].x - t[0].x, c = t[1].y - t[0].y, d = t[2].y - t[0].y;
  const double det = a * d - b * c;
  if (std::fabs(det) < 1e-9) return false;
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  const double px1 = p[1].x - p[0].x, px2 = p[2].x - p[0].x, py1 = p[1].y - p[0].y, py2 = p[2].y - p[0].y;
  const double xx = px1 * ia + px2 * ic, xy = px1 * ib + px2 * id;
  const double yx = py1 * ia + py2 * ic, yy = py1 * ib + py2 * id;
  cairo_matrix_init(out, xx, yx, xy, yy, p[0].x - xx * t[0].x - xy * t[0].y, p[0].y - yx * t[0].x - yy * t[0].y);
  // A map that flattens the picture, as for a quad scaled to zero width, is refused too, because
  // the caller has to invert it.
  return std::fabs(xx * yy - xy * yx) > 1e-9;
}

bool near(const Vec2& a, const Vec2& b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }

void polygon(cairo_t* cr, const Vec2* p, size_t n) {
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 1; i < n; ++i) cairo_line_to(cr, p[i].x, p[i].y);
  cairo_close_path(cr);
}

}  // namespace

Canvas::Canvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  // Both sides are widened before multiplying, so the product cannot overflow int and slip under
  // the limit.
  const bool tooLarge =
      static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_) > PictureDecoder::kDefaultMaxPixels;
  // A negative size makes Cairo's inert error surface, on which every operation does nothing.
  surface_ = tooLarge ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1)
                      : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  if (!isUsable()) std::fprintf(stderr, "Canvas: no pixels for %d x %d\n", width_, height_);
}

bool Canvas::isUsable() const {
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_data(surface_) != nullptr;
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::setPointMapping(const Vec2& origin, float scaleX, float scaleY) {
  origin_ = origin;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
}

// Points have y going up and pixels have y going down, hence the subtraction from the height. With
// origin (0, 0), scale 2 and height 100, point (10, 20) becomes pixel (20, 60).
Vec2 Canvas::pointToPixel(const Vec2& p) const {
  return {(p.x - origin_.x) * scaleX_, static_cast<float>(height_) - (p.y - origin_.y) * scaleY_};
}

void Canvas::clear(const Color4B& c) {
  cairo_save(cr_);
  // Replaces the pixels, alpha included, where the default operator would blend a translucent
  // colour over them.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

// Works in pixels, so it must run before beginPaint sets its matrix, and inside a cairo_save so
// that the clip ends with the restore. The y flip swaps top and bottom, which is why the corner is
// taken with min and the size with fabs.
void Canvas::clipToScissor() {
  const GLView* view = Director::getInstance()->getOpenGLView();
  if (!view || !view->isScissorEnabled()) return;
  const Rect r = view->getScissorRect();
  const Vec2 a = pointToPixel(r.origin), b = pointToPixel(Vec2(r.getMaxX(), r.getMaxY()));
  cairo_rectangle(cr_, std::round(std::min(a.x, b.x)), std::round(std::min(a.y, b.y)), std::round(std::fabs(b.x - a.x)),
                  std::round(std::fabs(b.y - a.y)));
  cairo_clip(cr_);
}

// Corners are converted to pixels here and the context's matrix is left alone; only the pattern
// carries a transform.
void Canvas::drawQuads(GLuint textureName, const GLProgram* program, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& modelView) {
  if (!quads || count == 0 || !isUsable()) return;
  const Texture2D* texture = textureName ? Texture2D::getByName(textureName) : nullptr;
  const PixelImage* pixels = texture ? texture->getPixels() : nullptr;
  if (textureName && !pixels) return;  // unknown texture or a picture that cannot be drawn
  const GLProgram::PixelFunction shade = program ? program->getPixelFunction() : nullptr;

  cairo_save(cr_);
  // Without antialiasing a pixel is either inside a shape or not, so two triangles sharing an edge
  // leave no half-covered seam.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  clipToScissor();
  cairo_set_operator(cr_, operatorFor(blend));
  cairo_surface_t* whole = nullptr;
  if (pixels) {
    // Wraps the texture's own pixels without copying them, so this surface must not outlive them.
    // It serves only as a source, which is why the const can be cast away.
    whole = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels->argb.data())), CAIRO_FORMAT_ARGB32,
        pixels->width, pixels->height, pixels->width * 4);
  }
  const bool nearest = texture && texture->getTexParameters().magFilter == GL_NEAREST;
  const bool alphaSource = blend.src == GL_SRC_ALPHA;

  for (size_t i = 0; i < count; ++i) {
    const V3F_C4B_T2F_Quad& q = quads[i];
    const V3F_C4B_T2F* corner[4] = {&q.tl, &q.bl, &q.tr, &q.br};
    Vec2 p[4], t[4];
    for (int k = 0; k < 4; ++k) {
      p[k] = pointToPixel(modelView.transformPoint(Vec2(corner[k]->vertices.x, corner[k]->vertices.y)));
      if (pixels) t[k] = Vec2(corner[k]->texCoords.u * pixels->width, corner[k]->texCoords.v * pixels->height);
    }
    const Color4B c = averageColor(q);
    Multiplier m;
    m.a = c.a;
    // Source-alpha blending multiplies the colour by its alpha, so the vertex alpha goes in here:
    // red 200 at alpha 128 becomes 100. The texel's own alpha is left to squareAlpha.
    m.r = alphaSource ? mul255(c.r, c.a) : c.r;
    m.g = alphaSource ? mul255(c.g, c.a) : c.g;
    m.b = alphaSource ? mul255(c.b, c.a) : c.b;
    m.squareAlpha = alphaSource && texture && texture->hasPremultipliedAlpha();

    if (!pixels) {
      // Alpha 0 draws nothing, except when replacing, where the quad clears the pixels it covers.
      if (m.a == 0 && operatorFor(blend) != CAIRO_OPERATOR_SOURCE) continue;
      const double a = m.a / 255.0;
      // Cairo premultiplies the colour it is given, so alpha is divided out first: red 100 at
      // alpha 128 becomes about 0.78. A colour brighter than its alpha is capped at 1.
      const auto channel = [&](uint32_t v) { return m.a ? std::min(1.0, v / 255.0 / a) : 0.0; };
      cairo_set_source_rgba(cr_, channel(m.r), channel(m.g), channel(m.b), a);
      // The corners are held as tl, bl, tr, br; swapping the last two follows the outline instead
      // of crossing the quad.
      const Vec2 ring[4] = {p[0], p[1], p[3], p[2]};
      polygon(cr_, ring, 4);
      cairo_fill(cr_);
      continue;
    }

    // The texels the quad reads; tinted or shaded quads work on a copy of them.
    cairo_surface_t* source = whole;
    double offsetX = 0, offsetY = 0;
    if (!m.identity() || shade) {
      if (m.a == 0 && !shade) continue;
      float minU = t[0].x, maxU = t[0].x, minV = t[0].y, maxV = t[0].y;
      for (const Vec2& v : t) {
        minU = std::min(minU, v.x);
        maxU = std::max(maxU, v.x);
        minV = std::min(minV, v.y);
        maxV = std::max(maxV, v.y);
      }
      // The box gets one extra texel on each side for bilinear filtering and is then clamped to
      // the picture. With u from 10.2 to 19.5 texels, x0 is 9 and x1 is 21. The lower bound of x0
      // + 1 keeps the copy from being empty.
      const int x0 = std::clamp(static_cast<int>(std::floor(minU)) - 1, 0, pixels->width - 1);
      const int y0 = std::clamp(static_cast<int>(std::floor(minV)) - 1, 0, pixels->height - 1);
      const int x1 = std::clamp(static_cast<int>(std::ceil(maxU)) + 1, x0 + 1, pixels->width);
      const int y1 = std::clamp(static_cast<int>(std::ceil(maxV)) + 1, y0 + 1, pixels->height);
      source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
      cairo_surface_flush(source);
      auto* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source));
      const int stride = cairo_image_surface_get_stride(source) / 4;
      for (int y = y0; y < y1; ++y) {
        uint32_t* row = dst + static_cast<size_t>(y - y0) * stride;
        std::memcpy(row, &pixels->argb[static_cast<size_t>(y) * pixels->width + x0], (x1 - x0) * 4u);
        // The tint comes first, so the pixel function sees tinted texels, as premultiplied values.
        if (!m.identity()) tint(row, x1 - x0, m);
        if (shade) shade(row, x1 - x0);
      }
      // Tells Cairo that its memory was written directly, so it does not rely on anything cached
      // from before.
      cairo_surface_mark_dirty(source);
      offsetX = x0;
      offsetY = y0;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    // Repeats the border texels outwards, so filtering at the picture's edge does not fade into
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    for (Vec2& v : t) v = Vec2(v.x - static_cast<float>(offsetX), v.y - static_cast<float>(offsetY));

    // One map for a parallelogram, otherwise one per triangle (tl, bl, tr) and (bl, br, tr).
    const bool parallelogram = near(p[3], p[1] + p[2] - p[0]) && near(t[3], t[1] + t[2] - t[0]);
    const int triangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int part = 0; part < (parallelogram ? 1 : 2); ++part) {
      const int* idx = triangles[part];
      const Vec2 tp[3] = {t[idx[0]], t[idx[1]], t[idx[2]]}, pp[3] = {p[idx[0]], p[idx[1]], p[idx[2]]};
      cairo_matrix_t map;
      // Cairo wants a pattern's matrix to lead from the drawing to the picture, the reverse of
      // what solveAffine returns. A degenerate piece is skipped.
      if (!solveAffine(tp, pp, &map) || cairo_matrix_invert(&map) != CAIRO_STATUS_SUCCESS) continue;
      cairo_pattern_set_matrix(pattern, &map);
      // Clips only ever narrow, so each piece needs its own save and restore or the next one would
      // be cut by it.
      cairo_save(cr_);
      if (parallelogram) {
        const Vec2 ring[4] = {p[0], p[1], p[3], p[2]};
        polygon(cr_, ring, 4);
      } else {
        polygon(cr_, pp, 3);
      }
      cairo_clip(cr_);
      cairo_set_source(cr_, pattern);
      cairo_paint(cr_);
      cairo_restore(cr_);
    }
    cairo_pattern_destroy(pattern);
    if (source != whole) cairo_surface_destroy(source);
  }
  if (whole) cairo_surface_destroy(whole);
  cairo_restore(cr_);
}

// Leaves the context saved, so each call needs a matching endPaint; otherwise its clip and matrix
// would carry over into later drawing.
cairo_t* Canvas::beginPaint(const Mat4& mv) {
  cairo_save(cr_);
  clipToScissor();
  const double m[6] = {mv.m[0], mv.m[1], mv.m[4], mv.m[5], mv.m[12], mv.m[13]};
  cairo_matrix_t node, toPixel, both;
  cairo_matrix_init(&node, m[0], m[1], m[2], m[3], m[4], m[5]);
  // The formula of pointToPixel as a matrix: the negative y scale is the flip, and the last two
  // values are what the origin maps to at point (0, 0).
  cairo_matrix_init(&toPixel, scaleX_, 0, 0, -scaleY_, -origin_.x * scaleX_, height_ + origin_.y * scaleY_);
  cairo_matrix_multiply(&both, &node, &toPixel);  // node first, then the pixel mapping
  cairo_set_matrix(cr_, &both);
  return cr_;
}

void Canvas::endPaint() { cairo_restore(cr_); }

Color4B Canvas::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !isUsable()) return Color4B(0, 0, 0, 0);
  cairo_surface_flush(surface_);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
  const int stride = cairo_image_surface_get_stride(surface_) / 4;
  const uint32_t p = data[static_cast<size_t>(y) * stride + x];
  const uint32_t a = p >> 24;
  // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  // Alpha 0 gives 0 and avoids the division.
  const auto straight = [a](uint32_t v) {
    return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
  };
  return Color4B(straight(p >> 16 & 0xFF), straight(p >> 8 & 0xFF), straight(p & 0xFF), static_cast<uint8_t>(a));
}

PixelImage Canvas::toImage() const {
  PixelImage image;
  if (!isUsable()) return image;
  cairo_surface_flush(surface_);
  image.width = width_;
  image.height = height_;
  image.argb.resize(static_cast<size_t>(width_) * height_);
  const auto* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Copied row by row because Cairo's stride, in bytes here, may exceed the width. The pixels stay
  // premultiplied.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&image.argb[static_cast<size_t>(y) * width_], data + y * stride, width_ * 4u);
  return image;
}

std::vector<uint8_t> Canvas::encodePng(bool withAlpha) const {
  if (!isUsable()) return {};
  cairo_surface_flush(surface_);
  cairo_surface_t* out = surface_;
  // Copying the premultiplied colours into a surface without alpha makes translucent pixels look
  // as if laid over black.
  if (!withAlpha) {
    out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  std::vector<uint8_t> bytes;
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      out,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* sink = static_cast<std::vector<uint8_t>*>(closure);
        sink->insert(sink->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  if (out != surface_) cairo_surface_destroy(out);
  // A failed write can leave part of a picture behind; clearing it makes an empty result mean
  // failure, which writePng relies on.
  if (status != CAIRO_STATUS_SUCCESS) bytes.clear();
  return bytes;
}

bool Canvas::writePng(const std::string& path, bool withAlpha) const {
  const std::vector<uint8_t> png = encodePng(withAlpha);
  // Checked before the file is opened, so a failed encoding does not truncate an existing picture.
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return file.good();
}

}  // namespace engine
