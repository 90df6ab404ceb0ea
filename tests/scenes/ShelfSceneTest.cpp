// The shelves through the host: awards and items placed on pages, the stored page, swipes and slides,
// the guide picture, the tutorials, award taps, and the way back to the room.

#include "scenes/ShelfScene.h"

#include "data/GameState.h"
#include "dialogs/AwardDialog.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "scenes/RoomScene.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneFlowFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts award flags, tutorial flags and a stored page into GameState, opens the shelves on them and
// checks what is shown and written back. The pages are children of one container, 800 apart, so a
// page is in view when the container stands 800 times its index left of the screen centre. Swipes
// are played as separate touch steps, and settle lets the slide end. Tests about layout or
// movement skip the tutorials first, since a message would lie over the shelves.
class ShelfSceneTest : public testscenes::SceneFlowFixture {
 protected:
  static void skipTutorials() {
    GameState::getInstance()->setCommonFlag(ShelfScene::ShelfTutorialFlag);
    GameState::getInstance()->setCommonFlag(ShelfScene::ExtraShelfTutorialFlag);
  }
  ShelfScene* enterShelf() { return enter<ShelfScene>(createSceneOf<ShelfScene>); }

  static AnimationSpriteNode* shelf(ShelfScene* scene, int page) {
    const auto& pages = scene->getShelvesContainer()->getChildren();
    // A page past the end gives null, and so does a child of another type. The index must not be
    // negative.
    return page < static_cast<int>(pages.size()) ? dynamic_cast<AnimationSpriteNode*>(pages[page]) : nullptr;
  }
  static size_t itemsAt(ShelfScene* scene, int page, const char* format, int places) {
    size_t n = 0;
    // Adds up children, not filled places, so two nodes in one place count as two. With
    // "null_special_%02d" and 4 places it visits null_special_00 to null_special_03, and each of
    // them must exist on the page.
    for (int i = 0; i < places; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, format, i);
      n += shelf(scene, page)->getNodeByName(name)->getChildrenCount();
    }
    return n;
  }
  void swipe(float dx, float dy = 0) {
    // Press, move and release get a frame each, so the scene sees a drag and not a single jump.
    // The slide it starts is still running on return.
    runner().touchDown(0, 320, 600);
    runner().step();
    runner().touchMove(0, 320 + dx, 600 + dy);
    runner().step();
    runner().touchUp(0, 320 + dx, 600 + dy);
    runner().step();
  }
  // Twenty frames outlast a page slide, so the container stands at its final position afterwards.
  void settle() { runner().run(20); }
};

TEST_F(ShelfSceneTest, AwardsThenItemsFillThePagesMedalBeforeTrophy) {
  skipTutorials();
  GameState* game = GameState::getInstance();
  game->getSurveyAreaStateCreateIfNotExist(2)->flags |= SurveyAreaState::Medal | SurveyAreaState::Trophy;
  game->getSurveyAreaStateCreateIfNotExist(4)->flags |= SurveyAreaState::Trophy;
  ShelfScene* scene = enterShelf();
  ASSERT_NE(scene, nullptr);
  // The page count rounds up: five items make one full page and a second with a single item. The
  // three awards fit on the first page and add none.
  EXPECT_EQ(scene->getNumberOfPages(), 2) << "five items, four to a page";
  ASSERT_EQ(scene->getShelvesContainer()->getChildrenCount(), 2u);
  EXPECT_EQ(shelf(scene, 1)->getPosition(), engine::Vec2(800, 0));
  EXPECT_EQ(itemsAt(scene, 0, "null_placeholder_%02d", 20), 3u) << "area 1 has a record but no award";
  EXPECT_EQ(itemsAt(scene, 0, "null_special_%02d", 4), 4u);
  EXPECT_EQ(itemsAt(scene, 1, "null_special_%02d", 4), 1u);
  // Awards are packed in area order without gaps. Area 2 takes places 00 and 01 with its medal and
  // trophy, and the lone trophy of area 4 follows at 02.
  const std::vector<std::string> keys = {"medal_0002_L.webp", "trophy_0002_L.webp", "trophy_0004_L.webp"};
  for (size_t i = 0; i < keys.size(); ++i) {
    // The key is the picture name with "button_generic" joined on directly, as in
    // "medal_0002_L.webpbutton_generic".
    auto widget = scene->getUiTable().find(keys[i] + "button_generic");
    ASSERT_NE(widget, nullptr) << keys[i];
    const std::string place = "null_placeholder_0" + std::to_string(i);
    EXPECT_EQ(widget->getNode()->getParent(), shelf(scene, 0)->getNodeByName(place)) << keys[i];
  }
  ASSERT_NE(scene->getPageLabel(), nullptr);
  EXPECT_TRUE(scene->getPageLabel()->isVisible());
  EXPECT_EQ(scene->getPageLabel()->getString(), "1/2");
  EXPECT_NE(scene->getGuideOverlay(), nullptr);
  EXPECT_NE(scene->getUiTable().find("checkbox_guide"), nullptr);
}

