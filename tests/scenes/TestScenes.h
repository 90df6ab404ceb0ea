/*
 * Counts each touch that begins on the scene and each enter, exit and finished transition, so that
 * a test can read from the public fields what the engine did to it.
 */
#pragma once
// Small scenes for tests: a stand-in for the title that counts its hooks and touches.

#include "scenes/BaseScene.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

namespace testscenes {

class ProbeScene : public BaseScene {
 public:
  bool init() override {
    if (!BaseScene::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touches;
      // Returning false leaves the touch unclaimed, so listeners behind this one can still get it.
      return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
  }
  void onEnter() override {
    BaseScene::onEnter();
    ++enters;
  }
  void onExit() override {
    BaseScene::onExit();
    ++exits;
  }
  void transitionFinished() override {
    ++finished;
    // Sampled inside the hook, as a later read could not tell whether the scene was already
    // running at that moment.
    runningInHook = engine::Director::getInstance()->getRunningScene() == this;
  }

  int touches = 0;
  int enters = 0;
  int exits = 0;
  int finished = 0;
  bool runningInHook = false;
};

}  // namespace testscenes
