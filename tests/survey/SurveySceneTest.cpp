// The survey scene on the engine stand-in: set-up, modes, the frame update, leaving, the controls and
// the queue's handlers.
#include "tests/survey/SurveySceneFixture.h"

#include "data/StateFileManager.h"
#include "dialogs/MessageDialog.h"
#include "model/MorvilSlot.h"
#include "scenes/InputNameDialog.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyInfo.h"
#include "survey/WeatherReport.h"
#include "toolkit/AnimationEvent.h"

namespace {

using surveytest::SurveySceneFixture;

class SurveySceneTest : public SurveySceneFixture {};

// A scene that stands for the next one.
class NextStub : public BaseScene {};

TEST_F(SurveySceneTest, FirstEntryIntoAreaOne) {
  ASSERT_NE(enter(), nullptr);
  const SurveyAreaState* record = GameState::getInstance()->getSurveyAreaState(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->visits, 1u);
  EXPECT_FALSE(record->hasFlag(SurveyAreaState::New));
  std::vector<std::string> expected = {"CreateDialog Message SA_FIRST_MES_0001 (once)", "InitialTutorial"};
  if (SurveyScene::hasSurveyAreaMutants(1)) {
    expected.push_back("CreateDialog Message TUTORIAL_MUTATION");
    expected.push_back("CreateDialog Message TUTORIAL_MUTATION_2");
  }
  expected.push_back("CreateDialog Message TUTORIAL_KAPPA");
  EXPECT_EQ(queuedNames(), expected);
  EXPECT_TRUE(scene->isReady());
  size_t creatures = 0;
  for (const auto& slot : scene->getModel()->getSurveyArea().getSlots()) creatures += slot->getMorvil() ? 1 : 0;
  EXPECT_GT(creatures, 0u) << "the initial creatures of area 1";
  EXPECT_EQ(analytics("sa_first_visit").size(), 1u);
  // A new game day at set-up: the overlay holds the queue until it has finished.
  EXPECT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  EXPECT_EQ(EventQueue::getInstance()->getCurrentEvent(), nullptr);
  settle();
  frame();
  ASSERT_NE(EventQueue::getInstance()->getCurrentEvent(), nullptr);
  EXPECT_EQ(closeFrontDialog(), "SA_FIRST_MES_0001");
}

TEST_F(SurveySceneTest, VisitCountStopsAtItsCap) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {{0, 1}, {9999999, 10000000}, {10000000, 10000000}};
  for (const auto& [before, after] : cases) {
    GameState::getInstance()->initialize();
    GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(1)->visits = before;
    SurveyScene* s = SurveyScene::create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GameState::getInstance()->getSurveyAreaState(1)->visits, after) << before;
    engine::Director::getInstance()->runWithScene(s);
    frame();
    engine::Director::getInstance()->reset();
    useFrame(1080, 1920, 0, 0, 0, 0);
    clearQueue();
  }
}

TEST_F(SurveySceneTest, MusicPathOfTheArea) {
  EXPECT_EQ(SurveyScene::getBgmPath(1), "audio/bgm/bgm_sa0001.ogg");
  EXPECT_EQ(SurveyScene::getBgmPath(1002), "audio/bgm/bgm_sa0001.ogg");
  EXPECT_EQ(SurveyScene::getBgmPath(12), "audio/bgm/bgm_sa0012.ogg");
}

}  // namespace
