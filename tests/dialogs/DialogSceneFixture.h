#pragma once
// Dialogs on a running scene base: what reaches the scene below them is counted.

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/GLView.h"
#include "scenes/BaseScene.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneBaseFixture.h"

#include <vector>

namespace dialogtest {

class PlainScene : public BaseScene {};

class DialogSceneFixture : public testscenes::SceneBaseFixture {
 protected:
  // Runs a scene base that counts the touches and keys reaching it; one frame is stepped.
  BaseScene* runScene() {
    auto* scene = dynamic_cast<BaseScene*>(createSceneOf<PlainScene>());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touchesBelow;
      return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, scene);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) { keysBelow.push_back(static_cast<int>(key)); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    engine::Director::getInstance()->runWithScene(scene);
    frame();
    return scene;
  }

  static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
  static double now() { return engine::Director::getInstance()->getTotalFrames() / 60.0; }

  // With the first finger, the only one widgets take.
  static void tap(const engine::Vec2& at) {
    view()->touchBegan(0, at);
    view()->touchEnded(0, at);
  }
  static void back() {
    view()->keyPressed(engine::KeyCode::KEY_BACK);
    view()->keyReleased(engine::KeyCode::KEY_BACK);
  }

  int touchesBelow = 0;
  std::vector<int> keysBelow;
};

}  // namespace dialogtest
