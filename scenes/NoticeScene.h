#pragma once
// The notice on white after the launch scene: a tap after its first second, or about five seconds,
// moves on to the title scene with a white fade. The banner area stays hidden.

#include "scenes/BaseScene.h"
#include "services/CreateFunc.h"

#include <cstdint>

class NoticeScene : public BaseScene, public create_func<NoticeScene> {
 public:
  // The factory base's create, not the engine base's.
  using create_func<NoticeScene>::create;

  static constexpr const char* NoticeTextKey = "NOTICE";
  static constexpr float NoticeFontSize = 30;
  static constexpr float FirstPhaseSeconds = 1.0f;
  static constexpr float SkippablePhaseSeconds = 4.0f;
  static constexpr float FadeSeconds = 0.2f;
  static constexpr const char* FirstNoticeEvent = "first_notice";

  // 0 the first second, 1 skippable, 2 leaving.
  enum Phase : int32_t { FirstSecond = 0, Skippable = 1, Leaving = 2 };

  NoticeScene() = default;
  ~NoticeScene() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  // The banner area stays hidden.
  void refreshBanner() override;

  int32_t getPhase() const { return phase; }
  float getElapsed() const { return elapsed; }

  // Where the notice goes: TitleScene::createScene unless another factory is set (null restores it). A
  // factory that gives no scene fails the replacement, and the notice stays for good.
  static void setTitleFactory(SceneFactory factory);
  static const SceneFactory& getTitleFactory();

 private:
  void gotoTitle();

  int32_t phase = FirstSecond;
  float elapsed = 0;
};
