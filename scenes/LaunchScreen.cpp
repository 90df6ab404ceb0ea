/*
 * Sets the picture up once in init and starts the timing in onEnter, where an action on the scene
 * waits and then asks for the guarded fade.
 */
#include "scenes/LaunchScreen.h"

#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Sprite.h"
#include "scenes/NoticeScene.h"

LaunchScreen::~LaunchScreen() = default;

bool LaunchScreen::init() {
  if (!BaseScene::init()) return false;
  engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
  if (!white) return false;
  addChild(white);
  // A missing logo leaves the white screen (the pack check keeps it present).
  if (engine::Sprite* logo = engine::Sprite::create(LogoPath)) {
    const engine::Size layer = white->getContentSize();
    logo->setPosition(engine::Vec2(layer.width / 2, layer.height / 2));
    const float width = logo->getContentSize().width;
    // Fits the logo to the layer's width and keeps its proportions: a 1280-wide picture on a
    // 640-wide layer gets scale 0.5. The check avoids dividing by zero.
    if (width > 0) logo->setScale(layer.width / width);
    white->addChild(logo);
  }
  return true;
}

void LaunchScreen::onEnter() {
  BaseScene::onEnter();
  // The scene runs this action itself, so the captured pointer is valid whenever the callback
  // fires.
  runAction(engine::Sequence::create({engine::DelayTime::create(ShowSeconds), engine::CallFunc::create([this] {
                                        replaceScene([] { return NoticeScene::create(); }, FadeSeconds,
                                                     engine::Color3B::WHITE);
                                      })}));
}

// Replaces the base decision, so a debug override cannot bring the banner up here.
void LaunchScreen::refreshBanner() { showBanner(false); }
