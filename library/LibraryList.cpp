/*
 * Builds a list's pages up front, keeps them retained and attaches one at a time to the
 * background's holder node. Creation filters the ids, cuts them into page groups and fills the
 * slots with cells or placeholders, registering their buttons in a UI table that may be shared.
 * The update then moves the state from Entering to Idle, and after closeDialog from Leaving to
 * removal, each time waiting for the background animation to stop. Taps on cells lead to the
 * detail view or a confirmation dialog, and the detail's report comes back to hide the marks kept
 * in newMarks.
 */
#include "library/LibraryList.h"

#include "data/DrRankData.h"
#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/StringTableData.h"
#include "data/SurveyAreaParamData.h"
#include "data/ZvkSurveyAreaId.h"
#include "dialogs/ChangeFavoriteMorvilDialog.h"
#include "dialogs/ChangeFigureDialog.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryDetail.h"
#include "library/LibraryUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "platform/engine/TextureCache.h"
#include "scenes/BaseScene.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"

#include <cstdio>
#include <new>
#include <utility>

namespace {

// Gives "2/5" for number 2 of 5. Two 32-bit numbers at their longest, the slash and the terminator
// take 24 bytes, so the buffer cannot cut the text.
std::string pageLabel(int32_t number, int32_t count) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", number, count);
  return text;
}

std::string localized(const LocalizeManager::LocalizedStrings* texts) {
  return LocalizeManager::getInstance()->getLocalizedString(texts, "");
}

}  // namespace

