#pragma once
// A headless simulation bed for the gameplay model: fake animation nodes (per-name frame counts, play
// once or loop, advanced by their own scheduled update at 30 frames per second), fake effects, sounds
// and a fake area artwork, a survey area on the sample pack inside a scene of the engine stand-in,
// a manual clock, fixed seeds and a recording observer. Tests and benchmarks share it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/GameModel.h"
#include "model/ISurveyAreaNode.h"
#include "model/ModelServices.h"
#include "model/Morvil.h"
#include "model/SurveyArea.h"
#include "platform/engine/Component.h"
#include "platform/engine/Touch.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "platform/os/SeedSource.h"

namespace modeltest {

struct FakeAnimation {
  int frames = 6;
  bool loop = false;
};

// An animation node with named animations of fixed length and named child nodes.
class FakeAnimationNode final : public IAnimationNode {
 public:
  static FakeAnimationNode* create(const std::string& path, const std::string& start);
  bool init(const std::string& path, const std::string& start);

  void setAnimation(const std::string& name) override;
  void setNextAnimation(const std::string& name) override;
  void setAnimationIfDifferent(const std::string& name) override;
  std::string getCurrentAnimation() const override { return current_; }
  bool isAnimationPlaying() const override { return playing_; }
  bool hasAnimation(const std::string& name) const override { return animations_.count(name) != 0; }
  engine::Node* getNodeByName(const std::string& name) const override;
  engine::Node* getNodeByNameRecursive(const std::string& name) const override;
  void disableUpdating(const std::string& nodeName, uint32_t mask) override { disabled_[nodeName] |= mask; }
  void replaceTexture(const std::string& sheet, const std::string& path) override { textures_[sheet] = path; }
  bool isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const override;
  void update(float dt) override;
  void onEnter() override;

  const std::string& getPath() const { return path_; }
  const std::string& texture(const std::string& sheet) { return textures_[sheet]; }
  uint32_t disabledMask(const std::string& nodeName) const;
  // Every animation started, in order.
  const std::vector<std::string>& history() const { return history_; }
  // Ends the current animation at once (a play-once one stops, a queued one starts).
  void finishAnimation();
  // The hit rectangle in node space (only touchable files have one).
  engine::Rect hitRect;
  bool touchable = false;

 private:
  FakeAnimationNode() = default;
  void start(const std::string& name);

  std::string path_;
  std::map<std::string, FakeAnimation> animations_;
  std::string current_;
  std::string next_;
  bool playing_ = false;
  bool justStarted_ = false;
  float elapsed_ = 0.0f;
  std::map<std::string, uint32_t> disabled_;
  std::map<std::string, std::string> textures_;
  std::vector<std::string> history_;
};

class FakeEffectNode final : public IEffectNode {
 public:
  static FakeEffectNode* create(const std::string& name);
  void start() override { ++starts; }
  void stop() override { ++stops; }
  std::string name;
  int starts = 0;
  int stops = 0;
};

// Copies the owner's world position, rotation and scale onto the target (as the toolkit's does).
class FakeCopyTransform final : public engine::Component {
 public:
  explicit FakeCopyTransform(engine::Node* target) : target_(target) { target_->retain(); }
  ~FakeCopyTransform() override { target_->release(); }
  void update(float dt) override;

 private:
  engine::Node* target_;
};

class FakeServices final : public ModelServices {
 public:
  IAnimationNode* createAnimationNode(const std::string& path, const std::string& startAnimation) override;
  IEffectNode* createEffect(const std::string& name) override;
  IEffectNode* createEffectByHash(uint32_t hash) override;
  engine::Component* createCopyTransformComponent(engine::Node* target) override;
  void playSe(const std::string& name) override { sounds.push_back(name); }
  void playSeByHash(uint32_t hash) override { soundHashes.push_back(hash); }
  int count(const std::string& sound) const;

