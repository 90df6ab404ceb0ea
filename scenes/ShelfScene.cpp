/*
 * Lays the awards earned and the special items out on a row of shelves under one container, and
 * turns pages by moving that container. The shelves come first in init, because the page count
 * they produce decides the guide button, the label and the range of the saved page. A second copy
 * of the shelf picture stays still as the navigation bar and carries the page label. All paging
 * goes through changePage, which also writes the page back to the game state. The tutorials start
 * when the transition has finished, the second one only when there are several pages.
 */
#include "scenes/ShelfScene.h"

#include "data/GameState.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/TutorialStep.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "scenes/RoomScene.h"
#include "survey_area_list_generated.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"
#include "toolkit/EventListenerGesture.h"
#include "toolkit/LabelUtils.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* BackButton = "button_back";
constexpr const char* GuideCheckbox = "checkbox_guide";
constexpr const char* PageLabelNode = "null_slash";
constexpr const char* AwardPlace = "null_placeholder_%02d";
constexpr const char* ItemPlace = "null_special_%02d";
constexpr const char* ShelfTutorial = "TUTORIAL_SHELF";
constexpr const char* ExtraShelfTutorial = "TUTORIAL_SHELF_2";

// Visibility updates are switched off as well, so that the animation cannot show the part again
// after it has been hidden.
void hide(AnimationSpriteNode* node, const char* name) {
  node->disableUpdating(name, AnimationSpriteParams::DirtyVisible);
  if (engine::Node* part = node->getNodeByName(name)) part->setVisible(false);
}

// Rounds up: 21 awards at 20 per page give 40 / 20 = 2 pages, 5 items at 4 per page give 8 / 4 =
// 2, and an empty list gives 0.
int pagesFor(size_t count, int perPage) { return static_cast<int>((count + perPage - 1) / perPage); }

engine::Scene* roomScene() { return RoomScene::create(); }

}  // namespace

std::string ShelfScene::awardFileName(AwardDialog::Type type, uint32_t areaId) {
  // The number is padded to at least four digits, so area 12 gives "medal_0012_L.webp". Larger ids
  // print in full; the longest, a trophy with ten digits, takes 24 characters and the terminator,
  // which fits.
  char file[48];
  std::snprintf(file, sizeof file, type == AwardDialog::Medal ? "medal_%04u_L.webp" : "trophy_%04u_L.webp", areaId);
  return file;
}

ShelfScene::~ShelfScene() {
  if (navigationBar) navigationBar->release();
}

bool ShelfScene::init() {
  if (!BaseScene::init()) return false;
  setupShelves();
  setupNavigationBar();
  setupPageLabels();
  setupBackButton();
  if (numberOfPages > 1) setupGuideButton();

  // The saved page may no longer exist: index 3 with 2 pages becomes 1. The count is at least 1,
  // so the clamp range is valid. With a delta of 0, changePage then places the container at once,
  // without a slide.
  currentPage = std::clamp(GameState::getInstance()->shelfParam.lastShelfIndex, 0, numberOfPages - 1);
  changePage(0);

  if (EventListenerGesture* swipe = EventListenerGesture::create()) {
    swipe->setSwipeThreshouldDistance(SwipeThreshold);
    swipe->onSwipe = [this](EventListenerGesture::SwipeDirection direction) {
      if (direction != EventListenerGesture::Left && direction != EventListenerGesture::Right) return;
      // The finger may have gone down on an award button when the swipe began. Cancelling the
      // widgets and clearing the active one keeps the swipe from also counting as a tap.
      for (const auto& [id, widget] : uiTable.idToUi) widget->cancelled();
      uiTable.activeId = -1;
      // A left swipe moves the shelves left and so brings in the next page.
      changePage(direction == EventListenerGesture::Left ? 1 : -1);
    };
    // The listener's priority follows the navigation bar, which is added after the shelves;
    // without a bar the scene itself serves.
    engine::Node* target = navigationBar ? static_cast<engine::Node*>(navigationBar) : this;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swipe, target);
  }

  listenForBackKey([this] { goBack(); });
  return true;
}

void ShelfScene::goBack() { replaceScene(roomScene, FadeSeconds, engine::Color3B::BLACK); }

// ---- shelves

