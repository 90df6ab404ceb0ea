/*
 * Draws the area map as a zoomable picture and turns marker taps into dialogs, purchases or a
 * change of area. init puts a marker layer inside the picture, fills it through updateMarkers,
 * then fits zoom and scroll to the rectangle. The view is its own delegate, so zooming comes back
 * to scrollViewDidZoom, which rescales the markers. A marker's button callback carries its area id
 * into showAppropriateDialog, which may run a tutorial before showAppropriateDialogSub picks the
 * window. A marker's look is settled when it is made, so changed game state needs another
 * updateMarkers.
 */
#include "scenes/MapView.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/SurveyAreaDialog.h"
#include "dialogs/TutorialStep.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/Label.h"
#include "platform/engine/NineSliceSprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "scenes/BaseScene.h"
#include "scenes/MapScene.h"
#include "services/CreateFunc.h"
#include "survey_area_list_generated.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

// createMarker reads this with at(), which throws for a missing key, so a new MarkerType needs an
// entry here before markerTypeOf may return it.
const std::map<MapView::MarkerType, std::string> MapView::MarkerFileMap = {
    {Current, "gr/map/anim/MapWindow/UiMarkerCurrent.bin"},
    {Medal, "gr/map/anim/MapWindow/UiMarkerMedal.bin"},
    {Trophy, "gr/map/anim/MapWindow/UiMarkerTrophy.bin"},
    {Closed, "gr/map/anim/MapWindow/UiMarkerClosed.bin"},
    {Locked, "gr/map/anim/MapWindow/UiMarkerLocked.bin"},
    {RankLocked, "gr/map/anim/MapWindow/UiMarkerRankLocked.bin"},
    {Unvisited, "gr/map/anim/MapWindow/UiMarkerUnvisited.bin"},
    {Visited, "gr/map/anim/MapWindow/UiMarkerVisited.bin"},
    {BizarreArea, "gr/map/anim/MapWindow/UiMarkerBizarreArea.bin"},
};

// Membership also decides which edge of the box a leader line meets: the right edge for these
// areas, the left edge for the others.
const std::set<uint32_t> MapView::LeftLabelAreaIds = {2,  3,  8,  11, 12, 16, 19, 20,   21,   22,   24,   25,   26,  27,
                                                      31, 33, 35, 36, 37, 39, 40, 1001, 1002, 1015, 1020, 1022, 1023};

// Offsets are added to the normal gap, not used instead of it. Area 5 has its box on the right, so
// x is 18 - 17 = 1 and y is 112; area 21 is a left one, so x is -18 + 40 = 22 and y is 45.
const std::map<uint32_t, std::pair<float, float>> MapView::LabelOffsetMap = {
    {2, {0, -30}},     {5, {-17, 112}},  {6, {0, -35}},     {11, {5, -28}},    {21, {40, 45}},   {24, {0, -23}},
    {25, {-5, 40}},    {27, {0, -25}},   {29, {-40, 68}},   {37, {0, 45}},     {39, {0, -20}},   {40, {0, -20}},
    {1001, {-10, 57}}, {1003, {0, 16}},  {1005, {-40, 45}}, {1017, {5, -12}},  {1018, {5, -12}}, {1020, {-5, -12}},
    {1021, {0, -32}},  {1022, {-5, 16}}, {1023, {0, -32}},  {1025, {-40, 36}},
};

namespace {

constexpr const char* LockedAreaTutorial = "TUTORIAL_LOCKED_AREA";
constexpr const char* AreaReleaseTutorial = "TUTORIAL_AREA_RELEASE";
constexpr const char* AreaReleased = "SURVEY_AREA_RELEASED";
constexpr const char* NotEnoughPoints = "MP_TARINAI";

// The first tutorial a tap on a priced or unpriced area shows, then `next`.
void tutorialThen(const char* messageId, flagtype::CommonFlag flag, const std::function<void()>& next) {
  // `next` runs before the flag is set. That causes no second tutorial, because `next` goes
  // straight to showAppropriateDialogSub, which does not look at the flag.
  TutorialStep::run(
      [messageId](const std::function<void(int)>& onClosed) {
        return MessageDialog::showMessage(messageId, {}, onClosed);
      },
      [next, flag] {
        next();
        GameState::getInstance()->setCommonFlag(flag);
      });
}

}  // namespace

MapView* MapView::create(MapScene* owner, const engine::Rect& rect) {
  return create_func<MapView>::create(owner, rect);
}

