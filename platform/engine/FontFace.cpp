#include "platform/engine/FontFace.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#ifndef GLIMMER_FONT_FILE
#define GLIMMER_FONT_FILE "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
#endif

namespace engine {

FontFace* FontFace::getDefault() {
  static FontFace* font = [] {
    auto* loaded = new FontFace(GLIMMER_FONT_FILE);
    if (!loaded->isLoaded()) std::fprintf(stderr, "FontFace: cannot load %s; text is not drawn\n", GLIMMER_FONT_FILE);
    return loaded;
  }();
  return font->isLoaded() ? font : nullptr;
}

FontFace::FontFace(const std::string& path) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0 || face_->units_per_EM == 0) {
    face_ = nullptr;
    return;
  }
  cairoFace_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
}

FontFace::~FontFace() {
  if (cairoFace_) cairo_font_face_destroy(cairoFace_);
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

unsigned FontFace::glyphIndex(char32_t codePoint) const {
  return face_ ? FT_Get_Char_Index(face_, codePoint) : 0;
}

float FontFace::advance(char32_t codePoint, float size) const {
  if (!face_) return 0;
  auto found = advances_.find(codePoint);
  if (found == advances_.end()) {
    int units = 0;
    const unsigned index = glyphIndex(codePoint);
    if (index != 0 && FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) == 0) {
      units = static_cast<int>(face_->glyph->advance.x);
    } else if (index == 0) {
      units = face_->units_per_EM / 2;  // a missing glyph keeps half an em
    }
    found = advances_.emplace(codePoint, units).first;
  }
  return static_cast<float>(found->second) * size / face_->units_per_EM;
}

float FontFace::ascender(float size) const {
  return face_ ? static_cast<float>(face_->ascender) * size / face_->units_per_EM : 0;
}

float FontFace::descender(float size) const {
  return face_ ? static_cast<float>(-face_->descender) * size / face_->units_per_EM : 0;
}

float FontFace::lineHeight(float size) const {
  return face_ ? static_cast<float>(face_->height) * size / face_->units_per_EM : 0;
}

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = cp << 6 | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine
