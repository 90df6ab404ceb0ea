// The info panel: the lock, unlock and level-up queue played one action a frame, the labels made
// once and retexted, the weather icon, the gauge and its mark, and the padlock's tap.

#include "survey/SurveyInfo.h"

#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "tests/support/TempDir.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sample padlock's 12-frame "lock" and "unlock" (30 frames a second) stop 23 steps of 1/60 s
// after the step that started them, once frame 11 is passed.
constexpr int PadlockSteps = 23;

class SurveyInfoTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::GLView::createWithFrameSize("info", engine::Size(640, 1136)));
    scene = engine::Scene::create();
    director->runWithScene(scene);
    freshPanel();
  }
  // Replaces the panel on the stage with a new one.
  void freshPanel() {
    // The first call comes from SetUp with no panel yet. Later calls take the old panel off the
    // stage first, so only one panel is ever there to take frames and touches.
    if (info) info->removeFromParent();
    info = SurveyInfo::create();
    ASSERT_NE(info, nullptr);
    // The panel's top left corner goes 20 from the left edge and 1136 - 1116 = 20 from the top.
    info->layout(engine::Vec2(0.0f, 1.0f), engine::Vec2(20.0f, 1116.0f));
    scene->addChild(info);
    // A step of zero seconds, so the queue tests can count their frames from 1.
    engine::Director::getInstance()->mainLoop(0.0f);
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    WritableFolderTest::TearDown();
  }
  static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

  engine::Node* panelNode(const char* name) const { return info->getPanel()->getNodeByName(name); }
  // Turns the index into a name. The table must stay in the order of the animations in the file,
  // or the tests would compare wrong names.
  std::string padlockAnimation() const {
    const int index = info->getPadlock()->getAnimationIndex();
    static const char* const names[] = {"lock", "locked", "normal", "unlock"};  // the file's order
    return index >= 0 && index < 4 ? names[index] : "?";
  }

  engine::Scene* scene = nullptr;
  SurveyInfo* info = nullptr;
};

TEST_F(SurveyInfoTest, BuildsThePanelWithThePadlockAndAHiddenLevelUpOnTheGaugeCentre) {
  ASSERT_NE(info->getPanel(), nullptr);
  // The padlock and the level-up effect hang below the gauge's centre inside the panel, so the
  // panel is the only direct child.
  EXPECT_EQ(info->getChildrenCount(), 1u);
  engine::Node* centre = panelNode("null_gauge_center");
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(info->getPadlock()->getParent(), centre);
  EXPECT_EQ(info->getLevelUpEffect()->getParent(), centre);
  EXPECT_FALSE(info->getLevelUpEffect()->isVisible());
  EXPECT_NE(info->getUiTable().find(SurveyInfo::LockButton), nullptr);
  EXPECT_EQ(info->getUiTable().activeId, -1);
  EXPECT_EQ(info->getNameLabel(), nullptr) << "labels wait for their first value";
}

