// The map through the host: marker kinds and marks for the pack's areas, name boxes, the first scroll
// and zoom, pinch zoom, presses cancelled by drags, the tutorials before the first taps, buying an area,
// the rank condition, the counter, the tutorial pages, and the ways out with their new flags.

#include "scenes/MapScene.h"

#include "data/GameState.h"
#include "data/StringTableData.h"
#include "dialogs/SurveyAreaDialog.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/Label.h"
#include "platform/engine/NineSliceSprite.h"
#include "platform/engine/Sprite.h"
#include "scenes/MapView.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneFlowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testscenes::SurveyProbe;

// Drives the map as a player would: a test prepares the shared GameState, enters the map with a
// probe scene as its way back, taps markers and dialog buttons, then reads markers, dialogs,
// messages and flags. State that decides the first view or a tutorial has to be set before the map
// is entered. The helpers look up the running scene and its markers on each call, so they follow a
// change of scene or marker. Dialogs take several frames to open and close, so taps are kept apart
// by waits on their state.
class BackProbe : public testscenes::ProbeScene {};

class MapSceneTest : public testscenes::SceneFlowFixture {
 protected:
  void SetUp() override {
    SceneFlowFixture::SetUp();
    // The factory is static on MapScene, so it belongs to no single scene and is installed once
    // for the whole test, before a map exists.
    MapScene::setSurveySceneFactory(createSceneOf<SurveyProbe>);
  }
  void TearDown() override {
    // Cleared again so that no later test inherits the probe factory.
    MapScene::setSurveySceneFactory(nullptr);
    SceneFlowFixture::TearDown();
  }

  // Call this before enterMap(): without MapTutorialFlag the map opens with a message page, and
  // without the other two flags the first taps show a tutorial before the area dialog.
  static void skipTutorials() {
    GameState* game = GameState::getInstance();
    for (flagtype::CommonFlag flag :
         {MapScene::MapTutorialFlag, MapView::LockedAreaTutorialFlag, MapView::AreaReleaseTutorialFlag}) {
      game->setCommonFlag(flag);
    }
  }
  // The back factory goes in through create(), so both the back key and the back button lead to a
  // BackProbe, which the tests recognise by its type.
  MapScene* enterMap() {
    return enter<MapScene>([] { return MapScene::create(createSceneOf<BackProbe>); });
  }
  // Needs a running MapScene, as the result of the cast is used at once. Tests therefore assert
  // enterMap() first.
  static MapView* view() { return runningAs<MapScene>()->getMapView(); }
  // Asked from the view each time and not kept, so that after a purchase the test reads the marker
  // that stands there now.
  static AnimationSpriteNode* marker(uint32_t area) { return view()->getMarker(area); }
  // A failed ASSERT here leaves only this helper: the failure is recorded and the calling test
  // goes on with its next line.
  void tapMarker(uint32_t area) {
    ASSERT_NE(marker(area), nullptr) << area;
    tapNode(marker(area)->getNodeByNameRecursive(MapView::MarkerButton));
  }
  // A mark that does not exist and one that is hidden give the same answer, so the tests don't
  // depend on how the view leaves a mark out.
  static bool markVisible(uint32_t area, const char* mark) {
    engine::Node* node = marker(area)->getNodeByName(mark);
    return node && node->isVisible();
  }
  // Each marker file shows its own face cell: the file of the kind is known by it.
  static MapView::MarkerType kindShown(uint32_t area) {
    AnimationSpriteNode* m = marker(area);
    for (int id = 0; id < m->getNumberOfNodes(); ++id) {
      // Cells are 64 wide and lie in the order of the enum, so a face cut at x 128 means the kind
      // with value 2.
      if (m->getNodeName(id) == "face") return static_cast<MapView::MarkerType>(m->getRecords()[id].textureRect.x / 64);
    }
    // Reached when the marker has no face node. No test expects Current from this helper, so a
    // missing face fails the comparison.
    return MapView::Current;
  }
  // The dialog's presence is not enough: it must have reached Open before its buttons are tapped.
  // The limit turns a dialog that never opens into a failure instead of an endless wait.
  void waitForAreaDialog() {
    ASSERT_TRUE(runner().runUntil(
        [] {
          auto* d = modal<SurveyAreaDialog>();
          return d && d->getState() == SurveyAreaDialog::Open;
        },
        60));
  }
  void tapAreaButton(const char* name) {
    SurveyAreaDialog* dialog = modal<SurveyAreaDialog>();
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getWindow()->getNodeByName(name));
  }
  // Waits until the modal layer has let go of the dialog, so that the next tap can reach a marker.
  void waitForAreaDialogGone() {
    ASSERT_TRUE(runner().runUntil([] { return modal<SurveyAreaDialog>() == nullptr; }, 60));
  }
};

