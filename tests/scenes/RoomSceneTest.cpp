// The room through the host: the first-visit guide and tutorial, the figure on its spot, the figure
// choice with its tutorial, the map badge, the other-apps address, and the ways back to the survey.

#include "scenes/RoomScene.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneFlowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testscenes::SurveyProbe;

// Drives the room through taps, keys and frames and checks both what it shows and what it stores
// in GameState. Tests that enter the room for something other than the first visit set the
// tutorial flag beforehand, so no message lies over the widgets they tap. The room's dialogs come
// from factories set by static calls, which tests replace with lambdas that record the request.
// TearDown clears the four factories, or lambdas holding references to a finished test's locals
// would stay installed.
class RoomSceneTest : public testscenes::SceneFlowFixture {
 protected:
  void SetUp() override {
    SceneFlowFixture::SetUp();
    RoomScene::setSurveySceneFactory(createSceneOf<SurveyProbe>);
  }
  void TearDown() override {
    RoomScene::setSurveySceneFactory(nullptr);
    RoomScene::setLibraryFactory(nullptr);
    RoomScene::setLicenseCardFactory(nullptr);
    RoomScene::setPreferencesFactory(nullptr);
    SceneFlowFixture::TearDown();
  }

  RoomScene* enterRoom() { return enter<RoomScene>(RoomScene::createScene); }

  // Gathers the children of the figure spot that carry FigureTag and leaves out other children. A
  // missing spot gives an empty list, the same result as a spot without a figure.
  static std::vector<engine::Node*> figures(RoomScene* room) {
    std::vector<engine::Node*> found;
    engine::Node* spot = room->getRoom()->getNodeByNameRecursive(RoomScene::FigureSpot);
    if (!spot) return found;
    for (engine::Node* child : spot->getChildren()) {
      if (child->getTag() == RoomScene::FigureTag) found.push_back(child);
    }
    return found;
  }
  static int guideValue(RoomScene* room) { return room->getUiTable().find("checkbox_guide")->getValue(); }
  // Room.bin keeps its animations sorted by name: "guide", then "normal".
  static bool playing(RoomScene* room, const std::string& animation) {
    // The name picks the index: "guide" gives 0 and anything else gives 1. Another animation
    // sorted ahead of these in Room.bin would shift both numbers.
    return room->getRoom()->getAnimationIndex() == (animation == "guide" ? 0 : 1);
  }
};

TEST_F(RoomSceneTest, FirstVisitShowsTheGuideAndTheTutorialOnceEach) {
  RoomScene* room = enterRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(guideValue(room), 1);
  EXPECT_TRUE(playing(room, "guide"));
  EXPECT_EQ(messageId(), "TUTORIAL_ROOM");
  // The flag is still clear while the message is open and set once it is answered, so showing the
  // tutorial does not count as having seen it.
  EXPECT_FALSE(GameState::getInstance()->isCommonFlagSet(RoomScene::RoomTutorialFlag));
  answerMessage();
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(RoomScene::RoomTutorialFlag));

  // Unchecking returns the room to its plain look.
  tapWidget(room->getUiTable(), "checkbox_guide");
  EXPECT_EQ(guideValue(room), 0);
  EXPECT_TRUE(playing(room, "normal"));

  room->reloadSelf();
  RoomScene* again = waitFor<RoomScene>();
  ASSERT_NE(again, nullptr);
  // The old room is a RoomScene too and could satisfy waitFor. Comparing the pointers makes sure
  // the checks below look at the reloaded room.
  ASSERT_NE(again, room);
  runner().run(5);
  EXPECT_EQ(guideValue(again), 0);
  EXPECT_TRUE(playing(again, "normal"));
  EXPECT_TRUE(messages().empty());
}

