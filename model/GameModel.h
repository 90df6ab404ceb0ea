#pragma once
// The survey screen's handle on the gameplay model: owns the survey area (its only owner), registers
// it as a save observer and forwards the screen's requests.

#include <cstdint>
#include <memory>
#include <string>

class ISurveyAreaNode;
class SurveyArea;

class GameModel {
 public:
  GameModel();
  // Releases the area; the game state's weak reference expires and is skipped at the next save.
  ~GameModel();
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  void update(float dt);
  void feedFood(int32_t index);
  void loadSurveyArea(uint32_t areaId);
  void setSurveyAreaNode(ISurveyAreaNode* node);
  void enterReplantingMode();
  void leaveReplantingMode();
  std::string getCurrentWeatherName() const;
  // True when a new game day began.
  bool tryToChangeWeather();
  // The grandpa's help: every creature grows at once, then the use is counted.
  void useOtasuke();

  SurveyArea& getSurveyArea() const { return *surveyArea_; }

 private:
  std::shared_ptr<SurveyArea> surveyArea_;
};
