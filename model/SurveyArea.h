#pragma once
// The running simulation of the one survey area on screen: its planting slots and creatures, the
// scoop, the molds, the food, the dryer, the lottery and the dice. It applies the parameters of the
// area's level and weather, advances by wall-clock time (replaying absences), turns harvests into
// progress, decides the game day's weather and bizarre area, handles touches, reports every change to
// its observers and writes its creatures into GameState before every save.
//
// Always owned by a shared pointer (slots and creatures keep weak references). Main thread only;
// observers run synchronously inside the operation that caused them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataFileBuffer.h"
#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/SurveyAreaParamData.h"
#include "model/Dryer.h"
#include "model/Food.h"
#include "model/LotteryMachine.h"
#include "model/RandomUtils.h"
#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine
namespace GameData::DrRank {
struct RankEntry;
}
class IAnimationNode;
class ISurveyAreaNode;
class MoldManager;
class MorvilScopSlot;
class MorvilSlot;

class SurveyArea : public GameState::IObserver, public std::enable_shared_from_this<SurveyArea> {
 public:
  enum Mode : int32_t { Normal = 0, Replanting = 1 };
  enum WeatherCause : int32_t { NewGameDay = 0, Swap = 1 };

  // The model's report interface. Every notification walks the observers in registration order and
  // skips expired ones.
  class IObserver {
   public:
    virtual ~IObserver() = default;
    virtual void loaded(uint32_t areaId, const std::string& weatherName) = 0;
    virtual void nutrientsRatioChanged(float ratio) = 0;
    virtual void nutrientsGaugeLocked(int32_t level) = 0;
    virtual void nutrientsGaugeUnlocked(int32_t level) = 0;
    virtual void leveledUp(int32_t level, bool isTopLevel) = 0;
    virtual void foodRemainingRatioChanged(float ratio) = 0;
    virtual void harvested(uint32_t morvilId, uint32_t harvestBits) = 0;
    virtual void maikinExtraIssued(uint32_t morvilId) = 0;
    virtual void medalObtained(uint32_t areaId) = 0;
    virtual void trophyObtained(uint32_t areaId) = 0;
    virtual void rankUp(uint32_t rank) = 0;
    virtual void weatherChanged(WeatherCause cause) = 0;
    virtual void bizarreAreaChanged(uint32_t areaId) = 0;
    virtual void surveyAreaAvailable(uint32_t areaId) = 0;
    virtual void moldSpawned(uint32_t count) = 0;
    virtual void mutationOccurred() {}
  };

  static constexpr const char* ParameterPathFormat = "gd/sa/sap%04d.bin";
  static constexpr const char* ArtworkPathFormat = "gr/survey/anim/sa%04d/%s.bin";
  static constexpr const char* HarvestButtonPath = "gr/survey/anim/button_replant/Ui_harvest.bin";
  static constexpr const char* ScoopPath = "gr/survey/anim/button_replant/Ui_scop.bin";
  static constexpr int32_t InitialRareRate = 512;
  static constexpr int32_t RareRateCap = 824;
  static constexpr int32_t BizarreZvkBonus = 2;
  static constexpr float NeighbourDistance = 100.0f;
  static constexpr float AutosaveInterval = 30.0f;
  static constexpr float AutosaveAccumulatorCap = 60.0f;
  static constexpr float EmptyAreaSpawnTimer = 3.0f;
  static constexpr int InitialPlantingLimit = 10;
  static constexpr float InitialPlantingRatio = 0.5f;
  static constexpr float CarryOffsetY = 120.0f;
  static constexpr float ButtonFadeSeconds = 0.2f;
  static constexpr uint32_t MinimumBizarreRank = 2;
  static constexpr int BizarreCurrentAreaChance = 20;  // out of 100

  // Use std::make_shared: the area must be shared before slots exist.
  SurveyArea();
  ~SurveyArea() override;
  SurveyArea(const SurveyArea&) = delete;
  SurveyArea& operator=(const SurveyArea&) = delete;

