#include "dialogs/KeyMorvilDialog.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/MorvilDataUtils.h"
#include "services/CreateFunc.h"

#include <charconv>

KeyMorvilDialog::~KeyMorvilDialog() = default;

KeyMorvilDialog* KeyMorvilDialog::create(uint32_t morvilId, const ResultCallback& callback) {
  return create_func<KeyMorvilDialog>::create(morvilId, callback);
}

engine::Node* KeyMorvilDialog::createFromStringArgs(StringIterator first, StringIterator end,
                                                    const ResultCallback& callback) {
  if (first == end || first->empty()) return nullptr;
  const std::string& text = *first;
  uint32_t morvilId = 0;
  // Digits only: no sign, no blanks, nothing after the number, no wrap-around.
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), morvilId);
  if (error != std::errc() || rest != text.data() + text.size()) return nullptr;
  return create(morvilId, callback);
}

std::string KeyMorvilDialog::getMorvilLabel(uint32_t morvilId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (entry == nullptr) return "";
  const GameState* state = GameState::getInstance();
  const MorvilSurveyState* survey = state->getMorvilSurveyState(morvilId);
  if (survey != nullptr && survey->count != 0) {
    return LocalizeManager::getInstance()->getLocalizedString(entry->name(), "");
  }
  return MorvilDataUtils::getMorvilIndexName(morvilId, state->surveyAreaId);
}

std::string KeyMorvilDialog::getHarvestCount(uint32_t morvilId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  const auto* threshold = entry != nullptr ? entry->threshold() : nullptr;
  return std::to_string(threshold != nullptr ? threshold->stage1() : 0);
}

bool KeyMorvilDialog::init(uint32_t morvilId, const ResultCallback& callback) {
  if (MorvilData::getInstance()->getMorvilEntry(morvilId) == nullptr) return false;
  const std::vector<std::string> args{getMorvilLabel(morvilId), getHarvestCount(morvilId)};
  ButtonMap buttons;
  buttons.emplace("button_close", ButtonData{[] { return 0; }, true});
  return NewDialog::init(WindowPath, ButtonSetPath, MessageId, args, TextAreaNode, {}, {}, {}, buttons, {}, callback,
                         false);
}