void ShelfScene::setupShelves() {
  shelvesContainer = engine::Node::create();
  shelvesContainer->setPosition(getFullScreenCenter());
  addChild(shelvesContainer);

  const std::vector<engine::Node*> awards = createAwards();
  const std::vector<engine::Node*> items = createSpecialItems();
  // Awards and items share the same shelves, so the longer list decides the count. The floor of 1
  // keeps one shelf to show when both lists are empty.
  numberOfPages = std::max({pagesFor(awards.size(), AwardsPerPage), pagesFor(items.size(), ItemsPerPage), 1});
  std::vector<AnimationSpriteNode*> shelves;
  for (int page = 0; page < numberOfPages; ++page) {
    AnimationSpriteNode* shelf = createShelf();
    if (shelf) {
      shelf->setPosition(engine::Vec2(PageWidth * static_cast<float>(page), 0));
      shelvesContainer->addChild(shelf);
    }
    // A shelf that failed to load is stored as null, so that the position in the vector still
    // equals the page number.
    shelves.push_back(shelf);
  }
  for (size_t i = 0; i < awards.size(); ++i) {
    // Award 23 goes to shelf 23 / 20 = 1, place 23 % 20 = 3, which is "null_placeholder_03" on the
    // second page. The items below follow the same pattern with 4 per page, so item 4 opens the
    // second page.
    putItemToShelf(shelves[i / AwardsPerPage], static_cast<int>(i % AwardsPerPage), awards[i], AwardPlace);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    putItemToShelf(shelves[i / ItemsPerPage], static_cast<int>(i % ItemsPerPage), items[i], ItemPlace);
  }
}

AnimationSpriteNode* ShelfScene::createShelf() {
  AnimationSpriteNode* shelf = AnimationSpriteNode::create(ShelfPath, "normal");
  if (!shelf) return nullptr;
  // Only the still navigation bar shows "button_bg"; each sliding shelf hides it but keeps the
  // "BG" part, which the bar hides in turn.
  for (const char* name : {"button_back", "button_next", "button_bg"}) hide(shelf, name);
  return shelf;
}

// `base` must be a format with exactly one int. A null shelf, a null item or a place missing from
// the picture leaves the item out without disturbing the others.
void ShelfScene::putItemToShelf(engine::Node* shelf, int index, engine::Node* item, const char* base) {
  auto* file = dynamic_cast<AnimationSpriteNode*>(shelf);
  if (!file || !item) return;
  char name[32];
  std::snprintf(name, sizeof name, base, index);
  if (engine::Node* place = file->getNodeByName(name)) place->addChild(item);
}

std::vector<engine::Node*> ShelfScene::createAwards() {
  std::vector<engine::Node*> awards;
  const auto* list = SurveyAreaListData::getInstance()->getData();
  if (!list || !list->entries()) return awards;
  const GameState* game = GameState::getInstance();
  for (const auto* entry : *list->entries()) {
    const SurveyAreaState* record = game->getSurveyAreaState(entry->id());
    if (!record) continue;
    // Medal and trophy are separate flags, so one area can add two awards, the medal first. A
    // button that could not be made goes in as null and leaves its place on the shelf empty.
    if (record->hasFlag(SurveyAreaState::Medal)) awards.push_back(createAward(AwardDialog::Medal, entry->id()));
    if (record->hasFlag(SurveyAreaState::Trophy)) awards.push_back(createAward(AwardDialog::Trophy, entry->id()));
  }
  return awards;
}

engine::Node* ShelfScene::createAward(AwardDialog::Type type, uint32_t areaId) {
  const std::string file = awardFileName(type, areaId);
  AnimationSpriteNode* button = AnimationSpriteNode::create(AwardButtonPath, "");
  if (!button) return nullptr;
  button->replaceTexture(AwardButtonSheet, AwardPictureDirectory + file);
  // Every award button comes from the same animation file, so its widget name alone would clash.
  // The picture's file name serves as a prefix and makes each key unique, such as
  // "medal_0012_L.webpbutton_generic".
  AnimationUiFactory::registerUi2(uiTable, file, button, true);
  if (auto widget = uiTable.find(file + AwardButton)) {
    // The type and id are captured by value, so the handler does not depend on the list entry.
    widget->decidedCallback = [type, areaId](AnimUi&) { AwardDialog::show(type, areaId, nullptr); };
  }
  return button;
}

std::vector<engine::Node*> ShelfScene::createSpecialItems() {
  std::vector<engine::Node*> items;
  for (SpecialItemParam picture : SpecialItemParams) {
    // A picture that fails to load is dropped here, so later items move up one place, unlike a
    // failed award.
    if (engine::Sprite* item = engine::Sprite::create(picture)) items.push_back(item);
  }
  return items;
}

// ---- bars, label and guide

void ShelfScene::setupNavigationBar() {
  navigationBar = AnimationSpriteNode::create(ShelfPath, "normal");
  if (!navigationBar) return;
  navigationBar->retain();
  navigationBar->setPosition(getFullScreenCenter());
  for (const char* name : {"BG", "button_back", "button_next"}) hide(navigationBar, name);
  addChild(navigationBar);
}

