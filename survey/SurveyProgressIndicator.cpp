/*
 * Converts a float percentage to whole tenths, picks the layout animation from them and writes
 * them digit by digit into the child nodes. The binder and the pop-up share this path and differ
 * only in the cell table they pass.
 */
#include "survey/SurveyProgressIndicator.h"

#include "toolkit/AnimationEffect.h"
#include "toolkit/AnimationSpriteNode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SurveyProgressIndicator {

namespace {

constexpr uint32_t MaxTenthsBelowComplete = 999;
constexpr uint32_t CompleteTenths = 100;

}  // namespace

Layout chooseLayout(float percent) {
  // NaN needs its own test: std::max would hand it back, it would fail the check against 100, and
  // converting it to an integer is undefined.
  const float p = std::isnan(percent) ? 0.0f : std::max(percent, 0.0f);
  if (p >= 100.0f) return {CompleteLayout, CompleteTenths};
  // Rounded in float, as the percentage is a float: 9.95 shows 10.0 and 99.95 shows 99.9.
  const auto tenths = std::min(static_cast<uint32_t>(std::round(p * 10.0f)), MaxTenthsBelowComplete);
  return {tenths < 100 ? OneDigitLayout : TwoDigitLayout, tenths};
}

void setProgress(const CellTable& cells, AnimationSpriteNode* node, float percent) {
  if (!node) return;
  const Layout layout = chooseLayout(percent);
  node->setAnimation(layout.animation, false);
  setDigits(cells, node, layout.tenths);
}

void setDigits(const CellTable& cells, AnimationSpriteNode* node, uint32_t value) {
  if (!node || value == 0) return;
  for (int i = 0;; ++i) {
    auto* digit = dynamic_cast<AnimationSpriteNode*>(node->getNodeByName("digit_" + std::to_string(i)));
    if (!digit) return;
    digit->remapCell(cells[0], cells[value % 10]);
    // 37.5 % arrives as 375 and writes 5, 7 and 3 into digit_0 to digit_2. 0.5 % arrives as 5 and
    // stops here, so digit_1 keeps its 0.
    if (value < 10) return;
    value /= 10;
  }
}

AnimationEffect* createProgressPopup(float percent) {
  AnimationEffect* effect = AnimationEffect::create(PopupPath, OneDigitLayout);
  if (effect) setProgress(PopupCells, effect->getAnimationNode(), percent);
  return effect;
}

}  // namespace SurveyProgressIndicator
