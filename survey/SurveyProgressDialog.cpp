/*
 * Turns the saved survey figures of one area into a binder window. init() collects the counts,
 * hands the base class the texts and the close button, and only once the base has succeeded puts
 * the percentage and the award pictures on the window. Those last steps rely on surveyAreaId and
 * window being set by then.
 */
#include "survey/SurveyProgressDialog.h"

#include "data/GameState.h"
#include "model/SurveyAreaUtils.h"
#include "survey/SurveyProgressIndicator.h"
#include "toolkit/AnimationSpriteNode.h"

#include <string>

namespace {

constexpr int TextSize = 30;
constexpr int AlignLeft = 0;
constexpr int AlignRight = 2;
constexpr int AlignMiddle = 1;
const engine::Vec2 MiddleLeft{0.0f, 0.5f};

// 3 found of 12 listed gives "3/12". A total of zero needs no special case, as nothing is divided.
std::string outOf(uint32_t part, uint32_t whole) { return std::to_string(part) + "/" + std::to_string(whole); }

}  // namespace

SurveyProgressDialog::~SurveyProgressDialog() = default;

bool SurveyProgressDialog::init(uint32_t areaId) {
  // Stored first because setIcons() takes the area from this member, not from a parameter.
  surveyAreaId = areaId;
  const uint32_t listed = SurveyAreaUtils::getNumberOfRareMorvils(areaId);
  const uint32_t found = SurveyAreaUtils::getNumberOfFoundRareMorvils(areaId);
  const uint32_t finished = SurveyAreaUtils::getNumberOfFinishedRareMorvils(areaId);

  TextMap texts;
  texts.emplace("null_text_01",
                TextData{"INVESTIGATION_BINDER_TEXT", true, TextSize, AlignLeft, AlignMiddle, MiddleLeft});
  texts.emplace("text_box_medal",
                TextData{"INVESTIGATION_BINDER_MEDAL_TEXT", true, TextSize, AlignLeft, AlignMiddle, MiddleLeft});
  texts.emplace("text_box_medal", TextData{outOf(found, listed), false, TextSize, AlignRight, AlignMiddle, MiddleLeft});
  texts.emplace("text_box_trophy",
                TextData{"INVESTIGATION_BINDER_TROPHY_TEXT", true, TextSize, AlignLeft, AlignMiddle, MiddleLeft});
  texts.emplace("text_box_trophy",
                TextData{outOf(finished, listed), false, TextSize, AlignRight, AlignMiddle, MiddleLeft});
  ButtonMap buttons;
  buttons.emplace("button_close", ButtonData{[] { return 0; }, true});
  if (!NewDialog::init(
          WindowPath, ButtonSetPath, "", {}, "", texts, {}, {}, buttons, {}, [](int) {}, false)) {
    return false;
  }
  // Has to follow the base init: setProgress() and both icon setters do nothing while window is
  // null.
  setProgress(SurveyAreaUtils::getSurveyProgress(areaId));
  setIcons();
  return true;
}

void SurveyProgressDialog::setProgress(float percent) {
  if (!window) return;
  // A missing node, or one of another type, becomes null here; the indicator ignores null, so the
  // binder still opens.
  auto* progress = dynamic_cast<AnimationSpriteNode*>(window->getNodeByName(ProgressNode));
  SurveyProgressIndicator::setProgress(SurveyProgressIndicator::BinderCells, progress, percent);
}

void SurveyProgressDialog::setIcons() {
  const SurveyAreaState* record = GameState::getInstance()->getSurveyAreaState(surveyAreaId);
  if (!record) return;
  setMedalIcon(record->hasFlag(SurveyAreaState::Medal));
  setTrophyIcon(record->hasFlag(SurveyAreaState::Trophy));
}

void SurveyProgressDialog::setMedalIcon(bool earned) {
  // The change goes one way: a later call with false does not bring the unearned picture back.
  if (earned && window) window->remapCell(MedalCell, EarnedMedalCell);
}

void SurveyProgressDialog::setTrophyIcon(bool earned) {
  if (earned && window) window->remapCell(TrophyCell, EarnedTrophyCell);
}
