/*
 * Draws a placeholder picture with Cairo and encodes it as PNG or lossless WebP. Both encoders
 * start from the same painted surface, so a path and size give the same picture in either format.
 * Cairo's PNG writer converts the premultiplied pixels itself, while the WebP path does so by
 * hand. Bad sizes and encoding failures are reported as exceptions.
 */
#include "PictureWriter.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#ifndef GLIMMER_LATIN_FONT_FILE
#define GLIMMER_LATIN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace packgen {
namespace {

// The font the names (Latin file names) are written in; null when it cannot be loaded (pictures then carry no name).
cairo_font_face_t* nameFont() {
  // The initialiser runs once, so a failed load is remembered and not tried again. The library and
  // face are not released because the Cairo face goes on using them.
  static cairo_font_face_t* face = []() -> cairo_font_face_t* {
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    if (FT_New_Face(library, GLIMMER_LATIN_FONT_FILE, 0, &ft) != 0) return nullptr;
    return cairo_ft_font_face_create_for_ft_face(ft, 0);  // kept for the process
  }();
  return face;
}

struct Rgb {
  double r, g, b;
};

// A colour of the path's own: hue from its hash, fixed saturation and value.
Rgb colourFor(const std::string& path) {
  // FNV-1a over the path's bytes, wrapping at 32 bits, so a path keeps its colour from run to run.
  uint32_t hash = 2166136261u;
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  // Hue is in sixths of the circle, 0 up to but not including 6. Saturation comes from other hash
  // bits and runs from 0.45 to 0.74.
  const double h = (hash % 360) / 60.0, s = 0.45 + (hash >> 9) % 30 / 100.0, v = 0.80;
  // HSV to RGB: hue 1.5 with saturation 0.5 gives c = 0.4, x = 0.2, m = 0.4, and in sector 1 the
  // colour (0.6, 0.8, 0.4).
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2) - 1)), m = v - c;
  const int sector = static_cast<int>(h);
  const Rgb rgb = sector == 0   ? Rgb{c, x, 0}
                  : sector == 1 ? Rgb{x, c, 0}
                  : sector == 2 ? Rgb{0, c, x}
                  : sector == 3 ? Rgb{0, x, c}
                  : sector == 4 ? Rgb{x, 0, c}
                                : Rgb{c, 0, x};
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface paint(uint32_t width, uint32_t height, const std::string& path) {
  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    throw std::invalid_argument("picture size must be 1..16384");
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)),
                  cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  const Rgb fill = colourFor(path);
  cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, 0.88);
  cairo_paint(cr);
  // The border: one pixel, dark.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgba(cr, fill.r * 0.3, fill.g * 0.3, fill.b * 0.3, 1);
  cairo_set_line_width(cr, 1);
  // A line one unit wide is centred on its path, so the half-pixel inset makes it cover exactly
  // the outermost pixels.
  cairo_rectangle(cr, 0.5, 0.5, width - 1.0, height - 1.0);
  cairo_stroke(cr);
  // The short name, repeated across the picture so that any part of a sheet shows it.
  if (cairo_font_face_t* font = nameFont(); font && width > 4 && height > 4) {
    const std::string name = std::filesystem::path(path).stem().string();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_font_face(cr, font);
    // The smaller of a height limit and a width limit: 100 x 50 with a ten-character name gives
    // min(20, 16) = 16. The lower clamp keeps long names at 5, even if they then run past the
    // edge.
    const double size =
        std::clamp(std::min(height * 0.4, (width - 4.0) / (0.6 * static_cast<double>(name.size()))), 5.0, 28.0);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, name.c_str(), &extents);
    // Both steps grow with the font size, which is at least 5, so the loops always advance.
    const double stepX = extents.x_advance + size * 2, stepY = size * 2.5;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    for (double y = 2 + size; y < height + 0.0; y += stepY) {
      for (double x = 2; x < width + 0.0; x += stepX) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, name.c_str());
      }
    }
  }
  cairo_destroy(cr);
  // Pending drawing must reach the memory before makeWebp reads the pixels directly.
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace

std::vector<uint8_t> makePng(uint32_t width, uint32_t height, const std::string& path) {
  Surface surface = paint(width, height, path);
  std::vector<uint8_t> out;
  // Cairo delivers the file in pieces through a C callback, which cannot capture; the output
  // vector travels as the sink pointer.
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface.get(),
      [](void* sink, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(sink);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("PNG encoding failed");
  return out;
}

std::vector<uint8_t> makeWebp(uint32_t width, uint32_t height, const std::string& path) {
  Surface surface = paint(width, height, path);
  // Cairo keeps premultiplied native-endian words; the encoder takes straight RGBA bytes.
  const auto* words = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()));
  // The stride is in bytes and may include padding, so rows are stepped by it and not by the
  // width.
  const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
  std::vector<uint8_t> rgba(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = words[size_t{y} * stride + x];
      const uint32_t a = p >> 24;
      uint8_t* o = &rgba[(size_t{y} * width + x) * 4];
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = p >> (16 - 8 * k) & 0xFF;
        // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 becomes 128. Alpha 0
        // is handled apart to avoid dividing by zero.
        o[k] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
      }
      o[3] = static_cast<uint8_t>(a);
    }
  }
  uint8_t* encoded = nullptr;
  const size_t size = WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                                             static_cast<int>(width * 4), &encoded);
  if (size == 0) throw std::runtime_error("WebP encoding failed");
  // The encoder allocated this buffer, so it is copied and then returned with WebPFree.
  std::vector<uint8_t> out(encoded, encoded + size);
  WebPFree(encoded);
  return out;
}

}  // namespace packgen
