#pragma once
// The first scene: the maker's logo on white for one second, then a white fade to the notice.

#include "scenes/BaseScene.h"
#include "services/CreateFunc.h"

class LaunchScreen : public BaseScene, public create_func<LaunchScreen> {
 public:
  // The factory base's create, not the engine base's.
  using create_func<LaunchScreen>::create;

  static constexpr const char* LogoPath = "qfg_success_2108.png";
  static constexpr float ShowSeconds = 1.0f;
  static constexpr float FadeSeconds = 0.2f;

  LaunchScreen() = default;
  ~LaunchScreen() override;

  bool init() override;
  void onEnter() override;
  // The banner area stays hidden.
  void refreshBanner() override;
};
