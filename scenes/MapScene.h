#pragma once
// The survey-area map: the map view over the screen without the banner area, a back button, a guide
// button, a Dr-point counter and a two-page tutorial on the first visit. The only way into another
// area; it returns to the scene whose factory it was given. Main thread only.

#include "data/CommonFlag.h"
#include "scenes/BaseScene.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>

class MapView;

namespace engine {
class Label;
}

class MapScene : public BaseScene {
 public:
  static constexpr const char* BackBarPath = "gr/common/anim/common/UiBackButton.bin";
  static constexpr const char* GuideBarPath = "gr/common/anim/common/UiGuideButton.bin";
  static constexpr const char* SurveyPointPath = "gr/map/anim/MapWindow/SurveyPoint.bin";
  static constexpr const char* SurveyPointNode = "null_pt";
  static constexpr const char* FontName = "xx";
  static constexpr float SurveyPointFontSize = 36;
  static constexpr float FadeSeconds = 0.2f;
  static constexpr flagtype::CommonFlag MapTutorialFlag = 11;

  // Where entering an area leads: the survey scene of the (new) current area. Until set it gives no
  // scene. Null restores that.
  static void setSurveySceneFactory(SceneFactory factory);

  // Construct, init, autorelease; null when init fails. `backSceneFactory` makes the scene the back
  // button and the back key return to.
  static MapScene* create(SceneFactory backSceneFactory);
  static engine::Scene* createScene(SceneFactory backSceneFactory);

  ~MapScene() override;
  using BaseScene::init;
  virtual bool init(SceneFactory backSceneFactory);
  void onEnter() override;
  void onExit() override;
  // The counter shows the Dr points.
  void update(float dt) override;
  void refreshBanner() override;
  void transitionFinished() override;

  // Nothing once a replacement has started; otherwise makes the area current (with a record), clears
  // every area's new flag and fades into the survey.
  void gotoSurveyArea(uint32_t areaId);

  MapView* getMapView() const { return mapView; }
  engine::Label* getSurveyPointLabel() const { return surveyPointLabel; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }

 private:
  void setupBackButton();
  void setupGuideButton();
  void setupSurveyPointInfo();
  void tryToShowFirstTimeMessage();
  static void unsetAllSurveyAreaNewFlag();

  AnimationUiFactory::UiTable uiTable;
  engine::Label* surveyPointLabel = nullptr;  // retained
  MapView* mapView = nullptr;                 // retained
  SceneFactory backSceneFactory;
};
