#pragma once
// A system-font text label. By default its metrics are deterministic:
//   advance of every code point = font size × 0.6, line height = font size × 1.2,
// and the CPU renderer draws each glyph of the real font into its box (narrowed when wider). With real
// font metrics switched on (a process-wide switch of the host), layout uses the font's own advances and
// line height instead.
// Lines break at "\n"; with a non-zero dimension width, lines also wrap at that width (at spaces when
// possible, otherwise inside a word). Content size: the dimension where it is non-zero, otherwise the
// widest line × the number of lines' height. The anchor is the middle.

#include "platform/engine/Node.h"
#include "platform/engine/Painter.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/VertexTypes.h"

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

class Label : public Node, public Painter {
 public:
  static constexpr float kAdvancePerSize = 0.6f;
  static constexpr float kLineHeightPerSize = 1.2f;

  static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);
  bool init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
            TextHAlignment hAlignment, TextVAlignment vAlignment);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setSystemFontName(const std::string& font) { font_ = font; }
  const std::string& getSystemFontName() const { return font_; }
  void setSystemFontSize(float size);
  float getSystemFontSize() const { return fontSize_; }
  // Zero on a side leaves that side to the text.
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return dimensions_; }
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  TextVAlignment getVerticalAlignment() const { return vAlignment_; }
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }

  // The laid-out lines and their widths.
  const std::vector<std::string>& getLines() const { return lines_; }
  int getStringNumLines() const { return static_cast<int>(lines_.size()); }
  float getLineHeight() const { return lineHeightFor(fontSize_); }
  // Width of `text` on one line.
  static float measureWidth(const std::string& text, float fontSize);
  static float lineHeightFor(float fontSize);

  // Labels laid out after the switch use the font's real metrics (when the font loads).
  static void setRealFontMetrics(bool real);
  static bool usesRealFontMetrics();

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void paint(Canvas& canvas, const Mat4& modelView) const override;

 private:
  void layout();
  Color4B drawnColor() const;

  std::string text_;
  std::string font_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlignment_ = TextHAlignment::LEFT;
  TextVAlignment vAlignment_ = TextVAlignment::TOP;
  Color4B textColor_ = Color4B::WHITE;
  std::vector<std::string> lines_;
  V3F_C4B_T2F_Quad quad_{};
  QuadCommand command_;
};

}  // namespace engine
