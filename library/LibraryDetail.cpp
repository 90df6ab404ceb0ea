/*
 * Shows creatures one page at a time over the running scene, with page turning, reward pins and
 * memo texts. The state goes from Entering to Open to Leaving; page turns and closing are accepted
 * only while Open, and update() makes the other transitions when the fades end. createDetail()
 * builds every page, for the first one and for each turn. Pages of new creatures put their id in
 * `viewedIds` as they exit, and onExit() writes those ids to the game state and hands them to the
 * closing callback.
 */
#include "library/LibraryDetail.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/MorvilDataUtils.h"
#include "data/StringTableData.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MaikinExtraDialog.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryUtils.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "scenes/BaseScene.h"
#include "scenes/TouchBlocker.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LayoutBox.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

using Entry = GameData::Morvil::MorvilEntry;

// One factory shared by all details, empty until setBonusDialogFactory() is called. The local
// static is built on first use, so it does not depend on the initialization order of other files.
LibraryDetail::BonusDialogFactory& bonusDialogFactory() {
  static LibraryDetail::BonusDialogFactory factory;
  return factory;
}

// Gives null for a missing node, a missing child or a child of another type, so callers need one
// test.
AnimationSpriteNode* animationChild(const AnimationSpriteNode* node, const std::string& name) {
  return node ? dynamic_cast<AnimationSpriteNode*>(node->getNodeByName(name)) : nullptr;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // "a\nb" gives two parts, an empty text gives one empty part, and a final newline adds an
    // empty last part. setupDescriptions() relies on the count to place the second memo.
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

uint32_t threshold(const Entry* entry, int field) {
  // Fields 0 to 4 pick their own threshold; any other value picks the sixth, which
  // setRewardIcons() uses as the end of the gauge.
  return MorvilData::getSurveyThresholds(entry)[field >= 0 && field < 5 ? static_cast<size_t>(field) : 5];
}

std::string localized(const LocalizeManager::LocalizedStrings* texts) {
  return LocalizeManager::getInstance()->getLocalizedString(texts, "");
}

// Fades the label in after `delay` seconds.
void fadeInLater(engine::Node* label, float delay) {
  if (!label) return;
  // Hidden at once, or the label would show during the delay before its fade.
  label->setOpacity(0);
  label->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                            engine::FadeIn::create(LibraryDetail::LineFadeDuration)));
}

}  // namespace

// Each row joins a reward flag, the picture cell for its pin and the threshold that places it.
// Both memo rows use the same cell, and the heart row keeps the pin's own cell.
const LibraryDetail::PinRow LibraryDetail::PinRows[6] = {
    {MorvilSurveyState::BonusKey, 0x61d1f982, 0},   {MorvilSurveyState::BonusMemo1, 0x93e2b1a3, 1},
    {MorvilSurveyState::BonusMemo2, 0x93e2b1a3, 2}, {MorvilSurveyState::BonusLicense, 0x9e93a9a2, 3},
    {MorvilSurveyState::BonusPoint, 0x700bba48, 4}, {MorvilSurveyState::BonusHeart, HeartCellId, 5},
};

LibraryDetail* LibraryDetail::create(uint32_t areaId, const std::vector<uint32_t>& ids, uint32_t startId,
                                     ClosedCallback onClosed) {
  auto* detail = new (std::nothrow) LibraryDetail(areaId);
  if (!detail) return nullptr;
  // A failed init() is deleted directly because autorelease() has not been called yet; afterwards
  // the caller holds no reference of its own.
  if (!detail->init(ids, startId, std::move(onClosed))) {
    delete detail;
    return nullptr;
  }
  detail->autorelease();
  return detail;
}

LibraryDetail::~LibraryDetail() {
  // Only the page on show is still retained here: turnPage() releases the old one whenever it
  // changes `currentPage`.
  for (engine::Ref* ref :
       std::initializer_list<engine::Ref*>{currentPage, guideNode, closeButton, guideButton, layoutBox}) {
    if (ref) ref->release();
  }
}

void LibraryDetail::setBonusDialogFactory(BonusDialogFactory factory) { bonusDialogFactory() = std::move(factory); }