// Gives back the references taken in createMarkers; the marker layer holds its own.
MapView::~MapView() { releaseMarkers(); }

bool MapView::init(MapScene* mapOwner, const engine::Rect& rect) {
  if (!ModScrollView::init()) return false;
  owner = mapOwner;
  setDelegate(this);
  setViewSize(rect.size);

  // A picture that cannot be loaded fails init, whereas a missing area list merely leaves the map
  // without markers.
  mapSprite = engine::Sprite::create(MapPicturePath);
  if (!mapSprite) return false;
  // With the anchor at the lower left corner, content offset (0, 0) lines that corner of the
  // picture up with the view's.
  mapSprite->setAnchorPoint(engine::Vec2(0, 0));
  markerLayer = engine::Node::create();
  // The layer is a child of the picture, so marker positions are picture coordinates and follow
  // its scrolling and zooming.
  mapSprite->addChild(markerLayer);
  addChild(mapSprite);

  updateMarkers();
  initializeView(rect);
  return true;
}

void MapView::initializeView(const engine::Rect& rect) {
  setViewSize(rect.size);
  const engine::Size picture = mapSprite->getContentSize();
  // The height alone sets the zoom: a picture 2000 high in a rectangle 1000 high gives 0.5 as the
  // minimum and 1.5 as the maximum. A picture without height gets 1 instead of a division by zero.
  const float zoom = picture.height > 0 ? rect.size.height / picture.height : 1;
  setMinScale(zoom);
  setZoomScale(zoom);
  setContentOffset(engine::Vec2(0, 0), false);
  setMaxScale(MaxZoomFactor * zoom);
  setContentSize(picture);
  setDirection(Both);
  setBounceable(false);
  setPosition(rect.origin);
  // Comes last because it needs the new zoom, content size and view size to work out the offset
  // limits.
  setScrollPosToCurrentSurveyArea();
}

void MapView::refreshView() {
  // When the running scene is null or not a BaseScene, the cast gives null and the view keeps its
  // present zoom and scroll.
  auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
  if (scene) initializeView(scene->getFullScreenRectWithoutAd());
}

void MapView::setScrollPosToCurrentSurveyArea() {
  const auto* list = SurveyAreaListData::getInstance()->getData();
  const auto* entry =
      list && list->entries() ? list->entries()->LookupByKey(GameState::getInstance()->surveyAreaId) : nullptr;
  // An unlisted current area, or one without a map position, leaves the offset as it was.
  if (!entry || !entry->mapPosition()) return;
  const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
  // The offset that brings the area to the middle of the screen: with a width of 640, zoom 0.5 and
  // map x 1000 it is 320 - 500 = -180.
  const float wanted = visibleWidth / 2 - getZoomScale() * static_cast<float>(entry->mapPosition()->x());
  // Keeps the picture's edges from being scrolled past. std::clamp requires a lower bound no
  // greater than the upper, and the inner max guarantees that even when the container's limits are
  // the wrong way round.
  const float x = std::clamp(wanted, minContainerOffset().x, std::max(minContainerOffset().x, maxContainerOffset().x));
  setContentOffset(engine::Vec2(x, 0), false);
}

// ---- markers

MapView::MarkerType MapView::markerTypeOf(uint32_t areaId) {
  // The order of the tests is the priority: the bizarre area hides a trophy, a trophy hides a
  // medal, and a record with 3 visits shows Visited even with its Locked flag set. Without a
  // record only the price counts: 0 gives Closed, anything else RankLocked.
  const GameState* game = GameState::getInstance();
  const SurveyAreaState* record = game->getSurveyAreaState(areaId);
  if (!record) return SurveyAreaListData::getInstance()->getPrice(areaId) == 0 ? Closed : RankLocked;
  if (areaId == game->bizarreAreaParam.surveyAreaId) return BizarreArea;
  if (record->hasFlag(SurveyAreaState::Trophy)) return Trophy;
  if (record->hasFlag(SurveyAreaState::Medal)) return Medal;
  if (record->visits != 0) return Visited;
  if (record->hasFlag(SurveyAreaState::Locked)) return Locked;
  return Unvisited;
}

AnimationSpriteNode* MapView::getMarker(uint32_t areaId) const {
  for (const auto& [marker, id] : markerAreas) {
    if (id == areaId) return marker;
  }
  return nullptr;
}

void MapView::releaseMarkers() {
  // The pointers in markerAreas are not retained, so both containers are emptied together and no
  // stale key stays behind.
  for (AnimationSpriteNode* marker : markers) marker->release();
  markers.clear();
  markerAreas.clear();
}