  // ---- structure and loading
  void loadSurveyArea(uint32_t areaId);
  // Keeps the node (retained) and registers a touch listener on it; called once per area node, before
  // the first load.
  void setSurveyAreaNode(ISurveyAreaNode* node);
  void addObserver(std::weak_ptr<IObserver> observer) { observers_.push_back(std::move(observer)); }
  void setCurrentLevelParam();
  void stateWillSave(GameState& state) override;
  void saveMorvilStates();
  void loadMorvilStates();
  void addMorvilSlot(engine::Node* node, uint32_t attribute, const std::string& effectName,
                     const std::vector<int32_t>& neighbours);
  // Hands spores to the listed neighbour slots whose adult creature mutates with the sower's id.
  bool sowSporeToNeighbors(uint32_t sowerId, float amount, const std::vector<int32_t>& neighbours);
  void patchForKikanshaMorvilIssue(uint32_t areaId);
  engine::Rect target_rect() const;
  engine::Node* getHarvestingNode() const;

  // ---- update and replay
  void update(float dt);
  void updateNormal(float dt, bool autosaveAllowed);
  void updateNormalSub(float step, float dt, bool catchUp);
  std::vector<int> getSpawnableSlotsIndexes() const;
  void notifyFoodRemainingRatioChanged();
  // The process-wide autosave accumulator (seconds of frame time since the last autosave).
  static float getAutosaveAccumulator();
  static void setAutosaveAccumulator(float seconds);

  // ---- food, spawning and the lottery
  // An index outside the food table is refused and changes nothing.
  void feedFood(int32_t index);
  bool spawnMorvil();
  bool spawnMold();
  MorvilDraw drawMorvilId() { return lottery_.drawMorvilId(); }
  MorvilDraw drawRareMorvilId() { return lottery_.drawRareMorvilId(); }
  void spawnInitialMorvils();
  void forceGrowAllMorvils();
  // max(food interval - nutrition * factor, 1) seconds.
  float getSpawnInterval() const;
  float getGrowthRate() const;

  // ---- harvest and progress
  void harvested(uint32_t morvilId);
  uint32_t getCurrentLevelKeyMorvil() const;
  bool isCurrentLevelLocked() const { return getCurrentLevelKeyMorvil() != 0; }
  void addNutrients(uint32_t amount);
  bool tryToObtainMedal();
  bool tryToObtainTrophy();
  void recheckMedalAndTrophy();
  void processRank();
  void tryToUnlockSurveyArea();
  float getNutrientsRatio() const;
  void notifyNutrientsRatioChanged();
  void notifyMutationOccurred();

  // ---- weather, game day and the bizarre area
  bool processDay();
  // Weather 0 becomes 1, any other 0; nothing in an area with fewer than two weathers.
  void swapWeather();
  void setWeatherDice(const flatbuffers::Vector<const GameData::SurveyAreaParam::EnvParam*>* environments);
  uint32_t decideBizarreArea();
  std::string getCurrentWeatherName() const;

  // ---- touch and replanting
  void changeMode(Mode mode);
  void cancelReplanting();
  void setMarkers();
  bool onTouchBegan(const engine::Touch* touch);
  void onTouchMoved(const engine::Touch* touch);
  void onTouchEnded(const engine::Touch* touch);
  void setScopAnimationToLaunch();
  void setScopToHarvestingNodeChild() {}
  void setScopToSurveyAreaNodeChild();
  void resetHarvestingScopFlag() { scopHarvesting_ = false; }
  // True when nothing is being harvested, in flight, just landed or carried.
  bool duringHarvesting() const;

