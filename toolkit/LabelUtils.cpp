/*
 * Builds labels in one fixed font, from given text or from a string-table key; the key variant
 * only looks up the text and hands over to the other.
 */
#include "toolkit/LabelUtils.h"

#include "data/StringTableData.h"
#include "platform/engine/Label.h"

engine::Label* LabelUtils::createLabel(const std::string& text, float fontSize, const engine::Vec2& anchor,
                                       const engine::Color4B& colour) {
  engine::Label* label = engine::Label::createWithSystemFont(
      text, FontName, fontSize, engine::Size::ZERO, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
  // The setters below need a label, so a failed creation is passed on as null.
  if (!label) return nullptr;
  label->setAnchorPoint(anchor);
  label->setTextColor(colour);
  return label;
}

engine::Label* LabelUtils::createLabelWithKey(const std::string& key, float fontSize, const engine::Vec2& anchor,
                                              const engine::Color4B& colour) {
  return createLabel(StringTableData::getInstance()->getString(key), fontSize, anchor, colour);
}
