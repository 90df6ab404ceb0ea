// The game day (04:00 to 04:00 local time), its weather and its bizarre area, and the weather swap.
#include "data/SurveyAreaListData.h"
#include "model/GameDay.h"
#include "model/SurveyArea.h"
#include "platform/os/Clock.h"

void SurveyArea::setWeatherDice(const flatbuffers::Vector<const GameData::SurveyAreaParam::EnvParam*>* environments) {
  // Values are the environments' indexes. A null list empties the dice, and processDay then leaves
  // the weather as it was.
  std::vector<unsigned int> values;
  std::vector<double> weights;
  if (environments) {
    for (flatbuffers::uoffset_t i = 0; i < environments->size(); ++i) {
      values.push_back(i);
      weights.push_back(static_cast<double>(environments->Get(i)->weatherWeight()));
    }
  }
  weatherDice_.setValuesAndWeights(std::move(values), std::move(weights));
}

// Returns true once per game day. The new date is stored last, after the weather, the counts and
// the bizarre area are settled.
bool SurveyArea::processDay() {
  GameState* state = GameState::getInstance();
  const int64_t now = os::nowSeconds();
  if (!GameDay::hasChanged(state->updateDayDate, now)) return false;
  if (!weatherDice_.empty()) state->weather = weatherDice_.getRandomValue();
  // Runs after the roll and before the notice, so observers are told once the level parameters
  // were set again.
  setCurrentLevelParam();
  notify([](IObserver& o) { o.weatherChanged(NewGameDay); });
  state->resetOtasukeCount();
  state->bizarreAreaParam.isDecided = false;
  const uint32_t bizarre = decideBizarreArea();
  state->bizarreAreaParam.surveyAreaId = bizarre;
  state->bizarreAreaParam.isDecided = true;
  // 0 stands for no bizarre area: it is stored as decided, but observers aren't told.
  if (bizarre != 0) notify([bizarre](IObserver& o) { o.bizarreAreaChanged(bizarre); });
  state->updateDayDate = now;
  return true;
}

void SurveyArea::swapWeather() {
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  // With a single weather a swap would point every list past its end.
  if (!params || !params->weathers() || params->weathers()->size() < 2) return;
  GameState* state = GameState::getInstance();
  // Toggles between the first two weathers only; an index of 2 or more goes to 0.
  state->weather = state->weather == 0 ? 1 : 0;
  setCurrentLevelParam();
  notify([](IObserver& o) { o.weatherChanged(Swap); });
}

uint32_t SurveyArea::decideBizarreArea() {
  GameState* state = GameState::getInstance();
  if (state->drRank < MinimumBizarreRank) return 0;
  // The roll is made only while the current area lacks its trophy; with the trophy the choice goes
  // straight to the lists.
  if (!areaRecord()->hasFlag(SurveyAreaState::Trophy) && bizarreRoll_.roll() <= BizarreCurrentAreaChance) {
    return areaId_;
  }
  std::vector<unsigned int> withoutMedal, withoutTrophy, all;
  if (const auto* list = SurveyAreaListData::getInstance()->getData(); list && list->entries()) {
    for (const auto* entry : *list->entries()) {
      const SurveyAreaState* record = state->getSurveyAreaState(entry->id());
      // Areas without a record or still locked enter none of the three lists.
      if (!record || record->hasFlag(SurveyAreaState::Locked)) continue;
      if (!record->hasFlag(SurveyAreaState::Medal)) withoutMedal.push_back(entry->id());
      if (!record->hasFlag(SurveyAreaState::Trophy)) withoutTrophy.push_back(entry->id());
      all.push_back(entry->id());
    }
  }
  const auto pickWithNone = [this](std::vector<unsigned int> candidates) {
    // 0 joins as one more equal candidate and sends the choice on to the next list. With two areas
    // lacking a medal and one lacking a trophy, that is 1/3 and then 1/2, so the last list is
    // reached 1 time in 6.
    candidates.push_back(0);
    bizarreAreaPicker_.setUniformValues(std::move(candidates));
    return bizarreAreaPicker_.getRandomValue();
  };
  if (withoutMedal.size() >= 2) {
    if (const unsigned int pick = pickWithNone(withoutMedal)) return pick;
  }
  if (!withoutTrophy.empty()) {
    if (const unsigned int pick = pickWithNone(withoutTrophy)) return pick;
  }
  if (all.empty()) return 0;
  // No 0 is added here, so this last draw always names one of the unlocked areas.
  bizarreAreaPicker_.setUniformValues(std::move(all));
  return bizarreAreaPicker_.getRandomValue();
}

std::string SurveyArea::getCurrentWeatherName() const {
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  if (!params || !params->weathers() || params->weathers()->size() == 0) return "";
  const auto* name = params->weathers()->Get(weatherIndexFor(params->weathers()->size()))->name();
  return name ? name->str() : "";
}
