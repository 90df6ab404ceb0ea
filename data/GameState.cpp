/*
 * Applies the rules by which play changes the saved records: areas, creature kinds, the player's
 * name and the timed help. Area and kind records sit in maps keyed by id, and a lookup that finds
 * none returns null instead of creating one. A harvest updates the kind's record first, then that
 * of the current area, and raises the new-creature flags in the cache that the area queries read.
 * The help works from a use count and a wait start date, compared with the clock at each query, so
 * no timer runs.
 */
#include "data/GameState.h"

#include <limits>
#include <utility>

#include "data/DebugAidState.h"
#include "data/DrRankData.h"
#include "data/MorvilKind.h"
#include "data/PreferencesState.h"
#include "data/StateReporter.h"
#include "data/SurveyAreaListData.h"
#include "data/ZvkSurveyAreaId.h"
#include "platform/os/Clock.h"

namespace {

constexpr uint32_t kFirstSurveyAreaId = 1;
constexpr int64_t kMicrosPerSecond = 1000000;

}  // namespace

GameState* GameState::getInstance() {
  // The pointer is set only when the lambda returns, so nothing that the constructor or initialize
  // calls may call getInstance itself.
  static GameState* instance = [] {
    auto* state = new GameState();
    state->initialize();
    return state;
  }();
  return instance;
}

GameState::GameState() : lastUpdateDate(os::nowSeconds()) {
  addExtraState(std::make_unique<PreferencesState>());
  addExtraState(std::make_unique<DebugAidState>());
  setFirstOpenDateIfNotSet();
}

// The move assignment replaces every map and block, so pointers and references taken earlier from
// getSurveyAreaState, getMorvilSurveyState or getExtraState are dead afterwards. The first area is
// added after it, or it would be wiped too.
void GameState::initialize() {
  *this = GameState();
  SurveyAreaState first(kFirstSurveyAreaId);
  // Keeps isThereNewSurveyArea false in a fresh game, where this is the only area record.
  first.flags &= ~SurveyAreaState::New;
  surveyAreaStates.emplace(kFirstSurveyAreaId, std::move(first));
  surveyAreaId = kFirstSurveyAreaId;
  for (auto& [tag, block] : extraStates) {
    block->initialize();
  }
}

// ---- areas

SurveyAreaState* GameState::getSurveyAreaState(uint32_t areaId) {
  auto found = surveyAreaStates.find(areaId);
  return found != surveyAreaStates.end() ? &found->second : nullptr;
}

const SurveyAreaState* GameState::getSurveyAreaState(uint32_t areaId) const {
  auto found = surveyAreaStates.find(areaId);
  return found != surveyAreaStates.end() ? &found->second : nullptr;
}

SurveyAreaState* GameState::createSurveyAreaState(uint32_t areaId) {
  if (surveyAreaStates.count(areaId) != 0) {
    return nullptr;
  }
  return &surveyAreaStates.emplace(areaId, SurveyAreaState(areaId)).first->second;
}

// Never returns null, since createSurveyAreaState refuses only an id that has a record, and that
// case is answered first. The pointer survives later insertions into the map.
SurveyAreaState* GameState::getSurveyAreaStateCreateIfNotExist(uint32_t areaId) {
  SurveyAreaState* existing = getSurveyAreaState(areaId);
  return existing != nullptr ? existing : createSurveyAreaState(areaId);
}

void GameState::setSurveyAreaId(uint32_t areaId) {
  // Selecting the current area again must not empty its slots, molds and food time.
  if (areaId == surveyAreaId) {
    return;
  }
  surveyAreaId = areaId;
  morvilStates.clear();
  moldManagerProperties.molds.clear();
  foodProperties.remainingTime = 0.0f;
}

bool GameState::isThereNewSurveyArea() const {
  for (const auto& [id, area] : surveyAreaStates) {
    if (area.hasFlag(SurveyAreaState::New)) return true;
  }
  return false;
}

uint32_t GameState::getNumberOfMedals() const {
  uint32_t count = 0;
  for (const auto& [id, area] : surveyAreaStates) count += area.hasFlag(SurveyAreaState::Medal) ? 1 : 0;
  return count;
}

