/*
 * Covers the running scene with a loading animation and swallows input until closed. The states
 * move one way, from Showing through Leaving to Finished, with update making the later steps;
 * close may come from outside or from isFinished.
 */
#include "scenes/NowLoading.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "scenes/BaseScene.h"
#include "scenes/TouchBlocker.h"
#include "toolkit/AnimationSpriteNode.h"

NowLoading::~NowLoading() {
  if (animation) animation->release();
}

bool NowLoading::init(Type type) {
  if (!LayerColor::init()) return false;

  animation = AnimationSpriteNode::create(AnimationPath, "enter");
  if (animation) {
    animation->retain();
    // "normal" follows by itself once "enter" has played.
    animation->setNextAnimation("normal");
    if (auto* rotate = dynamic_cast<AnimationSpriteNode*>(animation->getNodeByName("rotate"))) {
      // Swaps the picture cell within this overlay's rotating part; the standard look maps the
      // cell to itself.
      rotate->remapCell(RotateCell, type == Standard ? RotateCell : AlternateRotateCell);
    }
    if (auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene())) {
      animation->setPosition(scene->getScreenPosWithMargin(BaseScene::Center));
    }
    addChild(animation);
  }

  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  blockTouchesBelow(this);

  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyPressed = [](engine::KeyCode key, engine::Event* event) {
    // Other keys pass through to the listeners below.
    if (key == engine::KeyCode::KEY_BACK) event->stopPropagation();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);
  return true;
}

void NowLoading::close() {
  state = Leaving;
  if (animation) animation->setAnimation("leave", false);
}

bool NowLoading::isFinished(float /*dt*/) { return false; }

void NowLoading::onEnter() {
  LayerColor::onEnter();
  scheduleUpdate();
  begin();
}

void NowLoading::onExit() {
  LayerColor::onExit();
  unscheduleUpdate();
}

void NowLoading::update(float dt) {
  switch (state) {
    case Showing:
      if (isFinished(dt)) close();
      break;
    case Leaving:
      // Without an animation there is nothing to wait for, so the overlay ends on the first update
      // after close.
      if (!animation || !animation->isPlaying()) {
        end();
        state = Finished;
      }
      break;
    default:
      // Reached one frame after end().
      removeFromParent();
      break;
  }
}