void MapView::updateMarkers() {
  releaseMarkers();
  markers = createMarkers();
  // The old markers leave the layer only here, after the new ones exist; until then the layer's
  // references keep them alive.
  markerLayer->removeAllChildren();
  for (AnimationSpriteNode* marker : markers) markerLayer->addChild(marker);
  // New markers start at their own scale, so the present zoom has to be applied to them before
  // they are shown.
  applyMarkerScale();
}

std::vector<AnimationSpriteNode*> MapView::createMarkers() {
  std::vector<AnimationSpriteNode*> made;
  const auto* list = SurveyAreaListData::getInstance()->getData();
  if (!list || !list->entries()) return made;
  const GameState* game = GameState::getInstance();
  for (const auto* entry : *list->entries()) {
    const uint32_t id = entry->id();
    const SurveyAreaState* record = game->getSurveyAreaState(id);
    const std::string name = LocalizeManager::getInstance()->getLocalizedString(entry->name(), "");
    AnimationSpriteNode* marker = createMarker(markerTypeOf(id), id, name);
    // An area whose marker cannot be made is skipped; the rest of the map is still built.
    if (!marker) continue;
    // Takes the mark's visibility out of the animation's updates first, so that the value set
    // below is not overwritten while the marker plays.
    marker->disableUpdating(NewMark, AnimationSpriteParams::DirtyVisible);
    if (engine::Node* mark = marker->getNodeByName(NewMark)) {
      // An area without a record has no new flag to read, so its mark is hidden.
      mark->setVisible(record && record->hasFlag(SurveyAreaState::New));
    }
    marker->disableUpdating(CurrentMark, AnimationSpriteParams::DirtyVisible);
    if (engine::Node* mark = marker->getNodeByName(CurrentMark)) mark->setVisible(id == game->surveyAreaId);
    if (const auto* at = entry->mapPosition()) {
      marker->setPosition(engine::Vec2(static_cast<float>(at->x()), static_cast<float>(at->y())));
    }
    // Nothing else holds the marker until updateMarkers adds it to the layer. releaseMarkers
    // undoes this retain.
    marker->retain();
    made.push_back(marker);
    markerAreas[marker] = id;
  }
  return made;
}

AnimationSpriteNode* MapView::createMarker(MarkerType kind, uint32_t areaId, const std::string& name) {
  const bool left = LeftLabelAreaIds.count(areaId) != 0;
  AnimationSpriteNode* marker = AnimationSpriteNode::create(MarkerFileMap.at(kind), "");
  if (!marker) return nullptr;

  engine::Label* label = engine::Label::createWithSystemFont(name, FontName, NameFontSize, engine::Size(0, 0),
                                                             engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  engine::NineSliceSprite* box = engine::NineSliceSprite::create(NameBoxPath, engine::Rect(15, 15, 3, 2));
  if (label && box) {
    const engine::Size text = label->getContentSize();
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(engine::Vec2(2, text.height / 2));
    // The label starts at x 2, so 4 extra units of width leave 2 on both sides: a text 100 wide
    // gets a box of 104.
    box->setContentSize(engine::Size(text.width + 4, text.height));
    box->addChild(label);
    // The box is anchored on the edge facing the marker, so long names grow away from it.
    box->setAnchorPoint(engine::Vec2(left ? 1.0f : 0.0f, 0.5f));
    const float boxX = left ? -NameBoxGap : NameBoxGap;
    box->setPosition(engine::Vec2(boxX, 0));
    marker->addChild(box);

    const auto offset = LabelOffsetMap.find(areaId);
    if (offset != LabelOffsetMap.end()) {
      box->setPosition(engine::Vec2(boxX + offset->second.first, offset->second.second));
      const engine::Size size = box->getContentSize();
      // The middle of the edge facing the marker, in the box's own coordinates.
      const engine::Vec2 edge(left ? size.width : 0, size.height / 2);
      // Going through world space needs the box to be a child of the marker and in its final
      // position, so this follows addChild and the second setPosition.
      const engine::Vec2 end = marker->convertToNodeSpace(box->convertToWorldSpace(edge));
      if (engine::DrawNode* line = engine::DrawNode::create(2)) {
        line->drawSegment(engine::Vec2(0, 0), end, 2, engine::Color4F(0, 0, 0, 1));
        // The negative order draws the line behind the marker's other children.
        marker->addChild(line, -1);
      }
    }
  }

  char prefix[16];
  // The prefix keeps the buttons of different markers apart in the shared table: area 7 gives
  // "0007_" and the key "0007_button_marker". The longest uint32_t takes ten digits, which still
  // fits in 16 bytes with the underscore and the terminator.
  std::snprintf(prefix, sizeof prefix, "%04u_", areaId);
  AnimationUiFactory::registerUi2(uiTable, prefix, marker, false);
  if (auto widget = uiTable.find(std::string(prefix) + MarkerButton)) {
    widget->decidedCallback = [this, areaId](AnimUi&) { showAppropriateDialog(areaId); };
  }
  return marker;
}

void MapView::applyMarkerScale() {
  const float zoom = getZoomScale();
  // Avoids dividing by a zoom of practically zero; the markers then keep their last scale.
  if (std::fabs(zoom) < FLT_EPSILON) return;
  // The inverse cancels the zoom inherited from the picture: at zoom 0.5 a marker is scaled by 2.
  for (AnimationSpriteNode* marker : markers) marker->setScale(1 / zoom);
}

void MapView::scrollViewDidZoom(ModScrollView* /*view*/) { applyMarkerScale(); }

// ---- presses and drags

bool MapView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  const bool wasDragging = isDragging();
  const bool taken = ModScrollView::onTouchBegan(touch, event);
  // Recorded only by the touch that starts the drag, so a further finger does not move the point
  // the distance is measured from.
  if (!wasDragging && isDragging()) dragStartLocation = touch->getLocation();
  return taken;
}