uint32_t GameState::getNumberOfTrophies() const {
  uint32_t count = 0;
  for (const auto& [id, area] : surveyAreaStates) count += area.hasFlag(SurveyAreaState::Trophy) ? 1 : 0;
  return count;
}

// An area with both flags counts twice.
uint32_t GameState::getNumberOfMedalsAndTrophies() const { return getNumberOfMedals() + getNumberOfTrophies(); }

bool GameState::buySurveyArea(uint32_t areaId) {
  const uint32_t price = SurveyAreaListData::getInstance()->getPrice(areaId);
  // Both refusals come before the first change, and this one also keeps the unsigned subtraction
  // below from wrapping.
  if (drPoint < price) {
    return false;
  }
  SurveyAreaState* area = getSurveyAreaState(areaId);
  if (area == nullptr) {
    return false;
  }
  if (area->hasFlag(SurveyAreaState::Locked)) {
    area->flags &= ~SurveyAreaState::Locked;
    // From here isThereNewSurveyArea reports the bought area until New is cleared.
    area->flags |= SurveyAreaState::New;
  }
  drPoint -= price;
  // "-" and the price; "0" for a free area.
  std::string received = price == 0 ? "" : "-";
  received += std::to_string(price);
  // Sent after the payment, so current_points is the new balance: a price of 30 paid from 100
  // points reports "-30" and "70".
  StateReporter::get().sendAttributionEvent("dr_point", {{"points_received", received},
                                                         {"chousachi", std::to_string(areaId)},
                                                         {"current_points", std::to_string(drPoint)}});
  return true;
}

// ---- creature kinds

uint32_t GameState::harvest(uint32_t morvilId) {
  uint32_t bits = 0;
  auto found = morvilSurveyStates.find(morvilId);
  // A missing record means the kind was not harvested before; creating it here is what makes
  // getNumberOfFoundMorvils grow by one.
  if (found == morvilSurveyStates.end()) {
    found = morvilSurveyStates.emplace(morvilId, MorvilSurveyState(morvilId)).first;
    bits |= HarvestFirst;
    if (morvilkind::isZvk(MorvilData::getInstance()->getMorvilEntry(morvilId))) {
      morvilNewFlagCache.setNewMorvilFlag(ZvkSurveyAreaId);
    }
  }
  MorvilSurveyState& survey = found->second;
  // Copied before survey.harvest() changes it, because the result bits compare the two stages.
  const uint32_t before = survey.surveyProgress;
  survey.harvest();
  const uint32_t after = survey.surveyProgress;

  SurveyAreaState* area = getSurveyAreaState(surveyAreaId);
  // surveyAreaId may name an area without a record, as setSurveyAreaId does not check for one. The
  // harvest then counts for the kind alone.
  if (area != nullptr && area->harvest(morvilId)) {
    morvilNewFlagCache.setNewMorvilFlag(surveyAreaId);
  }

  // A first harvest that moves the stage without completing it returns 1 + 4 + 8 = 13; a later one
  // that completes the survey returns 4 + 2 + 8 = 14. HarvestCompleted always comes with
  // HarvestStageChanged, since the stage was below complete before.
  if (before < MorvilSurveyState::CompleteProgress) {
    bits |= HarvestWasIncomplete;
    if (after == MorvilSurveyState::CompleteProgress) bits |= HarvestCompleted;
  }
  if (after != before) bits |= HarvestStageChanged;
  return bits;
}

MorvilSurveyState* GameState::getMorvilSurveyState(uint32_t morvilId) {
  auto found = morvilSurveyStates.find(morvilId);
  return found != morvilSurveyStates.end() ? &found->second : nullptr;
}

const MorvilSurveyState* GameState::getMorvilSurveyState(uint32_t morvilId) const {
  auto found = morvilSurveyStates.find(morvilId);
  return found != morvilSurveyStates.end() ? &found->second : nullptr;
}

bool GameState::isMorvilHarvested(uint32_t areaId, uint32_t morvilId) const {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (entry == nullptr) return false;
  // The ZVK kinds are judged by their kind record, whatever areaId is passed; the others by the
  // record of that area.
  if (morvilkind::isZvk(entry)) return getMorvilSurveyState(morvilId) != nullptr;
  const SurveyAreaState* area = getSurveyAreaState(areaId);
  return area != nullptr && area->isMorvilHarvested(morvilId);
}

