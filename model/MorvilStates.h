#pragma once
// The state objects of the creature's state machine; the flight (states 8 and 9) is the only one with
// data of its own.

#include <memory>

#include "model/Morvil.h"
#include "platform/engine/Vec2.h"

namespace GameObject {

// The fourteen states, indexed by state number (none for 5 and 6).
std::array<std::unique_ptr<State>, kNumberOfStateSlots> makeStates();

// The flight: a ballistic arc onto a random point of the target rectangle's top edge, one hop, the
// fall sound, then landing half a rectangle below its bottom. Screen coordinates (the harvesting
// layer is fixed to the screen); y grows upwards.
class StateAerial final : public State {
 public:
  static constexpr float gravity = 1710.5454f;  // points per second squared
  static constexpr float apexHeight = 40.0f;
  static constexpr float leftLimit = -260.0f;
  static constexpr float SpinPerFrame = 0.7f;
  static constexpr float HopSpeed = 200.0f;
  static constexpr uint32_t FallSoundHash = 0x45E5C0DEu;
  static constexpr const char* LandingSound = "MrvLand";
  static constexpr int32_t PullDownAreaId = 1007;

  enum Phase : int32_t { NotFlying = 0, WaitingForLaunch = 1, Flying = 2 };

  void Begin(Morvil& morvil) override;
  void Resume(Morvil& morvil) override { Begin(morvil); }
  void ProcessEvent(Morvil& morvil, const Event& event, bool catchUp) override;
  void End(Morvil&) override { phase = NotFlying; }

  // Aims at target point u (0..1) of the top edge; u comes from a fresh generator in a real launch.
  void launch(Morvil& morvil, float u);
  // One step of the motion; true once the creature has landed.
  bool ProcessPhysics(Morvil& morvil, float dt);

  int32_t phase = NotFlying;
  engine::Vec2 target;
  engine::Vec2 velocity;
  float spin = 0.0f;
  float scaleSpeed = 0.0f;
  bool bounced = false;
  bool fallSoundPlayed = false;
  int32_t surveyAreaId = 0;
};

}  // namespace GameObject