// ---- markers

TEST_F(MapSceneTest, MarkerKindIsTheFirstRuleThatHolds) {
  start();  // the area list
  GameState* game = GameState::getInstance();
  struct Row {
    const char* name;
    uint32_t area;
    bool record;
    uint32_t flags;
    uint32_t visits;
    bool bizarre;
    MapView::MarkerType kind;
  };
  using S = SurveyAreaState;
  const Row rows[] = {
      {"bizarre beats the trophy", 2, true, S::Trophy | S::Medal, 3, true, MapView::BizarreArea},
      {"bizarre and locked", 3, true, S::Locked, 0, true, MapView::BizarreArea},
      {"trophy with medal", 2, true, S::Trophy | S::Medal, 3, false, MapView::Trophy},
      {"trophy alone", 2, true, S::Trophy, 0, false, MapView::Trophy},
      {"medal", 2, true, S::Medal, 3, false, MapView::Medal},
      {"visited", 2, true, 0, 1, false, MapView::Visited},
      {"locked", 3, true, S::Locked | S::New, 0, false, MapView::Locked},
      {"record only", 2, true, S::New, 0, false, MapView::Unvisited},
      {"no record, no price", 4, false, 0, 0, false, MapView::Closed},
      {"no record, a price", 5, false, 0, 0, false, MapView::RankLocked},
      {"no record is never bizarre", 4, false, 0, 0, true, MapView::Closed},
  };
  for (const Row& row : rows) {
    // Each row starts over, so that a row without a record really has none.
    game->initialize();
    if (row.record) {
      SurveyAreaState* state = game->getSurveyAreaStateCreateIfNotExist(row.area);
      // Assigned and not or-ed, because a new record may already carry New or Locked, and the row
      // must hold exactly its own flags.
      state->flags = row.flags;
      state->visits = row.visits;
    }
    // Zero means no bizarre area, as the areas are numbered from 1. The last row names area 4 here
    // but makes no record for it, and the kind stays Closed.
    game->bizarreAreaParam.surveyAreaId = row.bizarre ? row.area : 0;
    EXPECT_EQ(MapView::markerTypeOf(row.area), row.kind) << row.name;
  }
  // Leaves none of the last row's settings behind.
  game->initialize();
}

TEST_F(MapSceneTest, MarkersOfThePackAreasWithKindsMarksAndPositions) {
  skipTutorials();
  GameState* game = GameState::getInstance();
  // The visits make area 1 Visited. It is also the area the player is in at the start, so it alone
  // is expected to carry the current mark.
  game->getSurveyAreaStateCreateIfNotExist(1)->visits = 4;
  game->getSurveyAreaStateCreateIfNotExist(2);  // new
  game->getSurveyAreaStateCreateIfNotExist(3);  // priced: locked and new
  ASSERT_NE(enterMap(), nullptr);
  ASSERT_EQ(view()->getMarkers().size(), 5u);
  // Indexed by area - 1. Areas 4 and 5 get no record, so only the price tells them apart: area 4
  // has none and is Closed, area 5 has one and is RankLocked.
  const MapView::MarkerType kinds[] = {MapView::Visited, MapView::Unvisited, MapView::Locked, MapView::Closed,
                                       MapView::RankLocked};
  const engine::Vec2 positions[] = {{300, 600}, {700, 450}, {1100, 750}, {1500, 500}, {1900, 700}};
  for (uint32_t area = 1; area <= 5; ++area) {
    ASSERT_NE(marker(area), nullptr);
    EXPECT_EQ(kindShown(area), kinds[area - 1]) << area;
    EXPECT_EQ(marker(area)->getPosition(), positions[area - 1]) << area;
    EXPECT_EQ(markVisible(area, MapView::NewMark), area == 2 || area == 3) << area;
    EXPECT_EQ(markVisible(area, MapView::CurrentMark), area == 1) << area;
  }
}

