/*
 * Shows one or two creature lists in a dimmed layer and lets the player flip between them. Both
 * lists hang under one holder node and share the widget table; flipping only changes visibility,
 * so neither list is rebuilt. Closing takes two stages: closeDialog() starts the fade and sets
 * `closing`, then update() removes the layer once its actions have ended. The same update()
 * refreshes the notification icons while the layer is running.
 */
#include "library/LibraryBundle.h"

#include "data/GameState.h"
#include "data/ZvkSurveyAreaId.h"
#include "library/LibraryList.h"
#include "library/LibraryUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/TextureCache.h"
#include "scenes/BaseScene.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LayoutBox.h"

#include <initializer_list>
#include <string>

LibraryBundle::LibraryBundle() : uiTable(std::make_shared<AnimationUiFactory::UiTable>()) {}

LibraryBundle::~LibraryBundle() {
  // Each release balances a retain made during set-up; a node that was not created is still null
  // and is skipped.
  for (engine::Ref* ref :
       std::initializer_list<engine::Ref*>{layoutBox, surveySwitchButton, zvkSwitchButton, closeButton, guideButton,
                                           guideNode, areaList, zvkList, listHolder}) {
    if (ref) ref->release();
  }
  // Children and widget table go before the cache is purged, since textures they still used would
  // not count as unused.
  removeAllChildren();
  uiTable.reset();
  engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

bool LibraryBundle::init(uint32_t area, bool zvkSwitchAllowed, MorvilDataUtils::Filter listFilter) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  runAction(engine::FadeTo::create(libraryutils::FadeDuration, libraryutils::DimOpacity));
  areaId = area;
  // Decided once at opening: a ZVK harvest made later does not add the switch to a book already
  // open.
  zvkSwitch = zvkSwitchAllowed && GameState::getInstance()->isZvkHarvested();
  filter = listFilter;
  listHolder = engine::Node::create();
  listHolder->retain();
  addChild(listHolder);
  // The order matters from here on: the buttons are placed in the layout box, and switchTo() needs
  // the lists and switch buttons to exist.
  setupLayoutBox();
  setupCloseButton();
  setupSwitchLibButtons();
  setupGuideButton();
  createNormalLibrary();
  createZvkLibrary();
  switchTo(false);
  libraryutils::addBackKeyListener(this, [this]() { closeDialog(); });
  return true;
}

void LibraryBundle::setupLayoutBox() {
  layoutBox = libraryutils::addLayoutBox(this, libraryutils::runningBaseScene());
  if (layoutBox) layoutBox->retain();
}

void LibraryBundle::setupCloseButton() {
  closeButton = libraryutils::addCloseButton(*uiTable, Prefix, layoutBox, [this]() { closeDialog(); });
  if (closeButton) closeButton->retain();
}

void LibraryBundle::setupSwitchLibButtons() {
  if (!zvkSwitch || !layoutBox) return;
  surveySwitchButton = AnimationSpriteNode::create(SurveySwitchPath, "");
  zvkSwitchButton = AnimationSpriteNode::create(ZvkSwitchPath, "");
  if (surveySwitchButton) {
    surveySwitchButton->retain();
    // Visibility of the icon is taken from the animation, so that the value set by
    // updateNotificationIcons() stays.
    surveySwitchButton->disableUpdating("notification", AnimationSpriteParams::DirtyVisible);
    AnimationUiFactory::registerUi2(*uiTable, Prefix, surveySwitchButton, true);
    layoutBox->addAnimationSpriteNode(surveySwitchButton, LayoutBox::Bottom, LayoutBox::Right);
    if (auto widget = uiTable->find(std::string(Prefix) + "button_survey")) {
      // The buttons' callbacks could still arrive during the closing fade, when a list must not be
      // shown again.
      widget->decidedCallback = [this](AnimUi&) {
        if (!closing) switchTo(false);
      };
    }
  }
  if (zvkSwitchButton) {
    zvkSwitchButton->retain();
    zvkSwitchButton->disableUpdating("notification", AnimationSpriteParams::DirtyVisible);
    AnimationUiFactory::registerUi2(*uiTable, Prefix, zvkSwitchButton, true);
    // Both switch buttons share one spot. switchTo() shows just one of them, so they behave like a
    // single toggle.
    if (surveySwitchButton) zvkSwitchButton->setPosition(surveySwitchButton->getPosition());
    layoutBox->addChild(zvkSwitchButton);
    if (auto widget = uiTable->find(std::string(Prefix) + "button_zvk")) {
      widget->decidedCallback = [this](AnimUi&) {
        if (!closing) switchTo(true);
      };
    }
  }
  updateNotificationIcons();
}

