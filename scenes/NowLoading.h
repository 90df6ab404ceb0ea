#pragma once
// The busy overlay: a transparent full-screen layer on the modal layer that plays the "Loading"
// animation and stops every touch and the back key from reaching what lies below until it is closed;
// it then plays "leave" and removes itself. Subclasses may close it through isFinished.

#include "platform/engine/LayerColor.h"
#include "services/CreateFunc.h"

#include <cstdint>

class AnimationSpriteNode;

class NowLoading : public engine::LayerColor, public create_func<NowLoading> {
 public:
  // The factory base's create, not the engine base's.
  using create_func<NowLoading>::create;

  static constexpr const char* AnimationPath = "gr/common/anim/common/Loading.bin";
  static constexpr uint32_t RotateCell = 0xbccb4c70;
  static constexpr uint32_t AlternateRotateCell = 0xbccb4c73;

  // 0 the standard look; any other value shows the alternate cell in the rotating part.
  enum Type : int32_t { Standard = 0, Alternate = 1 };
  enum State : int32_t { Showing = 0, Leaving = 1, Finished = 2 };

  NowLoading() = default;
  ~NowLoading() override;

  bool init(Type type);
  // Plays "leave" (again, when already leaving); the overlay removes itself once it has stopped.
  void close();

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  int32_t getState() const { return state; }
  AnimationSpriteNode* getAnimation() const { return animation; }

 protected:
  // On entering the stage.
  virtual void begin() {}
  // Asked every frame while showing; true closes the overlay.
  virtual bool isFinished(float dt);
  // Once "leave" has stopped, one frame before the overlay leaves its parent.
  virtual void end() {}

 private:
  using engine::LayerColor::init;

  AnimationSpriteNode* animation = nullptr;  // retained
  int32_t state = Showing;
};