  std::vector<std::string> sounds;
  std::vector<uint32_t> soundHashes;
  std::vector<FakeEffectNode*> effects;  // not retained
};

// The area artwork: one node per slot entry of the area's parameters (group 0 in a row 70 apart at
// y 80, other groups 150 apart below), a box at (0, -300) with "null_marker_pos" (0, 150) and a
// target centred at (0, 60) sized 160 x 80, and a screen-fixed harvesting layer.
class FakeSurveyAreaNode final : public ISurveyAreaNode {
 public:
  static FakeSurveyAreaNode* create();
  bool init() override;
  ~FakeSurveyAreaNode() override;
  void loadSurveyArea(const std::string& path, const std::string& animation) override;
  engine::Node* getNodeByName(const std::string& name) const override;
  void shakeBox() override { ++shakes; }
  engine::Node* getMarkerPositionNode() const override { return markerPos_; }
  engine::Node* getHarvestingNode() const override { return harvesting_; }
  const engine::Rect& getTargetRect() const override { return targetRect_; }

  // Slot entries whose node the next load leaves out (a missing anchor).
  std::vector<std::string> missingNodes;
  bool withoutBox = false;
  std::string loadedPath;
  int shakes = 0;
  engine::Node* artwork() const { return artwork_; }

 private:
  FakeSurveyAreaNode() = default;
  engine::Node* artwork_ = nullptr;
  engine::Node* markerPos_ = nullptr;
  engine::Node* harvesting_ = nullptr;
  engine::Rect targetRect_;
};

// Every notification, as text, in order.
class RecordingObserver final : public SurveyArea::IObserver {
 public:
  void loaded(uint32_t areaId, const std::string& weatherName) override;
  void nutrientsRatioChanged(float ratio) override;
  void nutrientsGaugeLocked(int32_t level) override;
  void nutrientsGaugeUnlocked(int32_t level) override;
  void leveledUp(int32_t level, bool isTopLevel) override;
  void foodRemainingRatioChanged(float ratio) override;
  void harvested(uint32_t morvilId, uint32_t harvestBits) override;
  void maikinExtraIssued(uint32_t morvilId) override;
  void medalObtained(uint32_t areaId) override;
  void trophyObtained(uint32_t areaId) override;
  void rankUp(uint32_t rank) override;
  void weatherChanged(SurveyArea::WeatherCause cause) override;
  void bizarreAreaChanged(uint32_t areaId) override;
  void surveyAreaAvailable(uint32_t areaId) override;
  void moldSpawned(uint32_t count) override;
  void mutationOccurred() override;

  // The calls, without the food ratio (sent every step) unless asked for.
  std::vector<std::string> calls;
  bool recordFood = false;
  int foodCalls = 0;
  float lastFoodRatio = -1.0f;
  void clear() { calls.clear(); }
  // Runs inside harvested(), after it is recorded (an observer acting inside the notification).
  std::function<void()> whenHarvested;
};

// 2026-05-10 12:00:00 UTC.
inline constexpr int64_t kStartSeconds = 1778414400;

class ModelTestBed {
 public:
  // With the fake services, or with the given ones (which the caller keeps).
  explicit ModelTestBed(ModelServices* installed = nullptr);
  ~ModelTestBed();

  // Creates the model in the calling order of the survey screen and loads the area.
  void open(uint32_t areaId = 1);
  void close();
  // One frame: the clock moves by dt, then the engine runs its frame (model at -200, nodes at 0,
  // slot nodes at 300).
  void frame(float dt = 1.0f / 60.0f);
  void frames(int n, float dt = 1.0f / 60.0f);
  // Advances the clock only (an absence), without a frame.
  void away(double seconds) { clock.advanceSeconds(seconds); }

  SurveyArea& area() const { return model->getSurveyArea(); }
  MorvilSlot& slot(size_t i) const;
  GameObject::Morvil& creature(size_t i) const;
  FakeAnimationNode& creatureNode(size_t i) const;
  // A touch at the world position of slot i's anchor plus (dx, dy).
  engine::Touch* touchOnSlot(size_t i, float dx = 0.0f, float dy = 20.0f);
  engine::Touch* touchAt(const engine::Vec2& world);
  // Plays every running animation to its end on all creature nodes.
  void finishCreatureAnimations();

  os::ManualClock clock{kStartSeconds * 1000000};
  os::FixedSeedSource seeds{1};
  FakeServices services;
  std::unique_ptr<GameModel> model;
  std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
  FakeSurveyAreaNode* areaNode = nullptr;
  engine::Scene* scene = nullptr;

 private:
  os::ScopedClock scopedClock_{clock};
  os::ScopedSeedSource scopedSeeds_{seeds};
  os::ScopedTimeZone zone_{os::kZoneWithoutDst};
  std::vector<engine::Touch*> touches_;
};

}  // namespace modeltest