LibraryList* LibraryList::create(uint32_t area, bool appendZvkPages, std::shared_ptr<AnimationUiFactory::UiTable> table,
                                 MorvilDataUtils::Filter filter) {
  auto* list = new (std::nothrow) LibraryList();
  if (!list) return nullptr;
  // The table must be in place before init, because the pages built there register their buttons
  // in it. A caller that passes none gets a table private to this list.
  list->uiTable = table ? std::move(table) : std::make_shared<AnimationUiFactory::UiTable>();
  if (!list->init(area, appendZvkPages, filter)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

// Gives back the references taken in createPages, createCell and init. Pages that are not on show
// have no parent, so the one in the pages vector is what keeps them alive.
LibraryList::~LibraryList() {
  for (AnimationSpriteNode* page : pages) page->release();
  for (auto& [id, mark] : newMarks) mark->release();
  if (pageNumberLabel) pageNumberLabel->release();
}

std::string LibraryList::slotPrefix(uint32_t area, uint32_t slot) {
  return std::to_string(area) + "_" + std::to_string(slot) + "_";
}

const char* LibraryList::cellPath(int kind) {
  switch (kind) {
    case 1:
      return "gr/library/anim/Lib_list/Cell_mutant.bin";
    case 2:
      return "gr/library/anim/Lib_list/Cell_zvk.bin";
    default:
      return "gr/library/anim/Lib_list/Cell_normal.bin";
  }
}

bool LibraryList::init(uint32_t area, bool appendZvkPages, MorvilDataUtils::Filter filter) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  areaId = area;
  scene = libraryutils::runningBaseScene();
  background = AnimationSpriteNode::create(BackgroundPath, "");
  if (background && scene) background->setPosition(scene->getScreenPosWithMargin(SceneScreen::Center));

  // The ZVK area has no area pages of its own: it skips this step and always gets the ZVK pages
  // below, whatever appendZvkPages says. For any other area the ZVK pages follow the area's pages.
  if (area != ZvkSurveyAreaId) {
    const std::unique_ptr<SurveyAreaParamData> params = SurveyAreaParamData::loadData(area);
    areaMorvilIds = MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(params->getMorvilIds(), area, filter);
    createPages(areaMorvilIds, false, filter);
  }
  if (area == ZvkSurveyAreaId || appendZvkPages) {
    zvkMorvilIds = MorvilDataUtils::filterMorvilIds(DrRankData::getInstance()->getZvkIds(), filter);
    createPages(zvkMorvilIds, true, filter);
  }
  // The total is known only after both sets are built, so the page labels are added in a second
  // pass. With three area pages and one ZVK page they run from "1/4" to "4/4".
  pageCount = static_cast<int32_t>(pageIds.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    libraryutils::addLabel(pages[i]->getNodeByName("null_page_position"),
                           pageLabel(static_cast<int32_t>(i) + 1, pageCount), 26, engine::Vec2(0.5f, 0.5f));
  }
  if (background) {
    engine::Node* holder = background->getNode(0);
    // Only the first page is attached here; turnPage swaps in the others. An empty list shows the
    // bare background.
    if (holder && !pages.empty()) holder->addChild(pages[0]);
    background->setAnimation("enter");
    addChild(background);
  }
  libraryutils::addPageSwipeListener(
      this, uiTable.get(), [this]() { gotoNextPage(); }, [this]() { gotoPrevPage(); });

  pageNumberLabel = LabelUtils::createLabel("", 26, engine::Vec2(0.5f, 0.5f), engine::Color4B::BLACK);
  if (pageNumberLabel) {
    pageNumberLabel->retain();
    if (engine::Node* anchor = background ? background->getNodeByName("null_page_position") : nullptr) {
      anchor->addChild(pageNumberLabel);
      updatePageNumber();
    }
  }
  // Set once the enter animation has been started, since update takes a background that is not
  // playing in this state as the end of the entrance.
  state = Entering;

  auto* blocker = engine::EventListenerTouchOneByOne::create();
  blocker->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
    // Stopping the event keeps touches from reaching listeners behind a visible list, while
    // returning false means this listener does not claim the touch. A hidden list lets the event
    // pass on.
    if (isVisible()) event->stopPropagation();
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
  return true;
}

void LibraryList::createPages(const std::vector<uint32_t>& ids, bool zvkPages, MorvilDataUtils::Filter filter) {
  for (const std::vector<uint32_t>& group : libraryutils::pageGroups(ids, MorvilsPerPage)) {
    // The index is the number of pages built so far, so it runs on from the area pages into the
    // ZVK pages and their slot keys cannot collide. A page that cannot be built is left out of
    // both vectors, which keeps pages and pageIds in step.
    if (AnimationSpriteNode* page = createPage(group, static_cast<uint32_t>(pages.size()), zvkPages, filter)) {
      page->retain();
      pages.push_back(page);
      pageIds.push_back(group);
    }
  }
}

AnimationSpriteNode* LibraryList::createPage(const std::vector<uint32_t>& ids, uint32_t pageIndex, bool zvkPages,
                                             MorvilDataUtils::Filter filter) {
  AnimationSpriteNode* page = AnimationSpriteNode::create(PagePath, "");
  if (!page) return nullptr;
  if (zvkPages) page->setAnimation("zvk");
  for (uint32_t k = 0; k < ids.size() && k < MorvilsPerPage; ++k) {
    // The anchor names count from 1 while k counts from 0, so the third id of a page goes to
    // null_cell_3.
    engine::Node* anchor = page->getNodeByName("null_cell_" + std::to_string(k + 1));
    if (!anchor) continue;
    const uint32_t id = ids[k];
    // Slots are numbered through the whole list: the third slot of the second page is 1 * 6 + 2 =
    // 8, which gives the prefix "3_8_" in area 3.
    const std::string prefix = slotPrefix(areaId, pageIndex * MorvilsPerPage + k);
    const GameData::Morvil::MorvilEntry* entry = MorvilData::getInstance()->getMorvilEntry(id);
    if (AnimationSpriteNode* cell = createCell(entry, id)) {
      anchor->addChild(cell);
      AnimationUiFactory::registerUi2(*uiTable, prefix, cell, false);
      if (auto widget = uiTable->find(prefix + "button_cell")) {
        widget->decidedCallback = [this, id, filter](AnimUi&) { onCell(id, filter); };
      }
      // A null cell falls through to the placeholder below. That covers an unknown id, a kind not
      // yet harvested and a cell file that lacks a needed node.
      continue;
    }
    AnimationSpriteNode* placeholder = AnimationSpriteNode::create(PlaceholderPath, "");
    if (!placeholder) continue;
    // Only kind 1 gets a working hint button. The extra "hint_" in its prefix keeps its keys apart
    // from those of a cell.
    if (entry && entry->kind() == 1) {
      AnimationUiFactory::registerUi2(*uiTable, prefix + "hint_", placeholder, false);
      if (auto widget = uiTable->find(prefix + "hint_button_hint")) {
        widget->decidedCallback = [id](AnimUi&) { onHint(id); };
      }
      placeholder->setAnimation("mutant");
    } else {
      placeholder->setAnimation("normal");
    }
    anchor->addChild(placeholder);
  }
  return page;
}

// Builds the cell from the entry alone; the unnamed second parameter is ignored. Null tells
// createPage to fill the slot with a placeholder.
AnimationSpriteNode* LibraryList::createCell(const GameData::Morvil::MorvilEntry* entry, uint32_t) {
  if (!entry) return nullptr;
  const uint32_t id = entry->id();
  GameState* game = GameState::getInstance();
  if (!game->isMorvilHarvested(areaId, id)) return nullptr;
  const MorvilSurveyState* record = game->getMorvilSurveyState(id);
  const uint32_t count = record ? record->count : 0;  // a restored image may lack the record
  AnimationSpriteNode* cell = AnimationSpriteNode::create(cellPath(entry->kind()), "");
  if (!cell) return nullptr;
  engine::Node* mark = cell->getNodeByName("new");
  engine::Node* bar = cell->getNodeByName("bar_color");
  // Checked before anything is retained or stored in newMarks, so an incomplete cell can be
  // dropped without cleaning up.
  if (!mark || !bar) return nullptr;

  // The animation must stop driving the node's visibility first, or it could overwrite the value
  // set on the next line.
  cell->disableUpdating("new", AnimationSpriteParams::DirtyVisible);
  mark->setVisible(game->isNewMorvil(areaId, id));
  auto found = newMarks.find(id);
  // newMarks holds one reference for each id. If an id gets a second cell, the earlier mark is
  // released and the later one is the mark that onDetailClosed will hide.
  if (found != newMarks.end()) found->second->release();
  mark->retain();
  newMarks[id] = mark;

  cell->disableUpdating("bar_color", AnimationSpriteParams::DirtyScaleX);
  const float ratio = record ? record->getSurveyProgressRatio() : 0.0f;
  // The bar covers what is still to be surveyed, scaled from its width in the file: at a ratio of
  // 0.25 it keeps three quarters of it, at 1 it vanishes. Without a record it stays at full width.
  bar->setScaleX(bar->getScaleX() * (1.0f - ratio));

  const std::string& rarity = libraryutils::rarityAnimationName(entry->rarity());
  if (!rarity.empty()) {
    if (auto* node = dynamic_cast<AnimationSpriteNode*>(cell->getNodeByName("rarity"))) node->setAnimation(rarity);
  }
  const StringTableData* strings = StringTableData::getInstance();
  libraryutils::addLabel(cell->getNodeByName("null_mrv_name"), localized(entry->name()), 22, engine::Vec2(0.5f, 0.5f));
  libraryutils::addLabel(cell->getNodeByName("null_mrv_id"), MorvilDataUtils::getMorvilIndexName(id, areaId), 20,
                         engine::Vec2(0.0f, 0.5f));
  libraryutils::addLabel(cell->getNodeByName("null_harvest"), strings->getString("NUM_OF_HARVESTS"), 22,
                         engine::Vec2(0.0f, 0.5f));
  libraryutils::addLabel(cell->getNodeByName("null_number"), std::to_string(count) + strings->getString("MORVIL_UNIT"),
                         22, engine::Vec2(1.0f, 0.5f));
  libraryutils::loadPictureOnEnter(
      cell->getNodeByName("null_mrv_pic"),
      MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::LibraryTexture, id, areaId, 1), 0.5f, true);
  return cell;
}

