#pragma once
// The base of timed banners: the banner animation comes in ("enter") at the bottom-left of the
// running scene's inset safe area, stays for a number of seconds counted from the end of "enter",
// then plays "leave", calls its closed callback and removes itself. From 0.2 s after "enter" a tap
// on the banner or the back key dismisses it early; until then (and while leaving) both pass on to
// the scene. Subclasses fill the banner's nodes in setContents. Main thread only.

#include "platform/engine/Node.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <functional>
#include <string>

class AnimationSpriteNode;

class BannerNotification : public engine::Node, public create_func<BannerNotification> {
 public:
  // The factory base's create, not the engine base's; subclasses bring in their own.
  using create_func<BannerNotification>::create;

  enum State : int32_t { Entering = 0, Settling = 1, Shown = 2, Leaving = 3 };

  // Seconds after "enter" before a tap or the back key may dismiss the banner.
  static constexpr float SettleSeconds = 0.2f;
  static constexpr const char* EnterAnimation = "enter";
  static constexpr const char* LeaveAnimation = "leave";
  static constexpr const char* Sound = "Telop";

  ~BannerNotification() override;

  // False when the node cannot be set up, the banner file is missing or the running scene offers no
  // screen positions.
  bool init(const std::string& path, std::function<void()> onClosed, float seconds);
  // Starts "leave" at once.
  void closeNotification();

  void update(float dt) override;

  int32_t getState() const { return state; }
  AnimationSpriteNode* getBanner() const { return banner; }

 protected:
  // Fills the banner's nodes; the banner exists and is placed when it is called.
  virtual void setContents() = 0;

 private:
  using engine::Node::init;

  void dismiss();

  std::function<void()> onClosed;
  float displaySeconds = 0.0f;
  AnimationSpriteNode* banner = nullptr;  // retained
  int32_t state = Entering;
  float elapsed = 0.0f;
};
