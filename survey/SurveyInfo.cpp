/*
 * Builds the panel from separately loaded animations and passes the scene's values on to named
 * nodes inside them. Each animation and node is optional: a setter whose node is absent does
 * nothing, and init still succeeds. The padlock can be driven in two ways, at once through the
 * lock and unlock setters or in turn through the action queue, which update empties while the node
 * is in a running scene.
 */
#include "survey/SurveyInfo.h"

#include "platform/engine/Color.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"

#include <cstdio>

namespace {

constexpr const char* GaugeCenterNode = "null_gauge_center";
constexpr const char* NameNode = "null_survey_name";
constexpr const char* LevelNode = "null_level";
constexpr const char* WeatherIconNode = "null_weather_icon";
constexpr const char* GaugeNode = "nutrients_gauge";
constexpr const char* MaxNode = "max";
constexpr float NameFontSize = 32.0f;
constexpr float LevelFontSize = 26.0f;
const engine::Vec2 MiddleLeft(0.0f, 0.5f);

template <typename T>
void releaseNode(T*& node) {
  if (node) node->release();
  node = nullptr;
}

}  // namespace

SurveyInfo::~SurveyInfo() {
  releaseNode(nameLabel);
  releaseNode(levelLabel);
  releaseNode(levelUpEffect);
  releaseNode(padlock);
  releaseNode(panel);
}

bool SurveyInfo::init() {
  if (!Node::init()) return false;

  panel = AnimationSpriteNode::create(PanelPath, "");
  if (panel) panel->retain();
  // Padlock and level-up effect hang from this node. Without it they are still loaded and
  // retained, but have no parent and are not drawn.
  engine::Node* gaugeCenter = panel ? panel->getNodeByName(GaugeCenterNode) : nullptr;

  padlock = AnimationSpriteNode::create(PadlockPath, "");
  if (padlock) {
    padlock->retain();
    AnimationUiFactory::registerUi2(uiTable, "", padlock, true);
    if (auto lock = uiTable.find(LockButton)) {
      lock->decidedCallback = [this](AnimUi&) {
        // The sender is looked up at the moment of the tap, so it may be installed or replaced
        // after init.
        if (uiEventSender) uiEventSender(KeyMorvilRequestEvent);
      };
    }
    if (gaugeCenter) gaugeCenter->addChild(padlock);
  }

  levelUpEffect = AnimationSpriteNode::create(LevelUpPath, "");
  if (levelUpEffect) {
    levelUpEffect->retain();
    levelUpEffect->setVisible(false);
    if (gaugeCenter) gaugeCenter->addChild(levelUpEffect);
  }

  if (panel) addChild(panel);
  return true;
}

void SurveyInfo::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SurveyInfo::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// Starts at most one action per frame, and only when the previous one has finished. With Lock and
// Unlock queued, the first frame plays "lock", the following frames return early while it runs,
// and the first frame after its end plays "unlock".
void SurveyInfo::update(float /*dt*/) {
  if (actions.empty()) return;
  if (actionNode && actionNode->isPlaying()) return;
  const Action action = actions.front();
  actions.pop_front();
  switch (action) {
    case Lock:
      playPadlock("lock");
      break;
    case Unlock:
      playPadlock("unlock");
      break;
    default:
      return;
  }
  if (levelUpEffect) levelUpEffect->setVisible(false);
  // Not retained separately: it points to the padlock, which this object holds until its
  // destructor. Without a padlock it stays null, so queued actions are used up one per frame
  // without waiting.
  actionNode = padlock;
}

void SurveyInfo::layout(const engine::Vec2& anchor, const engine::Vec2& position) {
  if (panel) panel->layout(anchor, position, engine::Vec2(0.0f, 0.0f));
}

// The label is passed as a reference to the member pointer, so the one made on first use is stored
// there, reused by later calls and released in the destructor.
engine::Label* SurveyInfo::labelUnder(engine::Label*& label, const char* nodeName, float fontSize) {
  engine::Node* anchor = panel ? panel->getNodeByName(nodeName) : nullptr;
  if (!anchor) return nullptr;
  if (!label) {
    label = LabelUtils::createLabel("", fontSize, MiddleLeft, engine::Color4B::BLACK);
    if (!label) return nullptr;
    label->retain();
    anchor->addChild(label);
  }
  return label;
}

void SurveyInfo::setSurveyAreaName(const std::string& name) {
  if (engine::Label* label = labelUnder(nameLabel, NameNode, NameFontSize)) label->setString(name);
}

void SurveyInfo::setSurveyAreaLevel(int level) {
  engine::Label* label = labelUnder(levelLabel, LevelNode, LevelFontSize);
  if (!label) return;
  char text[16];
  // The buffer just fits the longest result: 4 characters of prefix, 11 for -2147483648 and the
  // terminator make 16.
  std::snprintf(text, sizeof text, "Lv. %d", level);
  label->setString(text);
}

void SurveyInfo::setWeatherIcon(const std::string& name) {
  engine::Node* anchor = panel ? panel->getNodeByNameRecursive(WeatherIconNode) : nullptr;
  if (!anchor) return;
  // The old icon goes first, so icons don't pile up; if the new image can't be loaded, the place
  // stays empty.
  anchor->removeAllChildren();
  if (auto* icon = engine::Sprite::create(WeatherIconPrefix + name + ".webp")) anchor->addChild(icon);
}

void SurveyInfo::setSurveyAreaNutrientsRatio(float ratio) {
  if (engine::Node* gauge = panel ? panel->getNodeByName(GaugeNode) : nullptr) gauge->setScaleX(ratio);
}

void SurveyInfo::setNutrientsGaugeLockState(bool locked) { playPadlock(locked ? "locked" : "normal"); }

void SurveyInfo::setNutrientsGaugeMaximum(bool isMax) {
  if (engine::Node* mark = panel ? panel->getNodeByName(MaxNode) : nullptr) mark->setVisible(isMax);
}

void SurveyInfo::queueAction(Action action) { actions.push_back(action); }

void SurveyInfo::lockNutrientsGauge(bool animated) { playPadlock(animated ? "lock" : "locked"); }

void SurveyInfo::unlockNutrientsGauge(bool animated) { playPadlock(animated ? "unlock" : "normal"); }

void SurveyInfo::playPadlock(const char* animation) {
  if (padlock) padlock->setAnimation(animation);
}
