/*
 * Runs the frame loop and moves scenes in and out of it. replaceScene only parks a scene in
 * nextScene_; mainLoop later hands it to setNextScene, which either swaps scenes directly or
 * starts a transition that finishTransition ends in a later frame. Each switch is added to
 * switches_ with a stamp taken before the scene callbacks run. A requested end is carried out by
 * purge at the start of a loop.
 */
#include "platform/engine/Director.h"

#include "platform/engine/ActionManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TransitionScene.h"
#include "platform/os/Clock.h"

namespace engine {

Director* Director::getInstance() {
  static Director* instance = new Director();
  return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      renderer_(new Renderer()),
      textureCache_(new TextureCache()) {}

void Director::setOpenGLView(GLView* view) { assignRetained(view_, view); }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

void Director::setContentScaleFactor(float factor) {
  // Zero and negative factors are ignored, so the stored factor stays positive.
  if (factor > 0) contentScaleFactor_ = factor;
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
  // The last request before the switch step wins: asking for A and then B in one frame enters only
  // B.
  if (!scene || scene == nextScene_) return;
  assignRetained(nextScene_, scene);
}

void Director::startTransition(TransitionScene* transition) {
  const int64_t stamp = os::monotonicNanos();
  Scene* old = runningScene_;
  // The transition takes over the director's reference to the old scene.
  transition->setOutScene(old);
  if (old) old->release();
  runningScene_ = transition;  // reference moved from nextScene_
  switches_.push_back({frames_, SceneSwitch::Kind::FADE_START, old, transition->getInScene(), stamp});
  eventDispatcher_->setEnabled(false);
  transition->onEnter();
}

void Director::finishTransition(TransitionScene* transition) {
  const int64_t stamp = os::monotonicNanos();
  Scene* in = transition->getInScene();
  Scene* out = transition->getOutScene();
  eventDispatcher_->setEnabled(true);
  if (out) {
    out->onExit();
    out->cleanup();
  }
  transition->onExit();
  in->onEnterTransitionDidFinish();
  // The incoming scene needs a reference of its own for runningScene_ before the transition is
  // released below.
  in->retain();
  runningScene_ = in;
  switches_.push_back({frames_, SceneSwitch::Kind::FADE_END, out, in, stamp});
  eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_SET_NEXT_SCENE);
  transition->setOutScene(nullptr);
  transition->release();
}

void Director::setNextScene() {
  Scene* next = nextScene_;
  // Cleared before any callback runs, so a scene that calls replaceScene from onEnter or onExit
  // leaves a new request for a later frame.
  nextScene_ = nullptr;
  if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
    startTransition(transition);
    return;
  }
  const int64_t stamp = os::monotonicNanos();
  Scene* old = runningScene_;
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
  }
  // As at the end of a fade: the scene becomes running once it has entered.
  runningScene_ = nullptr;
  next->onEnter();
  next->onEnterTransitionDidFinish();
  // The reference held through nextScene_ moves here, hence no retain.
  runningScene_ = next;
  switches_.push_back({frames_, old ? SceneSwitch::Kind::REPLACE : SceneSwitch::Kind::START, old, next, stamp});
  eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_SET_NEXT_SCENE);
  // Released last, which keeps the old scene alive while the new one enters and while listeners
  // handle the event.
  if (old) old->release();
}

void Director::purge() {
  purgeRequested_ = false;
  // Set before the callbacks, so a mainLoop call made from one of them returns at once.
  ended_ = true;
  const int64_t stamp = os::monotonicNanos();
  Scene* running = runningScene_;
  runningScene_ = nullptr;
  if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
    for (Scene* s : {transition->getOutScene(), transition->getInScene()}) {
      // In the middle of a fade both scenes need ending as well as the transition; onExit goes
      // only to a scene still running, cleanup to each.
      if (s && s->isRunning()) s->onExit();
      if (s) s->cleanup();
    }
    if (transition->isRunning()) transition->onExit();
  } else if (running) {
    running->onExitTransitionDidStart();
    running->onExit();
    running->cleanup();
  }
  switches_.push_back({frames_, SceneSwitch::Kind::END, running, nullptr, stamp});
  if (running) running->release();
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  eventDispatcher_->setEnabled(true);
  // No frame is drawn any more: work waiting for the end of one is dropped.
  afterDraw_.clear();
  AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
  // Nodes add their commands during this visit, starting from the identity transform, and render
  // then works through them.
  if (runningScene_) runningScene_->visit(renderer_, Mat4::IDENTITY, 0);
  renderer_->render();
}

void Director::mainLoop(float dt) {
  // A call from inside a running frame does nothing. The purge check below comes before the
  // animation check, so end() takes effect even while frames are stopped.
  if (ended_ || inFrame_) return;
  if (purgeRequested_) {
    purge();
    return;
  }
  if (!animating_) return;
  inFrame_ = true;
  ++frames_;
  textureCache_->setCurrentFrame(frames_);
  actionManager_->update(dt);
  scheduler_->update(dt);
  textureCache_->processAsyncRequests(frames_);
  // Runs before setNextScene, so a transition started in this frame advances in the next one at
  // the earliest. Once it finishes here, the incoming scene is the running one and a waiting
  // request can be served in the same frame.
  if (auto* transition = dynamic_cast<TransitionScene*>(runningScene_); transition && transition->isStarted()) {
    transition->advance(dt);
    if (transition->isFinished()) finishTransition(transition);
  }
  if (nextScene_ && !dynamic_cast<TransitionScene*>(runningScene_)) setNextScene();
  drawScene();
  std::vector<std::function<void()>> afterDraw;
  // Swapped out first, so a function that queues more work does not disturb the loop over this
  // list; the new work waits for the next drawn frame.
  afterDraw.swap(afterDraw_);
  for (auto& fn : afterDraw) fn();
  AutoreleasePool::getInstance()->clear();
  inFrame_ = false;
}

void Director::reset() {
  Scene* running = runningScene_;
  runningScene_ = nullptr;
  if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
    for (Scene* s : {transition->getOutScene(), transition->getInScene()}) {
      if (s && s->isRunning()) s->onExit();
    }
  }
  if (running && running->isRunning()) running->onExit();
  if (running) running->release();
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  afterDraw_.clear();
  // Drained in a loop because destroying pooled objects can put further ones into the pool.
  auto* pool = AutoreleasePool::getInstance();
  while (pool->size() > 0) pool->clear();
  scheduler_->unscheduleAll();
  actionManager_->removeAllActions();
  eventDispatcher_->removeAllEventListeners();
  eventDispatcher_->setEnabled(true);
  eventDispatcher_->clearDispatchLog();
  renderer_->clear();
  textureCache_->removeAllTextures();
  textureCache_->setCurrentFrame(0);
  setOpenGLView(nullptr);
  while (pool->size() > 0) pool->clear();
  displayStats_ = false;
  animationInterval_ = 1.0 / 60.0;
  depthTest_ = false;
  projection_ = Projection::DEFAULT;
  contentScaleFactor_ = 1;
  animating_ = true;
  purgeRequested_ = false;
  ended_ = false;
  frames_ = 0;
  switches_.clear();
}

}  // namespace engine