void ShelfScene::setupPageLabels() {
  // The label hangs in the navigation bar, so the bar must be set up first; without it there is no
  // label, and updatePageNumber does nothing.
  engine::Node* slot = navigationBar ? navigationBar->getNodeByName(PageLabelNode) : nullptr;
  if (!slot) return;
  pageLabel =
      LabelUtils::createLabel("1/1", PageLabelFontSize, engine::Vec2(0.5f, 0.5f), engine::Color4B(255, 255, 255, 255));
  if (pageLabel) slot->addChild(pageLabel);
}

void ShelfScene::setupBackButton() {
  AnimationSpriteNode* bar = AnimationSpriteNode::create(BackBarPath, "");
  if (!bar) return;
  AnimationUiFactory::registerUi2(uiTable, "", bar, true);
  addUiToBottom(bar, LayoutBox::Right);
  if (auto widget = uiTable.find(BackButton)) widget->decidedCallback = [this](AnimUi&) { goBack(); };
}

void ShelfScene::setupGuideButton() {
  guideOverlay = AnimationSpriteNode::create(GuidePath, "");
  if (guideOverlay) {
    guideOverlay->setVisible(false);
    guideOverlay->setPosition(getScreenPos(Center));
    addChild(guideOverlay);
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // The listener neither swallows the touch nor claims it, as it returns false. Any touch
    // therefore puts the guide away and still reaches whatever lies under the finger.
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      // The checkbox is reset together with the guide, so that its value keeps matching what is
      // visible.
      if (auto checkbox = uiTable.find(GuideCheckbox)) checkbox->setValue(0);
      guideOverlay->setVisible(false);
      return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, guideOverlay);
  }

  AnimationSpriteNode* bar = AnimationSpriteNode::create(GuideBarPath, "");
  if (!bar) return;
  AnimationUiFactory::registerUi2(uiTable, "", bar, true);
  addUiToBottom(bar, LayoutBox::Left);
  if (auto widget = uiTable.find(GuideCheckbox)) {
    widget->decidedCallback = [this](AnimUi& checkbox) {
      if (!guideOverlay) return;
      const bool on = checkbox.getValue() != 0;
      guideOverlay->setVisible(on);
      // The animation is restarted each time the guide is switched on.
      if (on) guideOverlay->setAnimation("normal", false);
    };
  }
}

// ---- pages

void ShelfScene::changePage(int delta) {
  // A running slide blocks further paging, so a second quick swipe is dropped, not queued.
  if (numberOfPages <= 0 || !shelvesContainer || shelvesContainer->getNumberOfRunningActions() > 0) return;
  const int next = std::clamp(currentPage + delta, 0, numberOfPages - 1);
  const engine::Vec2 centre = getFullScreenCenter();
  // Shelf n sits at n * 800 inside the container, so moving the container left by the same amount
  // centres it: page 2 puts the container at centre.x - 1600.
  const engine::Vec2 target(centre.x - PageWidth * static_cast<float>(next), centre.y);
  if (next == currentPage) {
    shelvesContainer->setPosition(target);
  } else {
    shelvesContainer->runAction(engine::MoveTo::create(SlideSeconds, target));
  }
  // The page, the label and the game state change when the slide starts, not when it ends, so
  // leaving during a slide keeps the new page.
  currentPage = next;
  updatePageNumber();
  GameState::getInstance()->shelfParam.lastShelfIndex = currentPage;
}

void ShelfScene::updatePageNumber() {
  if (!pageLabel) return;
  pageLabel->setVisible(numberOfPages > 1);
  pageLabel->setString(std::to_string(currentPage + 1) + "/" + std::to_string(numberOfPages));
}

// ---- tutorials

void ShelfScene::transitionFinished() { tryToShowFirstTimeMessage(); }

void ShelfScene::tryToShowFirstTimeMessage() {
  if (GameState::getInstance()->isCommonFlagSet(ShelfTutorialFlag)) {
    // This path matters when the shelf grew to a second page after the first tutorial had been
    // seen: the extra message is then still due.
    tryToShowExtraShelfMessage();
    return;
  }
  TutorialStep::runSystemMessage(ShelfTutorial, [this] {
    GameState::getInstance()->setCommonFlag(ShelfTutorialFlag);
    tryToShowExtraShelfMessage();
  });
}

void ShelfScene::tryToShowExtraShelfMessage() {
  // With a single page the flag stays unset, so the message can still appear on a later visit with
  // more pages.
  if (numberOfPages <= 1 || GameState::getInstance()->isCommonFlagSet(ExtraShelfTutorialFlag)) return;
  TutorialStep::run(
      [](const std::function<void(int)>& onClosed) {
        return MessageDialog::showMessage(ExtraShelfTutorial, {}, onClosed);
      },
      [] { GameState::getInstance()->setCommonFlag(ExtraShelfTutorialFlag); });
}
