// One journey through the host: survey -> room -> map -> survey of another area -> room -> shelf, with
// every first-visit tutorial once and one save per scene left.

#include "data/GameState.h"
#include "dialogs/SurveyAreaDialog.h"
#include "scenes/MapScene.h"
#include "scenes/MapView.h"
#include "scenes/RoomScene.h"
#include "scenes/SceneFactory.h"
#include "scenes/ShelfScene.h"
#include "tests/scenes/SceneFlowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testscenes::SurveyProbe;

// Walks one game run from scene to scene, each step using the scene pointer the previous wait
// returned. Both the room and the map get SurveyProbe as their survey scene, so leaving for a
// survey lands on a scene the test can recognise. leaveFor checks that a departure wrote exactly
// one save, while answerAll works through the tutorials and reports their ids in order. The
// factories are set by static calls and outlive a single scene, so TearDown clears them.
class RoomMapShelfFlowTest : public testscenes::SceneFlowFixture {
 protected:
  void SetUp() override {
    SceneFlowFixture::SetUp();
    RoomScene::setSurveySceneFactory(createSceneOf<SurveyProbe>);
    MapScene::setSurveySceneFactory(createSceneOf<SurveyProbe>);
  }
  void TearDown() override {
    RoomScene::setSurveySceneFactory(nullptr);
    MapScene::setSurveySceneFactory(nullptr);
    SceneFlowFixture::TearDown();
  }

  // Answers every message that comes, in order, and returns their ids.
  std::vector<std::string> answerAll() {
    std::vector<std::string> ids;
    // The guard stops after six messages, so a dialog that never closes gives a wrong id list
    // instead of a hang. The list is read anew on each pass because answering one tutorial can
    // bring up the next.
    for (int guard = 0; guard < 6 && !messages().empty(); ++guard) {
      ids.push_back(messageId());
      answerMessage();
    }
    return ids;
  }
  // Runs `leave` and waits for a T, expecting one save on the way.
  template <typename T>
  T* leaveFor(const std::function<void()>& leave) {
    // The mark is taken before leave runs, so a save written at once by the departure is counted
    // too.
    const size_t mark = logSize();
    leave();
    T* next = waitFor<T>();
    EXPECT_EQ(savesSince(mark), 1u);
    return next;
  }
};

TEST_F(RoomMapShelfFlowTest, SurveyRoomMapAnotherAreaRoomShelf) {
  using Ids = std::vector<std::string>;
  GameState* game = GameState::getInstance();
  // This has to come before the room is entered: the new record is what lights the badge there.
  game->getSurveyAreaStateCreateIfNotExist(2);  // newly available
  ASSERT_NE(enter<SurveyProbe>(createSceneOf<SurveyProbe>), nullptr);

  RoomScene* room = leaveFor<RoomScene>([this] { running()->replaceScene(RoomScene::createScene, 0.2f, {}); });
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->getMapBar()->getNodeByName(RoomScene::BadgeNode)->isVisible());
  EXPECT_EQ(answerAll(), Ids{"TUTORIAL_ROOM"});

  MapScene* map = leaveFor<MapScene>([&] { tapWidget(room->getUiTable(), "button_map"); });
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(answerAll(), (Ids{"TUTORIAL_MAP_1", "TUTORIAL_MAP_2"}));
  ASSERT_EQ(map->getMapView()->getMarkers().size(), 5u);
  tapNode(map->getMapView()->getMarker(2)->getNodeByNameRecursive(MapView::MarkerButton));
  EXPECT_EQ(answerAll(), Ids{"TUTORIAL_AREA_RELEASE"});
  // The dialog is looked up again on each step because it may not exist yet, and its button is
  // tapped once it is fully open.
  ASSERT_TRUE(runner().runUntil(
      [] {
        auto* d = modal<SurveyAreaDialog>();
        return d && d->getState() == SurveyAreaDialog::Open;
      },
      60));
  SurveyAreaDialog* dialog = modal<SurveyAreaDialog>();
  ASSERT_NE(leaveFor<SurveyProbe>([&] { tapNode(dialog->getWindow()->getNodeByName("button_yes")); }), nullptr);
  EXPECT_EQ(game->surveyAreaId, 2u);
  // Choosing area 2 uses up its new mark, which is why the badge is hidden on the return to the
  // room.
  EXPECT_FALSE(game->isThereNewSurveyArea());

  room = leaveFor<RoomScene>([this] { running()->replaceScene(RoomScene::createScene, 0.2f, {}); });
  ASSERT_NE(room, nullptr);
  // Three frames give a repeated tutorial time to appear before the list is checked.
  runner().run(3);
  EXPECT_TRUE(messages().empty()) << "the room's tutorial was shown once";
  EXPECT_FALSE(room->getMapBar()->getNodeByName(RoomScene::BadgeNode)->isVisible());

  ShelfScene* shelf = leaveFor<ShelfScene>([&] { tapWidget(room->getUiTable(), "button_shelf"); });
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(answerAll(), (Ids{"TUTORIAL_SHELF", "TUTORIAL_SHELF_2"}));
  ASSERT_NE(leaveFor<RoomScene>([this] { runner().key(6); }), nullptr);
}

}  // namespace
