#pragma once
// The one creature of a planting slot and its event-driven state machine. An empty slot is state 0 of
// its creature, not its absence. The creature is driven by the events its slot forwards and calls the
// slot back through IMorvilDelegate; it reads the survey area only for the harvest target and the
// mutation notice. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/ModelRecords.h"
#include "platform/engine/Rect.h"

class IAnimationNode;
class SurveyArea;

namespace GameObject {

// State numbers: saved in MorvilState.state, never changed. 5 and 6 are not used.
enum StateNumber : int32_t {
  kStateNone = 0,
  kStateReserved = 1,
  kStateEarly = 2,
  kStateEarlyToAdult = 3,
  kStateAdult = 4,
  kStateDry = 7,
  kStateHarvesting = 8,
  kStateAerial = 9,
  kStateHarvested = 10,
  kStateMold = 11,
  kStateMoldToEarly = 12,
  kStateMutating = 13,
  kStateMutated = 14,
  kStateEarlyToAdultWithCheer = 15,
};
inline constexpr int32_t kNumberOfStateSlots = 16;

enum EventType : int32_t {
  Update = 0,
  Spawn = 1,
  Dry = 2,
  Tap = 7,
  Swipe = 8,
  CoverWithMold = 9,
  Spore = 10,
  ForceGrow = 11,
};

struct Event {
  int32_t type = Update;
  // Update: simulated seconds, real seconds of the frame, growth units per simulated second, the
  // slot's attribute.
  float deltaTime = 0.0f;
  float frameDeltaTime = 0.0f;
  float growthRate = 0.0f;
  int32_t slotAttribute = 0;
  // Spore: the sower's creature id and the amount.
  int32_t sporeId = 0;
  float sporeAmount = 0.0f;
};

class Morvil;

// One state of the machine. A state finishes its ProcessEvent without touching its own data after
// any callback or state change (those may re-enter the creature).
class State {
 public:
  virtual ~State() = default;
  virtual void Begin(Morvil& morvil) = 0;
  virtual void Resume(Morvil& morvil) = 0;
  virtual void ProcessEvent(Morvil& morvil, const Event& event, bool catchUp) = 0;
  virtual void End(Morvil& morvil) = 0;
};

class Morvil {
 public:
  // The slot's side of the creature; every call is skipped when the slot has expired.
  class IMorvilDelegate {
   public:
    virtual ~IMorvilDelegate() = default;
    // Entered the harvest animation (state 8).
    virtual void beginHarvest(Morvil& morvil) { (void)morvil; }
    // The harvest animation ended; about to fly.
    virtual void willLaunch(Morvil& morvil) = 0;
    // Entered the flight (state 9).
    virtual void launched(Morvil& morvil) = 0;
    // Landed, or the harvest was completed by a save.
    virtual void harvested(Morvil& morvil) = 0;
    // A sower offers `amount` of spores; true when a neighbour took them.
    virtual bool sowSpore(Morvil& morvil, float amount) = 0;
  };

  static constexpr const char* AnimationPath = "gr/morvil/anim/morvil/mrv00.bin";
  static constexpr const char* PlaceholderSheet = "mrv_s001a.png";
  static constexpr int typeEffectTag = 7777;
  static constexpr int moldTag = 6610;
  static constexpr uint32_t TypeEffectHash = 0xAF59437Cu;
  static constexpr uint32_t AdultScaleMask = 0x18;  // scale x and y of "null_adult"
  static constexpr int32_t DryMorvilId = 200;
  static constexpr int32_t ZvkKind = 2;
  // Growth thresholds, in growth units.
  static constexpr float GrowUpMargin = 1.2f;  // grown when progress > (1 - ratio) + 1.2
  static constexpr float TapGrowth = 0.15f;
  static constexpr float ForcedProgress = 3.0f;
  static constexpr float MoldProgress = 2.0f;
  static constexpr float SlotMutationThreshold = 1.2f;
  static constexpr float SporeMutationThreshold = 0.6f;
  static constexpr float MinimumAmount = 1.1920929e-7f;  // 2^-23

