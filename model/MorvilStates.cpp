/*
 * Decides how a creature grows, mutates, dries and is harvested: its current state answers an
 * event by changing animation or progress, or by moving to another state. The usual path is 0, 1,
 * 2, 3 or 15, 4, 8, 9, 10 and back to 0, with detours through mold (11, 12), mutation (13, 14) and
 * drying (7). Progress lives in the creature and measures growth up to state 4, then mutation. In
 * a catch-up replay the growing and mutated states skip their animations, while state 12 and a
 * flight already in the air wait for a live update.
 */
#include "model/MorvilStates.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "data/GameState.h"
#include "model/ModelServices.h"
#include "model/RandomUtils.h"

namespace GameObject {
namespace {

// Idle animations: one fresh weighted pick among equally likely outcomes per choice.
std::string pickIdle(const std::vector<const char*>& outcomes) {
  std::vector<int> values(outcomes.size());
  // The generator draws an index, not a name, so a name listed several times is picked that much
  // more often. The list must not be empty.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i);
  RandomUtils::RandomGenerator<int> pick(values, std::vector<float>(outcomes.size(), 1.0f));
  return outcomes[static_cast<size_t>(pick.selectRandomly())];
}

const std::vector<const char*>& earlyIdles() {
  // "mrvseed01a" fills seven of the nine places, so it comes up 7 times in 9 and the other two
  // once in 9 each.
  static const std::vector<const char*> names = {"mrvseed01b", "mrvseed01c", "mrvseed01a", "mrvseed01a", "mrvseed01a",
                                                 "mrvseed01a", "mrvseed01a", "mrvseed01a", "mrvseed01a"};
  return names;
}

const std::vector<const char*>& adultIdles() {
  // Here "mrv01a" has seven of eleven places and the other four names one each.
  static const std::vector<const char*> names = {"mrv01c", "mrv01b", "mrv01d", "mrv01e", "mrv01a", "mrv01a",
                                                 "mrv01a", "mrv01a", "mrv01a", "mrv01a", "mrv01a"};
  return names;
}

float grownThreshold(const Morvil& m) { return (1.0f - m.getReserveToEarlyRatio()) + Morvil::GrowUpMargin; }

void playNone(Morvil& m) {
  m.setProgress(0.0f);
  m.setAnimation("none");
}

class StateNone final : public State {
 public:
  void Begin(Morvil& m) override {
    playNone(m);
    // Puts the node back to the slot's origin, upright and at full scale, whatever moved it
    // before.
    m.initializeMorvilNode();
  }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool) override {
    switch (e.type) {
      case Spawn:
        m.setState(kStateReserved);
        return;
      case CoverWithMold:
        m.setState(kStateMold);
        return;
      case ForceGrow:
        m.setState(kStateEarly);
        // For ratios from 0 to 1 the grown threshold lies between 2.2 and 1.2, so 3.0 passes it
        // and the next Update leads on to state 3.
        m.setProgress(Morvil::ForcedProgress);
        return;
      default:
        return;
    }
  }
  void End(Morvil&) override {}
};

class StateReserved final : public State {
 public:
  void Begin(Morvil& m) override { playNone(m); }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool) override {
    if (e.type == Update) {
      m.addProgress(e.deltaTime * e.growthRate);
      // What exceeds the ratio carries over into state 2. An event makes one step at most, so a
      // single long replay step still needs further updates to reach the adult state.
      if (m.getProgress() > m.getReserveToEarlyRatio()) m.setState(kStateEarly);
    } else if (e.type == ForceGrow) {
      m.setState(kStateEarly);
      m.setProgress(Morvil::ForcedProgress);
    }
  }
  void End(Morvil&) override {}
};

class StateEarly final : public State {
 public:
  void Begin(Morvil& m) override { m.setAnimation("mrvseed00"); }
  // A loaded creature goes straight to the idle animation instead of sprouting again.
  void Resume(Morvil& m) override { m.setAnimation("mrvseed01a"); }
  void ProcessEvent(Morvil& m, const Event& e, bool catchUp) override {
    switch (e.type) {
      case Update:
        m.addProgress(e.deltaTime * e.growthRate);
        if (m.getProgress() > grownThreshold(m)) {
          m.setState(kStateEarlyToAdult);
        } else if (!catchUp && !m.isAnimationPlaying()) {
          m.setAnimation(pickIdle(earlyIdles()));
        }
        return;
      case Tap:
        m.setAnimation("mrvseed03b");
        m.addProgress(Morvil::TapGrowth);
        // A tap that crosses the threshold leads to 15 instead of 3. With ratio 0.5 and progress
        // 1.6, one tap gives 1.75, above 1.7.
        if (m.getProgress() > grownThreshold(m)) m.setState(kStateEarlyToAdultWithCheer);
        return;
      case Swipe:
        m.setAnimationIfDifferent("mrvseed03");
        return;
      case ForceGrow:
        m.setState(kStateEarlyToAdult);
        return;
      default:
        return;
    }
  }
  void End(Morvil&) override {}
};