void LibraryBundle::setupGuideButton() {
  const libraryutils::Guide guide =
      libraryutils::addGuide(this, *uiTable, Prefix, layoutBox, libraryutils::runningBaseScene());
  guideNode = guide.node;
  guideButton = guide.button;
  if (guideNode) guideNode->retain();
  if (guideButton) guideButton->retain();
  // Until the first-time flag is set, the guide opens by itself: the two calls below play a tap on
  // its checkbox.
  if (GameState::getInstance()->isCommonFlagSet(libraryutils::FirstTimeFlag)) return;
  if (auto checkbox = uiTable->find(std::string(Prefix) + "checkbox_guide")) {
    checkbox->touched();
    checkbox->decided();
  }
}

void LibraryBundle::createNormalLibrary() {
  areaList = LibraryList::create(areaId, false, uiTable, filter);
  if (!areaList) return;
  areaList->retain();
  // Lists start hidden; init() reveals the area's list through switchTo(false) once both have been
  // made.
  areaList->setVisible(false);
  listHolder->addChild(areaList);
}

void LibraryBundle::createZvkLibrary() {
  if (!zvkSwitch) return;
  zvkList = LibraryList::create(ZvkSurveyAreaId, false, uiTable, filter);
  if (!zvkList) return;
  zvkList->retain();
  zvkList->setVisible(false);
  listHolder->addChild(zvkList);
}

void LibraryBundle::switchTo(bool zvk) {
  if (areaList) areaList->setVisible(!zvk);
  if (zvkList) zvkList->setVisible(zvk);
  // The button on show is the one for the other list: with the ZVK list open, the survey button is
  // visible.
  if (surveySwitchButton) surveySwitchButton->setVisible(zvk);
  if (zvkSwitchButton) zvkSwitchButton->setVisible(!zvk);
}

void LibraryBundle::updateNotificationIcons() {
  GameState* game = GameState::getInstance();
  auto mark = [](AnimationSpriteNode* button, bool shown) {
    if (!button) return;
    if (engine::Node* node = button->getNodeByName("notification")) node->setVisible(shown);
  };
  mark(surveySwitchButton, game->isNewMorvilAvailableIn(areaId));
  mark(zvkSwitchButton, game->isNewMorvilAvailableIn(ZvkSurveyAreaId));
}

void LibraryBundle::closeDialog() {
  if (closing) return;
  runAction(engine::FadeTo::create(libraryutils::FadeDuration, 0));
  // The cast gives null when no child has this tag or it is not a list, and the step is skipped.
  if (auto* tagged = dynamic_cast<LibraryList*>(listHolder->getChildByTag(ListHolderTag))) tagged->closeDialog();
  for (LibraryList* list : {areaList, zvkList}) {
    // A hidden list is not told to close; it goes away with the layer.
    if (list && list->isVisible()) list->closeDialog();
  }
  for (engine::Node* node :
       std::initializer_list<engine::Node*>{surveySwitchButton, zvkSwitchButton, guideButton, guideNode, closeButton}) {
    if (node) node->setVisible(false);
  }
  closing = true;
}

void LibraryBundle::onEnter() {
  LayerColor::onEnter();
  scheduleUpdate();
}

void LibraryBundle::onExit() {
  LayerColor::onExit();
  unscheduleUpdate();
}

void LibraryBundle::update(float) {
  updateNotificationIcons();
  // Without the fade started in closeDialog(), the layer would vanish on the next update. Removal
  // comes last because it may destroy this object, so no member may be used after it.
  if (closing && getNumberOfRunningActions() == 0) removeFromParent();
}