void LibraryList::onEnter() {
  LayerColor::onEnter();
  scheduleUpdate();
}

void LibraryList::onExit() {
  LayerColor::onExit();
  unscheduleUpdate();
}

void LibraryList::update(float) {
  if (!background) return;
  // Both transitions depend on the state as well as on the animation. A list closed during its
  // entrance goes straight to Leaving, so it never becomes Idle and does not show the first-time
  // message.
  if (state == Entering && !background->isPlaying()) {
    background->setAnimation("normal");
    state = Idle;
    // A bundle enters both of its lists at once; only the one shown tells the first-time message.
    if (isVisible()) tryToShowFirstTimeMessage();
  } else if (state == Leaving && !background->isPlaying()) {
    // This may drop the last reference to the list, so no member may be touched after it.
    removeFromParent();
  }
}

void LibraryList::closeDialog() {
  // With the state changed, update removes the list as soon as the leave animation has stopped.
  state = Leaving;
  if (background) background->setAnimation("leave");
}

void LibraryList::gotoNextPage() { turnPage(true); }
void LibraryList::gotoPrevPage() { turnPage(false); }

void LibraryList::turnPage(bool next) {
  // A hidden list of a bundle leaves the swipes to the list on show.
  if (!isVisible() || pages.empty() || !background) return;
  engine::Node* holder = background->getNode(0);
  if (!holder) return;
  const int32_t n = static_cast<int32_t>(pages.size());
  // Passing false detaches the page without cleanup, so it can be attached again later; the
  // reference in pages keeps it alive meanwhile.
  holder->removeChild(pages[static_cast<size_t>(currentPageIndex)], false);
  // Turning wraps at both ends. Adding n before subtracting avoids a negative index: with 3 pages,
  // going back from 0 gives (0 + 3 - 1) % 3 = 2. A single page is simply detached and attached
  // again.
  currentPageIndex = next ? (currentPageIndex + 1) % n : (currentPageIndex + n - 1) % n;
  holder->addChild(pages[static_cast<size_t>(currentPageIndex)]);
  qfglib::SoundManager::getInstance().playSe("TurnPage");
  updatePageNumber();
}