// States 3 and 15: growing up, to adult when the animation has ended (at once in a replay).
class StateGrowingUp final : public State {
 public:
  // Only the pointer is kept, so the text must outlive the state; makeStates passes string
  // literals.
  explicit StateGrowingUp(const char* animation) : animation_(animation) {}
  void Begin(Morvil& m) override { m.setAnimation(animation_); }
  void Resume(Morvil& m) override { m.setAnimation("mrv01a"); }
  void ProcessEvent(Morvil& m, const Event& e, bool catchUp) override {
    if (e.type == Update && (catchUp || !m.isAnimationPlaying())) m.setState(kStateAdult);
  }
  void End(Morvil&) override {}

 private:
  const char* animation_;
};

class StateAdult final : public State {
 public:
  void Begin(Morvil& m) override {
    m.setNextAnimation("mrv01a");
    // From here progress counts towards mutation, so the growth total has to go; left in, it could
    // pass the mutation threshold at once.
    m.setProgress(0.0f);
    m.emitTypeEffect();
  }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool catchUp) override {
    switch (e.type) {
      case Update: {
        if (m.sowsSpores()) m.sowSpore(e.deltaTime * e.growthRate);
        const float amount = e.deltaTime * e.growthRate;
        // The test for 0 matters because 0 means no trigger, and a slot with attribute 0, such as
        // the scoop, would otherwise match it.
        if (m.getMutationTriggerId() != 0 && e.slotAttribute == m.getMutationTriggerId() &&
            amount >= Morvil::MinimumAmount) {
          m.setNextAnimation("mrv_morau");
          m.addProgress(amount);
          // Feeding by the slot needs more than 1.2 in all: with 0.5 per update the third one, at
          // 1.5, starts the mutation.
          if (m.getProgress() > Morvil::SlotMutationThreshold) {
            m.setState(kStateMutating);
            // Leaves before the idle pick below, which could otherwise replace the mutating
            // animation.
            return;
          }
        }
        if (!catchUp && !m.isAnimationPlaying()) m.setAnimation(pickIdle(adultIdles()));
        return;
      }
      case Dry:
        m.setState(kStateDry);
        return;
      case Tap:
      case Swipe:
        m.setState(kStateHarvesting);
        return;
      case Spore:
        // The same trigger number is compared with the sower's id here. Spores add to the same
        // progress but need only more than 0.6, so two amounts of 0.5 are enough.
        if (m.getMutationTriggerId() != 0 && e.sporeId == m.getMutationTriggerId() &&
            e.sporeAmount >= Morvil::MinimumAmount) {
          m.setNextAnimation("mrv_morau");
          m.addProgress(e.sporeAmount);
          if (m.getProgress() > Morvil::SporeMutationThreshold) m.setState(kStateMutating);
        }
        return;
      default:
        return;
    }
  }
  // Runs on every way out of this state, so the exits above need not remove the effect themselves.
  void End(Morvil& m) override { m.removeTypeEffect(); }
};

class StateDry final : public State {
 public:
  void Begin(Morvil& m) override {
    // The base id and variant stay those of the original creature; only the current ones become
    // the dry creature's.
    m.setMorvilId(Morvil::DryMorvilId, 1, false);
    m.setAnimation("mrv01a");
  }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool catchUp) override {
    if (e.type == Update) {
      if (!catchUp && !m.isAnimationPlaying()) m.setAnimation("mrv01a");
    } else if (e.type == Tap || e.type == Swipe) {
      m.setState(kStateHarvesting);
    }
  }
  void End(Morvil&) override {}
};

class StateHarvesting final : public State {
 public:
  void Begin(Morvil& m) override {
    // Resume comes through here too, so a slot whose creature is loaded in state 8 is told of the
    // harvest again.
    m.beginHarvest();
    m.setAnimation("mrv02a_cellchange_1");
  }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool) override {
    // Waits for the animation even in a replay; without a node it goes on at the first Update.
    if (e.type != Update || m.isAnimationPlaying()) return;
    // Must precede the state change: the slot starts its effect here, and entering state 9 then
    // takes the node out of the slot.
    m.launchMorvil();
    m.setState(kStateAerial);
  }
  void End(Morvil&) override {}
};

