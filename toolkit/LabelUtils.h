#pragma once
// The system-font labels screens put on their anchor nodes: one font, centred text, no bounding box.

#include "platform/engine/Color.h"
#include "platform/engine/Vec2.h"

#include <string>

namespace engine {
class Label;
}

class LabelUtils {
 public:
  static constexpr const char* FontName = "Thonburi";

  // Autoreleased; null only when the engine cannot make a label.
  static engine::Label* createLabel(const std::string& text, float fontSize, const engine::Vec2& anchor,
                                    const engine::Color4B& colour);
  // The text-table string of `key` (no arguments) as the text.
  static engine::Label* createLabelWithKey(const std::string& key, float fontSize, const engine::Vec2& anchor,
                                           const engine::Color4B& colour);
};
