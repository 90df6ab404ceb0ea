#pragma once
// The one font the stand-in draws text with, loaded through FreeType on first use: glyph indices,
// real advances and vertical metrics, and the Cairo face that draws its glyphs. Main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

class FontFace {
 public:
  // The build's font file; null when it cannot be loaded (reported once).
  static FontFace* getDefault();

  explicit FontFace(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  bool isLoaded() const { return face_ != nullptr; }

  // 0 when the font lacks the code point.
  unsigned glyphIndex(char32_t codePoint) const;
  // In points at font size `size`.
  float advance(char32_t codePoint, float size) const;
  float ascender(float size) const;   // above the baseline
  float descender(float size) const;  // below it, positive
  float lineHeight(float size) const;
  cairo_font_face_t* cairoFace() const { return cairoFace_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  cairo_font_face_t* cairoFace_ = nullptr;
  mutable std::unordered_map<char32_t, int> advances_;  // font units
};

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
