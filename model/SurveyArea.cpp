/*
 * Builds the survey area from its parameter data and carries its creatures to and from GameState.
 * A load settles the old creatures, reads the new parameters, applies level and weather rates,
 * makes slots for the nodes found in the artwork, and then fills them from the saved records.
 * Saved creatures are matched to slots purely by position, so slot order must stay the same
 * between a save and the next load. The level table points into the buffer owned by parameters_,
 * so the two must be replaced together. Weather, rank and level are read from GameState at each
 * use and limited to the size of the table at hand.
 */
#include "model/SurveyArea.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "data/DebugAidState.h"
#include "data/SurveyAreaParamDataCache.h"
#include "model/ISurveyAreaNode.h"
#include "model/ModelServices.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "platform/os/Clock.h"
#include "rank_generated.h"

namespace {

// Null when no block is stored under the tag or it has another type. Callers also treat a negative
// rate in the block as "no override", so 0 is a real override.
const DebugAidState* debugAid() {
  const auto& block = GameState::getInstance()->getExtraState(DebugAidState::Tag);
  return dynamic_cast<const DebugAidState*>(block.get());
}

// The id fills the first placeholder and the stem the second: area 7 with stem "a" and
// ArtworkPathFormat gives "gr/survey/anim/sa0007/a.bin". snprintf cuts a result longer than 255
// characters.
std::string formatPath(const char* format, uint32_t areaId, const std::string& stem = "") {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(areaId), stem.c_str());
  return buffer;
}

constexpr uint32_t RepairedAreaId = 19;
constexpr uint32_t BrokenMorvilId = 96100;
constexpr uint32_t RepairedMorvilId = 96101;
constexpr uint32_t RepairTrophyHarvests = 50;
// About 4.6e12 seconds. In microseconds this is at most half the int64 range, so the difference
// between two times within the limit can't overflow.
constexpr int64_t MaximumSavedSeconds = std::numeric_limits<int64_t>::max() / 1000000 / 2;

}  // namespace

SurveyArea::SurveyArea()
    : morvilTable_("gd/mv.bin"),
      rankTable_("gd/rk.bin"),
      slotPicker_({}, {}),
      reservePicker_({0.0f, 0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1.0f}, std::vector<double>(8, 1.0)),
      molds_(std::make_unique<MoldManager>()),
      food_(GameState::getInstance()->foodProperties),
      dryer_(GameState::getInstance()->dryerProperties) {
  ModelServices& services = ModelServices::get();
  harvestButton_ = services.createAnimationNode(HarvestButtonPath, "");
  if (harvestButton_) {
    // This reference keeps the node alive while it has no parent, as happens between two loads;
    // the destructor gives it back.
    harvestButton_->retain();
    harvestButton_->setVisible(false);
  }
  scopNode_ = services.createAnimationNode(ScoopPath, "");
  if (scopNode_) {
    scopNode_->retain();
    scopNode_->setVisible(false);
    scopNode_->setAnimation("normal");
  }
  // Starting rates only; setCurrentLevelParam replaces them once an area with level data is
  // loaded.
  lottery_.setRareRate(InitialRareRate);
  lottery_.setZvkRate(0);
  dryer_.setDryingTime(3600.0f, 3600.0f);
  lastUpdate_ = os::nowMicros();
  tryToUnlockSurveyArea();
}

SurveyArea::~SurveyArea() {
  // Slots, the scoop's slot and the molds go while the nodes are still held. Left to ordinary
  // member destruction, they would outlive the releases below.
  slots_.clear();
  scopSlot_.reset();
  molds_.reset();
  for (IAnimationNode* node : {harvestButton_, scopNode_}) {
    if (!node) continue;
    node->removeFromParentAndCleanup(true);
    node->release();
  }
  if (areaNode_) areaNode_->release();
}

SurveyAreaState* SurveyArea::areaRecord() const {
  return GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(areaId_);
}

