/*
 * Hosts the map view and the bars around it, and leads either back to the previous scene or on to
 * the survey scene. Both exits go through factories: one is handed in for each map scene, the
 * other is set once for the whole process, so this code need not know the scenes it opens. The
 * bars' widgets are registered in a table, looked up by name and given callbacks. Entering and
 * leaving switch the per-frame update that keeps the point counter current.
 */
#include "scenes/MapScene.h"

#include "data/GameState.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/TutorialStep.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "scenes/MapView.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationSpriteNode.h"

#include <string>
#include <utility>

namespace {

constexpr const char* BackButton = "button_back";
constexpr const char* GuideCheckbox = "checkbox_guide";
constexpr const char* FirstTutorial = "TUTORIAL_MAP_1";
constexpr const char* SecondTutorial = "TUTORIAL_MAP_2";

// A function-local static is built on first use, so it can be set regardless of the initialization
// order of other statics. Until then the factory is empty, and replaceScene answers false for it.
BaseScene::SceneFactory& surveyFactory() {
  static BaseScene::SceneFactory factory;
  return factory;
}

}  // namespace

void MapScene::setSurveySceneFactory(SceneFactory factory) { surveyFactory() = std::move(factory); }

MapScene* MapScene::create(SceneFactory backSceneFactory) {
  return create_func<MapScene>::create(std::move(backSceneFactory));
}

engine::Scene* MapScene::createScene(SceneFactory backSceneFactory) { return create(std::move(backSceneFactory)); }

MapScene::~MapScene() {
  if (mapView) mapView->release();
  if (surveyPointLabel) surveyPointLabel->release();
}

bool MapScene::init(SceneFactory factory) {
  if (!BaseScene::init()) return false;
  backSceneFactory = std::move(factory);

  mapView = MapView::create(this, getFullScreenRectWithoutAd());
  if (mapView) {
    // This hold is separate from the one the scene has as parent, so the pointer stays valid until
    // the destructor releases it. If creation failed the pointer is null and the scene goes on
    // without a map.
    mapView->retain();
    addChild(mapView);
  }
  setupBackButton();
  setupGuideButton();
  setupSurveyPointInfo();

  // The factory is read when the key is pressed, not copied here. Further presses during the fade
  // do nothing, since a second replacement is refused.
  listenForBackKey([this] { replaceScene(backSceneFactory, FadeSeconds, engine::Color3B::BLACK); });
  return true;
}

void MapScene::onEnter() {
  BaseScene::onEnter();
  scheduleUpdate();
}

void MapScene::onExit() {
  BaseScene::onExit();
  unscheduleUpdate();
}

// The number is read afresh each frame, so code that changes the points has no need to notify this
// scene.
void MapScene::update(float /*dt*/) {
  if (surveyPointLabel) surveyPointLabel->setString(std::to_string(GameState::getInstance()->drPoint));
}

void MapScene::refreshBanner() {
  // The base settles the banner first, so the map view is refreshed after that decision.
  BaseScene::refreshBanner();
  if (mapView) mapView->refreshView();
}

// Waiting for the end of the entry fade means the message opens when this scene is the running
// one.
void MapScene::transitionFinished() { tryToShowFirstTimeMessage(); }

// ---- set-up

void MapScene::setupBackButton() {
  AnimationSpriteNode* bar = AnimationSpriteNode::create(BackBarPath, "");
  if (!bar) return;
  // Registration fills the table, so it has to come before the lookup by name below.
  AnimationUiFactory::registerUi2(uiTable, "", bar, true);
  addUiToBottom(bar, LayoutBox::Right);
  if (auto widget = uiTable.find(BackButton)) {
    widget->decidedCallback = [this](AnimUi&) {
      // Tested before the flags are touched, so a second press during the fade changes nothing.
      if (isReplacing()) return;
      unsetAllSurveyAreaNewFlag();
      replaceScene(backSceneFactory, FadeSeconds, engine::Color3B::BLACK);
    };
  }
}

void MapScene::setupGuideButton() {
  AnimationSpriteNode* bar = AnimationSpriteNode::create(GuideBarPath, "");
  if (!bar) return;
  AnimationUiFactory::registerUi2(uiTable, "", bar, true);
  addUiToTop(bar, LayoutBox::Left);
  if (auto widget = uiTable.find(GuideCheckbox)) {
    widget->decidedCallback = [](AnimUi& checkbox) {
      MessageDialog::showMessage(MessageDialog::Close, SecondTutorial, {}, nullptr);
      // Put back to 0 after each press, which makes the checkbox work as a plain button that can
      // open the guide again.
      checkbox.setValue(0);
    };
  }
}

void MapScene::setupSurveyPointInfo() {
  AnimationSpriteNode* counter = AnimationSpriteNode::create(SurveyPointPath, "");
  if (!counter) return;
  addUiToBottom(counter, LayoutBox::Left);
  engine::Node* anchor = counter->getNodeByName(SurveyPointNode);
  if (!anchor) return;
  surveyPointLabel = engine::Label::createWithSystemFont("", FontName, SurveyPointFontSize, engine::Size(0, 0),
                                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  if (!surveyPointLabel) return;
  surveyPointLabel->retain();
  surveyPointLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
  // Centred on the anchor's origin, so the number spreads evenly to both sides as it gains digits.
  surveyPointLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  surveyPointLabel->setPosition(engine::Vec2(0, 0));
  anchor->addChild(surveyPointLabel);
}

// The flag is set by the callback given to the second message, not when the first one appears. A
// player who leaves between the two therefore sees both again on the next visit.
void MapScene::tryToShowFirstTimeMessage() {
  if (GameState::getInstance()->isCommonFlagSet(MapTutorialFlag)) return;
  TutorialStep::run(
      [](const std::function<void(int)>& onClosed) {
        return MessageDialog::showJiiMessage(FirstTutorial, {}, onClosed);
      },
      [] {
        TutorialStep::runSystemMessage(SecondTutorial,
                                       [] { GameState::getInstance()->setCommonFlag(MapTutorialFlag); });
      });
}

// ---- leaving

void MapScene::unsetAllSurveyAreaNewFlag() {
  // Masks out a single bit in each area's state; its other flags are kept.
  for (auto& [id, state] : GameState::getInstance()->surveyAreaStates) state.flags &= ~SurveyAreaState::New;
}

void MapScene::gotoSurveyArea(uint32_t areaId) {
  if (isReplacing()) return;
  GameState* game = GameState::getInstance();
  // Choosing the current area again skips both the change of id and the creation of a state.
  if (areaId != game->surveyAreaId) {
    game->setSurveyAreaId(areaId);
    game->getSurveyAreaStateCreateIfNotExist(areaId);
  }
  // Runs after the chosen area's state may have been created, so a fresh entry is cleared along
  // with the rest.
  unsetAllSurveyAreaNewFlag();
  // The area id is already stored when the factory runs, so the scene it makes can read the new
  // choice.
  replaceScene(surveyFactory(), FadeSeconds, engine::Color3B::BLACK);
}
