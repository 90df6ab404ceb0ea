// Harvests turned into progress: nutrients and levels, key creatures, medal, trophy, rank and newly
// available areas, reported in a fixed order.
#include "data/SurveyAreaListData.h"
#include "model/ISurveyAreaNode.h"
#include "model/Morvil.h"
#include "model/SurveyArea.h"
#include "rank_generated.h"

namespace {

// The normal and dry creatures are skipped by both award checks, so a missing record or unfinished
// progress for either holds back neither the medal nor the trophy.
bool isCountedInCollection(uint32_t id) {
  return id != SurveyAreaParamData::kNormalMorvilId && id != SurveyAreaParamData::kDryMorvilId;
}

}  // namespace

// Returns the id of the creature that still locks the nutrient gauge, or 0 when nothing does. Zero
// covers a missing or empty level table, level 0, the top level, a level without a key, and a key
// whose survey already carries BonusKey. Callers test for 0 only, so these cases look alike to
// them.
uint32_t SurveyArea::getCurrentLevelKeyMorvil() const {
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  if (!params || !params->levels() || params->levels()->size() == 0) return 0;
  const SurveyAreaState* record = areaRecord();
  const uint32_t count = params->levels()->size();
  // Levels count from 1, and entry level - 1 describes the step up to the next level. With five
  // levels, levels 1 to 4 read entries 0 to 3, while level 5 has no further step and so no key.
  if (record->level >= count || record->level == 0) return 0;
  const auto* levelUp = params->levels()->Get(record->level - 1)->levelUp();
  if (!levelUp || !levelUp->keyMorvilId()) return 0;
  const uint32_t key = *levelUp->keyMorvilId();
  const MorvilSurveyState* survey = GameState::getInstance()->getMorvilSurveyState(key);
  // A key creature with no survey record yet still counts as locking; only the flag on an existing
  // record opens the gauge.
  if (survey && survey->hasFlag(MorvilSurveyState::BonusKey)) return 0;
  return key;
}

// Raises the area by one level at most per call, and a level-up drops the surplus. With 90 stored
// and 100 needed, adding 50 moves to the next level with 0 nutrients, not 40.
void SurveyArea::addNutrients(uint32_t amount) {
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  if (!params || !params->levels() || params->levels()->size() == 0) return;
  SurveyAreaState* record = areaRecord();
  const uint32_t count = params->levels()->size();
  if (record->level >= count || record->level == 0) return;
  if (getCurrentLevelKeyMorvil() != 0) return;  // locked: this harvest's nutrients are lost
  const auto* levelUp = params->levels()->Get(record->level - 1)->levelUp();
  record->nutrients += amount;
  const uint32_t needed = levelUp ? levelUp->nutrientsToNextLevel() : 0;
  // A target of 0, or no level-up data, skips this return, so the next addition raises the level
  // whatever its amount.
  if (needed != 0 && record->nutrients < needed) return;
  record->level += 1;
  record->nutrients = 0;
  const int32_t level = static_cast<int32_t>(record->level);
  const bool top = record->level >= count;
  notify([&](IObserver& o) { o.leveledUp(level, top); });
  // The level has already been raised, so this asks about the key of the new level. Observers hear
  // of the level-up first and of the lock after it.
  if (getCurrentLevelKeyMorvil() != 0) notify([&](IObserver& o) { o.nutrientsGaugeLocked(level); });
  setCurrentLevelParam();
}

float SurveyArea::getNutrientsRatio() const {
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  if (!params || !params->levels() || params->levels()->size() == 0) return 0.0f;
  const SurveyAreaState* record = areaRecord();
  const uint32_t count = params->levels()->size();
  // Unlike the key lookup, this clamps the level into the table instead of giving up. With five
  // levels, level 0 reads entry 0 and level 7 reads entry 4, so the index is valid for any stored
  // level.
  const uint32_t index = std::min(std::max<uint32_t>(record->level, 1), count) - 1;
  const auto* levelUp = params->levels()->Get(index)->levelUp();
  const uint32_t needed = levelUp ? levelUp->nutrientsToNextLevel() : 0;
  // No target (absent or 0): the gauge is empty rather than 0/0.
  if (needed == 0) return 0.0f;
  // 30 nutrients of 120 give 0.25.
  return static_cast<float>(record->nutrients) / static_cast<float>(needed);
}

void SurveyArea::notifyNutrientsRatioChanged() {
  const float ratio = getNutrientsRatio();
  notify([ratio](IObserver& o) { o.nutrientsRatioChanged(ratio); });
}

void SurveyArea::notifyMutationOccurred() {
  notify([](IObserver& o) { o.mutationOccurred(); });
}

