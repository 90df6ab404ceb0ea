/*
 * Breaks text into lines, sizes the node to them and later paints them glyph by glyph with cairo.
 * Each change of text, font size or dimensions runs layout, which rebuilds lines_, the content
 * size and the quad corners. Drawing takes two steps: draw queues a quad command with the label as
 * its painter, and paint puts the glyphs on a canvas. Both layout and paint take their cell widths
 * from advances, so wrapping and drawing agree as long as the metrics switch is not changed in
 * between.
 */
#include "platform/engine/Label.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/FontFace.h"
#include "platform/engine/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool realMetrics = false;

// Null means fixed metrics, either because real ones are off or because no default font is
// available.
const FontFace* metricsFont() { return realMetrics ? FontFace::getDefault() : nullptr; }

// Byte offsets of code point starts, plus the end.
std::vector<size_t> codePointStarts(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point. "aé"
    // takes three bytes and gives 0, 1, 3.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  // The end entry lets callers take code point i as the bytes from starts[i] to starts[i + 1], and
  // makes the count size() - 1 even for empty text.
  starts.push_back(s.size());
  return starts;
}

// Advance of each code point of `s` (one per code point start).
std::vector<float> advances(const std::string& s, float fontSize) {
  const FontFace* font = metricsFont();
  if (!font) return std::vector<float>(codePointStarts(s).size() - 1, fontSize * Label::kAdvancePerSize);
  std::vector<float> out;
  for (char32_t cp : decodeUtf8(s)) out.push_back(font->advance(cp, fontSize));
  return out;
}

// Greedy wrap of one paragraph into lines of at most `maxWidth`.
void wrapParagraph(const std::string& paragraph, float fontSize, float maxWidth, std::vector<std::string>* out) {
  const std::vector<size_t> starts = codePointStarts(paragraph);
  const std::vector<float> widths = advances(paragraph, fontSize);
  const size_t count = starts.size() - 1;
  // The slack absorbs rounding in the summed widths, so text that fits exactly is not wrapped.
  const float slack = fontSize * Label::kAdvancePerSize * 1e-4f;
  size_t begin = 0;  // code point index
  while (begin < count) {
    // Taking one code point even when it is too wide guarantees progress; otherwise a very small
    // maxWidth would loop forever.
    size_t end = begin;  // exclusive: the most code points that fit, at least one
    float width = 0;
    while (end < count && (end == begin || width + widths[end] <= maxWidth + slack)) width += widths[end++];
    if (end == count) {
      out->push_back(paragraph.substr(starts[begin]));
      return;
    }
    size_t breakAt = end;
    // Looks back for the last space, beginning with the code point just after the fitting ones. At
    // size 10 and width 30 five cells of 6 fit, so "ab cdef" breaks at the space into "ab" and
    // "cdef", while "abcdefg" has no space and is cut into "abcde" and "fg". A space at begin
    // itself is not used, as it would give an empty line.
    for (size_t i = end; i > begin; --i) {
      if (paragraph[starts[i]] == ' ') {
        breakAt = i;
        break;
      }
    }
    out->push_back(paragraph.substr(starts[begin], starts[breakAt] - starts[begin]));
    // Spaces at the break belong to neither line.
    begin = breakAt;
    while (begin < count && paragraph[starts[begin]] == ' ') ++begin;
  }
}
}  // namespace

void Label::setRealFontMetrics(bool real) { realMetrics = real; }

bool Label::usesRealFontMetrics() { return metricsFont() != nullptr; }