class StateHarvested final : public State {
 public:
  void Begin(Morvil& m) override {
    playNone(m);
    m.initializeMorvilNode();
  }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool) override {
    // State 10 lasts until the next Update, when the slot becomes free for planting.
    if (e.type == Update) m.setState(kStateNone);
  }
  void End(Morvil&) override {}
};

class StateMold final : public State {
 public:
  void Begin(Morvil& m) override {
    m.setAnimation("none");
    // Carried through state 12 into state 2. With ratio 0.5 the creature is then past its
    // threshold of 1.7 and grows up at the next Update; with ratio 0 it still needs more than 0.2.
    m.setProgress(Morvil::MoldProgress);
  }
  void Resume(Morvil& m) override { m.setAnimation("none"); }
  void ProcessEvent(Morvil& m, const Event& e, bool) override {
    // The mold is a child node and not part of the saved record, so a resumed state 11 ends at the
    // first Update unless a mold has been attached again.
    if (e.type == Update && !m.hasMold()) m.setState(kStateMoldToEarly);
  }
  void End(Morvil&) override {}
};

class StateMoldToEarly final : public State {
 public:
  void Begin(Morvil&) override {}
  void Resume(Morvil&) override {}
  void ProcessEvent(Morvil& m, const Event& e, bool catchUp) override {
    // Held back during a replay, so the sprouting starts in a live update.
    if (e.type == Update && !catchUp) m.setState(kStateEarly);
  }
  void End(Morvil&) override {}
};

class StateMutating final : public State {
 public:
  void Begin(Morvil& m) override { m.setAnimation("mrv_mutating"); }
  void Resume(Morvil& m) override { Begin(m); }
  void ProcessEvent(Morvil& m, const Event& e, bool) override {
    if (e.type == Update) {
      if (m.isAnimationPlaying()) return;
      // Takes the new id before state 14 begins, so that its animation shows the new creature.
      // Drying during state 13 skips this, and the base stays as it was.
      m.mutate();
      m.setState(kStateMutated);
    } else if (e.type == Dry) {
      m.setState(kStateDry);
    }
  }
  void End(Morvil&) override {}
};

class StateMutated final : public State {
 public:
  void Begin(Morvil& m) override { m.setAnimation("mrv_mutated"); }
  void Resume(Morvil&) override {}
  void ProcessEvent(Morvil& m, const Event& e, bool catchUp) override {
    // Entering state 4 also clears the progress, so the new creature counts towards a mutation of
    // its own from zero.
    if (e.type == Update && (catchUp || !m.isAnimationPlaying())) m.setState(kStateAdult);
  }
  void End(Morvil&) override {}
};

}  // namespace

std::array<std::unique_ptr<State>, kNumberOfStateSlots> makeStates() {
  // Each creature gets its own set because the flight state keeps data between events. Entries 5
  // and 6 stay null, which getStateObject passes on.
  std::array<std::unique_ptr<State>, kNumberOfStateSlots> states;
  states[kStateNone] = std::make_unique<StateNone>();
  states[kStateReserved] = std::make_unique<StateReserved>();
  states[kStateEarly] = std::make_unique<StateEarly>();
  states[kStateEarlyToAdult] = std::make_unique<StateGrowingUp>("mrv00");
  states[kStateAdult] = std::make_unique<StateAdult>();
  states[kStateDry] = std::make_unique<StateDry>();
  states[kStateHarvesting] = std::make_unique<StateHarvesting>();
  states[kStateAerial] = std::make_unique<StateAerial>();
  states[kStateHarvested] = std::make_unique<StateHarvested>();
  states[kStateMold] = std::make_unique<StateMold>();
  states[kStateMoldToEarly] = std::make_unique<StateMoldToEarly>();
  states[kStateMutating] = std::make_unique<StateMutating>();
  states[kStateMutated] = std::make_unique<StateMutated>();
  states[kStateEarlyToAdultWithCheer] = std::make_unique<StateGrowingUp>("mrv00b");
  return states;
}

// ---- the flight

void StateAerial::Begin(Morvil& m) {
  m.setAnimation("mrv02a_cellchange_2");
  m.beginHarvesting();
  // The object is reused for every harvest of this creature, so the phase left by the last flight
  // is reset.
  phase = WaitingForLaunch;
  surveyAreaId = static_cast<int32_t>(GameState::getInstance()->surveyAreaId);
}

