#pragma once
// The info panel in the top-left corner of the survey screen: the area's name and level, the weather
// icon of the day, the nutrients gauge with its "max" mark and the padlock over the gauge. It keeps
// no game state; the survey scene pushes every value into it. Lock and unlock presentations play
// one at a time through a small per-frame action queue.
//
// The padlock is also a button. Its tap is handed to the UI event sender the scene installs with
// setUiEventSender, as the event KeyMorvilRequestEvent; the scene connects it to its own
// sendUiEvent, e.g. info->setUiEventSender([](int event) { SurveyScene::sendUiEvent(event); }).
// Without a sender the tap does nothing. Main thread only.

#include "platform/engine/Node.h"
#include "platform/engine/Vec2.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class AnimationSpriteNode;
namespace engine {
class Label;
}

class SurveyInfo : public engine::Node, public create_func<SurveyInfo> {
 public:
  using create_func<SurveyInfo>::create;
  using UiEventSender = std::function<void(int)>;

  enum Action : int32_t { Lock = 0, Unlock = 1, LevelUp = 2 };

  // The survey scene's UI event the padlock sends.
  static constexpr int KeyMorvilRequestEvent = 9;

  static constexpr const char* PanelPath = "gr/survey/anim/button_survey/Ui_SurveyInfo.bin";
  static constexpr const char* PadlockPath = "gr/survey/anim/button_survey/Padlock.bin";
  static constexpr const char* LevelUpPath = "gr/survey/anim/button_survey/Level_up.bin";
  static constexpr const char* WeatherIconPrefix = "gr/common/img/weather/weather_icon_";
  static constexpr const char* LockButton = "button_lock";

  SurveyInfo() = default;
  ~SurveyInfo() override;

  bool init() override;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Puts that anchor point (fractions of its size) of the panel's box at the position.
  void layout(const engine::Vec2& anchor, const engine::Vec2& position);

  void setSurveyAreaName(const std::string& name);
  void setSurveyAreaLevel(int level);
  void setWeatherIcon(const std::string& name);
  // Unclamped.
  void setSurveyAreaNutrientsRatio(float ratio);
  // At once, without queueing.
  void setNutrientsGaugeLockState(bool locked);
  void setNutrientsGaugeMaximum(bool isMax);
  void queueAction(Action action);
  void lockNutrientsGauge(bool animated);
  void unlockNutrientsGauge(bool animated);

  void setUiEventSender(UiEventSender sender) { uiEventSender = std::move(sender); }

  AnimationSpriteNode* getPanel() const { return panel; }
  AnimationSpriteNode* getPadlock() const { return padlock; }
  AnimationSpriteNode* getLevelUpEffect() const { return levelUpEffect; }
  engine::Label* getNameLabel() const { return nameLabel; }
  engine::Label* getLevelLabel() const { return levelLabel; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }
  size_t getQueuedActionCount() const { return actions.size(); }

 private:
  // The label under the panel's node, made on first use; null without the node.
  engine::Label* labelUnder(engine::Label*& label, const char* nodeName, float fontSize);
  void playPadlock(const char* animation);

  AnimationSpriteNode* panel = nullptr;          // retained
  AnimationSpriteNode* padlock = nullptr;        // retained
  AnimationSpriteNode* levelUpEffect = nullptr;  // retained
  AnimationSpriteNode* actionNode = nullptr;
  engine::Label* nameLabel = nullptr;   // retained
  engine::Label* levelLabel = nullptr;  // retained
  AnimationUiFactory::UiTable uiTable;
  std::deque<Action> actions;
  UiEventSender uiEventSender;
};
