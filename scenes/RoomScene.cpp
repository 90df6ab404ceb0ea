/*
 * Builds the hub from several animation files that share one widget table, then attaches the tap
 * handlers by widget name. The room picture is loaded before the handlers are set, because a
 * handler can only be attached to a widget already in the table. Taps either replace the scene
 * through a factory function or open a modal dialog. Each update compares the game state with what
 * is displayed, so the map badge and the figure follow changes made elsewhere without being
 * notified. Two common flags decide whether the room and figure tutorials still have to run.
 */
#include "scenes/RoomScene.h"

#include "DeploymentSettings.h"
#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/MorvilDataUtils.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/TutorialStep.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "scenes/MapScene.h"
#include "scenes/SceneFactory.h"
#include "scenes/ShelfScene.h"
#include "scenes/WebDialog.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"

#include <utility>

const char* const RoomScene::UrlPrefix = GLIMMER_WEB_SITE_URL;

namespace {

constexpr const char* BackButton = "button_back";
constexpr const char* MapButton = "button_map";
constexpr const char* ShelfButton = "button_shelf";
constexpr const char* GuideCheckbox = "checkbox_guide";
constexpr const char* LibraryButton = "button_lib";
constexpr const char* LicenseButton = "button_license";
constexpr const char* GearButton = "button_gear";
constexpr const char* MagnifyButton = "button_magnify";
constexpr const char* WoodButton = "button_wood";
constexpr const char* RoomTutorial = "TUTORIAL_ROOM";
constexpr const char* WoodTutorial = "TUTORIAL_WOOD";
constexpr const char* NoFigureMessage = "CAN_NOT_SET_FIGURE";

// The factories live in function-local statics, so they are constructed on first use and a setter
// may run at any point of start-up.
BaseScene::SceneFactory& surveyFactory() {
  static BaseScene::SceneFactory factory;
  return factory;
}
RoomScene::LibraryFactory& libraryFactory() {
  static RoomScene::LibraryFactory factory;
  return factory;
}
RoomScene::LicenseCardFactory& licenseCardFactory() {
  static RoomScene::LicenseCardFactory factory;
  return factory;
}
RoomScene::PreferencesFactory& preferencesFactory() {
  static RoomScene::PreferencesFactory factory;
  return factory;
}

// An empty std::function throws when called, so an unset factory is turned into a null dialog
// here; callers need only test the pointer.
engine::Node* library(int filter) {
  const RoomScene::LibraryFactory& factory = libraryFactory();
  return factory ? factory(filter) : nullptr;
}
engine::Node* preferences(bool skipEnter) {
  const RoomScene::PreferencesFactory& factory = preferencesFactory();
  return factory ? factory(skipEnter) : nullptr;
}

// The map receives the room's own factory, which it can use to build a new room on the way back;
// this room does not survive the replacement.
engine::Scene* mapScene() { return MapScene::create(RoomScene::createScene); }
engine::Scene* shelfScene() { return createSceneOf<ShelfScene>(); }

RoomScene* createRoom(bool withPreferences) { return create_func<RoomScene>::create(withPreferences); }

}  // namespace

// ---- seams

void RoomScene::setSurveySceneFactory(SceneFactory factory) { surveyFactory() = std::move(factory); }
void RoomScene::setLibraryFactory(LibraryFactory factory) { libraryFactory() = std::move(factory); }
void RoomScene::setLicenseCardFactory(LicenseCardFactory factory) { licenseCardFactory() = std::move(factory); }
void RoomScene::setPreferencesFactory(PreferencesFactory factory) { preferencesFactory() = std::move(factory); }

// ---- life cycle

RoomScene* RoomScene::create() { return createRoom(false); }
engine::Scene* RoomScene::createScene() { return createRoom(false); }
RoomScene* RoomScene::createWithPreferences() { return createRoom(true); }

RoomScene::~RoomScene() {
  if (mapBar) mapBar->release();
  if (room) room->release();
}

