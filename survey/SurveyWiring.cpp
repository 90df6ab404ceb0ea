/*
 * Hands each scene the functions that create its neighbours; the map factory is wrapped in a
 * lambda because MapScene::createScene itself takes the survey scene's factory as an argument.
 */
#include "survey/SurveyWiring.h"

#include "scenes/MapScene.h"
#include "scenes/RoomScene.h"
#include "scenes/TitleScene.h"
#include "survey/SurveyScene.h"

void installSurveyScenes() {
  TitleScene::setSurveySceneFactory(SurveyScene::createScene);
  SurveyScene::setTitleFactory(TitleScene::createScene);
  SurveyScene::setRoomFactory(RoomScene::createScene);
  SurveyScene::setMapFactory([] { return MapScene::createScene(SurveyScene::createScene); });
  RoomScene::setSurveySceneFactory(SurveyScene::createScene);
  MapScene::setSurveySceneFactory(SurveyScene::createScene);
}
