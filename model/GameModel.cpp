/*
 * Hands its calls to one survey area, held in a shared pointer because the game state observes it
 * through a weak reference. Loading another area or switching mode acts on that same object, so
 * the registration made in the constructor stays valid.
 */
#include "model/GameModel.h"

#include "data/GameState.h"
#include "model/SurveyArea.h"

GameModel::GameModel() : surveyArea_(std::make_shared<SurveyArea>()) {
  GameState::getInstance()->addObserver(surveyArea_);
}

GameModel::~GameModel() = default;

void GameModel::update(float dt) { surveyArea_->update(dt); }
void GameModel::feedFood(int32_t index) { surveyArea_->feedFood(index); }
void GameModel::loadSurveyArea(uint32_t areaId) { surveyArea_->loadSurveyArea(areaId); }
void GameModel::setSurveyAreaNode(ISurveyAreaNode* node) { surveyArea_->setSurveyAreaNode(node); }
void GameModel::enterReplantingMode() { surveyArea_->changeMode(SurveyArea::Replanting); }
void GameModel::leaveReplantingMode() { surveyArea_->changeMode(SurveyArea::Normal); }
std::string GameModel::getCurrentWeatherName() const { return surveyArea_->getCurrentWeatherName(); }
bool GameModel::tryToChangeWeather() { return surveyArea_->processDay(); }

// Also calls the game state directly; without that second call the use would go uncounted.
void GameModel::useOtasuke() {
  surveyArea_->forceGrowAllMorvils();
  GameState::getInstance()->useOtasuke();
}
