#pragma once
// The director: owns the scheduler, action manager, event dispatcher, renderer and texture cache, holds
// the GL view and the running scene, and runs one frame per `mainLoop(dt)`:
//   actions → per-frame updates by priority → keyed callbacks → main-thread queue → scene switch (and fade
//   progress) → drawing (recorded) → files saved from render textures → autorelease pool.
// Scene switches requested during a frame happen at that frame's switch step. With a transition, the
// transition is the running scene for the whole fade and event dispatch is off; at the fade's end dispatch
// comes back, the old scene exits, the new scene finishes its entry and becomes running, and only then the
// after-set-next-scene event fires. Without one (the first scene too) the old scene exits, the new one
// enters and finishes its entry while no scene runs, then becomes running before the event.
// Main thread only; created on first use, never destroyed.

#include "platform/engine/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TransitionScene;

class Director {
 public:
  static constexpr const char* EVENT_AFTER_SET_NEXT_SCENE = "director_after_set_next_scene";
  enum class Projection { _2D, _3D, DEFAULT };

  static Director* getInstance();

  GLView* getOpenGLView() const { return view_; }
  // Retains the view.
  void setOpenGLView(GLView* view);

  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  void setDepthTest(bool on) { depthTest_ = on; }
  bool isDepthTest() const { return depthTest_; }
  void setProjection(Projection projection) { projection_ = projection; }
  Projection getProjection() const { return projection_; }

  // Design resolution size (zero without a view).
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  float getContentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(float factor);

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
  Renderer* getRenderer() const { return renderer_; }
  TextureCache* getTextureCache() const { return textureCache_; }

  // The first scene; it starts in the next frame without a fade.
  void runWithScene(Scene* scene);
  // Switches at the end of this frame; a transition scene fades. A request while a fade runs waits for it.
  void replaceScene(Scene* scene);
  // May be null; during a fade, the transition.
  Scene* getRunningScene() const { return runningScene_; }
  Scene* getNextScene() const { return nextScene_; }

  // Frames stop (background) and start again.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // In the next loop the running scene exits and is released, and the loop ends.
  void end() { purgeRequested_ = true; }
  bool isEnded() const { return ended_; }

  // One frame of `dt` seconds.
  void mainLoop(float dt);
  void tick(float dt = 1.0f / 60.0f) { mainLoop(dt); }
  uint64_t getTotalFrames() const { return frames_; }

  // Work to run after the frame was drawn (render textures saving their files).
  void runAfterDraw(std::function<void()> fn) { afterDraw_.push_back(std::move(fn)); }

  // Observability: scene switches in order. `stamp` is when the switch began, before any scene's
  // onEnter or onExit ran: nanoseconds of the monotonic clock (CLOCK_MONOTONIC, which the stand-ins'
  // call logs also read), so switches merge with their calls in the order things happened.
  struct SceneSwitch {
    uint64_t frame;
    enum class Kind { START, REPLACE, FADE_START, FADE_END, END } kind;
    const Scene* from;
    const Scene* to;
    int64_t stamp = 0;
  };
  const std::vector<SceneSwitch>& getSceneSwitches() const { return switches_; }
  // For long runs: forgets the switches recorded so far (one is kept per switch, without bound).
  void clearSceneSwitches() { switches_.clear(); }

  // Tests: ends every scene at once, drops all scheduled work, actions, listeners, textures and the view,
  // drains the pool and restores the defaults.
  void reset();

 private:
  Director();
  void setNextScene();
  void startTransition(TransitionScene* transition);
  void finishTransition(TransitionScene* transition);
  void purge();
  void drawScene();

  Scheduler* scheduler_;
  ActionManager* actionManager_;
  EventDispatcher* eventDispatcher_;
  Renderer* renderer_;
  TextureCache* textureCache_;
  GLView* view_ = nullptr;
  Scene* runningScene_ = nullptr;  // retained
  Scene* nextScene_ = nullptr;     // retained
  bool displayStats_ = false;
  double animationInterval_ = 1.0 / 60.0;
  bool depthTest_ = false;
  Projection projection_ = Projection::DEFAULT;
  float contentScaleFactor_ = 1;
  bool animating_ = true;
  bool purgeRequested_ = false;
  bool ended_ = false;
  bool inFrame_ = false;
  uint64_t frames_ = 0;
  std::vector<std::function<void()>> afterDraw_;
  std::vector<SceneSwitch> switches_;
};

}  // namespace engine