bool LibraryDetail::init(const std::vector<uint32_t>& ids, uint32_t startId, ClosedCallback closed) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  scene = libraryutils::runningBaseScene();
  // Pages and guide are placed relative to the running scene, so without one create() returns
  // null.
  if (!scene) return false;
  onClosed = std::move(closed);
  runAction(engine::FadeTo::create(libraryutils::FadeDuration, libraryutils::DimOpacity));

  morvilIds = ids;
  const auto at = std::find(morvilIds.begin(), morvilIds.end(), startId);
  // An id that is not in the list sets the paging position to 0, while the first page is still
  // built for `startId`.
  currentIndex = at == morvilIds.end() ? 0 : static_cast<int32_t>(at - morvilIds.begin());

  pageContainer = engine::Node::create();
  pageContainer->setPosition(scene->getScreenPosWithMargin(SceneScreen::Center));
  addChild(pageContainer);
  // No page is made when the creature has no data entry or survey record; the layer then opens
  // empty, which is why turnPage() tests `currentPage`.
  if (AnimationSpriteNode* page = createDetail(startId)) {
    currentPage = page;
    currentPage->retain();
    page->setAnimation("enter");
    pageContainer->addChild(page);
  }

  layoutBox = libraryutils::addLayoutBox(this, scene);
  if (layoutBox) layoutBox->retain();
  closeButton = libraryutils::addCloseButton(uiTable, "", layoutBox, [this]() { closeDialog(); });
  if (closeButton) closeButton->retain();

  libraryutils::addPageSwipeListener(
      this, &uiTable, [this]() { gotoNextPage(); }, [this]() { gotoPrevPage(); });
  libraryutils::addBackKeyListener(this, [this]() { closeDialog(); });
  setupGuideButton();
  // Swipes and the close button are ignored until update() sees the opening fade finished.
  state = Entering;
  blockTouchesBelow(this);
  return true;
}

void LibraryDetail::setupGuideButton() {
  const libraryutils::Guide guide = libraryutils::addGuide(this, uiTable, "", layoutBox, scene);
  guideNode = guide.node;
  guideButton = guide.button;
  if (guideNode) guideNode->retain();
  if (guideButton) guideButton->retain();
}

void LibraryDetail::onEnter() {
  LayerColor::onEnter();
  scheduleUpdate();
}

void LibraryDetail::onExit() {
  // The base call must come first: a page still on show adds its id to `viewedIds` when it exits,
  // and the loop below reads that set.
  LayerColor::onExit();
  unscheduleUpdate();
  // Entering and leaving the scene again must not report the same views a second time.
  if (reported) return;
  reported = true;
  GameState* game = GameState::getInstance();
  for (const uint32_t id : viewedIds) {
    const Entry* entry = MorvilData::getInstance()->getMorvilEntry(id);
    if (!entry) continue;
    // Kind 2 is marked as viewed on the creature's own record; other kinds are identified in the
    // state of the area this book page was opened for.
    if (entry->kind() == 2) {
      if (MorvilSurveyState* record = game->getMorvilSurveyState(id)) record->flags |= MorvilSurveyState::Viewed;
    } else if (SurveyAreaState* area = game->getSurveyAreaState(areaId)) {
      area->identify(id);
    }
  }
  // Called after the records are updated, so the callback sees the new state.
  if (onClosed) onClosed(viewedIds);
}

void LibraryDetail::update(float) {
  if (state == Entering && getNumberOfRunningActions() == 0) {
    state = Open;
  } else if (state == Leaving && getNumberOfRunningActions() == 0) {
    // The fade alone is not enough: a page still playing its leave animation keeps the layer for
    // another frame.
    for (engine::Node* child : pageContainer->getChildren()) {
      auto* page = dynamic_cast<AnimationSpriteNode*>(child);
      if (page && page->isPlaying()) return;
    }
    // This may destroy the object, so nothing follows it.
    removeFromParent();
  }
}

AnimationSpriteNode* LibraryDetail::createDetail(uint32_t id) {
  const Entry* entry = MorvilData::getInstance()->getMorvilEntry(id);
  GameState* game = GameState::getInstance();
  MorvilSurveyState* record = game->getMorvilSurveyState(id);
  if (!entry || !record) return nullptr;
  AnimationSpriteNode* page = AnimationSpriteNode::create(PagePath, "");
  if (!page) return nullptr;

  static const char* const backgrounds[] = {"normal", "mutant", "zvk"};
  const int kind = entry->kind();
  // The check guards the array index: 0 is normal, 1 mutant and 2 ZVK, and any other kind keeps
  // the default background.
  if (kind >= 0 && kind <= 2) {
    if (AnimationSpriteNode* bg = animationChild(page, "detail_bg")) bg->setAnimation(backgrounds[kind]);
  }

  // The id keeps widgets of different pages apart in the shared table, since two pages exist at
  // once during a slide. Creature 12 registers "12button_progress".
  const std::string prefix = std::to_string(id);
  AnimationUiFactory::registerUi2(uiTable, prefix, page, false);
  auto handle = [this, &prefix](const char* name, void (LibraryDetail::*handler)(uint32_t), uint32_t morvilId) {
    if (auto widget = uiTable.find(prefix + name)) {
      // The callback outlives this call, so it copies the handler and id; `prefix` is captured by
      // reference only in the outer lambda, which is used right here.
      widget->decidedCallback = [this, handler, morvilId](AnimUi&) { (this->*handler)(morvilId); };
    }
  };
  handle("button_progress", &LibraryDetail::onProgressButton, id);
  if (kind == 1) handle("button_hint", &LibraryDetail::onHintButton, id);
  if (kind == 2) handle("button_extra", &LibraryDetail::onExtraButton, id);

  const bool isNew = game->isNewMorvil(areaId, id);
  page->disableUpdating("new", AnimationSpriteParams::DirtyVisible);
  if (engine::Node* mark = page->getNodeByName("new")) mark->setVisible(isNew);

  if (AnimationSpriteNode* gauge = animationChild(page, "button_progress")) {
    // The animation must leave this scale alone, or it would overwrite the value set below.
    gauge->disableUpdating("bar_color", AnimationSpriteParams::DirtyScaleX);
    if (engine::Node* bar = gauge->getNodeByName("bar_color")) {
      // The bar stands for what remains, not for what is done: at a progress ratio of 0.25 it
      // keeps 75% of its width, and at 1 it disappears.
      bar->setScaleX(bar->getScaleX() * (1.0f - record->getSurveyProgressRatio()));
    }
    setRewardIcons(gauge, entry);
  }
  const std::string& rarity = libraryutils::rarityAnimationName(entry->rarity());
  if (!rarity.empty()) {
    if (AnimationSpriteNode* node = animationChild(page, "rarity")) node->setAnimation(rarity);
  }

  const engine::Vec2 middle(0.5f, 0.5f);
  const engine::Vec2 middleLeft(0.0f, 0.5f);
  const StringTableData* strings = StringTableData::getInstance();
  libraryutils::addLabel(page->getNodeByName("null_mrv_name"), localized(entry->name()), 28, middle);
  libraryutils::addLabel(page->getNodeByName("null_mrv_id"), MorvilDataUtils::getMorvilIndexName(id, areaId), 20,
                         middleLeft);
  libraryutils::addLabel(page->getNodeByName("null_harvest"), strings->getString("NUM_OF_HARVESTS"), 22, middleLeft);
  libraryutils::addLabel(page->getNodeByName("null_harvest_num"),
                         std::to_string(record->count) + strings->getString("MORVIL_UNIT"), 22, middle);
  libraryutils::addLabel(page->getNodeByName("null_nutrition_num"), std::to_string(entry->nutrients()), 22, middle);

  // The flags are passed by reference, because showing a memo marks it as shown in the survey
  // record.
  setupDescriptions(page, entry, record->flags);
  page->disableUpdating("investigating", AnimationSpriteParams::DirtyVisible);
  if (engine::Node* node = page->getNodeByName("investigating")) {
    // The "investigating" mark stands in until the first memo has been earned.
    node->setVisible((record->flags & MorvilSurveyState::BonusMemo1) == 0);
  }

  libraryutils::loadPictureOnEnter(
      page->getNodeByName("null_mrv_img"),
      MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::LibraryTexture, id, areaId, 1), 1.0f, false);
  // A view counts when the page exits, whether by a page turn or by closing. Creatures that were
  // not new when the page was built are not collected.
  if (isNew) page->setOnExitCallback([this, id]() { viewedIds.insert(id); });
  return page;
}

void LibraryDetail::setupDescriptions(AnimationSpriteNode* page, const Entry* entry, uint32_t& flags) {
  // The second memo depends on the first: without BonusMemo1 no text appears, even if BonusMemo2
  // is set.
  if ((flags & MorvilSurveyState::BonusMemo1) == 0) return;
  const engine::Vec2 middleLeft(0.0f, 0.5f);
  auto place = [page, &middleLeft](const std::vector<std::string>& parts, size_t first, bool fade, float delay) {
    bool faded = false;
    for (size_t i = 0; i < parts.size(); ++i) {
      // Anchors are numbered from 1 across both memos. If the first memo has two lines, the second
      // starts at "null_line_3"; lines beyond the last anchor are dropped.
      engine::Node* anchor = page->getNodeByName("null_line_" + std::to_string(first + i + 1));
      if (!anchor) break;
      engine::Node* label = libraryutils::addLabel(anchor, parts[i], 28, middleLeft);
      if (fade) {
        fadeInLater(label, delay + LineFadeDelay);
        faded = true;
      }
    }
    return faded;
  };
  const std::vector<std::string> first = splitLines(localized(entry->memo1()));
  // A memo fades in only the first time it is shown. The flag is read here before the line below
  // sets it, so those two steps must keep their order.
  const bool faded = place(first, 0, (flags & MorvilSurveyState::Description1Shown) == 0, 0.0f);
  // If the first memo fades now, the second waits until that fade is over; if the first was seen
  // before, the second starts without the extra wait.
  const float extraDelay = faded ? LineFadeDuration : 0.0f;
  flags |= MorvilSurveyState::Description1Shown;
  if ((flags & MorvilSurveyState::BonusMemo2) == 0) return;
  place(splitLines(localized(entry->memo2())), first.size(), (flags & MorvilSurveyState::Description2Shown) == 0,
        extraDelay);
  flags |= MorvilSurveyState::Description2Shown;
}

float LibraryDetail::pinX(float xMin, float xMax, uint32_t threshold, uint32_t last) {
  // Without a final threshold there is no scale to divide by, so the pin stays at the left end.
  if (last == 0) return xMin;
  // Linear between the ends and rounded to whole units: from 0 to 200, a threshold of 3 out of 10
  // gives 60. The sum is done in double, so large thresholds keep their precision.
  return static_cast<float>(std::round(static_cast<double>(xMin) +
                                       (static_cast<double>(xMax) - xMin) * threshold / static_cast<double>(last)));
}

void LibraryDetail::setRewardIcons(AnimationSpriteNode* gauge, const Entry* entry) {
  if (!gauge || !entry) return;
  const engine::Node* minNode = gauge->getNodeByName("gauge_pos_min");
  const engine::Node* maxNode = gauge->getNodeByName("gauge_pos_max");
  engine::Node* origin = gauge->getNodeByName("pin_origin");
  if (!minNode || !maxNode || !origin) return;
  const MorvilSurveyState* record = GameState::getInstance()->getMorvilSurveyState(entry->id());
  const uint32_t flags = record ? record->flags : 0;
  // This is the same value the heart row uses, so its pin sits at the right end of the gauge.
  const uint32_t last = threshold(entry, 5);
  const bool key = MorvilData::isKeyMorvil(entry);
  for (const PinRow& row : PinRows) {
    if (row.flag == MorvilSurveyState::BonusKey && !key) continue;
    AnimationSpriteNode* pin = AnimationSpriteNode::create(PinPath, "");
    if (!pin) continue;
    pin->setPosition(
        engine::Vec2(pinX(minNode->getPositionX(), maxNode->getPositionX(), threshold(entry, row.thresholdField), last),
                     minNode->getPositionY()));
    // Every pin comes from the same animation, drawn with the heart cell; the row's cell takes its
    // place.
    pin->remapCell(HeartCellId, row.cellId);
    origin->addChild(pin);
    pin->setAnimation((flags & row.flag) != 0 ? "on" : "off");
  }
}

