/*
 * Builds a one-button message about a creature from two computed arguments, its label and a
 * harvest count. Both creation paths lead to init, which refuses an unknown creature before any
 * text is made.
 */
#include "dialogs/KeyMorvilDialog.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/MorvilDataUtils.h"
#include "dialogs/DialogArgs.h"
#include "services/CreateFunc.h"

KeyMorvilDialog::~KeyMorvilDialog() = default;

// create_func is named explicitly because, unlike in the sibling dialogs, it is not a base of this
// class.
KeyMorvilDialog* KeyMorvilDialog::create(uint32_t morvilId, const ResultCallback& callback) {
  return create_func<KeyMorvilDialog>::create(morvilId, callback);
}

engine::Node* KeyMorvilDialog::createFromStringArgs(StringIterator first, StringIterator end,
                                                    const ResultCallback& callback) {
  if (first == end) return nullptr;
  const auto morvilId = dialogargs::parseId(*first);
  return morvilId ? create(*morvilId, callback) : nullptr;
}

std::string KeyMorvilDialog::getMorvilLabel(uint32_t morvilId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (entry == nullptr) return "";
  const GameState* state = GameState::getInstance();
  const MorvilSurveyState* survey = state->getMorvilSurveyState(morvilId);
  // A record alone is not enough: with a count of 0 the creature still goes by its index label.
  if (survey != nullptr && survey->count != 0) {
    return LocalizeManager::getInstance()->getLocalizedString(entry->name(), "");
  }
  return MorvilDataUtils::getMorvilIndexName(morvilId, state->surveyAreaId);
}

std::string KeyMorvilDialog::getHarvestCount(uint32_t morvilId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  // Entry and threshold table can each be null, and either case gives "0".
  const auto* threshold = entry != nullptr ? entry->threshold() : nullptr;
  return std::to_string(threshold != nullptr ? threshold->stage1() : 0);
}

bool KeyMorvilDialog::init(uint32_t morvilId, const ResultCallback& callback) {
  // Without this check the helpers would return "" and "0", and the message would be built around
  // an empty name.
  if (MorvilData::getInstance()->getMorvilEntry(morvilId) == nullptr) return false;
  // The order is fixed by the message's text: label first, then count.
  const std::vector<std::string> args{getMorvilLabel(morvilId), getHarvestCount(morvilId)};
  ButtonMap buttons;
  // The button's function supplies the dialog's result, here 0.
  buttons.emplace("button_close", ButtonData{[] { return 0; }, true});
  return NewDialog::init(WindowPath, ButtonSetPath, MessageId, args, TextAreaNode, {}, {}, {}, buttons, {}, callback,
                         false);
}
