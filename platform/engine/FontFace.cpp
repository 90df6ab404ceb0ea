/*
 * Loads a list of font files through FreeType and answers glyph and measurement questions from
 * them. A code point is looked up in the faces in order, and the first face that has it supplies
 * both the glyph and its advance. Measurements are held in font units or ems and multiplied by the
 * requested size at the end.
 */
#include "platform/engine/FontFace.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#ifndef GLIMMER_FONT_FILE
#define GLIMMER_FONT_FILE "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
#endif
#ifndef GLIMMER_LATIN_FONT_FILE
#define GLIMMER_LATIN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

// The static initialiser runs once, so a failed load is neither retried nor reported again. One
// loaded face out of the two is enough for a non-null result.
const FontFace* FontFace::getDefault() {
  static const FontFace* fonts = [] {
    auto* loaded = new FontFace({GLIMMER_FONT_FILE, GLIMMER_LATIN_FONT_FILE});
    if (!loaded->isLoaded()) std::fprintf(stderr, "FontFace: cannot load %s; text is not drawn\n", GLIMMER_FONT_FILE);
    return loaded;
  }();
  return fonts->isLoaded() ? fonts : nullptr;
}

FontFace::FontFace(const std::vector<std::string>& paths) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  for (const std::string& path : paths) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) continue;
    // A face without an em size, such as a bitmap-only font, would cause a division by zero in
    // advance and perEm.
    if (face->units_per_EM == 0) {
      FT_Done_Face(face);
      continue;
    }
    faces_.push_back({face, cairo_ft_font_face_create_for_ft_face(face, 0)});
  }
}

FontFace::~FontFace() {
  for (Face& face : faces_) {
    // Released in order of dependence: the Cairo face refers to the FreeType face, which belongs
    // to the library.
    cairo_font_face_destroy(face.cairo);
    FT_Done_Face(face.ft);
  }
  if (library_) FT_Done_FreeType(library_);
}

FontFace::Glyph FontFace::glyph(char32_t codePoint) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    // FreeType returns index 0 for a character the face lacks, so the search moves on to the next
    // face.
    if (const unsigned index = FT_Get_Char_Index(faces_[i].ft, codePoint)) return {index, i};
  }
  return {};
}

// Caches the width in ems, so one entry serves every size: 1024 units of 2048 per em is 0.5, or 12
// points at size 24. The cache changes inside a const method without a lock.
float FontFace::advance(char32_t codePoint, float size) const {
  if (faces_.empty()) return 0;
  auto found = advances_.find(codePoint);
  if (found == advances_.end()) {
    float ems = 0.5f;
    const Glyph g = glyph(codePoint);
    FT_Face face = faces_[g.face].ft;
    if (g.index != 0 && FT_Load_Glyph(face, g.index, FT_LOAD_NO_SCALE) == 0) {
      ems = static_cast<float>(face->glyph->advance.x) / static_cast<float>(face->units_per_EM);
    }
    found = advances_.emplace(codePoint, ems).first;
  }
  return found->second * size;
}

namespace {
float perEm(FT_Face face, long units, float size) {
  return static_cast<float>(units) * size / static_cast<float>(face->units_per_EM);
}
}  // namespace

float FontFace::ascender(float size) const {
  return faces_.empty() ? 0 : perEm(faces_[0].ft, faces_[0].ft->ascender, size);
}

float FontFace::descender(float size) const {
  // FreeType gives the descender as negative below the baseline, hence the sign change.
  return faces_.empty() ? 0 : perEm(faces_[0].ft, -faces_[0].ft->descender, size);
}

float FontFace::lineHeight(float size) const {
  return faces_.empty() ? 0 : perEm(faces_[0].ft, faces_[0].ft->height, size);
}

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E3 81 82 it leaves 3, and the loop then
    // gives 0xC1 and finally 0x3042.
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
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine
