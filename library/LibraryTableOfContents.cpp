/*
 * Builds every page of the index when the layer is created, then shows one at a time by swapping
 * it into a single holder node. Creation gathers the admitted ids, cuts them into groups and
 * registers each entry's widgets in one shared table; without an entry to show it fails and the
 * caller gets null. From then on the per-frame update drives the state: opening ends in Idle, and
 * leaving ends with the layer removing itself. Closing works only from Idle, so the layer has to
 * be on stage and updating before it can be dismissed.
 */
#include "library/LibraryTableOfContents.h"

#include "data/DrRankData.h"
#include "data/GameState.h"
#include "data/StringTableData.h"
#include "data/SurveyAreaListData.h"
#include "data/SurveyAreaParamDataCache.h"
#include "data/ZvkSurveyAreaId.h"
#include "library/LibraryBundle.h"
#include "library/LibraryUtils.h"
#include "platform/engine/IntervalActions.h"
#include "scenes/BaseScene.h"
#include "scenes/TouchBlocker.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LayoutBox.h"

#include <cstdio>
#include <new>
#include <string>

NotificationUpdater* NotificationUpdater::create(uint32_t areaId) {
  auto* updater = new (std::nothrow) NotificationUpdater();
  if (!updater) return nullptr;
  updater->areaId = areaId;
  if (!updater->init()) {
    delete updater;
    return nullptr;
  }
  updater->autorelease();
  return updater;
}

NotificationUpdater::~NotificationUpdater() = default;

bool NotificationUpdater::init() { return Component::init(); }

void NotificationUpdater::update(float) {
  // The flag is read again every frame, so the mark follows the game state without being told of a
  // change.
  if (engine::Node* owner = getOwner()) owner->setVisible(GameState::getInstance()->isNewMorvilAvailableIn(areaId));
}

LibraryTableOfContents* LibraryTableOfContents::create(unsigned int unused, MorvilDataUtils::Filter filter) {
  auto* index = new (std::nothrow) LibraryTableOfContents();
  if (!index) return nullptr;
  // A failed init is undone with a plain delete, which is right only because autorelease has not
  // been called yet.
  if (!index->init(unused, filter)) {
    delete index;
    return nullptr;
  }
  index->autorelease();
  return index;
}

// Pairs each retain made during init. The null checks matter because create deletes a half-built
// object when init stops early. The pages need none, since createPages stores only non-null ones.
LibraryTableOfContents::~LibraryTableOfContents() {
  if (layoutBox) layoutBox->release();
  if (guideNode) guideNode->release();
  for (AnimationSpriteNode* page : pages) page->release();
  if (pageHolder) pageHolder->release();
  if (contents) contents->release();
}

std::vector<uint32_t> LibraryTableOfContents::getAvailableSurveyAreaIds() {
  std::vector<uint32_t> ids;
  const GameState* game = GameState::getInstance();
  for (const uint32_t id : SurveyAreaListData::getInstance()->getSurveyAreaIds()) {
    if (game->getSurveyAreaState(id)) ids.push_back(id);
  }
  return ids;
}

// Keeps the given order. An area stays when at least one of its creatures passes the filter, and
// an id without parameter data is dropped.
std::vector<uint32_t> LibraryTableOfContents::filterSurveyAreaIdsByMorvilFilter(const std::vector<uint32_t>& ids,
                                                                                MorvilDataUtils::Filter filter) {
  std::vector<uint32_t> kept;
  for (const uint32_t id : ids) {
    const SurveyAreaParamData* params = SurveyAreaParamDataCache::getInstance()->getData(id);
    if (!params) continue;
    if (!MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(params->getMorvilIds(), id, filter).empty()) {
      kept.push_back(id);
    }
  }
  return kept;
}

// The ZVK id goes in last and takes a slot like any area: 12 admitted areas fill two pages, and
// the ZVK entry then opens a third.
std::vector<uint32_t> LibraryTableOfContents::entryIds(MorvilDataUtils::Filter filter) {
  std::vector<uint32_t> ids = filterSurveyAreaIdsByMorvilFilter(getAvailableSurveyAreaIds(), filter);
  if (GameState::getInstance()->isZvkHarvested() &&
      !MorvilDataUtils::filterMorvilIds(DrRankData::getInstance()->getZvkIds(), filter).empty()) {
    ids.push_back(ZvkSurveyAreaId);
  }
  return ids;
}

bool LibraryTableOfContents::init(unsigned int, MorvilDataUtils::Filter filter) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  runAction(engine::FadeTo::create(libraryutils::FadeDuration, libraryutils::DimOpacity));
  scene = libraryutils::runningBaseScene();
  contents = AnimationSpriteNode::create(ContentsPath, "");
  if (!contents) return false;
  contents->retain();
  if (scene) contents->setPosition(scene->getScreenPosWithMargin(SceneScreen::Center));
  addChild(contents);
  pageHolder = dynamic_cast<AnimationSpriteNode*>(contents->getNodeByName("hollow"));
  if (!pageHolder) return false;
  pageHolder->retain();

  // Has to succeed before the next line, because it returns false for an empty list and so
  // guarantees that page 0 exists. That page matches the initial currentPageIndex of 0.
  if (!createPages(filter)) return false;
  pageHolder->addChild(pages[0]);

  // Made before the close and guide buttons, which are both placed inside it.
  layoutBox = libraryutils::addLayoutBox(this, scene);
  if (layoutBox) layoutBox->retain();
  libraryutils::addCloseButton(uiTable, "", layoutBox, [this]() { closeDialog(); });
  libraryutils::addPageSwipeListener(
      this, &uiTable, [this]() { gotoNextPage(); }, [this]() { gotoPrevPage(); });
  setupGuideButton();
  contents->setAnimation("enter");
  state = Entering;
  blockTouchesBelow(this);
  libraryutils::addBackKeyListener(this, [this]() { closeDialog(); });
  return true;
}

bool LibraryTableOfContents::createPages(MorvilDataUtils::Filter filter) {
  const std::vector<uint32_t> ids = entryIds(filter);
  const auto groups = libraryutils::pageGroups(ids, ContentsPerPage);
  const auto count = static_cast<uint32_t>(groups.size());
  for (const std::vector<uint32_t>& group : groups) {
    if (AnimationSpriteNode* page = createPage(group, static_cast<uint32_t>(pages.size()) + 1, count, filter)) {
      // Only the page on show has a parent, so this reference is what keeps the others alive
      // between turns.
      page->retain();
      pages.push_back(page);
    }
  }
  return !pages.empty();
}

AnimationSpriteNode* LibraryTableOfContents::createPage(const std::vector<uint32_t>& ids, uint32_t pageNumber,
                                                        uint32_t pageCount, MorvilDataUtils::Filter filter) {
  AnimationSpriteNode* page = AnimationSpriteNode::create(PagePath, "");
  if (!page) return nullptr;
  // Anchor names count from 1, so ids[0] goes to null_content_1. An entry that cannot be created
  // leaves its slot empty, while a missing anchor ends the filling.
  for (size_t k = 0; k < ids.size(); ++k) {
    engine::Node* anchor = page->getNodeByName("null_content_" + std::to_string(k + 1));
    if (!anchor) break;
    if (AnimationSpriteNode* entry = createContent(ids[k], filter)) anchor->addChild(entry);
  }
  // Two 32-bit numbers need at most 10 digits each, so with the slash and the terminator 22
  // characters are enough.
  char label[32];
  std::snprintf(label, sizeof label, "%u/%u", pageNumber, pageCount);
  libraryutils::addLabel(page->getNodeByName("null_page_position"), label, 26, engine::Vec2(0.5f, 0.5f));
  return page;
}

AnimationSpriteNode* LibraryTableOfContents::createContent(uint32_t areaId, MorvilDataUtils::Filter filter) {
  AnimationSpriteNode* entry = AnimationSpriteNode::create(EntryPath, "");
  if (!entry) return nullptr;
  entry->disableUpdating("zvk", AnimationSpriteParams::DirtyVisible);
  if (engine::Node* mark = entry->getNodeByName("zvk")) mark->setVisible(areaId == ZvkSurveyAreaId);
  entry->disableUpdating("notification", AnimationSpriteParams::DirtyVisible);
  if (engine::Node* mark = entry->getNodeByName("notification"))
    mark->addComponent(NotificationUpdater::create(areaId));
  // All entries share one widget table, so the area id keeps their keys apart: area 12 registers
  // its button as 12_button_content.
  const std::string prefix = std::to_string(areaId) + "_";
  AnimationUiFactory::registerUi2(uiTable, prefix, entry, false);
  if (auto widget = uiTable.find(prefix + "button_content")) {
    widget->decidedCallback = [this, areaId, filter](AnimUi&) { openArea(areaId, filter); };
  }
  const std::string name = areaId == ZvkSurveyAreaId ? StringTableData::getInstance()->getString("ZVK")
                                                     : SurveyAreaListData::getInstance()->getSurveyAreaName(areaId, "");
  libraryutils::addLabel(entry->getNodeByName("null_survey_name"), name, 36, engine::Vec2(0.5f, 0.5f));
  return entry;
}

// The bundle becomes a child above the layout box (110000 against 90000), so it covers this
// screen's buttons. The index stays Idle underneath, and if no bundle is made nothing changes.
void LibraryTableOfContents::openArea(uint32_t areaId, MorvilDataUtils::Filter filter) {
  if (LibraryBundle* bundle = LibraryBundle::create(areaId, false, filter)) addChild(bundle, BundleZOrder);
}

void LibraryTableOfContents::setupGuideButton() {
  const libraryutils::Guide guide = libraryutils::addGuide(this, uiTable, "", layoutBox, scene);
  guideNode = guide.node;
  if (guideNode) guideNode->retain();
}

void LibraryTableOfContents::onEnter() {
  LayerColor::onEnter();
  // Without scheduled updates the state would stay at Entering and closeDialog would do nothing.
  scheduleUpdate();
}

void LibraryTableOfContents::onExit() {
  LayerColor::onExit();
  unscheduleUpdate();
}

void LibraryTableOfContents::update(float) {
  if (state == Entering && !contents->isPlaying()) {
    contents->setAnimation("normal");
    state = Idle;
  } else if (state == Leaving && !contents->isPlaying() && getNumberOfRunningActions() == 0) {
    contents->setAnimation("normal");
    removeFromParent();
  }
}

void LibraryTableOfContents::closeDialog() {
  // The close button and the back key both end up here; this check stops a second press from
  // restarting the exit and ignores presses during the opening.
  if (state != Idle) return;
  runAction(engine::FadeTo::create(libraryutils::FadeDuration, 0));
  state = Leaving;
  contents->setAnimation("leave");
}

void LibraryTableOfContents::gotoNextPage() { turnPage(true); }
void LibraryTableOfContents::gotoPrevPage() { turnPage(false); }

void LibraryTableOfContents::turnPage(bool next) {
  const auto n = static_cast<int32_t>(pages.size());
  if (n == 0) return;
  // Wraps at both ends. With 3 pages, next from 2 gives 3 % 3 = 0 and previous from 0 gives 2 % 3
  // = 2. Adding n first keeps the dividend from going negative, where % would give a negative
  // index.
  const int32_t target = next ? (currentPageIndex + 1) % n : (currentPageIndex + n - 1) % n;
  // With a single page the target equals the current index, so nothing moves and no sound plays.
  if (target == currentPageIndex) return;
  // Passing false detaches the page without cleanup, so it can be put back later as it was.
  pageHolder->removeChild(pages[static_cast<size_t>(currentPageIndex)], false);
  pageHolder->addChild(pages[static_cast<size_t>(target)]);
  currentPageIndex = target;
  qfglib::SoundManager::getInstance().playSe("TurnPage");
}