TEST_F(RoomSceneTest, FigureFollowsTheStoredChoiceOnTheNextFrame) {
  GameState::getInstance()->setCommonFlag(RoomScene::RoomTutorialFlag);
  RoomScene* room = enterRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(figures(room).empty()) << "no choice, no figure";

  // The choice is written straight to GameState without a call on the room, so the room has to
  // notice the change itself during the next frame.
  GameState::getInstance()->figureMorvil = {1203, 3};
  runner().step();
  auto found = figures(room);
  ASSERT_EQ(found.size(), 1u);
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(1203);
  ASSERT_NE(entry, nullptr);
  // The expected scale is read from the data entry rather than written as a number, so the test
  // holds when the data changes.
  EXPECT_FLOAT_EQ(found[0]->getScale(), entry->adultScale());
  auto* figure = dynamic_cast<AnimationSpriteNode*>(found[0]);
  ASSERT_NE(figure, nullptr);
  auto* body = dynamic_cast<engine::Sprite*>(figure->getNodeByName("body"));
  ASSERT_NE(body, nullptr);
  // The texture is traced back to its file through the texture cache, which shows what picture was
  // really loaded. The check compares just the end of the path, so the folder in front may vary.
  const std::string shown = engine::Director::getInstance()->getTextureCache()->getTextureFilePath(body->getTexture());
  EXPECT_TRUE(shown.ends_with("/gr/morvil/img/survey/mrvs_0012_03.webp")) << shown;

  GameState::getInstance()->figureMorvil = {1202, 3};
  runner().step();
  found = figures(room);
  ASSERT_EQ(found.size(), 1u) << "replaced, not added";
  // The old pointer is compared but not followed, as its node may already be gone.
  EXPECT_NE(found[0], figure);

  // No picture for a small id: the spot is emptied and not retried.
  GameState::getInstance()->figureMorvil = {42, 3};
  runner().run(3);
  EXPECT_TRUE(figures(room).empty());
}

TEST_F(RoomSceneTest, FigureChoiceShowsItsTutorialFirstThenTheBook) {
  GameState::getInstance()->setCommonFlag(RoomScene::RoomTutorialFlag);
  int opened = 0;
  std::vector<int> filters;
  // Requests with the figure filter alone raise the counter and get a node, so opened counts
  // figure choices and not other uses of the library.
  RoomScene::setLibraryFactory([&](int filter) -> engine::Node* {
    filters.push_back(filter);
    if (filter != RoomScene::LibraryFigure) return nullptr;
    ++opened;
    return engine::Node::create();
  });
  RoomScene* room = enterRoom();
  ASSERT_NE(room, nullptr);

  tapWidget(room->getUiTable(), "button_wood");
  EXPECT_EQ(messageId(), "TUTORIAL_WOOD");
  EXPECT_EQ(opened, 0) << "the book waits for the tutorial";
  answerMessage();
  // The book opens from the answer itself, without a second tap, so the room has to remember the
  // request while the tutorial is up.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(RoomScene::FigureTutorialFlag));

  // Later taps open it at once; without a book to open the player is told.
  RoomScene::setLibraryFactory(nullptr);
  // With the flag now set the tutorial no longer comes first, and with the factory cleared there
  // is no book, so the refusal is the newest message.
  tapWidget(room->getUiTable(), "button_wood");
  EXPECT_EQ(messageId(), "CAN_NOT_SET_FIGURE");
}