TEST_F(MapSceneTest, NameBoxSidesOffsetsAndLeaderLines) {
  skipTutorials();
  ASSERT_NE(enterMap(), nullptr);
  struct Row {
    uint32_t area;
    engine::Vec2 anchor;
    engine::Vec2 position;
    bool line;
  };
  // The anchor decides the side: x 0 lets the box grow to the right of its position, x 1 to the
  // left, so 18 goes with 0 and -18 with 1. A leader line is expected just where the box is also
  // moved in y, by -30 for area 2 and by 112 for area 5.
  const Row rows[] = {
      {1, {0, 0.5f}, {18, 0}, false},
      {2, {1, 0.5f}, {-18, -30}, true},
      {3, {1, 0.5f}, {-18, 0}, false},
      {5, {0, 0.5f}, {1, 112}, true},
  };
  for (const Row& row : rows) {
    engine::NineSliceSprite* box = nullptr;
    engine::DrawNode* line = nullptr;
    // Box and line are told apart by their type. The line stays null when the marker has none, and
    // that absence is checked against the row below.
    for (engine::Node* child : marker(row.area)->getChildren()) {
      if (auto* b = dynamic_cast<engine::NineSliceSprite*>(child)) box = b;
      if (auto* l = dynamic_cast<engine::DrawNode*>(child)) line = l;
    }
    ASSERT_NE(box, nullptr) << row.area;
    EXPECT_EQ(box->getAnchorPoint(), row.anchor) << row.area;
    EXPECT_EQ(box->getPosition(), row.position) << row.area;
    auto* label = dynamic_cast<engine::Label*>(box->getChildren().front());
    ASSERT_NE(label, nullptr);
    // The width comes from the text plus 4, so the check holds for a name of any length.
    EXPECT_EQ(box->getContentSize().width, label->getContentSize().width + 4);
    EXPECT_FALSE(label->getString().empty());
    ASSERT_EQ(line != nullptr, row.line) << row.area;
    if (!line) continue;
    EXPECT_EQ(line->getLocalZOrder(), -1);
    ASSERT_EQ(line->getSegments().size(), 1u);
    // The line starts at the marker's own origin and ends at the box's anchor point, which is the
    // middle of the box edge facing the marker.
    EXPECT_EQ(line->getSegments()[0].from, engine::Vec2(0, 0));
    EXPECT_NEAR(line->getSegments()[0].to.x, row.position.x, 1e-3) << row.area;
    EXPECT_NEAR(line->getSegments()[0].to.y, row.position.y, 1e-3) << row.area;
  }
}

TEST_F(MapSceneTest, FirstViewFillsTheHeightAndCentresOrClampsTheCurrentArea) {
  skipTutorials();
  // Areas 1 and 5 lie at x 300 and 1900, near opposite ends of the map, so the two rounds try the
  // scroll limits from both sides.
  for (uint32_t current : {1u, 5u}) {
    GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(current);
    // Set before the map is entered, because the first scroll is worked out from the current area.
    GameState::getInstance()->surveyAreaId = current;
    MapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    MapView* mv = map->getMapView();
    // The zoom that makes the map exactly as high as the space the ad leaves: a space of 750 over
    // a map of 1500 gives 0.5.
    const float z = map->getFullScreenRectWithoutAd().size.height / mv->getMapSprite()->getContentSize().height;
    EXPECT_FLOAT_EQ(mv->getZoomScale(), z);
    const float visible = engine::Director::getInstance()->getVisibleSize().width;
    const float x = current == 1 ? 300.0f : 1900.0f;
    // A map point x is drawn at offset + z * x, so this offset puts the area in the middle. With a
    // visible width of 640, z 0.5 and x 300 it is 320 - 150 = 170; a maximum offset of 0 would
    // then hold it at 0.
    const float wanted = visible / 2 - z * x;
    const float expected = std::min(std::max(wanted, mv->minContainerOffset().x), mv->maxContainerOffset().x);
    EXPECT_FLOAT_EQ(mv->getContentOffset().x, expected) << current;
    EXPECT_EQ(mv->getContentOffset().y, 0);
    if (current == 5) {
      EXPECT_LT(wanted, mv->minContainerOffset().x) << "the right edge holds area 5 back";
    }
    // Markers are children of the zoomed map, so they take the inverse scale to keep their size on
    // screen: at zoom 0.5 a marker has scale 2.
    for (AnimationSpriteNode* m : mv->getMarkers()) EXPECT_FLOAT_EQ(m->getScale(), 1 / z);

    // Three times the first zoom is the most the pinch test below accepts. The markers must follow
    // a zoom set by code as well as one made by fingers.
    mv->setZoomScale(3 * z);
    for (AnimationSpriteNode* m : mv->getMarkers()) EXPECT_FLOAT_EQ(m->getScale(), 1 / (3 * z));
  }
}