// A missing room picture does not fail init: the bars and the back key still work, and the other
// methods test `room` before using it.
bool RoomScene::init(bool withPreferences) {
  if (!BaseScene::init()) return false;

  room = AnimationSpriteNode::create(RoomPath, "");
  if (room) {
    // This reference is the member's own, apart from the one the parent holds, and is given back
    // in the destructor.
    room->retain();
    room->setPosition(getFullScreenCenter());
    room->setAnimation("normal", false);
    addChild(room);
    AnimationUiFactory::registerUi(uiTable, "", room, true);
  }
  setupButtons();

  // Passing true asks the dialog to skip its entry, since it is already open when the room
  // appears; the gear button passes false.
  if (withPreferences) openModal(preferences(true));

  listenForBackKey([this] { goBack(); });
  return true;
}

void RoomScene::onEnter() {
  BaseScene::onEnter();
  scheduleUpdate();
}

// Updates run only between onEnter and onExit, so the figure is first placed by an update after
// entering, not by init.
void RoomScene::onExit() {
  BaseScene::onExit();
  unscheduleUpdate();
}

void RoomScene::transitionFinished() { tryToShowFirstTimeMessage(); }

// The replacement is made without the settings dialog, even if this room was created with it open.
void RoomScene::reloadSelf() { replaceScene(RoomScene::createScene, FadeSeconds, engine::Color3B::BLACK); }

void RoomScene::update(float /*dt*/) {
  updateMapButton();
  const MorvilParam& figure = GameState::getInstance()->figureMorvil;
  // Either id differing rebuilds the figure: going from creature 5, area 2 to creature 5, area 3
  // changes the picture. The members start at 0 and 0, so a state of 0/0 places nothing. The ids
  // are recorded even when no figure could be made, which keeps a failed load from being repeated
  // every frame.
  if (figure.morvilId != figureCreature || figure.surveyAreaId != figureArea) {
    setFigure(figure.morvilId, figure.surveyAreaId);
    figureCreature = figure.morvilId;
    figureArea = figure.surveyAreaId;
  }
}

// ---- set-up

AnimationSpriteNode* RoomScene::addBar(const char* path, LayoutBox::LayoutDirection direction, bool mapBadge) {
  AnimationSpriteNode* bar = AnimationSpriteNode::create(path, "");
  if (!bar) return nullptr;
  AnimationUiFactory::registerUi2(uiTable, "", bar, true);
  // The bar's animation must not drive the badge's visibility, or it would compete with the value
  // updateMapButton sets each frame.
  if (mapBadge) bar->disableUpdating(BadgeNode, AnimationSpriteParams::DirtyVisible);
  addUiToBottom(bar, direction);
  return bar;
}

// A name missing from the table is skipped silently, so call this only after the bar or picture
// that holds the widget has been registered.
void RoomScene::onWidget(const char* name, std::function<void(AnimUi&)> handler) {
  if (auto widget = uiTable.find(name)) widget->decidedCallback = std::move(handler);
}

void RoomScene::setupButtons() {
  addBar(BackBarPath, LayoutBox::Right);
  onWidget(BackButton, [this](AnimUi&) { goBack(); });

  mapBar = addBar(MapBarPath, LayoutBox::Right, true);
  // Kept by reference because updateMapButton uses the bar on every update.
  if (mapBar) mapBar->retain();
  onWidget(MapButton, [this](AnimUi&) { replaceScene(mapScene, FadeSeconds, engine::Color3B::BLACK); });

  addBar(ShelfBarPath, LayoutBox::Right);
  onWidget(ShelfButton, [this](AnimUi&) { replaceScene(shelfScene, FadeSeconds, engine::Color3B::BLACK); });

  addBar(GuideBarPath, LayoutBox::Left);
  onWidget(GuideCheckbox, [this](AnimUi& checkbox) {
    if (room) room->setAnimation(checkbox.getValue() != 0 ? "guide" : "normal", false);
  });
  // Until the room tutorial has been completed, the guide is opened by putting the checkbox
  // through the same calls as a tap. The handler above must already be set, since it is what
  // switches the room's animation.
  if (!GameState::getInstance()->isCommonFlagSet(RoomTutorialFlag)) {
    if (auto checkbox = uiTable.find(GuideCheckbox)) {
      checkbox->touched();
      checkbox->decided();
    }
  }

  onWidget(LibraryButton, [this](AnimUi&) { openModal(library(LibraryBrowse)); });
  onWidget(LicenseButton, [this](AnimUi&) {
    const LicenseCardFactory& factory = licenseCardFactory();
    openModal(factory ? factory() : nullptr);
  });
  onWidget(GearButton, [this](AnimUi&) { openModal(preferences(false)); });
  // The address is built at the tap, so it follows the language in use at that moment.
  onWidget(MagnifyButton, [](AnimUi&) { WebDialog::show(getOtherUrl(), NowLoading::Standard); });
  onWidget(WoodButton, [this](AnimUi&) { doSetFigureTask(); });
}

