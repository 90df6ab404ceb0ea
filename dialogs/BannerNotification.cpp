/*
 * Runs a banner through four states, with update as the clock: Entering until the animation stops,
 * Settling for a short pause, Shown until the time is up, then Leaving until the second animation
 * stops. The touch and key listeners act only in Shown, and every dismissal goes through dismiss.
 * The closed callback runs at the end of Leaving, just before the node removes itself.
 */
#include "dialogs/BannerNotification.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/SceneScreen.h"

#include <utility>

// Balances the retain in init; banner is null when init failed before creating it.
BannerNotification::~BannerNotification() {
  if (banner) banner->release();
}

bool BannerNotification::init(const std::string& path, std::function<void()> closed, float seconds) {
  if (!Node::init()) return false;
  onClosed = std::move(closed);
  displaySeconds = seconds;
  state = Entering;
  elapsed = 0.0f;

  banner = AnimationSpriteNode::create(path, EnterAnimation);
  if (!banner) return false;
  banner->retain();

  const SceneScreen* screen = SceneScreen::running();
  if (!screen) return false;
  banner->layout(engine::Vec2(0.0f, 0.0f), screen->getScreenPosWithMargin(SceneScreen::BottomLeft),
                 engine::Vec2(0.0f, 0.0f));
  addChild(banner);

  // Called from init, not from a constructor, so the subclass's override runs, and it finds the
  // banner already placed and added.
  setContents();

  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [this](engine::Touch* t, engine::Event* event) {
    // Outside Shown, or off the banner, the event is not stopped and can reach the scene.
    if (state == Shown && banner->isHit(t)) {
      dismiss();
      event->stopPropagation();
    }
    return false;
  };
  dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
    if (key == engine::KeyCode::KEY_BACK && state == Shown) {
      dismiss();
      event->stopPropagation();
    }
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

  scheduleUpdate();
  qfglib::SoundManager::getInstance().playSe(Sound);
  return true;
}

void BannerNotification::closeNotification() { dismiss(); }

void BannerNotification::dismiss() {
  state = Leaving;
  banner->setAnimation(LeaveAnimation);
}

void BannerNotification::update(float dt) {
  switch (state) {
    case Entering:
      if (!banner->isPlaying()) state = Settling;
      break;
    case Settling:
      elapsed += dt;
      if (elapsed > SettleSeconds) state = Shown;
      break;
    case Shown:
      // elapsed carries on from Settling instead of restarting, so with 3 seconds the banner
      // spends about 2.8 in Shown. A time below SettleSeconds still passes through Shown and ends
      // on the following update.
      elapsed += dt;
      if (elapsed > displaySeconds) dismiss();
      break;
    default:
      if (!banner->isPlaying()) {
        // The callback may drop the last outside reference; stay alive until removed.
        retain();
        // Runs while the node still has its parent; an empty callback is skipped.
        if (onClosed) onClosed();
        removeFromParent();
        release();
      }
      break;
  }
}