// Records the harvest first, then applies nutrients, then awards, and rank last, because each step
// reads state that the earlier ones change. A creature without a table entry brings no nutrients
// and no harvested notice, but its result bits are still checked for awards.
void SurveyArea::harvested(uint32_t morvilId) {
  GameState* state = GameState::getInstance();
  // Must be read before the harvest is recorded: the unlock notice depends on a key that was set
  // here and is gone afterwards.
  const uint32_t keyBefore = getCurrentLevelKeyMorvil();
  if (areaNode_) areaNode_->shakeBox();
  const uint32_t bits = state->harvest(morvilId);
  const GameData::Morvil::MorvilEntry* entry = morvilTable_.getMorvilEntry(morvilId);
  if (entry) {
    addNutrients(entry->nutrients());
    notifyNutrientsRatioChanged();
    if (keyBefore != 0 && getCurrentLevelKeyMorvil() == 0) {
      // Read after addNutrients, so if this harvest also raised the level, the notice carries the
      // new one.
      const int32_t level = static_cast<int32_t>(areaRecord()->level);
      notify([level](IObserver& o) { o.nutrientsGaugeUnlocked(level); });
    }
    notify([&](IObserver& o) { o.harvested(morvilId, bits); });
  }
  const uint32_t area = areaId_;
  if (bits & GameState::HarvestFirst) {
    const bool medal = tryToObtainMedal();
    if (entry && entry->kind() == GameObject::Morvil::ZvkKind) {
      state->zvkHarvestAreas[morvilId] = state->surveyAreaId;
      notify([morvilId](IObserver& o) { o.maikinExtraIssued(morvilId); });
    }
    if (bits & GameState::HarvestCompleted) {
      // Both award flags are set before either notice goes out and before the rank is worked out,
      // so one processRank call covers a medal and a trophy won together.
      const bool trophy = tryToObtainTrophy();
      if (medal) notify([area](IObserver& o) { o.medalObtained(area); });
      if (trophy) notify([area](IObserver& o) { o.trophyObtained(area); });
      if (medal || trophy) processRank();
    } else if (medal) {
      notify([area](IObserver& o) { o.medalObtained(area); });
      processRank();
    }
  } else if (bits & GameState::HarvestCompleted) {
    if (tryToObtainTrophy()) {
      notify([area](IObserver& o) { o.trophyObtained(area); });
      processRank();
    }
  }
}

// Sets the flag and returns true just once per area record; later calls stop at the flag. It sends
// no notice and leaves the rank alone, so the caller must do both.
bool SurveyArea::tryToObtainMedal() {
  SurveyAreaState* record = areaRecord();
  if (record->hasFlag(SurveyAreaState::Medal)) return false;
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  if (params && params->index()) {
    for (const auto* e : *params->index()) {
      if (!isCountedInCollection(e->id())) continue;
      // For the medal a survey record is enough, whatever its progress. The first counted creature
      // without one ends the check.
      if (!GameState::getInstance()->getMorvilSurveyState(e->id())) return false;
    }
  }
  record->flags |= SurveyAreaState::Medal;
  return true;
}

bool SurveyArea::tryToObtainTrophy() {
  SurveyAreaState* record = areaRecord();
  if (record->hasFlag(SurveyAreaState::Trophy)) return false;
  const auto* params = parameters_ ? parameters_->getData() : nullptr;
  if (params && params->index()) {
    for (const auto* e : *params->index()) {
      if (!isCountedInCollection(e->id())) continue;
      const MorvilSurveyState* survey = GameState::getInstance()->getMorvilSurveyState(e->id());
      // The trophy is stricter than the medal: a record must exist and its progress must have
      // reached CompleteProgress.
      if (!survey || survey->surveyProgress < MorvilSurveyState::CompleteProgress) return false;
    }
  }
  record->flags |= SurveyAreaState::Trophy;
  return true;
}

// Runs the award checks without a harvest. Both flags are set before the first notice, and the
// second processRank sends nothing unless the rank moves again.
void SurveyArea::recheckMedalAndTrophy() {
  const bool medal = tryToObtainMedal();
  const bool trophy = tryToObtainTrophy();
  const uint32_t area = areaId_;
  if (medal) {
    notify([area](IObserver& o) { o.medalObtained(area); });
    processRank();
  }
  if (trophy) {
    notify([area](IObserver& o) { o.trophyObtained(area); });
    processRank();
  }
}

void SurveyArea::processRank() {
  GameState* state = GameState::getInstance();
  const auto* root = rankTable_.root<GameData::DrRank::Root>();
  const uint32_t count = root && root->ranks() ? root->ranks()->size() : 0;
  const uint32_t awards = state->getNumberOfMedalsAndTrophies();
  const uint32_t before = state->drRank;
  // Rank 0 becomes 1 before the loop, which reads entry drRank - 1. As the earlier value was kept,
  // this step alone counts as a rank-up and is reported.
  if (state->drRank == 0) state->drRank = 1;
  // The rank stops at the last entry of the table, so every rank has its entry.
  while (state->drRank < count && root->ranks()->Get(state->drRank - 1)->awardsToAdvance() <= awards) {
    // Several ranks can pass in one call. If three entries ask for 2, 5 and 9 awards, 5 awards
    // lift rank 1 to 2 and then to 3, where the table ends. Observers get one notice with the
    // final rank.
    ++state->drRank;
  }
  if (state->drRank == before) return;
  setCurrentLevelParam();
  const uint32_t rank = state->drRank;
  notify([rank](IObserver& o) { o.rankUp(rank); });
  // Comes after the rank is stored, since the area requirements are compared with the new value.
  tryToUnlockSurveyArea();
}

void SurveyArea::tryToUnlockSurveyArea() {
  GameState* state = GameState::getInstance();
  const auto* list = SurveyAreaListData::getInstance()->getData();
  if (!list || !list->entries()) return;
  for (const auto* entry : *list->entries()) {
    const uint32_t id = entry->id();
    // An existing state record means the area is already available, so it is neither recreated nor
    // announced again.
    if (state->getSurveyAreaState(id)) continue;
    // A requirement of 0 is met at any rank. A requirement of 3 skips the area at rank 2 and lets
    // it through at rank 3.
    if (entry->requiredDrRank() != 0 && state->drRank < entry->requiredDrRank()) continue;
    state->createSurveyAreaState(id);
    notify([id](IObserver& o) { o.surveyAreaAvailable(id); });
  }
}
