#pragma once
// The full-screen overlay that announces an area's weather: it slides in (or starts at once), tells
// its observer when the screen is fully covered and when it has finished, then removes itself. A tap
// once "start" is well under way cuts "start" and "forecast" short; "end" always plays in full. Every
// touch that begins while it is shown stops there. Main thread only.

#include "platform/engine/Node.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <memory>
#include <string>

class AnimationSpriteNode;

class WeatherReport : public engine::Node, public create_func<WeatherReport> {
 public:
  using create_func<WeatherReport>::create;

  enum Type : int32_t { Weather = 0, Kappa = 1 };

  class IObserver {
   public:
    virtual void screenCovered() = 0;
    virtual void finished() = 0;
    virtual ~IObserver() = default;
  };

  enum State : int32_t { None = 0, SlidingIn = 1, Covered = 2, Start = 3, Forecast = 4, End = 5 };

  static constexpr const char* WeatherPath = "gr/survey/anim/Weather/Weather.bin";
  static constexpr const char* KappaPath = "gr/survey/anim/kappa/kappa.bin";
  static constexpr const char* ScreenPrefix = "gr/common/img/weather/weather_screen_";
  static constexpr const char* TextPrefix = "gr/common/img/weather/weather_text_";
  // Taps count once "start" has passed this frame (30 frames a second).
  static constexpr float TapFrame = 15.0f;

  WeatherReport() = default;
  ~WeatherReport() override;

  virtual bool init(Type type, const std::string& weather, bool slideIn);
  // The report animation for the type, first animation; null when its file cannot be read.
  static AnimationSpriteNode* createAnimSprite(Type type);
  void setWeather(const std::string& name);
  void setObserver(std::weak_ptr<IObserver> observer);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  int32_t getState() const { return state; }
  AnimationSpriteNode* getAnimation() const { return animation; }
  bool areTapsAccepted() const { return tapsAccepted; }
  bool isTapped() const { return tapped; }

 private:
  using engine::Node::init;

  void step();

  int32_t state = None;
  AnimationSpriteNode* animation = nullptr;  // retained
  bool tapsAccepted = false;
  bool tapped = false;
  std::weak_ptr<IObserver> observer;
};