uint32_t SurveyArea::weatherIndexFor(size_t listSize) const {
  // The weather index is one value for all areas; every list of this area is read within its length.
  const uint32_t weather = GameState::getInstance()->weather;
  // Not a valid index in an empty list, so callers test the size before Get. Otherwise the last
  // entry stands in for a weather beyond the list: weather 3 over two entries gives 1.
  if (listSize == 0) return 0;
  return std::min<uint32_t>(weather, static_cast<uint32_t>(listSize - 1));
}

const GameData::DrRank::RankEntry* SurveyArea::rankEntry() const {
  const auto* root = rankTable_.root<GameData::DrRank::Root>();
  if (!root || !root->ranks() || root->ranks()->size() == 0) return nullptr;
  // Ranks count from 1 and rows from 0. Rank 0 is read as 1, and a rank past the table uses the
  // last row: rank 12 over 10 rows gives row 9.
  const uint32_t rank = std::max<uint32_t>(GameState::getInstance()->drRank, 1);
  return root->ranks()->Get(std::min<uint32_t>(rank - 1, root->ranks()->size() - 1));
}

const GameData::SurveyAreaParam::EnvParam* SurveyArea::environmentRecord() const {
  if (!levelTable_ || !levelTable_->environments() || levelTable_->environments()->size() == 0) return nullptr;
  return levelTable_->environments()->Get(weatherIndexFor(levelTable_->environments()->size()));
}

engine::Rect SurveyArea::target_rect() const { return areaNode_ ? areaNode_->getTargetRect() : engine::Rect(); }

engine::Node* SurveyArea::getHarvestingNode() const { return areaNode_ ? areaNode_->getHarvestingNode() : nullptr; }

void SurveyArea::setSurveyAreaNode(ISurveyAreaNode* node) {
  engine::assignRetained(areaNode_, node);
  installTouchListener();
}