  // Makes the node ("none"), the fourteen states, then setMorvilId(100, 1, false). State 0, no Begin.
  Morvil(std::weak_ptr<SurveyArea> area, std::weak_ptr<IMorvilDelegate> delegate);
  ~Morvil();
  Morvil(const Morvil&) = delete;
  Morvil& operator=(const Morvil&) = delete;

  // Sets the id and variant (and the base ones with asBase), reads the creature entry and shows its
  // picture.
  void setMorvilId(int32_t id, int32_t variant, bool asBase);
  // End of the current state, then Begin (or Resume) of `state` when it exists.
  void setState(int32_t state);
  void resumeState(int32_t state);
  void sendEvent(const Event& event, bool catchUp);
  void setReserveToEarlyRatio(float ratio) { reserveToEarlyRatio_ = ratio; }

  // A creature being harvested or in flight is finished: harvest reported (unless it already was), state 10.
  void completeHarvest();
  // Completes a harvest in progress first.
  void saveMorvilState(MorvilState& record);
  // A record whose id has no creature entry loads as an empty slot; one whose state is not a state
  // loads in state 0 with its id. A harvest or flight (8, 9) resumes.
  void loadMorvilState(const MorvilState& record);
  void setDelegate(const std::shared_ptr<IMorvilDelegate>& delegate) { delegate_ = delegate; }

  // Animation forwarders (nothing without a node).
  void setAnimation(const std::string& name);
  void setNextAnimation(const std::string& name);
  void setAnimationIfDifferent(const std::string& name);
  bool isAnimationPlaying() const;
  void initializeMorvilNode();

  // Delegate notifications.
  void beginHarvest();
  void launchMorvil();
  void beginHarvesting();
  // Reports the harvest to the delegate once per entry into a state.
  void harvested();
  void sowSpore(float amount);
  // Turns into the mutation target (which also becomes the base); nothing without one.
  void mutate();
  void emitTypeEffect();
  void removeTypeEffect();
  bool hasMold() const;

  // Flight support: the area's harvest target (zero without an area), the node's rotation relative
  // to its parent in counter-clockwise degrees, and moving "part 2"'s world position onto the node.
  engine::Rect getTargetRect() const;
  float getMorvilWorldRotation() const;
  void setMorvilAdultPosToRoot();
  void notifyMutationOccurred();

  IAnimationNode* getNode() const { return node_; }
  int32_t getState() const { return state_; }
  int32_t getMorvilId() const { return morvilId_; }
  int32_t getBaseMorvilId() const { return baseMorvilId_; }
  int32_t getVariant() const { return variant_; }
  int32_t getBaseVariant() const { return baseVariant_; }
  float getReserveToEarlyRatio() const { return reserveToEarlyRatio_; }
  float getProgress() const { return progress_; }
  void setProgress(float progress) { progress_ = progress; }
  void addProgress(float amount) { progress_ += amount; }
  int32_t getMutateToId() const { return mutateToId_; }
  int32_t getMutationTriggerId() const { return mutationTriggerId_; }
  bool sowsSpores() const { return sowsSpores_; }
  int32_t getKind() const { return kind_; }
  float getAdultScale() const { return adultScale_; }
  // The state object of a number (none for 5, 6 and numbers outside the table).
  State* getStateObject(int32_t state) const;

 private:
  IAnimationNode* node_ = nullptr;
  std::weak_ptr<IMorvilDelegate> delegate_;
  std::weak_ptr<SurveyArea> surveyArea_;
  std::array<std::unique_ptr<State>, kNumberOfStateSlots> states_;
  int32_t state_ = kStateNone;
  int32_t morvilId_ = 100;
  int32_t baseMorvilId_ = 100;
  int32_t variant_ = 1;
  int32_t baseVariant_ = 1;
  float reserveToEarlyRatio_ = 0.0f;
  int32_t mutateToId_ = 0;
  int32_t mutationTriggerId_ = 0;
  float progress_ = 0.0f;
  bool sowsSpores_ = false;
  int32_t kind_ = 0;
  float adultScale_ = 0.0f;
  bool harvestReported_ = false;  // harvested() ran since the state was entered
};

}  // namespace GameObject