bool GameState::isNewMorvil(uint32_t areaId, uint32_t morvilId) const {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (entry == nullptr) return false;
  if (morvilkind::isZvk(entry)) {
    const MorvilSurveyState* survey = getMorvilSurveyState(morvilId);
    // A kind without a record is not new: it has to be harvested first, and stays new until Viewed
    // is set.
    return survey != nullptr && !survey->hasFlag(MorvilSurveyState::Viewed);
  }
  const SurveyAreaState* area = getSurveyAreaState(areaId);
  return area != nullptr && area->isNewMorvil(morvilId);
}

bool GameState::isZvkHarvested() const {
  for (uint32_t id : DrRankData::getInstance()->getZvkIds()) {
    const MorvilSurveyState* survey = getMorvilSurveyState(id);
    // Asks for a count above 0, where isMorvilHarvested is content with the record's existence.
    if (survey != nullptr && survey->count > 0) return true;
  }
  return false;
}

bool GameState::isNewMorvilAvailableIn(uint32_t areaId) {
  return morvilNewFlagCache.isNewMorvilAvailableIn(*this, areaId);
}

void GameState::setNewMorvilCacheDirty(uint32_t areaId) { morvilNewFlagCache.setDirtyFlag(areaId); }

uint32_t GameState::getNumberOfHarvestsAll() const {
  uint32_t total = 0;
  for (const auto& [id, survey] : morvilSurveyStates) total += survey.count;
  return total;
}

// Counts kinds, not harvests: each id has one record however often it was harvested.
uint32_t GameState::getNumberOfFoundMorvils() const { return static_cast<uint32_t>(morvilSurveyStates.size()); }

// ---- player name

uint32_t GameState::checkPlayerNameEligibility(const std::string& name) {
  constexpr double kAsciiWeight = 0.666;
  constexpr double kOtherWeight = 1.0;
  float weight = 0.0f;
  size_t i = 0;
  // Walks the UTF-8 bytes: a byte below 0x80 is one ASCII character; any other byte counts once,
  // together with the continuation bytes (10xxxxxx) after it. A three-byte character thus weighs
  // 1.0, not 3.0.
  while (i < name.size()) {
    const auto byte = static_cast<uint8_t>(name[i++]);
    if ((byte & 0x80) == 0) {
      weight = static_cast<float>(static_cast<double>(weight) + kAsciiWeight);
      continue;
    }
    weight = static_cast<float>(static_cast<double>(weight) + kOtherWeight);
    while (i < name.size() && (static_cast<uint8_t>(name[i]) & 0xC0) == 0x80) ++i;
  }
  // Two ASCII letters weigh 1.332 and are too short, three weigh 1.998 and pass; nine weigh 5.994
  // and pass, ten do not. Of other characters, two to six pass. An empty name weighs 0 and is too
  // short.
  if (weight < 1.5f) return NameTooShort;
  if (weight > 6.0f) return NameTooLong;
  return NameValid;
}

bool GameState::isEligibleForPlayerName(const std::string& name) {
  return checkPlayerNameEligibility(name) == NameValid;
}

bool GameState::setPlayerName(const std::string& name) {
  if (!isEligibleForPlayerName(name)) return false;
  playerName = name;
  return true;
}

// ---- the grandpa's help