TEST_F(ShelfSceneTest, StoredPageIsClampedShownAndStored) {
  skipTutorials();
  // With two pages the valid indexes are 0 and 1, so 7 is pulled down to 1 and -3 up to 0. The
  // corrected value has to replace the stored one as well.
  for (const auto& [stored, shown] : {std::pair{7, 1}, std::pair{-3, 0}}) {
    GameState::getInstance()->shelfParam.lastShelfIndex = stored;
    ShelfScene* scene = enterShelf();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCurrentPage(), shown) << stored;
    EXPECT_EQ(GameState::getInstance()->shelfParam.lastShelfIndex, shown) << stored;
    EXPECT_EQ(scene->getPageLabel()->getString(), std::to_string(shown + 1) + "/2");
    // No settle comes before this check, so a stored page has to be in place on entry and not
    // slide in. Page 1 puts the container 800 left of the centre.
    EXPECT_EQ(scene->getShelvesContainer()->getPosition().x, scene->getFullScreenCenter().x - 800.0f * shown);
  }
}

TEST_F(ShelfSceneTest, SwipesTurnPagesWithinTheEndsAndNotDuringASlide) {
  skipTutorials();
  GameState* game = GameState::getInstance();
  game->getSurveyAreaStateCreateIfNotExist(1)->flags |= SurveyAreaState::Medal;
  ShelfScene* scene = enterShelf();
  ASSERT_NE(scene, nullptr);
  struct Step {
    float dx, dy;
    int page;
  };
  // A drag to the right goes back and one to the left goes on. The first drag right finds no page
  // before 0, the upright drags turn nothing, and the second drag left stays on 1 because that is
  // the last page.
  for (const Step& step :
       {Step{150, 0, 0}, Step{0, 150, 0}, Step{0, -150, 0}, Step{-150, 0, 1}, Step{-150, 0, 1}, Step{150, 0, 0}}) {
    swipe(step.dx, step.dy);
    EXPECT_EQ(scene->getCurrentPage(), step.page) << step.dx << "," << step.dy;
    EXPECT_EQ(game->shelfParam.lastShelfIndex, step.page) << "stored at once";
    // The slide has to end here, or the next swipe would be ignored and its page check would fail
    // or pass for the wrong reason.
    settle();
  }
  EXPECT_EQ(scene->getShelvesContainer()->getPosition().x, scene->getFullScreenCenter().x);

  // During the slide a second swipe changes nothing, and a press begun on an award opens nothing.
  swipe(-150);
  const engine::Node* award = scene->getUiTable().find("medal_0001_L.webpbutton_generic")->getNode();
  // The award belongs to page 0, which is sliding out, so this is where it stands at this moment.
  const engine::Vec2 at = centreOf(award);
  runner().touchDown(0, at.x, at.y);
  runner().step();
  runner().touchMove(0, at.x + 150, at.y);
  runner().step();
  // The finger returns to where it went down, so the release by itself would look like a tap on
  // the award. The 150 to the right would have led back to page 0, so staying on 1 shows that the
  // drag was ignored as well.
  runner().touchMove(0, at.x, at.y);
  runner().touchUp(0, at.x, at.y);
  runner().step();
  EXPECT_EQ(scene->getCurrentPage(), 1);
  settle();
  EXPECT_EQ(modal<AwardDialog>(), nullptr);
}

TEST_F(ShelfSceneTest, AwardTapOpensItsDialogAndTheGuideComesAndGoes) {
  skipTutorials();
  GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(3)->flags |= SurveyAreaState::Trophy;
  ShelfScene* scene = enterShelf();
  ASSERT_NE(scene, nullptr);
  tapWidget(scene->getUiTable(), "checkbox_guide");
  EXPECT_TRUE(scene->getGuideOverlay()->isVisible());
  EXPECT_EQ(scene->getUiTable().find("checkbox_guide")->getValue(), 1);
  // This tap goes to a point on the screen and not to the checkbox, yet it has to hide the picture
  // and reset the checkbox together.
  runner().tap(320, 300);
  runner().step();
  EXPECT_FALSE(scene->getGuideOverlay()->isVisible());
  EXPECT_EQ(scene->getUiTable().find("checkbox_guide")->getValue(), 0);

  tapWidget(scene->getUiTable(), "trophy_0003_L.webpbutton_generic");
  EXPECT_NE(modal<AwardDialog>(), nullptr);
}

TEST_F(ShelfSceneTest, TutorialsOnceEachThenBackToTheRoomWithOneSave) {
  // The way back ends in the room, and its own tutorial would otherwise come up there.
  GameState::getInstance()->setCommonFlag(RoomScene::RoomTutorialFlag);
  ShelfScene* scene = enterShelf();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(messageId(), "TUTORIAL_SHELF");
  answerMessage();
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(ShelfScene::ShelfTutorialFlag));
  EXPECT_EQ(messageId(), "TUTORIAL_SHELF_2");
  answerMessage();
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(ShelfScene::ExtraShelfTutorialFlag));
  EXPECT_TRUE(messages().empty());

  size_t mark = logSize();
  runner().key(6);
  runner().step();
  ASSERT_NE(waitFor<RoomScene>(), nullptr);
  EXPECT_EQ(savesSince(mark), 1u);

  // This is a newly made shelf, so its silence comes from the flags in GameState and not from
  // anything the first scene remembered.
  ASSERT_NE(enterShelf(), nullptr);
  runner().run(5);
  EXPECT_TRUE(messages().empty()) << "each once";
  mark = logSize();
  // The running scene is looked up afresh because the pointer from the first visit belongs to a
  // shelf already left. The new mark keeps the save of the key's way out from being counted with
  // this one.
  tapWidget(runningAs<ShelfScene>()->getUiTable(), "button_back");
  ASSERT_NE(waitFor<RoomScene>(), nullptr);
  EXPECT_EQ(savesSince(mark), 1u);
}

}  // namespace