float Label::lineHeightFor(float fontSize) {
  const FontFace* font = metricsFont();
  return font ? font->lineHeight(fontSize) : fontSize * kLineHeightPerSize;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createAutoreleased<Label>(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
  // A positive font size is an invariant, kept by setSystemFontSize too, which ignores other
  // values.
  if (!Node::init() || fontSize <= 0) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  text_ = text;
  font_ = font;
  fontSize_ = fontSize;
  dimensions_ = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  layout();
  return true;
}

float Label::measureWidth(const std::string& text, float fontSize) {
  float width = 0;
  for (float advance : advances(text, fontSize)) width += advance;
  return width;
}

void Label::layout() {
  lines_.clear();
  size_t start = 0;
  while (true) {
    const size_t nl = text_.find('\n', start);
    const std::string paragraph = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Empty paragraphs are added here because wrapParagraph yields no line for them, and blank
    // lines would vanish. "a\n\nb" gives three lines.
    if (dimensions_.width <= 0 || paragraph.empty()) {
      lines_.push_back(paragraph);
    } else {
      wrapParagraph(paragraph, fontSize_, dimensions_.width, &lines_);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // The loop leaves one empty line for empty text; dropping it gives zero height and lets draw
  // return early.
  if (text_.empty()) lines_.clear();
  float widest = 0;
  for (const auto& line : lines_) widest = std::max(widest, measureWidth(line, fontSize_));
  const float width = dimensions_.width > 0 ? dimensions_.width : widest;
  const float height =
      dimensions_.height > 0 ? dimensions_.height : static_cast<float>(lines_.size()) * getLineHeight();
  setContentSize(Size(width, height));
  quad_.bl.vertices = {0, 0, 0};
  quad_.br.vertices = {width, 0, 0};
  quad_.tl.vertices = {0, height, 0};
  quad_.tr.vertices = {width, height, 0};
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void Label::setSystemFontSize(float size) {
  if (size <= 0) return;
  fontSize_ = size;
  layout();
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
  layout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  // No layout is needed: alignment moves lines only inside the content box, and paint reads it
  // each time.
  hAlignment_ = h;
  vAlignment_ = v;
}

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

// Text colour times the node's displayed tint and opacity, channel by channel: 200 under a tint of
// 128 gives 200 * 128 / 255 = 100.
Color4B Label::drawnColor() const {
  const Color3B& tint = getDisplayedColor();
  return Color4B(static_cast<uint8_t>(textColor_.r * tint.r / 255), static_cast<uint8_t>(textColor_.g * tint.g / 255),
                 static_cast<uint8_t>(textColor_.b * tint.b / 255),
                 static_cast<uint8_t>(textColor_.a * getDisplayedOpacity() / 255));
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (lines_.empty()) return;
  const Color4B c = drawnColor();
  quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
  // The command gets the address of quad_, and the renderer that of command_; both are members so
  // that they outlive this call.
  command_.init(getGlobalZOrder(), 0, getGLProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad_, 1, transform, flags);
  command_.setPainter(this);
  renderer->addCommand(&command_);
}

void Label::paint(Canvas& canvas, const Mat4& modelView) const {
  const FontFace* font = FontFace::getDefault();
  const Color4B c = drawnColor();
  // These exits come before beginPaint, so each beginPaint is matched by the endPaint at the
  // bottom.
  if (!font || c.a == 0 || lines_.empty()) return;
  cairo_t* cr = canvas.beginPaint(modelView);
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  const Size size = getContentSize();
  const float lineHeight = getLineHeight();
  const float block = lineHeight * static_cast<float>(lines_.size());
  // Upper edge of the text block, with y pointing up. For height 100 and a block of 48, TOP gives
  // 100, BOTTOM 48 and CENTER 74, which leaves 26 above and below.
  const float top = vAlignment_ == TextVAlignment::TOP      ? size.height
                    : vAlignment_ == TextVAlignment::BOTTOM ? block
                                                            : size.height - (size.height - block) / 2;
  // The glyph's em box sits in the middle of the line box.
  const float ascent = font->ascender(fontSize_), descent = font->descender(fontSize_);
  // Scales the ascent so that ascent and descent together fill exactly one font size.
  const float emAscent = ascent + descent > 0 ? fontSize_ * ascent / (ascent + descent) : fontSize_;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::u32string codePoints = decodeUtf8(lines_[i]);
    const std::vector<float> cells = advances(lines_[i], fontSize_);
    float width = 0;
    for (float cell : cells) width += cell;
    float x = hAlignment_ == TextHAlignment::LEFT    ? 0
              : hAlignment_ == TextHAlignment::RIGHT ? size.width - width
                                                     : (size.width - width) / 2;
    const float baseline = top - lineHeight * static_cast<float>(i) - (lineHeight - fontSize_) / 2 - emAscent;
    for (size_t k = 0; k < codePoints.size() && k < cells.size(); ++k) {
      const FontFace::Glyph glyph = font->glyph(codePoints[k]);
      const float real = font->advance(codePoints[k], fontSize_);
      if (glyph.index != 0 && real > 0) {
        // Glyphs wider than their cell are narrowed, narrower ones centred. In a cell of 12, a
        // glyph of 15 is squeezed to 0.8 and one of 8 is shifted by 2.
        const float squeeze = std::min(1.f, cells[k] / real);
        cairo_save(cr);
        cairo_set_font_face(cr, font->cairoFace(glyph.face));
        cairo_set_font_size(cr, fontSize_);
        cairo_translate(cr, x + (cells[k] - real * squeeze) / 2, baseline);
        // The negative y scale turns the glyph upright, as cairo glyphs are laid out with y down
        // and here y points up.
        cairo_scale(cr, squeeze, -1);
        cairo_glyph_t g{glyph.index, 0, 0};
        cairo_show_glyphs(cr, &g, 1);
        cairo_restore(cr);
      }
      // The pen advances even when the glyph is missing or has no width, so later cells keep their
      // place.
      x += cells[k];
    }
  }
  canvas.endPaint();
}

}  // namespace engine