void SurveyArea::loadSurveyArea(uint32_t areaId) {
  // Creatures harvested or in flight are counted before their slots go, as a save would.
  for (const auto& slot : slots_) slot->getMorvil()->completeHarvest();
  if (scopSlot_) scopSlot_->getMorvil()->completeHarvest();
  // replantSource_ is an index into slots_, so a carry has to end before the slot list is rebuilt.
  cancelReplanting();
  // Set before areaRecord() and setCurrentLevelParam(), which both look up the record by this id.
  areaId_ = areaId;
  // 1-2: the area's own copy of its parameters, and its record.
  parameters_ = SurveyAreaParamData::loadData(areaId);
  // The old pointer led into the buffer just replaced. setCurrentLevelParam may return without
  // choosing a level, so it must not be left dangling.
  levelTable_ = nullptr;
  // Called only so that the record exists from here on; the result isn't needed.
  areaRecord();
  const GameData::SurveyAreaParam::Root* params = parameters_->getData();
  // 3-4: weather entry and artwork.
  const GameData::SurveyAreaParam::WeatherEntry* weatherEntry = nullptr;
  if (params && params->weathers() && params->weathers()->size() > 0) {
    weatherEntry = params->weathers()->Get(weatherIndexFor(params->weathers()->size()));
  }
  const auto text = [](const flatbuffers::String* s) { return s ? s->str() : std::string(); };
  const std::string artworkPath =
      formatPath(ArtworkPathFormat, areaId, weatherEntry ? text(weatherEntry->artworkFile()) : "");
  // 5-7.
  setCurrentLevelParam();
  // The old slots were built on nodes of the previous artwork, so they are dropped before the area
  // node loads the new one.
  slots_.clear();
  if (areaNode_) areaNode_->loadSurveyArea(artworkPath, weatherEntry ? text(weatherEntry->artworkAnimation()) : "");

  // 8-10: groups, slot nodes and slots. Neighbour lists name slot-list indexes; an entry whose node is
  // missing gets no slot and shifts the later slots down.
  const auto* entries = params ? params->slots() : nullptr;
  const size_t entryCount = entries ? entries->size() : 0;
  std::vector<engine::Node*> nodes(entryCount, nullptr);
  // Maps a table entry to its slot index, -1 for none. With three entries and no node for the
  // middle one it holds 0, -1, 1. It must be complete before the second pass, because a neighbour
  // may come later in the table.
  std::vector<int32_t> slotOfEntry(entryCount, -1);
  int32_t nextSlot = 0;
  for (size_t i = 0; i < entryCount; ++i) {
    const auto* entry = entries->Get(static_cast<flatbuffers::uoffset_t>(i));
    engine::Node* node = areaNode_ && entry->nodeName() ? areaNode_->getNodeByName(entry->nodeName()->str()) : nullptr;
    if (!node) continue;
    // Held until the end of the load; the last loop releases each one.
    node->retain();
    nodes[i] = node;
    slotOfEntry[i] = nextSlot++;
    if (entry->looks() && entry->looks()->size() > 0) {
      const auto* look = entry->looks()->Get(weatherIndexFor(entry->looks()->size()));
      if (look->color())
        node->setColor(engine::Color3B(look->color()->red(), look->color()->green(), look->color()->blue()));
    }
  }
  for (size_t i = 0; i < entryCount; ++i) {
    if (!nodes[i]) continue;
    const auto* entry = entries->Get(static_cast<flatbuffers::uoffset_t>(i));
    const engine::Vec2 origin = nodes[i]->convertToWorldSpace(engine::Vec2());
    std::vector<int32_t> neighbours;
    for (size_t j = 0; j < entryCount; ++j) {
      if (j == i || !nodes[j]) continue;
      if (entries->Get(static_cast<flatbuffers::uoffset_t>(j))->group() != entry->group()) continue;
      const engine::Vec2 other = nodes[j]->convertToWorldSpace(engine::Vec2());
      const float dx = other.x - origin.x;
      const float dy = other.y - origin.y;
      // Squared lengths spare a square root. Offsets of 60 and 70 give 8500, below 10000, so the
      // slots are neighbours; a distance of exactly 100 is not enough. The test is symmetric, so
      // neighbours list each other.
      if (dx * dx + dy * dy < NeighbourDistance * NeighbourDistance) neighbours.push_back(slotOfEntry[j]);
    }
    std::string effectName;
    if (entry->looks() && entry->looks()->size() > 0) {
      effectName = text(entry->looks()->Get(weatherIndexFor(entry->looks()->size()))->label());
    }
    addMorvilSlot(nodes[i], entry->slotKind(), effectName, neighbours);
  }

  // 11: the harvest button sits on the box (none without a box), the scoop on the area node.
  for (IAnimationNode* node : {harvestButton_, scopNode_}) {
    // The constructor's reference keeps the node alive here, so it can be attached to its new
    // parent below.
    if (node && node->getParent()) node->removeFromParentAndCleanup(false);
  }
  if (areaNode_) {
    if (engine::Node* markerPos = areaNode_->getMarkerPositionNode(); markerPos && harvestButton_) {
      markerPos->addChild(harvestButton_);
    }
    if (scopNode_) areaNode_->addChild(scopNode_);
  }

  // 12-13.
  patchForKikanshaMorvilIssue(areaId);
  food_.validate();
  loadMorvilStates();

  // 14-16.
  const std::string weatherName = weatherEntry ? text(weatherEntry->name()) : "";
  notify([&](IObserver& o) { o.loaded(areaId, weatherName); });
  notifyNutrientsRatioChanged();
  recheckMedalAndTrophy();
  for (engine::Node* node : nodes) {
    if (node) node->release();
  }
}

