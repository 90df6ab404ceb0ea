/*
 * Runs the change from one scene to another: advance() adds up time, getProgress() turns it into
 * 0..1, and visit() picks the scene to draw from that. The old scene is drawn below progress 0.5
 * and the new one from there on. Both scenes stay retained until the transition is destroyed.
 * setOutScene() has to come before onEnter() if the old scene is to be told that the transition
 * starts.
 */
#include "platform/engine/TransitionScene.h"

#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

#include <algorithm>

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
  auto* t = new (std::nothrow) TransitionScene();
  if (t && t->initWithDuration(duration, scene)) {
    t->autorelease();
    return t;
  }
  delete t;
  return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene || !Scene::init()) return false;
  // A negative duration becomes 0, which getProgress() treats as complete once started, without
  // dividing by it.
  duration_ = std::max(0.f, duration);
  assignRetained(inScene_, scene);
  return true;
}

TransitionScene::~TransitionScene() {
  if (inScene_) inScene_->release();
  if (outScene_) outScene_->release();
}

void TransitionScene::setOutScene(Scene* scene) { assignRetained(outScene_, scene); }

void TransitionScene::onEnter() {
  Scene::onEnter();
  started_ = true;
  elapsed_ = 0;
  inScene_->onEnter();
  if (outScene_) outScene_->onExitTransitionDidStart();
}

void TransitionScene::onExit() { Scene::onExit(); }

void TransitionScene::advance(float dt) { elapsed_ += dt; }

float TransitionScene::getProgress() const {
  if (duration_ <= 0) return started_ ? 1.f : 0.f;
  return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

// The slack lets a sum of frame times that rounding left just short of the duration count as
// finished.
bool TransitionScene::isFinished() const { return started_ && elapsed_ + kActionTimeSlack >= duration_; }

void TransitionScene::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Without an old scene the new one is shown from the start.
  Scene* shown = getProgress() < 0.5f && outScene_ ? outScene_ : inScene_;
  shown->visit(renderer, parentTransform, parentFlags);
  Scene::visit(renderer, parentTransform, parentFlags);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  auto* t = new (std::nothrow) TransitionFade();
  if (t && t->initWithDuration(duration, scene, color)) {
    t->autorelease();
    return t;
  }
  delete t;
  return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  color_ = color;
  return TransitionScene::initWithDuration(duration, scene);
}

uint8_t TransitionFade::getFadeOpacity() const {
  const float p = getProgress();
  // Rises and falls linearly around the midpoint: progress 0.25 and 0.75 both give cover 0.5 and
  // opacity 127, and 0.5 gives 255.
  const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
  return static_cast<uint8_t>(std::clamp(cover, 0.f, 1.f) * 255.f);
}

Scene* TransitionFade::getShownScene() const {
  return getProgress() < 0.5f && getOutScene() ? getOutScene() : getInScene();
}

void TransitionFade::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // The scene goes first so that the colour command is added after it.
  getShownScene()->visit(renderer, parentTransform, parentFlags);
  // The covering colour: one untextured quad over the window.
  const Size win = Director::getInstance()->getWinSize();
  const Color4B c(color_, getFadeOpacity());
  quad_.bl = {{0, 0, 0}, c, {}};
  quad_.br = {{win.width, 0, 0}, c, {}};
  quad_.tl = {{0, win.height, 0}, c, {}};
  quad_.tr = {{win.width, win.height, 0}, c, {}};
  // The quad and the command are passed on by address, so they are members rather than locals that
  // would end with this call.
  command_.init(getGlobalZOrder(), 0, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &quad_, 1, parentTransform,
                parentFlags);
  renderer->addCommand(&command_);
}

}  // namespace engine
