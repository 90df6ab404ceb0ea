/*
 * Shows a banner whose text names one survey area. Both init forms end in the numeric one, which
 * stores the id and hands path, close callback and display time to BannerNotification;
 * setContents() builds the line from the area's name and hangs it on a node of the banner.
 */
#include "survey/BizarreNotification.h"

#include "data/StringTableData.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/DialogArgs.h"
#include "platform/engine/Color.h"
#include "platform/engine/Label.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"

#include <utility>

namespace {

constexpr const char* TextNode = "null_text";
constexpr float FontSize = 30.0f;

}  // namespace

bool BizarreNotification::init(uint32_t area, std::function<void()> onClosed) {
  // Stored before the base init, so that setContents() finds the id even if it runs within it.
  surveyAreaId = area;
  return BannerNotification::init(BannerPath, std::move(onClosed), DisplaySeconds);
}

bool BizarreNotification::init(const std::string& surveyAreaIdText, std::function<void()> onClosed) {
  const auto area = dialogargs::parseId(surveyAreaIdText);
  if (!area) return false;
  return init(*area, std::move(onClosed));
}

void BizarreNotification::setContents() {
  engine::Node* anchor = getBanner()->getNodeByNameRecursive(TextNode);
  // Without the anchor node the banner gets no text.
  if (!anchor) return;
  const std::string name = SurveyAreaListData::getInstance()->getSurveyAreaName(surveyAreaId, "");
  const std::string line = StringTableData::getInstance()->getString(TextKey, {name});
  if (auto* label = LabelUtils::createLabel(line, FontSize, engine::Vec2(0.5f, 0.5f), engine::Color4B::BLACK)) {
    anchor->addChild(label);
  }
}