void LibraryList::updatePageNumber() {
  if (pageNumberLabel) pageNumberLabel->setString(pageLabel(currentPageIndex + 1, pageCount));
  // Runs after the page swap, so textures no longer in use can leave the cache at each turn.
  engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

std::vector<uint32_t> LibraryList::getHarvestedMorvilIds() const {
  const GameState* game = GameState::getInstance();
  std::vector<uint32_t> ids;
  for (const uint32_t id : areaMorvilIds) {
    if (game->isMorvilHarvested(areaId, id)) ids.push_back(id);
  }
  for (const uint32_t id : zvkMorvilIds) {
    // ZVK kinds are looked up under their own area id, not the area this list was opened for.
    if (game->isMorvilHarvested(ZvkSurveyAreaId, id)) ids.push_back(id);
  }
  return ids;
}

void LibraryList::tryToShowFirstTimeMessage() {
  if (GameState::getInstance()->isCommonFlagSet(libraryutils::FirstTimeFlag)) return;
  // The flag is set from the dialog's callback, not when the message appears, so until that
  // callback has run the message can be shown again.
  MessageDialog::showSystemMessage("TUTORIAL_LIBRARY", {},
                                   [](int) { GameState::getInstance()->setCommonFlag(libraryutils::FirstTimeFlag); });
}

void LibraryList::onDetailClosed(const std::unordered_set<uint32_t>& viewed) {
  for (const uint32_t id : viewed) {
    // Ids without a mark in this list are passed over.
    auto found = newMarks.find(id);
    if (found != newMarks.end()) found->second->setVisible(false);
  }
  if (viewed.empty()) return;
  // Both areas are marked because one list can hold area pages and ZVK pages, and the viewed set
  // does not tell them apart.
  GameState::getInstance()->setNewMorvilCacheDirty(areaId);
  GameState::getInstance()->setNewMorvilCacheDirty(ZvkSurveyAreaId);
}

void LibraryList::onCell(uint32_t id, MorvilDataUtils::Filter filter) {
  const GameData::Morvil::MorvilEntry* entry = MorvilData::getInstance()->getMorvilEntry(id);
  // The confirmation dialogs need the area the creature belongs to: a kind 2 creature is passed
  // with the ZVK area even when tapped in another area's list. An unknown id keeps the list's own
  // area.
  const uint32_t area = entry && entry->kind() == 2 ? ZvkSurveyAreaId : areaId;
  switch (filter) {
    case MorvilDataUtils::Browse: {
      // The detail reports back after this list may have gone: it holds the list until then.
      retain();
      LibraryDetail* detail = LibraryDetail::create(areaId, getHarvestedMorvilIds(), id,
                                                    [this](const std::unordered_set<uint32_t>& viewed) {
                                                      onDetailClosed(viewed);
                                                      // Must come last, as it may destroy the list. It
                                                      // balances the retain made before the detail was
                                                      // created; the two failure paths below release
                                                      // instead, because no report is expected then.
                                                      release();
                                                    });
      if (!detail) {
        release();
        return;
      }
      if (!DialogUtils::showAsModal(detail)) release();
      break;
    }
    case MorvilDataUtils::Favorite:
      DialogUtils::showAsModal(ChangeFavoriteMorvilDialog::create(id, area, NewDialog::ResultCallback([](int) {})));
      break;
    case MorvilDataUtils::Figure:
      DialogUtils::showAsModal(ChangeFigureDialog::create(id, area, NewDialog::ResultCallback([](int) {})));
      break;
  }
}

// Static, so the button's callback needs only the id and holds no pointer to the list.
void LibraryList::onHint(uint32_t id) {
  const GameData::Morvil::MorvilEntry* entry = MorvilData::getInstance()->getMorvilEntry(id);
  if (!entry) return;
  MessageDialog::showMessage(MessageDialog::Close, "MUTATION_HINT", {localized(entry->mutationHint())}, {});
}