void SurveyArea::addMorvilSlot(engine::Node* node, uint32_t attribute, const std::string& effectName,
                               const std::vector<int32_t>& neighbours) {
  // Throws std::bad_weak_ptr unless a shared pointer already owns the area, so slots can't be
  // added from the constructor. The slot in turn must be shared before its creature is made, since
  // the creature is handed the slot.
  auto self = shared_from_this();
  auto slot = std::make_shared<MorvilSlot>(node, self, attribute, effectName, neighbours);
  slots_.push_back(slot);
  slot->setMorvil(std::make_unique<GameObject::Morvil>(self, slot));
}

void SurveyArea::setCurrentLevelParam() {
  const GameData::SurveyAreaParam::Root* params = parameters_ ? parameters_->getData() : nullptr;
  // Without levels everything below keeps its earlier value. The size test also keeps count - 1
  // from wrapping around.
  if (!params || !params->levels() || params->levels()->size() == 0) return;
  GameState* state = GameState::getInstance();
  const uint32_t level = std::max<uint32_t>(areaRecord()->level, 1);
  const uint32_t count = params->levels()->size();
  // Level 1 is entry 0, and levels past the table stay on the last entry: level 7 of 5 gives index
  // 4. environmentRecord() reads levelTable_, so this comes first.
  levelTable_ = params->levels()->Get(std::min(count - 1, level - 1));
  const GameData::SurveyAreaParam::EnvParam* env = environmentRecord();
  lottery_.setRareRateData(levelTable_->rareRateData());
  const GameData::DrRank::RankEntry* rank = rankEntry();
  lottery_.setZvkRateData(rank ? rank->zvkRateData() : nullptr);

  const int32_t bizarreBonus = state->bizarreAreaParam.surveyAreaId == areaId_ ? BizarreZvkBonus : 0;
  zvkRate_ = (env ? env->zvkRate() : 0) + bizarreBonus + (rank ? rank->zvkRateBonus() : 0);
  const DebugAidState* debug = debugAid();
  // The override reaches only the lottery; zvkRate_ keeps the computed sum, for example 3 + 2 + 1
  // = 6 for environment, bizarre bonus and rank.
  const int32_t zvk = debug && debug->zvkRate >= 0 ? debug->zvkRate : zvkRate_;
  // Exactly 0 stays 0, while any other value is brought into 1..1024; a plain clamp would turn 0
  // into 1.
  lottery_.setZvkRate(zvk == 0 ? 0 : std::clamp(zvk, 1, 1024));

  environmentRareRate_ = env ? env->rareRate() : 0;
  moldRate_ = env ? env->moldRate() : 0;
  environmentNutrition_ = env ? env->nutrition() : 0.0f;
  dryer_.setDryingTime(env ? env->dryingStart() : 0.0f, env ? env->dryingInterval() : 0.0f);
  // Uses environmentRareRate_, so it has to follow the assignment above.
  applyRareRate();
  setWeatherDice(levelTable_->environments());
}

void SurveyArea::applyRareRate() {
  int32_t rate =
      static_cast<int32_t>(static_cast<float>(environmentRareRate_) + food_.getCurrentFoodEntry().rareBonus());
  const DebugAidState* debug = debugAid();
  if (debug && debug->rareRate >= 0) rate = debug->rareRate;
  // The cap holds for the debug rate too. An environment rate of 512 with a food bonus of 400
  // makes 912, which becomes 824. A result of 0 stays 0 and a negative one becomes 1.
  const int32_t capped = std::min(rate, RareRateCap);
  lottery_.setRareRate(capped == 0 ? 0 : std::max(capped, 1));
}

void SurveyArea::stateWillSave(GameState&) { saveMorvilStates(); }