TEST_F(RoomSceneTest, RoomButtonsOpenTheirDialogsAndNothingWhenNoneCanBeMade) {
  GameState::getInstance()->setCommonFlag(RoomScene::RoomTutorialFlag);
  std::vector<std::string> made;
  // The three factories write to the same list, so one comparison shows which dialogs were asked
  // for, with what argument and in what order.
  RoomScene::setLibraryFactory([&](int filter) -> engine::Node* {
    made.push_back("library " + std::to_string(filter));
    return engine::Node::create();
  });
  RoomScene::setLicenseCardFactory([&]() -> engine::Node* {
    made.emplace_back("card");
    return nullptr;
  });
  RoomScene::setPreferencesFactory([&](bool skip) -> engine::Node* {
    made.push_back(skip ? "settings skip" : "settings");
    return engine::Node::create();
  });
  RoomScene* room = enterRoom();
  ASSERT_NE(room, nullptr);
  // The modal layer may already have children, so the count is taken before the taps. Three
  // requests then add two nodes, library and settings, because a null from the card factory adds
  // nothing.
  const size_t before = room->getModalLayer()->getChildrenCount();
  for (const char* button : {"button_lib", "button_license", "button_gear"}) tapWidget(room->getUiTable(), button);
  EXPECT_EQ(made, (std::vector<std::string>{"library 0", "card", "settings"}));
  EXPECT_EQ(room->getModalLayer()->getChildrenCount(), before + 2) << "the card could not be made";

  // This room is made but not run, so its settings must be on the modal layer as soon as the call
  // returns.
  RoomScene* withSettings = RoomScene::createWithPreferences();
  ASSERT_NE(withSettings, nullptr);
  EXPECT_EQ(made.back(), "settings skip");
  EXPECT_EQ(withSettings->getModalLayer()->getChildrenCount(), 1u);
}

TEST_F(RoomSceneTest, MapBadgeFollowsNewAreasWithinAFrame) {
  GameState::getInstance()->setCommonFlag(RoomScene::RoomTutorialFlag);
  RoomScene* room = enterRoom();
  ASSERT_NE(room, nullptr);
  engine::Node* badge = room->getMapBar()->getNodeByName(RoomScene::BadgeNode);
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->isVisible());
  GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(2);
  runner().step();
  EXPECT_TRUE(badge->isVisible());
  // Clearing the New bit leaves the record in place, so the badge has to follow the flag and not
  // the number of records.
  GameState::getInstance()->getSurveyAreaState(2)->flags &= ~SurveyAreaState::New;
  runner().step();
  EXPECT_FALSE(badge->isVisible());
}

TEST_F(RoomSceneTest, OtherAppsAddressCarriesTheLanguageExceptJapanese) {
  const std::pair<LocalizeManager::LangType, std::string> rows[] = {
      {LocalizeManager::LangType::Ja, std::string(RoomScene::UrlPrefix) + "app/other/"},
      {LocalizeManager::LangType::Zhtw, std::string(RoomScene::UrlPrefix) + "zhtw/app/other/"},
      {LocalizeManager::LangType::Zhcn, std::string(RoomScene::UrlPrefix) + "zhcn/app/other/"},
  };
  // The address is built from the language set at the time of the call and needs no scene. Zhtw
  // puts "zhtw/" between the prefix and "app/other/", while Ja puts nothing there.
  for (const auto& [type, url] : rows) {
    LocalizeManager::getInstance()->setLangType(type);
    EXPECT_EQ(RoomScene::getOtherUrl(), url);
  }
  // The last seven characters include the closing slash, without which the joined address would
  // run on as "hollowapp/other/".
  EXPECT_EQ(std::string(RoomScene::UrlPrefix).substr(std::string(RoomScene::UrlPrefix).size() - 7), "hollow/");
}

TEST_F(RoomSceneTest, BackButtonAndBackKeyLeadToTheSurveyWithOneSaveEach) {
  GameState::getInstance()->setCommonFlag(RoomScene::RoomTutorialFlag);
  // Both ways out are tried in one game: the second pass enters the room from the probe the first
  // one reached, and takes a new mark so that the earlier save is not counted again.
  for (bool useKey : {false, true}) {
    RoomScene* room = enterRoom();
    ASSERT_NE(room, nullptr);
    const size_t mark = logSize();
    if (useKey) {
      runner().key(6);
      runner().step();
    } else {
      tapWidget(room->getUiTable(), "button_back");
    }
    ASSERT_NE(waitFor<SurveyProbe>(), nullptr) << useKey;
    EXPECT_EQ(savesSince(mark), 1u) << useKey;
  }
}

}  // namespace