void MapView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  ModScrollView::onTouchMoved(touch, event);
  // A distance of exactly 8 still counts as a tap, so a slightly unsteady finger can press a
  // marker.
  if (!isDragging() || touch->getLocation().distance(dragStartLocation) <= DragCancelDistance) return;
  for (const auto& [id, widget] : uiTable.idToUi) widget->cancelled();
  // Forgets the pressed widget as well, so that lifting the finger after a drag opens no window.
  uiTable.activeId = -1;
}

// ---- taps

void MapView::showAppropriateDialog(uint32_t areaId) {
  const GameState* game = GameState::getInstance();
  // Price splits the areas between the two tutorials, each with its own flag, so a player can meet
  // both, on different taps.
  const bool priced = SurveyAreaListData::getInstance()->getPrice(areaId) != 0;
  auto next = [this, areaId] { showAppropriateDialogSub(areaId); };
  if (!game->isCommonFlagSet(LockedAreaTutorialFlag) && priced) {
    tutorialThen(LockedAreaTutorial, LockedAreaTutorialFlag, next);
  } else if (!game->isCommonFlagSet(AreaReleaseTutorialFlag) && !priced) {
    tutorialThen(AreaReleaseTutorial, AreaReleaseTutorialFlag, next);
  } else {
    next();
  }
}

void MapView::showAppropriateDialogSub(uint32_t areaId) {
  // A tutorial closed by the scene's own departure opens nothing on the next scene.
  if (owner && owner->isReplacing()) return;
  const SurveyAreaState* record = GameState::getInstance()->getSurveyAreaState(areaId);
  // Locked is tested before the plain record: a locked area has a record too, and would otherwise
  // be offered as a destination.
  if (record && record->hasFlag(SurveyAreaState::Locked)) {
    SurveyAreaDialog::show(SurveyAreaDialog::Buy, areaId, [this, areaId](int result) {
      if (result == 1) buy(areaId);
    });
  } else if (record) {
    SurveyAreaDialog::show(SurveyAreaDialog::ChangeOrReturn, areaId, [this, areaId](int result) {
      if (result == 1 && owner) owner->gotoSurveyArea(areaId);
    });
  } else if (SurveyAreaListData::getInstance()->getPrice(areaId) != 0) {
    // Without a record there is nothing to buy or enter yet, so these two windows get no callback.
    SurveyAreaDialog::show(SurveyAreaDialog::BuyWithRankCondition, areaId, nullptr);
  } else {
    SurveyAreaDialog::show(SurveyAreaDialog::RankCondition, areaId, nullptr);
  }
}

void MapView::buy(uint32_t areaId) {
  if (GameState::getInstance()->buySurveyArea(areaId)) {
    // Rebuilds the markers before the message, so the map behind it already shows the new state.
    updateMarkers();
    MessageDialog::showSystemMessage(AreaReleased, {}, nullptr);
  } else {
    MessageDialog::showSystemMessage(NotEnoughPoints, {}, nullptr);
  }
}