void SurveyArea::saveMorvilStates() {
  GameState* state = GameState::getInstance();
  state->morvilStates.clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    MorvilState record;
    // A creature on the scoop is saved at the position of the slot it was lifted from, so a reload
    // puts it back there.
    const bool carried = scopSlot_ && static_cast<int32_t>(i) == replantSource_;
    (carried ? scopSlot_->getMorvil() : slots_[i]->getMorvil())->saveMorvilState(record);
    state->morvilStates.push_back(record);
  }
  if (scopSlot_) {
    // The record is thrown away; the call itself matters, since a save also counts a harvested
    // creature, as loadSurveyArea notes.
    MorvilState discarded;
    scopSlot_->getMorvil()->saveMorvilState(discarded);
  }
  state->moldManagerProperties = molds_->getProperties();
  // Rounds down to whole seconds, also below zero: -1500000 gives -2, where plain division would
  // give -1. The saved time is therefore never later than the real one.
  state->lastUpdateDate = lastUpdate_ >= 0 ? lastUpdate_ / 1000000 : -((-lastUpdate_ + 999999) / 1000000);
}

void SurveyArea::loadMorvilStates() {
  GameState* state = GameState::getInstance();
  // Saved records beyond the last slot are ignored, and slots beyond the last record keep the new
  // creature from addMorvilSlot.
  const size_t n = std::min(state->morvilStates.size(), slots_.size());
  for (size_t i = 0; i < n; ++i) slots_[i]->getMorvil()->loadMorvilState(state->morvilStates[i]);
  molds_->setProperties(slots_, state->moldManagerProperties);
  // A damaged save may hold any time: keep it where microseconds, and their distance to now, fit.
  const int64_t seconds = std::clamp(state->lastUpdateDate, -MaximumSavedSeconds, MaximumSavedSeconds);
  lastUpdate_ = seconds * 1000000;
}

bool SurveyArea::sowSporeToNeighbors(uint32_t sowerId, float amount, const std::vector<int32_t>& neighbours) {
  bool given = false;
  for (int32_t index : neighbours) {
    if (index < 0 || static_cast<size_t>(index) >= slots_.size()) continue;
    MorvilSlot& slot = *slots_[static_cast<size_t>(index)];
    if (slot.getMorvilState() != GameObject::kStateAdult) continue;
    const auto* entry = morvilTable_.getMorvilEntry(static_cast<uint32_t>(slot.getMorvil()->getMorvilId()));
    // Despite its name, the mutation's slotKind is compared with the sower's creature id here.
    if (!entry || !entry->mutation() || entry->mutation()->slotKind() != static_cast<int32_t>(sowerId)) continue;
    // Each matching neighbour gets the full amount; it isn't shared out. The result is true if at
    // least one received it.
    slot.sowSpore(sowerId, amount);
    given = true;
  }
  return given;
}

void SurveyArea::patchForKikanshaMorvilIssue(uint32_t areaId) {
  if (areaId != RepairedAreaId) return;
  GameState* state = GameState::getInstance();
  SurveyAreaState* record = state->getSurveyAreaState(areaId);
  if (!record) return;
  record->identify(BrokenMorvilId);
  // Once the new id counts as harvested, neither the harvests nor the saved creatures are
  // converted again.
  if (record->morvilHarvestStates.empty() || record->isMorvilHarvested(RepairedMorvilId)) return;
  const auto it = record->morvilHarvestStates.find(BrokenMorvilId);
  if (it != record->morvilHarvestStates.end()) {
    const uint32_t c = it->second.count;
    // Replays the old id's harvests under the new one. A count of 12 gives 12 calls, or 50 if the
    // area's trophy is already held.
    const uint32_t n = record->hasFlag(SurveyAreaState::Trophy) ? std::max(c, RepairTrophyHarvests) : c;
    for (uint32_t i = 0; i < n; ++i) state->harvest(RepairedMorvilId);
  }
  for (MorvilState& m : state->morvilStates) {
    // The two ids are tested separately, as a record may hold the old id in just one of them. This
    // runs even when no harvest of the old id was found.
    if (m.morvilId == static_cast<int32_t>(BrokenMorvilId)) m.morvilId = static_cast<int32_t>(RepairedMorvilId);
    if (m.baseMorvilId == static_cast<int32_t>(BrokenMorvilId)) m.baseMorvilId = static_cast<int32_t>(RepairedMorvilId);
  }
}
