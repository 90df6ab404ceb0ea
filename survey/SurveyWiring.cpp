#include "survey/SurveyWiring.h"

#include "scenes/TitleScene.h"
#include "survey/SurveyScene.h"

void installSurveyScenes() {
  TitleScene::setSurveySceneFactory(SurveyScene::createScene);
  SurveyScene::setTitleFactory(TitleScene::createScene);
}
