/*
 * Shows the notice text on a white layer and moves on to the scene made by the title factory.
 * update drives a small phase machine by elapsed time, while the touch listener set up in init can
 * leave early during the Skippable phase. Both ways end in gotoTitle.
 */
#include "scenes/NoticeScene.h"

#include "data/CommonFlag.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "scenes/TitleScene.h"
#include "services/AnalyticsUtils.h"
#include "toolkit/LabelUtils.h"

namespace {

constexpr flagtype::CommonFlag FirstNoticeFlag = 2;  // "first_notice" was logged

// A function-local static is built on first use, so setTitleFactory may be called before any
// notice exists.
BaseScene::SceneFactory& titleFactory() {
  static BaseScene::SceneFactory factory = TitleScene::createScene;
  return factory;
}

}  // namespace

void NoticeScene::setTitleFactory(SceneFactory factory) {
  titleFactory() = factory ? std::move(factory) : TitleScene::createScene;
}

const BaseScene::SceneFactory& NoticeScene::getTitleFactory() { return titleFactory(); }

NoticeScene::~NoticeScene() = default;

bool NoticeScene::init() {
  if (!BaseScene::init()) return false;
  engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
  // The white layer is required, but a label that cannot be made just leaves the notice without
  // text.
  if (!white) return false;
  addChild(white);
  if (engine::Label* label = LabelUtils::createLabelWithKey(NoticeTextKey, NoticeFontSize, engine::Vec2(0.5f, 0.5f),
                                                            engine::Color4B::BLACK)) {
    const engine::Size layer = white->getContentSize();
    label->setPosition(engine::Vec2(layer.width / 2, layer.height / 2));
    white->addChild(label);
  }
  stopBgm();

  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
    // A tap in the first second is swallowed without effect. The phase is not changed here, so the
    // timer goes on running after a tap.
    if (phase == Skippable) gotoTitle();
    event->stopPropagation();
    // Returning false declines the rest of the touch; stopPropagation has already kept it from
    // listeners further down.
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void NoticeScene::onEnter() {
  BaseScene::onEnter();
  scheduleUpdate();
}

void NoticeScene::onExit() {
  BaseScene::onExit();
  unscheduleUpdate();
}

void NoticeScene::update(float dt) {
  // The time is tested before dt is added, and the comparison is strict. With frames of 0.5 s the
  // tests see 0, 0.5, 1.0 and 1.5, so the fourth frame switches to Skippable, and its own 0.5
  // already counts towards the next 4 seconds.
  switch (phase) {
    case FirstSecond:
      if (elapsed > FirstPhaseSeconds) {
        phase = Skippable;
        elapsed = 0;
      }
      break;
    case Skippable:
      if (elapsed > SkippablePhaseSeconds) {
        // Leaving before the request: a title that cannot be set up leaves the notice in place.
        phase = Leaving;
        elapsed = 0;
        qfglib::AnalyticsUtils::sendFirstTimeEvent(FirstNoticeFlag, FirstNoticeEvent);
        gotoTitle();
      }
      break;
    default:
      return;
  }
  elapsed += dt;
}

void NoticeScene::gotoTitle() { replaceScene(titleFactory(), FadeSeconds, engine::Color3B::WHITE); }

void NoticeScene::refreshBanner() { showBanner(false); }