void RoomScene::openModal(engine::Node* dialog) {
  if (dialog) addChildAsModalDialog(dialog);
}

void RoomScene::goBack() { replaceScene(surveyFactory(), FadeSeconds, engine::Color3B::BLACK); }

// ---- the other-apps page

std::string RoomScene::getOtherUrl() {
  LocalizeManager* localize = LocalizeManager::getInstance();
  const std::string code = localize->getLangCode();
  if (code == localize->getLangCodeFromLangType(LocalizeManager::LangType::Ja)) {
    return std::string(UrlPrefix) + UrlSuffix;
  }
  return std::string(UrlPrefix) + code + "/" + UrlSuffix;
}

// ---- the figure

void RoomScene::doSetFigureTask() {
  if (GameState::getInstance()->isCommonFlagSet(FigureTutorialFlag)) {
    doSetFigureTaskSub();
    return;
  }
  // The flag is set in the callback, after the choice has been opened, so a tutorial whose
  // callback has not run is shown again on the next tap.
  TutorialStep::runSystemMessage(WoodTutorial, [this] {
    doSetFigureTaskSub();
    GameState::getInstance()->setCommonFlag(FigureTutorialFlag);
  });
}

void RoomScene::doSetFigureTaskSub() {
  engine::Node* book = library(LibraryFigure);
  if (book) {
    DialogUtils::showAsModal(book);
  } else {
    // Unlike the other dialogs, a missing book is reported to the player instead of being ignored.
    MessageDialog::showSystemMessage(NoFigureMessage, {}, nullptr);
  }
}

void RoomScene::tryToShowFirstTimeMessage() {
  if (GameState::getInstance()->isCommonFlagSet(RoomTutorialFlag)) return;
  // Setting the flag in the callback, not here, means the message and the opened guide return on
  // the next visit if the callback never ran.
  TutorialStep::runSystemMessage(RoomTutorial, [] { GameState::getInstance()->setCommonFlag(RoomTutorialFlag); });
}

void RoomScene::updateMapButton() {
  if (!mapBar) return;
  if (engine::Node* badge = mapBar->getNodeByName(BadgeNode)) {
    badge->setVisible(GameState::getInstance()->isThereNewSurveyArea());
  }
}

void RoomScene::setFigure(uint32_t creature, uint32_t area) {
  engine::Node* spot = room ? room->getNodeByNameRecursive(FigureSpot) : nullptr;
  if (!spot) return;
  // The old figure is removed by tag before the new one is made. If the new one cannot be made,
  // the spot stays empty rather than showing the previous creature.
  spot->removeChildByTag(FigureTag);
  if (AnimationSpriteNode* figure = createFigure(creature, area)) {
    figure->setTag(FigureTag);
    spot->addChild(figure);
  }
}

AnimationSpriteNode* RoomScene::createFigure(uint32_t creature, uint32_t area) {
  // The picture path is checked first, so a creature without a picture never appears with the
  // sheet built into the animation file.
  const std::string picture = MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::SurveyTexture, creature, area, 1);
  if (picture.empty()) return nullptr;
  AnimationSpriteNode* figure = AnimationSpriteNode::create(FigurePath, FigureStartAnimation);
  if (!figure) return nullptr;
  figure->replaceTexture(FigureSheet, picture);
  figure->setAnimation(FigureAnimation, false);
  // Without a data entry the figure keeps its default scale.
  if (const auto* entry = MorvilData::getInstance()->getMorvilEntry(creature)) figure->setScale(entry->adultScale());
  return figure;
}