void LibraryDetail::gotoNextPage() { turnPage(true); }
void LibraryDetail::gotoPrevPage() { turnPage(false); }

void LibraryDetail::turnPage(bool next) {
  if (state != Open) return;
  // A page still sliding in blocks the next turn, so quick swipes cannot pile up pages.
  if (currentPage && currentPage->getNumberOfRunningActions() > 0) return;
  const auto n = static_cast<uint32_t>(morvilIds.size());
  if (n == 0) return;
  const auto index = static_cast<uint32_t>(currentIndex);
  // Wraps at both ends: with five pages, next from 4 gives 0 and previous from 0 gives (5 + 0 - 1)
  // % 5 = 4. Adding n first keeps the unsigned value from dropping below zero.
  const uint32_t target = next ? (index + 1) % n : (n + index - 1) % n;
  if (target == index) return;
  // Built before the current page is touched, so a creature without data leaves the view as it
  // was.
  AnimationSpriteNode* page = createDetail(morvilIds[target]);
  if (!page) return;

  const float width = BaseScene::getScreenRect().size.width;
  // For the next page both move left: the old one leaves to -width while the new one starts at
  // +width and ends at 0.
  const float direction = next ? -1.0f : 1.0f;
  if (currentPage) {
    currentPage->runAction(engine::Sequence::create(
        engine::MoveBy::create(SlideDuration, engine::Vec2(direction * width, 0)), engine::RemoveSelf::create()));
    // Gives up only this object's reference; the container keeps the old page until RemoveSelf
    // ends its slide.
    currentPage->release();
  }
  page->setAnimation("normal");
  page->setPosition(engine::Vec2(-direction * width, 0));
  page->runAction(engine::MoveBy::create(SlideDuration, engine::Vec2(direction * width, 0)));
  currentPage = page;
  currentPage->retain();
  pageContainer->addChild(page);
  currentIndex = static_cast<int32_t>(target);
  qfglib::SoundManager::getInstance().playSe("TurnPage");
}

void LibraryDetail::closeAllDetails() {
  // Goes through all children, since a page sliding out may still be there beside the current one.
  for (engine::Node* child : pageContainer->getChildren()) {
    if (auto* page = dynamic_cast<AnimationSpriteNode*>(child)) page->setAnimation("leave");
  }
}

void LibraryDetail::closeDialog() {
  // A second close, or one during the opening fade, does nothing.
  if (state != Open) return;
  closeAllDetails();
  runAction(engine::FadeTo::create(libraryutils::FadeDuration, 0));
  for (engine::Node* node : {static_cast<engine::Node*>(guideButton), static_cast<engine::Node*>(guideNode),
                             static_cast<engine::Node*>(closeButton)}) {
    if (node) node->setVisible(false);
  }
  // From here update() waits for the fade and the leave animations started above, then removes the
  // layer.
  state = Leaving;
}

void LibraryDetail::onProgressButton(uint32_t id) {
  // Calling an empty std::function would throw, so without a factory the button does nothing.
  if (bonusDialogFactory()) DialogUtils::showAsModal(bonusDialogFactory()(id));
}

void LibraryDetail::onHintButton(uint32_t id) {
  const Entry* entry = MorvilData::getInstance()->getMorvilEntry(id);
  if (!entry) return;
  MessageDialog::showMessage(MessageDialog::Close, "MUTATION_HINT", {localized(entry->mutationHint())}, {});
}

void LibraryDetail::onExtraButton(uint32_t id) {
  DialogUtils::showAsModal(MaikinExtraDialog::create(static_cast<unsigned int>(id), NewDialog::ResultCallback()));
}
