/*
 * Plays the weather overlay as a small state machine advanced once per frame by update. init
 * builds the animation, picks the opening state and installs the touch listener; step then moves
 * on whenever an animation stops playing or a counted tap cuts it short. The observer is held
 * weakly, so it may disappear while the overlay is running. If the animation could not be created,
 * the states still run through and the observer is still told.
 */
#include "survey/WeatherReport.h"

#include "data/LocalizeManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Sprite.h"
#include "toolkit/AnimationSpriteNode.h"

namespace {

constexpr const char* WeatherNode = "null_weather";
constexpr const char* BalloonNode = "balloon";

// Empties the anchor and shows the picture in it when the picture can be made.
void fillAnchor(engine::Node* anchor, const std::string& path) {
  if (!anchor) return;
  // Emptied first, so calling setWeather again replaces the picture instead of stacking a second
  // one.
  anchor->removeAllChildren();
  if (auto* picture = engine::Sprite::create(path)) anchor->addChild(picture);
}

}  // namespace

WeatherReport::~WeatherReport() {
  if (animation) animation->release();
}

AnimationSpriteNode* WeatherReport::createAnimSprite(Type type) {
  return AnimationSpriteNode::create(type == Kappa ? KappaPath : WeatherPath, "");
}

bool WeatherReport::init(Type type, const std::string& weather, bool slideIn) {
  if (!Node::init()) return false;
  animation = createAnimSprite(type);
  if (animation) {
    animation->retain();
    addChild(animation);
  }
  setWeather(weather);
  if (type == Kappa || slideIn) {
    if (animation) animation->setAnimation("slide", false);
    state = SlidingIn;
  } else {
    if (animation) animation->setAnimation("start", false);
    // The observer is not told here but on the first step, which leaves the caller time to call
    // setObserver after creation.
    state = Covered;
  }

  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
    event->stopPropagation();
    // Early taps are swallowed without being counted. `tapped` is not reset, so one counted tap
    // during "start" also cuts "forecast" short.
    if (tapsAccepted) tapped = true;
    return true;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
  return true;
}

void WeatherReport::setWeather(const std::string& name) {
  if (!animation) return;
  fillAnchor(animation->getNodeByNameRecursive(WeatherNode), ScreenPrefix + name + ".webp");
  // The balloon has an anchor of the same name, so it is searched separately. Its picture contains
  // text and therefore goes through the localized path.
  if (auto* balloon = dynamic_cast<AnimationSpriteNode*>(animation->getNodeByNameRecursive(BalloonNode))) {
    fillAnchor(balloon->getNodeByNameRecursive(WeatherNode),
               LocalizeManager::getInstance()->getLocalizedFilePath(TextPrefix + name + ".webp"));
  }
}

void WeatherReport::setObserver(std::weak_ptr<IObserver> newObserver) { observer = std::move(newObserver); }

void WeatherReport::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void WeatherReport::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void WeatherReport::update(float /*dt*/) {
  // An observer may drop the last outside reference; stay alive until the step is done.
  retain();
  step();
  release();
}

void WeatherReport::step() {
  // False without an animation, which lets each waiting state pass on at once.
  const bool playing = animation && animation->isPlaying();
  switch (state) {
    case SlidingIn:
      if (!playing) {
        if (animation) animation->setAnimation("start", true);
        state = Covered;
      }
      break;
    case Covered:
      if (auto live = observer.lock()) live->screenCovered();
      state = Start;
      // Goes straight on to Start in the same frame; screenCovered is thus reported once.
      [[fallthrough]];
    case Start:
      if (!playing || tapped) {
        if (animation) animation->setAnimation("forecast", true);
        state = Forecast;
      } else if (animation->getCurrentFrameNumber() > TapFrame) {
        tapsAccepted = true;
      }
      break;
    case Forecast:
      if (!playing || tapped) {
        if (animation) animation->setAnimation("end", true);
        state = End;
      }
      break;
    case End:
      if (!playing) {
        // Reported before removal, while the overlay is still in the scene.
        if (auto live = observer.lock()) live->finished();
        removeFromParent();
      }
      break;
    default:
      break;
  }
}