TEST_F(MapSceneTest, PinchZoomKeepsTheMarkersOneSizeOnScreen) {
  skipTutorials();
  MapScene* map = enterMap();
  ASSERT_NE(map, nullptr);
  MapView* mv = map->getMapView();
  const float before = mv->getZoomScale();
  // The fingers start 140 apart and, after ten moves of 10 outward on each side, end 340 apart,
  // about 2.4 times the distance.
  runner().touchDown(0, 250, 500);
  runner().touchDown(1, 390, 500);
  runner().step();
  for (int i = 1; i <= 10; ++i) {
    runner().touchMove(0, 250 - 10.0f * i, 500);
    runner().touchMove(1, 390 + 10.0f * i, 500);
    runner().step();
  }
  runner().touchUp(0, 150, 500);
  runner().touchUp(1, 490, 500);
  runner().step();
  EXPECT_GT(mv->getZoomScale(), before);
  // The limit is relative to the zoom the map opened with, which is what was stored before the
  // gesture. The small addition allows for rounding.
  EXPECT_LE(mv->getZoomScale(), 3 * before + 1e-4f);
  for (AnimationSpriteNode* m : mv->getMarkers()) EXPECT_FLOAT_EQ(m->getScale(), 1 / mv->getZoomScale());
  // Two fingers that go down and up again must not count as a press on a marker.
  EXPECT_EQ(modal<SurveyAreaDialog>(), nullptr);
}

TEST_F(MapSceneTest, APressMovedMoreThanEightPointsOpensNothing) {
  skipTutorials();
  ASSERT_NE(enterMap(), nullptr);
  // 9 is just past the limit and 8 sits on it, which still counts as a press. The cancelled press
  // goes first, so that no dialog covers the marker in the second round.
  for (float distance : {9.0f, 8.0f}) {
    const engine::Node* button = marker(1)->getNodeByNameRecursive(MapView::MarkerButton);
    const engine::Vec2 at = centreOf(button);
    runner().touchDown(0, at.x, at.y);
    runner().step();
    for (float d = 1; d <= distance; ++d) {
      runner().touchMove(0, at.x + d, at.y);
      runner().step();
    }
    // The finger returns to its starting point before it lifts, so the press has to be judged by
    // the farthest point reached and not by the distance at release.
    runner().touchMove(0, at.x, at.y);
    runner().step();
    runner().touchUp(0, at.x, at.y);
    runner().run(2);
    EXPECT_EQ(modal<SurveyAreaDialog>() != nullptr, distance == 8.0f) << distance;
  }
}

// ---- taps, tutorials and buying

TEST_F(MapSceneTest, FirstTapsOnPricedAndUnpricedAreasShowTheirTutorialsOnce) {
  GameState* game = GameState::getInstance();
  // Only the map's own pages are skipped, so the two area tutorials are still to come.
  game->setCommonFlag(MapScene::MapTutorialFlag);
  game->getSurveyAreaStateCreateIfNotExist(3);
  ASSERT_NE(enterMap(), nullptr);
  struct Step {
    uint32_t area;
    const char* tutorial;  // null: the window opens at once
  };
  // Areas 3 and 5 share one tutorial, 1 and 4 the other. The first tap of each pair shows it and
  // the second doesn't, which proves that the flag belongs to the group and not to the single
  // area.
  for (const Step& step :
       {Step{3, "TUTORIAL_LOCKED_AREA"}, Step{5, nullptr}, Step{1, "TUTORIAL_AREA_RELEASE"}, Step{4, nullptr}}) {
    tapMarker(step.area);
    if (step.tutorial) {
      EXPECT_EQ(messageId(), step.tutorial) << step.area;
      EXPECT_EQ(modal<SurveyAreaDialog>(), nullptr) << "the window waits";
      answerMessage();
    }
    waitForAreaDialog();
    EXPECT_TRUE(messages().empty());
    // Key 6 is the back key. With the dialog open it closes the dialog and leaves the map running
    // for the next step.
    runner().key(6);
    waitForAreaDialogGone();
  }
  EXPECT_TRUE(game->isCommonFlagSet(MapView::LockedAreaTutorialFlag));
  EXPECT_TRUE(game->isCommonFlagSet(MapView::AreaReleaseTutorialFlag));
}