TEST_F(SurveyInfoTest, QueuedActionsPlayOneAFrameEachWaitingForThePadlockOnceALockOrUnlockRan) {
  // One action leaving the queue. Steps count from 1, the first frame after queueing; "?" in an
  // expected row means that the padlock is not compared.
  struct Pop {
    int step;
    std::string padlock;  // the padlock's animation right after the pop
  };
  // The padlock reaches frame 11 after 22 steps and passes it on the 23rd. In the first case the
  // lock starts at step 1, the level up follows at 24, and the unlock at 25, since a level up
  // leaves the padlock still.
  const struct {
    const char* name;
    std::vector<SurveyInfo::Action> queued;
    std::vector<Pop> pops;
  } cases[] = {
      {"lock, level up, unlock",
       {SurveyInfo::Lock, SurveyInfo::LevelUp, SurveyInfo::Unlock},
       {{1, "lock"}, {1 + PadlockSteps, "lock"}, {2 + PadlockSteps, "unlock"}}},
      {"a level up before any lock costs one frame", {SurveyInfo::LevelUp, SurveyInfo::Lock}, {{1, "?"}, {2, "lock"}}},
      {"unlock, unlock", {SurveyInfo::Unlock, SurveyInfo::Unlock}, {{1, "unlock"}, {1 + PadlockSteps, "unlock"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whether the queue waits depends on a lock or unlock having run on this panel, so each case
    // needs a new one.
    freshPanel();
    for (auto action : c.queued) info->queueAction(action);
    EXPECT_EQ(info->getQueuedActionCount(), c.queued.size()) << "nothing plays before the next frame";
    std::vector<Pop> pops;
    size_t queued = c.queued.size();
    // The bound of 69 steps ends the loop if an action never leaves the queue; the latest pop
    // expected is at step 25.
    for (int step = 1; step <= 3 * PadlockSteps && queued > 0; ++step) {
      frame();
      // The panel does not announce a pop, so it is read from the falling count.
      if (info->getQueuedActionCount() < queued) {
        queued = info->getQueuedActionCount();
        pops.push_back({step, padlockAnimation()});
        // The action just popped sits at size - remaining - 1: with three queued and two left that
        // is index 0. A level up is let through because it does not move the padlock.
        EXPECT_TRUE(info->getPadlock()->isPlaying() || c.queued[c.queued.size() - queued - 1] == SurveyInfo::LevelUp);
      }
    }
    ASSERT_EQ(pops.size(), c.pops.size());
    for (size_t i = 0; i < pops.size(); ++i) {
      EXPECT_EQ(pops[i].step, c.pops[i].step) << "pop " << i;
      if (c.pops[i].padlock != "?") {
        EXPECT_EQ(pops[i].padlock, c.pops[i].padlock) << "pop " << i;
      }
    }
  }
}

TEST_F(SurveyInfoTest, ALockStateSetAtOnceHoldsTheQueueOnceALockHasRun) {
  // A lock has to run first, since before that the queue does not wait for the padlock.
  info->queueAction(SurveyInfo::Lock);
  frame();
  for (int i = 0; i < PadlockSteps; ++i) frame();
  ASSERT_FALSE(info->getPadlock()->isPlaying());
  // The 3-frame "locked" stops on the fifth step; the next action waits for it.
  info->setNutrientsGaugeLockState(true);
  // The state is set at once, without passing through the queue. At two steps a frame the last
  // frame, 2, is reached after four steps and passed on the fifth.
  EXPECT_EQ(padlockAnimation(), "locked");
  info->queueAction(SurveyInfo::Unlock);
  int waited = 0;
  // The limit of 60 keeps the loop from running on if the action is never taken.
  while (info->getQueuedActionCount() > 0 && waited < 60) {
    frame();
    ++waited;
  }
  EXPECT_EQ(waited, 5);
  EXPECT_EQ(padlockAnimation(), "unlock");
  info->setNutrientsGaugeLockState(false);
  EXPECT_EQ(padlockAnimation(), "normal");
}

TEST_F(SurveyInfoTest, LabelsAreMadeOnceUnderTheirNodesAndRetexted) {
  info->setSurveyAreaLevel(12);
  engine::Label* level = info->getLevelLabel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getParent(), panelNode("null_level"));
  EXPECT_EQ(level->getString(), "Lv. 12");
  EXPECT_FLOAT_EQ(level->getSystemFontSize(), 26.0f);
  EXPECT_EQ(level->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
  EXPECT_EQ(level->getTextColor(), engine::Color4B::BLACK);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  info->setSurveyAreaLevel(-2147483647 - 1);
  // The same pointer and a single child show that the label was retexted, not made again.
  EXPECT_EQ(info->getLevelLabel(), level);
  EXPECT_EQ(level->getString(), "Lv. -2147483648") << "the widest level fits";
  EXPECT_EQ(panelNode("null_level")->getChildrenCount(), 1u);

  info->setSurveyAreaName("Forest");
  info->setSurveyAreaName("Valley");
  engine::Label* name = info->getNameLabel();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getParent(), panelNode("null_survey_name"));
  EXPECT_EQ(name->getString(), "Valley");
  EXPECT_FLOAT_EQ(name->getSystemFontSize(), 32.0f);
  EXPECT_EQ(panelNode("null_survey_name")->getChildrenCount(), 1u);
}

// The cases run on one panel and build on each other. "snowstorm" has no picture, and it must
// clear the "rain" icon rather than leave it standing.
TEST_F(SurveyInfoTest, TheWeatherIconNodeHoldsTheLastIconThatExists) {
  const struct {
    std::vector<std::string> weathers;
    const char* shown;  // null: none
  } cases[] = {
      {{"sunny"}, "sunny"},
      {{"sunny", "rain"}, "rain"},
      {{"rain", "snowstorm"}, nullptr},
  };
  engine::Node* anchor = info->getPanel()->getNodeByNameRecursive("null_weather_icon");
  ASSERT_NE(anchor, nullptr);
  for (const auto& c : cases) {
    for (const auto& weather : c.weathers) info->setWeatherIcon(weather);
    if (!c.shown) {
      EXPECT_EQ(anchor->getChildrenCount(), 0u) << c.weathers.back();
      continue;
    }
    ASSERT_EQ(anchor->getChildrenCount(), 1u) << c.shown;
    auto* icon = dynamic_cast<engine::Sprite*>(anchor->getChildren()[0]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexture(), engine::Director::getInstance()->getTextureCache()->getTextureForKey(
                                      std::string("gr/common/img/weather/weather_icon_") + c.shown + ".webp"));
  }
}

TEST_F(SurveyInfoTest, TheGaugeTakesTheRatioUnclampedAndTheMaxMarkFollows) {
  engine::Node* gauge = panelNode("nutrients_gauge");
  engine::Node* mark = panelNode("max");
  ASSERT_NE(gauge, nullptr);
  ASSERT_NE(mark, nullptr);
  // The ratio 1.5 has to arrive as it is, so a gauge beyond full is not cut to 1.
  for (float ratio : {0.0f, 0.25f, 1.5f}) {
    info->setSurveyAreaNutrientsRatio(ratio);
    // The frame between setting and reading matters: the panel's own animation runs in it and
    // could write the scale back.
    frame();
    EXPECT_FLOAT_EQ(gauge->getScaleX(), ratio) << "kept while the panel plays";
  }
  // Going back to true shows that the mark can be switched both ways more than once.
  for (bool isMax : {true, false, true}) {
    info->setNutrientsGaugeMaximum(isMax);
    frame();
    EXPECT_EQ(mark->isVisible(), isMax);
  }
}

TEST_F(SurveyInfoTest, TappingThePadlockSendsTheKeyCreatureRequest) {
  engine::Node* face = info->getPadlock()->getNodeByNameRecursive("face");
  ASSERT_NE(face, nullptr);
  // The world position of the face's anchor point, needed because the view takes touches in stage
  // coordinates.
  const engine::Vec2 at = face->convertToWorldSpaceAR(engine::Vec2(0.0f, 0.0f));
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  // Goes through the view, so the touch passes the normal dispatch instead of calling the panel
  // directly.
  const auto tap = [&](const engine::Vec2& where) {
    view->touchBegan(0, where);
    view->touchEnded(0, where);
  };
  tap(at);  // no sender yet: nothing happens
  std::vector<int> sent;
  info->setUiEventSender([&sent](int event) { sent.push_back(event); });
  tap(at + engine::Vec2(200.0f, 0.0f));
  EXPECT_TRUE(sent.empty()) << "beside the padlock";
  tap(at);
  // Exactly one event in all: the tap before the sender was set must not be delivered late.
  EXPECT_EQ(sent, std::vector<int>{SurveyInfo::KeyMorvilRequestEvent});
  // Pins the number itself, so renumbering the event is noticed here.
  EXPECT_EQ(SurveyInfo::KeyMorvilRequestEvent, 9);
}

}  // namespace
