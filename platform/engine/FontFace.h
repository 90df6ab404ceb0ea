#pragma once
// The fonts the stand-in draws text with, loaded through FreeType on first use: the fallback font that
// covers Japanese and both Chinese scripts, then a Latin font for what it lacks. Glyph lookup, real
// advances, vertical metrics (of the first font) and the Cairo faces that draw the glyphs. Main thread.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

class FontFace {
 public:
  struct Glyph {
    unsigned index = 0;  // 0: no font has it
    size_t face = 0;
  };

  // The build's fonts; null when none loads (reported once).
  static const FontFace* getDefault();

  // Files in lookup order; those that fail to load are left out.
  explicit FontFace(const std::vector<std::string>& paths);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  bool isLoaded() const { return !faces_.empty(); }

  Glyph glyph(char32_t codePoint) const;
  // In points at font size `size`; a missing glyph keeps half an em.
  float advance(char32_t codePoint, float size) const;
  float ascender(float size) const;   // above the baseline
  float descender(float size) const;  // below it, positive
  float lineHeight(float size) const;
  cairo_font_face_t* cairoFace(size_t face) const { return faces_[face].cairo; }

 private:
  struct Face {
    FT_Face ft;
    cairo_font_face_t* cairo;
  };
  FT_Library library_ = nullptr;
  std::vector<Face> faces_;
  mutable std::unordered_map<char32_t, float> advances_;  // ems
};

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