TEST_F(MapSceneTest, RankLockedAreasShowTheRankTheyNeedAndChangeNothing) {
  skipTutorials();
  ASSERT_NE(enterMap(), nullptr);
  const StringTableData* texts = StringTableData::getInstance();
  // Both texts name rank 3. Area 5 has a price, so its text takes a second argument, 50.
  const std::pair<uint32_t, std::string> rows[] = {
      {5, texts->getString("BUY_SURVEY_AREA_DR_RANK_CONDITION", {"3", "50"})},
      {4, texts->getString("SURVEY_AREA_DR_RANK_CONDITION", {"3"})},
  };
  for (const auto& [area, text] : rows) {
    tapMarker(area);
    waitForAreaDialog();
    EXPECT_EQ(modal<SurveyAreaDialog>()->getMessage(), text);
    tapAreaButton("button_close_w");
    waitForAreaDialogGone();
    // Looking must not make a record: Closed and RankLocked are the kinds of areas without one, so
    // a record would change the marker.
    EXPECT_EQ(GameState::getInstance()->getSurveyAreaState(area), nullptr);
    EXPECT_EQ(runningAs<MapScene>(), runningAs<engine::Scene>());
  }
}

TEST_F(MapSceneTest, BuyingWithExactlyEnoughPointsOpensTheAreaOneTooFewDoesNot) {
  skipTutorials();
  GameState* game = GameState::getInstance();
  // New is taken away first, so that the mark seen after the purchase must come from the purchase
  // itself.
  game->getSurveyAreaStateCreateIfNotExist(3)->flags &= ~SurveyAreaState::New;
  // One short of the 30 points that area 3 costs.
  game->drPoint = 29;
  MapScene* map = enterMap();
  ASSERT_NE(map, nullptr);

  tapMarker(3);
  waitForAreaDialog();
  tapAreaButton("button_point");
  EXPECT_EQ(messageId(), "MP_TARINAI");
  answerMessage();
  ASSERT_NE(modal<SurveyAreaDialog>(), nullptr) << "stays open";
  EXPECT_EQ(game->drPoint, 29u);
  EXPECT_EQ(kindShown(3), MapView::Locked);

  game->drPoint = 30;
  // The label is brought up to date as frames run, so the new amount needs a step before it can be
  // read.
  runner().step();
  EXPECT_EQ(map->getSurveyPointLabel()->getString(), "30");
  // The dialog is still the one opened with 29 points, so this also shows that the points are read
  // at the tap and not when it opened.
  tapAreaButton("button_point");
  EXPECT_EQ(messageId(), "USE_POINT_MAP");
  answerMessage("button_yes");
  waitForAreaDialogGone();
  EXPECT_EQ(messageId(), "SURVEY_AREA_RELEASED");
  // Exactly the price is enough: 30 - 30 leaves 0.
  EXPECT_EQ(game->drPoint, 0u);
  EXPECT_EQ(kindShown(3), MapView::Unvisited);
  EXPECT_TRUE(markVisible(3, MapView::NewMark));
  // Still five, so the changed kind has not left a second marker for area 3.
  EXPECT_EQ(view()->getMarkers().size(), 5u);
  runner().step();
  EXPECT_EQ(map->getSurveyPointLabel()->getString(), "0") << "the counter follows on the next frame";
}

// ---- the scene