void StateAerial::ProcessEvent(Morvil& m, const Event& e, bool catchUp) {
  if (e.type != Update) return;
  if (phase == WaitingForLaunch) {
    // This wait also ends during a replay; only the flight itself is held back by catchUp below.
    if (m.isAnimationPlaying()) return;
    std::mt19937 generator = RandomUtils::makePresentationGenerator();
    // Scales the 32-bit draw to the range 0 to 1: 2147483648 gives 0.5. The narrowing to float can
    // round the highest draws up to exactly 1, which is the target's right edge.
    launch(m, static_cast<float>(static_cast<double>(generator()) / 4294967296.0));
    phase = Flying;
    return;
  }
  if (phase != Flying || catchUp) return;
  // Uses real frame time, so the flight keeps its speed however fast the simulation runs.
  if (!ProcessPhysics(m, e.frameDeltaTime)) return;
  // Set before the callbacks, so an Update arriving from inside them cannot land the creature
  // twice.
  phase = NotFlying;
  m.harvested();
  m.setState(kStateHarvested);
  ModelServices::get().playSe(LandingSound);
}

void StateAerial::launch(Morvil& m, float u) {
  bounced = false;
  fallSoundPlayed = false;
  // Has to come first: it moves the node to where the visible part is, and the path below starts
  // from the node's position.
  m.setMorvilAdultPosToRoot();
  const float g = gravity;
  const engine::Rect r = m.getTargetRect();
  // A random point on the top edge: origin x 100, width 200 and u 0.25 give x 150.
  target = engine::Vec2(r.origin.x + r.size.width * u, r.origin.y + r.size.height);
  IAnimationNode* node = m.getNode();
  const engine::Vec2 p = node ? node->getPosition() : engine::Vec2();
  const float rise = std::sqrt(2.0f * g * apexHeight);
  // A target above the apex has no real fall time: clamped, the creature falls straight to it.
  const float fall = std::sqrt(std::max(2.0f * g * (p.y + apexHeight - target.y), 0.0f));
  // rise is the upward speed that reaches apexHeight, fall the speed gained from there down to the
  // target, and (rise + fall) / g the flight time. With g 200, apex height 100 and a target level
  // with the start, both are 200 and the time is 2 s, so 100 units across need a speed of 50.
  velocity = engine::Vec2(g * (target.x - p.x) / (rise + fall), rise);
  const float w = m.getMorvilWorldRotation();
  // The side the creature leans to picks the direction, and a lean within 0.0001 degrees counts as
  // upright and gets no spin.
  spin = std::fabs(w) > 0.0001f ? (w > 0.0f ? -SpinPerFrame : SpinPerFrame) : 0.0f;
  // Chosen to reach full scale in one second: from 0.6 it grows by 0.4 per second, and
  // ProcessPhysics caps it at 1.
  scaleSpeed = 1.0f - (node ? node->getScale() : 1.0f);
}

bool StateAerial::ProcessPhysics(Morvil& m, float dt) {
  const float g = gravity;
  // Speed is updated before position, so the real path departs slightly from the one planned in
  // launch(), depending on frame length.
  velocity.y -= g * dt;
  IAnimationNode* node = m.getNode();
  const engine::Vec2 p = node ? node->getPosition() : engine::Vec2();
  engine::Vec2 n(p.x + velocity.x * dt, p.y + velocity.y * dt);
  if (n.x < leftLimit) {
    n.x = leftLimit;
    // Stops the creature at the limit with a faint push back: -300 becomes 3.
    velocity.x *= -0.01f;
  }
  if (node) {
    node->setPosition(n);
    node->setRotation(node->getRotation() + spin);
    node->setScale(std::min(node->getScale() + scaleSpeed * dt, 1.0f));
  }
  const engine::Rect r = m.getTargetRect();
  // In this area a creature falling over the target is pulled down ten times harder on top of
  // normal gravity. Setting bounced also cancels the hop below.
  if (surveyAreaId == PullDownAreaId && velocity.y < 0.0f && r.origin.x < n.x && n.x < r.origin.x + r.size.width) {
    bounced = true;
    velocity.y -= 10.0f * g * dt;
  }
  if (n.y < target.y) {
    if (!bounced) {
      bounced = true;
      // The first drop below the target's top edge becomes a hop straight up, with all sideways
      // speed removed. The fall sound waits until it comes down again.
      velocity = engine::Vec2(0.0f, HopSpeed);
    } else if (!fallSoundPlayed && velocity.y < 0.0f) {
      ModelServices::get().playSeByHash(FallSoundHash);
      fallSoundPlayed = true;
    }
  }
  // Landed once half a target height below the bottom edge: with origin y 100 and height 40, that
  // is below 80.
  return n.y < r.origin.y - 0.5f * r.size.height;
}

}  // namespace GameObject