  // ---- queries
  Mode getMode() const { return mode_; }
  uint32_t getSurveyAreaId() const { return areaId_; }
  const std::vector<std::shared_ptr<MorvilSlot>>& getSlots() const { return slots_; }
  MorvilScopSlot* getScopSlot() const { return scopSlot_.get(); }
  int32_t getReplantSource() const { return replantSource_; }
  int32_t getDropTarget() const { return dropTarget_; }
  bool isScopHarvesting() const { return scopHarvesting_; }
  float getSpawnTimer() const { return spawnTimer_; }
  const LotteryMachine& getLottery() const { return lottery_; }
  const Food& getFood() const { return food_; }
  const Dryer& getDryer() const { return dryer_; }
  MoldManager& getMoldManager() const { return *molds_; }
  int32_t getZvkRate() const { return zvkRate_; }
  int32_t getMoldRate() const { return moldRate_; }
  float getEnvironmentNutrition() const { return environmentNutrition_; }
  const GameData::SurveyAreaParam::LevelEntry* getLevelTable() const { return levelTable_; }
  const SurveyAreaParamData* getParameters() const { return parameters_.get(); }
  IAnimationNode* getHarvestButton() const { return harvestButton_; }
  IAnimationNode* getScopNode() const { return scopNode_; }
  ISurveyAreaNode* getSurveyAreaNode() const { return areaNode_; }
  // Last simulation step, microseconds since the epoch.
  int64_t getLastUpdateMicros() const { return lastUpdate_; }

 private:
  template <class F>
  void notify(F&& call);
  SurveyAreaState* areaRecord() const;
  const GameData::DrRank::RankEntry* rankEntry() const;
  const GameData::SurveyAreaParam::EnvParam* environmentRecord() const;
  void applyRareRate();
  uint32_t weatherIndexFor(size_t listSize) const;
  std::shared_ptr<MorvilSlot> makeScopSlot();
  int32_t findDropTarget(const engine::Touch* touch) const;
  void returnCarriedMorvil();
  void placeScop(const engine::Touch* touch);
  void resetMorvilColors();
  void installTouchListener();

  Mode mode_ = Normal;                                                 // 1
  ISurveyAreaNode* areaNode_ = nullptr;                                // 2
  IAnimationNode* harvestButton_ = nullptr;                            // 3
  IAnimationNode* scopNode_ = nullptr;                                 // 4
  std::vector<std::shared_ptr<MorvilSlot>> slots_;                     // 5
  std::shared_ptr<MorvilScopSlot> scopSlot_;                           // 6
  float spawnTimer_ = 0.0f;                                            // 7
  int32_t replantSource_ = -1;                                         // 8
  int32_t dropTarget_ = -1;                                            // 9
  bool scopHarvesting_ = false;                                        // 10
  std::unique_ptr<SurveyAreaParamData> parameters_;                    // 11: the area's own copy
  LotteryMachine lottery_;                                             // 12
  MorvilData morvilTable_;                                             // 13
  DataFileBuffer rankTable_;                                           // 14
  RandomUtils::WeightedDice<int> slotPicker_;                          // 15
  RandomUtils::WeightedDice<float> reservePicker_;                     // 16
  RandomUtils::WeightedDice<unsigned int> weatherDice_;                // 17
  RandomUtils::Dice<1, 100> bizarreRoll_;                              // 18
  RandomUtils::WeightedDice<unsigned int> bizarreAreaPicker_;          // 19
  std::unique_ptr<MoldManager> molds_;                                 // 20
  Food food_;                                                          // 21
  Dryer dryer_;                                                        // 22
  RandomUtils::Dice<1, 1024> moldRoll_;                                // 23
  int32_t environmentRareRate_ = 0;                                    // 24
  int32_t zvkRate_ = 0;                                                // 25
  int32_t moldRate_ = 0;                                               // 26
  float environmentNutrition_ = 0.0f;                                  // 27
  uint32_t areaId_ = 0;                                                // 28: the record is looked up by id
  std::vector<std::weak_ptr<IObserver>> observers_;                    // 29
  const GameData::SurveyAreaParam::LevelEntry* levelTable_ = nullptr;  // 30
  int64_t lastUpdate_ = 0;                                             // 31
};

template <class F>
void SurveyArea::notify(F&& call) {
  // Observers may register more observers while being told: walk by index over a stable count.
  const size_t n = observers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (auto observer = observers_[i].lock()) call(*observer);
  }
}