TEST_F(MapSceneTest, TutorialPagesOnTheFirstVisitAndTheGuideShowsPageTwo) {
  MapScene* map = enterMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(messageId(), "TUTORIAL_MAP_1");
  answerMessage();
  EXPECT_EQ(messageId(), "TUTORIAL_MAP_2");
  EXPECT_FALSE(GameState::getInstance()->isCommonFlagSet(MapScene::MapTutorialFlag)) << "set by the second page";
  answerMessage();
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(MapScene::MapTutorialFlag));

  tapWidget(map->getUiTable(), "checkbox_guide");
  EXPECT_EQ(messageId(), "TUTORIAL_MAP_2");
  // The checkbox works as a button here: it falls back to 0 and does not stay checked.
  EXPECT_EQ(map->getUiTable().find("checkbox_guide")->getValue(), 0);
}

TEST_F(MapSceneTest, WaysOutAndTheNewFlags) {
  skipTutorials();
  GameState* game = GameState::getInstance();
  auto allNew = [game] {
    for (uint32_t area : {2u, 3u}) {
      if (!game->getSurveyAreaStateCreateIfNotExist(area)->hasFlag(SurveyAreaState::New)) return false;
    }
    return true;
  };
  // Run again before a visit whose predecessor cleared the flags.
  auto makeNew = [game] {
    for (uint32_t area : {2u, 3u}) game->getSurveyAreaStateCreateIfNotExist(area)->flags |= SurveyAreaState::New;
  };

  // The back key keeps them; one save on leaving.
  makeNew();
  ASSERT_NE(enterMap(), nullptr);
  // Taken once the map is up, so that only saves made while leaving are counted.
  size_t mark = logSize();
  runner().key(6);
  runner().step();
  ASSERT_NE(waitFor<BackProbe>(), nullptr);
  EXPECT_TRUE(allNew());
  EXPECT_EQ(savesSince(mark), 1u);

  // The back button clears them, even with the back key in the same frame: one replacement.
  MapScene* map = enterMap();
  ASSERT_NE(map, nullptr);
  const engine::Vec2 at = centreOf(map->getUiTable().find("button_back")->getNode());
  runner().tap(at.x, at.y);
  // The flags tell which input won: had the back key done the leaving, both would still be set.
  runner().key(6);
  runner().step();
  ASSERT_NE(waitFor<BackProbe>(), nullptr);
  EXPECT_FALSE(game->getSurveyAreaState(2)->hasFlag(SurveyAreaState::New));
  EXPECT_FALSE(game->getSurveyAreaState(3)->hasFlag(SurveyAreaState::New));

  // Entering another area: current area changed, record made, new flags cleared, the survey built.
  makeNew();
  map = enterMap();
  ASSERT_NE(map, nullptr);
  mark = logSize();
  // Area 4 had no record, so the one found below was made by this call. Had the second call been
  // accepted, the current area would be 2.
  map->gotoSurveyArea(4);
  map->gotoSurveyArea(2);  // a replacement has started: nothing changes
  ASSERT_NE(waitFor<SurveyProbe>(), nullptr);
  EXPECT_EQ(game->surveyAreaId, 4u);
  ASSERT_NE(game->getSurveyAreaState(4), nullptr);
  EXPECT_FALSE(game->getSurveyAreaState(2)->hasFlag(SurveyAreaState::New));
  EXPECT_EQ(savesSince(mark), 1u);
}

TEST_F(MapSceneTest, ChoosingTheCurrentAreaStillBuildsTheSurvey) {
  skipTutorials();
  GameState* game = GameState::getInstance();
  // The new record carries New, so the last check can show that the flags are cleared even when
  // the area stays the same.
  game->getSurveyAreaStateCreateIfNotExist(2);
  ASSERT_NE(enterMap(), nullptr);
  tapMarker(1);
  waitForAreaDialog();
  // The current area has its own text, about returning, instead of a price or a rank condition.
  EXPECT_EQ(modal<SurveyAreaDialog>()->getMessage(), StringTableData::getInstance()->getString("RETURN_SURVEY_AREA"));
  tapAreaButton("button_yes");
  ASSERT_NE(waitFor<SurveyProbe>(), nullptr);
  EXPECT_EQ(game->surveyAreaId, 1u);
  EXPECT_FALSE(game->getSurveyAreaState(2)->hasFlag(SurveyAreaState::New));
}

}  // namespace
