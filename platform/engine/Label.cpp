#include "platform/engine/Label.h"

#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Byte offsets of code point starts, plus the end.
std::vector<size_t> codePointStarts(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(s.size());
  return starts;
}

// Greedy wrap of one paragraph into lines of at most `maxChars` code points.
void wrapParagraph(const std::string& paragraph, size_t maxChars, std::vector<std::string>* out) {
  const std::vector<size_t> starts = codePointStarts(paragraph);
  const size_t count = starts.size() - 1;
  size_t begin = 0;  // code point index
  while (begin < count) {
    if (count - begin <= maxChars) {
      out->push_back(paragraph.substr(starts[begin]));
      return;
    }
    size_t end = begin + maxChars;  // exclusive
    size_t breakAt = end;
    for (size_t i = end; i > begin; --i) {
      if (paragraph[starts[i]] == ' ') {
        breakAt = i;
        break;
      }
    }
    out->push_back(paragraph.substr(starts[begin], starts[breakAt] - starts[begin]));
    begin = breakAt;
    while (begin < count && paragraph[starts[begin]] == ' ') ++begin;
  }
}
}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createAutoreleased<Label>(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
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
  return static_cast<float>(codePoints(text)) * fontSize * kAdvancePerSize;
}

void Label::layout() {
  lines_.clear();
  const float advance = fontSize_ * kAdvancePerSize;
  const size_t maxChars =
      dimensions_.width > 0 ? std::max<size_t>(1, static_cast<size_t>(std::floor(dimensions_.width / advance + 1e-4f)))
                            : 0;
  size_t start = 0;
  while (true) {
    const size_t nl = text_.find('\n', start);
    const std::string paragraph = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (maxChars == 0 || paragraph.empty()) {
      lines_.push_back(paragraph);
    } else {
      wrapParagraph(paragraph, maxChars, &lines_);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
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
  hAlignment_ = h;
  vAlignment_ = v;
}

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (lines_.empty()) return;
  const Color3B& tint = getDisplayedColor();
  const Color4B c(static_cast<uint8_t>(textColor_.r * tint.r / 255), static_cast<uint8_t>(textColor_.g * tint.g / 255),
                  static_cast<uint8_t>(textColor_.b * tint.b / 255),
                  static_cast<uint8_t>(textColor_.a * getDisplayedOpacity() / 255));
  quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
  command_.init(getGlobalZOrder(), 0, getGLProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad_, 1, transform, flags);
  renderer->addCommand(&command_);
}

}  // namespace engine