int64_t GameState::otasukeElapsedMicros() {
  // Saved dates are outside input: saturate instead of overflowing.
  int64_t start = 0;
  // A start date too large for microseconds is held at the end of the range on its own side. One
  // far in the future then gives a negative elapsed time, which restarts the wait in the callers;
  // one far in the past gives a huge one, so the wait is over.
  if (__builtin_mul_overflow(jiiOtasukeParam.waitStartDate, kMicrosPerSecond, &start)) {
    start =
        jiiOtasukeParam.waitStartDate < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(os::nowMicros(), start, &elapsed)) {
    elapsed = start < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return elapsed;
}

uint32_t GameState::getOtasukeStatus() {
  // The limit is tested before the clock, so a used-up count leaves waitStartDate untouched.
  if (jiiOtasukeParam.useCount >= OtasukeDailyLimit) return OtasukeUsedUp;
  const int64_t elapsed = otasukeElapsedMicros();
  if (elapsed < 0) {
    jiiOtasukeParam.waitStartDate = os::nowSeconds();
    return OtasukeWaiting;
  }
  return elapsed < OtasukeWaitMicros ? OtasukeWaiting : OtasukeUsable;
}

// Looks at the wait alone; useCount enters only into getOtasukeStatus. Like the other two queries
// it can write waitStartDate, so none of them is const.
bool GameState::canUseOtasuke() {
  const int64_t elapsed = otasukeElapsedMicros();
  if (elapsed < 0) {
    jiiOtasukeParam.waitStartDate = os::nowSeconds();
    return false;
  }
  return elapsed >= OtasukeWaitMicros;
}

float GameState::getOtasukeValue() {
  const int64_t elapsed = otasukeElapsedMicros();
  if (elapsed < 0) {
    jiiOtasukeParam.waitStartDate = os::nowSeconds();
    return 0.0f;
  }
  if (elapsed >= OtasukeWaitMicros) return 1.0f;
  // Whole seconds make the value move in steps of 1/900: 450.7 seconds give 450 / 900 = 0.5, and
  // 899 is the last step before 1.
  const int64_t wholeSeconds = elapsed / kMicrosPerSecond;
  return static_cast<float>(wholeSeconds) / static_cast<float>(OtasukeWaitMicros / kMicrosPerSecond);
}

// Checks neither the limit nor the wait: each call counts and starts a new wait of 900 seconds.
void GameState::useOtasuke() {
  jiiOtasukeParam.useCount = static_cast<uint8_t>(jiiOtasukeParam.useCount + 1);
  // The total stops at its maximum, and a larger stored value is brought back down to it.
  if (jiiOtasukeParam.totalUseCount >= JiiOtasukeParam::MaximumTotalUseCount) {
    jiiOtasukeParam.totalUseCount = JiiOtasukeParam::MaximumTotalUseCount;
  } else {
    jiiOtasukeParam.totalUseCount += 1;
  }
  jiiOtasukeParam.waitStartDate = os::nowSeconds();
  jiiOtasukeParam.lastUseDate = jiiOtasukeParam.waitStartDate;
}

void GameState::resetOtasukeCount() {
  jiiOtasukeParam.useCount = 0;
  // A start at the epoch makes the wait long over, so the help is usable at once. The total count
  // and lastUseDate stay.
  jiiOtasukeParam.waitStartDate = 0;
}

void GameState::fillOtasukeCount() {
  // With the count at the limit, getOtasukeStatus answers OtasukeUsedUp until resetOtasukeCount.
  jiiOtasukeParam.useCount = OtasukeDailyLimit;
  jiiOtasukeParam.waitStartDate = 0;
}

void GameState::setLastUpdateDateToNow() { lastUpdateDate = os::nowSeconds(); }

// ---- observers and extra blocks

void GameState::addObserver(std::weak_ptr<IObserver> observer) {
  // An expired entry still holds the memory of an observer made by make_shared: each survey scene adds
  // one, so the expired are dropped here or a long session would keep every area model it ever made.
  std::erase_if(observers, [](const std::weak_ptr<IObserver>& o) { return o.expired(); });
  observers.push_back(std::move(observer));
}

void GameState::addExtraState(std::unique_ptr<IExtraState> block) {
  // Must come before the tag is read through the pointer.
  if (!block) return;
  const uint32_t tag = block->tag();
  // The first block of a tag wins, so the two added by the constructor cannot be replaced this
  // way. A refused block is destroyed with the parameter.
  extraStates.try_emplace(tag, std::move(block));
}

// Returns a reference to the owning pointer, not ownership; noExtraState gives a miss something to
// refer to, so test the result for null.
const std::unique_ptr<GameState::IExtraState>& GameState::getExtraState(uint32_t tag) const {
  auto found = extraStates.find(tag);
  return found != extraStates.end() ? found->second : noExtraState;
}
