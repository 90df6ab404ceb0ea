/*
 * Fills a timed banner with a creature picture and a line of text. Both init forms end in the
 * numeric one, which stores the values and hands timing and closing to the base class; setContents
 * later reads the stored values.
 */
#include "survey/SurveyNotification.h"

#include "data/MorvilDataUtils.h"
#include "dialogs/DialogArgs.h"
#include "platform/engine/Color.h"
#include "platform/engine/Label.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Sprite.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"

#include <utility>

namespace {

constexpr const char* MorvilNode = "null_morvil";
constexpr const char* TextNode = "null_text";
constexpr float FontSize = 30.0f;
constexpr int32_t PictureVariant = 1;
// The part of a survey picture the banner shows.
const engine::Rect PictureRect(128.0f, 0.0f, 128.0f, 128.0f);

}  // namespace

bool SurveyNotification::init(uint32_t morvil, uint32_t area, const std::string& line, std::function<void()> onClosed) {
  // The fields are set before the base init runs, so they are ready whenever the base asks for the
  // contents.
  morvilId = morvil;
  surveyAreaId = area;
  text = line;
  return BannerNotification::init(BannerPath, std::move(onClosed), DisplaySeconds);
}

bool SurveyNotification::init(const std::string& morvilIdText, const std::string& surveyAreaIdText,
                              const std::string& line, std::function<void()> onClosed) {
  const auto morvil = dialogargs::parseId(morvilIdText);
  const auto area = dialogargs::parseId(surveyAreaIdText);
  // If either id fails to parse, nothing has been stored yet and onClosed is not passed on.
  if (!morvil || !area) return false;
  return init(*morvil, *area, line, std::move(onClosed));
}

void SurveyNotification::setContents() {
  AnimationSpriteNode* banner = getBanner();
  if (engine::Node* anchor = banner->getNodeByNameRecursive(MorvilNode)) {
    const std::string path =
        MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::SurveyTexture, morvilId, surveyAreaId, PictureVariant);
    // PictureRect cuts out x 128 to 256 and y 0 to 128 of the texture. A picture that can't be
    // made is left out, and the text is still added.
    if (auto* picture = engine::Sprite::create(path, PictureRect)) anchor->addChild(picture);
  }
  if (engine::Node* anchor = banner->getNodeByNameRecursive(TextNode)) {
    if (auto* label = LabelUtils::createLabel(text, FontSize, engine::Vec2(0.5f, 0.5f), engine::Color4B::BLACK)) {
      anchor->addChild(label);
    }
  }
}
