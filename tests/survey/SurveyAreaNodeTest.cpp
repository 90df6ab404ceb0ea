/*
 * Loads sample artwork into a SurveyAreaNode on a running 640 by 1136 scene and checks what the
 * node takes from each file: box, target rectangle, clipping, anchors and gimmick. The fixture
 * resets the shared director, builds a scene and puts one node at its centre. The tests then load
 * artwork, step frames by hand and pass touches straight to processTouch. Loading has to come
 * first, because the values read afterwards come from the loaded file. A second load on the same
 * node shows what is replaced and what survives.
 */
#include "survey/SurveyAreaNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Touch.h"
#include "tests/support/TempDir.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/StableClippingNode.h"

namespace {

class SurveyAreaNodeTest : public testsupport::WritableFolderTest {
 protected:
  // The director is a singleton shared by all tests, so it is reset before the new view and scene
  // go in. The closing step of zero seconds puts the scene to work without moving any animation
  // forward.
  void SetUp() override {
    WritableFolderTest::SetUp();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::GLView::createWithFrameSize("area", engine::Size(640, 1136)));
    scene_ = engine::Scene::create();
    director->runWithScene(scene_);
    node_ = SurveyAreaNode::create();
    node_->setPosition(320.0f, 568.0f);
    scene_->addChild(node_);
    director->mainLoop(0.0f);
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    WritableFolderTest::TearDown();
  }
  // Each step lasts 1/60 s, so frames(30) is half a second of animation.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
  }
  // Only fills in the touch record; nothing is dispatched through the view, and the test hands the
  // touch to processTouch itself.
  void place(engine::Touch& t, float x, float y) { t.setTouchInfo(0, engine::Vec2(x, y)); }
  engine::Scene* scene_ = nullptr;
  SurveyAreaNode* node_ = nullptr;
};

TEST_F(SurveyAreaNodeTest, LoadTakesBoxTargetClippingAndAnchors) {
  node_->loadSurveyArea("gr/survey/anim/sa0001/sa0001_01.bin", "normal");
  ASSERT_NE(node_->getAreaAnimation(), nullptr);
  ASSERT_NE(node_->getBox(), nullptr);
  EXPECT_EQ(node_->getHarvestingNode()->getParent(), node_->getBox()->getNodeByName("back"));
  EXPECT_EQ(node_->getHarvestingNode()->getLocalZOrder(), SurveyAreaNode::harvestingNodeZOrder);
  // The rectangle is centred on the node's x: 240 + 160 / 2 = 320.
  EXPECT_EQ(node_->getTargetRect(), engine::Rect(240.0f, 288.0f, 160.0f, 80.0f));
  // The clipping starts 228 above the bottom, 60 below the target's lower edge at 288, and reaches
  // the top of the screen with a height of 908.
  EXPECT_EQ(static_cast<StableClippingNode*>(node_->getHarvestingNode())->getClippingRegion(),
            engine::Rect(0.0f, 228.0f, 640.0f, 1136.0f - 228.0f));
  // This has to be fatal, since the next line indexes slot 7. Names count from 00, so the eighth
  // slot ends in 07.
  ASSERT_EQ(node_->getMorvilSlots().size(), 8u);
  EXPECT_EQ(node_->getMorvilSlots()[7]->getName(), "null_morvil_07");
  EXPECT_NE(node_->getNodeByName("slot_03"), nullptr);
  EXPECT_NE(node_->getMarkerPositionNode(), nullptr);
  // Area 2 keeps anchor 05 inside its box: found one level down.
  node_->loadSurveyArea("gr/survey/anim/sa0002/sa0002_01.bin", "normal");
  ASSERT_EQ(node_->getMorvilSlots().size(), 6u);
  EXPECT_EQ(node_->getMorvilSlots()[5]->getName(), "null_morvil_05");
}

TEST_F(SurveyAreaNodeTest, ReloadKeepsTheHarvestingLayer) {
  node_->loadSurveyArea("gr/survey/anim/sa0001/sa0001_01.bin", "normal");
  engine::Node* layer = node_->getHarvestingNode();
  AnimationSpriteNode* first = node_->getAreaAnimation();
  node_->loadSurveyArea("gr/survey/anim/sa0001/sa0001_02.bin", "normal");
  EXPECT_NE(node_->getAreaAnimation(), first);
  // The old animation must be gone. The harvesting layer hangs below the box's "back" node and
  // does not count as a direct child.
  EXPECT_EQ(node_->getChildrenCount(), 1u);
  EXPECT_EQ(node_->getHarvestingNode(), layer);
  EXPECT_EQ(layer->getParent(), node_->getBox()->getNodeByName("back"));
  // Moving to the new box takes the layer off the old one, so it must have entered the running
  // scene again.
  EXPECT_TRUE(layer->isRunning());
}

TEST_F(SurveyAreaNodeTest, ArtworkWithoutABox) {
  node_->loadSurveyArea("gr/survey/anim/sa0001/sa0001_01.bin", "normal");
  // A copy, so the second load cannot change the value it is compared with.
  const engine::Rect before = node_->getTargetRect();
  node_->loadSurveyArea("gr/survey/anim/button_replant/Ui_marker.bin", "off");
  EXPECT_EQ(node_->getBox(), nullptr);
  // With no box loaded the call has to do nothing rather than reach through the null pointer.
  node_->shakeBox();
  // The layer outlives the box it hung on: it still exists but has no parent until artwork with a
  // box is loaded.
  EXPECT_EQ(node_->getHarvestingNode()->getParent(), nullptr);
  EXPECT_EQ(node_->getTargetRect(), before);
  EXPECT_EQ(node_->getMarkerPositionNode(), nullptr);
}

TEST_F(SurveyAreaNodeTest, ShakeBoxPlaysMoveThenNormal) {
  node_->loadSurveyArea("gr/survey/anim/sa0001/sa0001_01.bin", "normal");
  node_->shakeBox();
  EXPECT_TRUE(node_->getBox()->isPlaying());
  frames(30);
  EXPECT_TRUE(node_->getBox()->isPlaying());  // back on the looping "normal"
}

TEST_F(SurveyAreaNodeTest, GimmickTaps) {
  node_->loadSurveyArea("gr/survey/anim/sa0001/sa0001_01.bin", "normal");
  ASSERT_NE(node_->getGimmick(), nullptr);
  frames(1);
  engine::Touch on;
  engine::Touch off;
  // The gimmick is hit 200 right of and 260 above the node's position; the other touch lies in the
  // bottom left corner.
  place(on, 520.0f, 828.0f);
  place(off, 20.0f, 20.0f);
  node_->processTouch(nullptr, &off);
  EXPECT_EQ(node_->getGimmickTouchCount(), 0);
  // Counting goes on past the third tap, although the next test shows that later taps no longer
  // start an animation.
  for (int i = 1; i <= 5; ++i) {
    node_->processTouch(nullptr, &on);
    EXPECT_EQ(node_->getGimmickTouchCount(), i);
  }
  node_->resetGimmick();
  EXPECT_EQ(node_->getGimmickTouchCount(), 0);
  // The endless gimmick replays only after it stopped, and counts nothing.
  node_->loadSurveyArea("gr/survey/anim/sa0002/sa0002_01.bin", "normal");
  ASSERT_NE(node_->getGimmick(), nullptr);
  frames(1);
  node_->processTouch(nullptr, &on);
  EXPECT_EQ(node_->getGimmickTouchCount(), 0);
  frames(30);
  EXPECT_FALSE(node_->getGimmick()->isPlaying());
  node_->processTouch(nullptr, &on);
  EXPECT_TRUE(node_->getGimmick()->isPlaying());
}

// Animations of a gimmick file, by index (the file keeps them sorted by name).
std::string animationOf(AnimationSpriteNode* gimmick, const std::vector<std::string>& names) {
  const int index = gimmick->getAnimationIndex();
  // An index of -1 or one past the list gives "?", which fails the comparison instead of reading
  // outside the vector.
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "?";
}

// Taps one and two play "touch" and go back to "normal", tap three plays "action", later taps play
// nothing; a gimmick without "touch" acts at the first tap and then stays still.
TEST_F(SurveyAreaNodeTest, GimmickTapsPlayTouchThenActionOnce) {
  struct Row {
    const char* artwork;
    std::vector<std::string> names;
    std::vector<std::string> afterTap;  // the animation right after taps 1, 2, 3, 4
  } rows[] = {
      {"gr/survey/anim/sa0001/sa0001_01.bin", {"action", "normal", "touch"}, {"touch", "touch", "action", "action"}},
      {"gr/survey/anim/sa0001/sa0001_02.bin", {"action", "normal"}, {"action", "action", "action", "action"}},
  };
  engine::Touch on;
  place(on, 520.0f, 828.0f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.artwork);
    node_->loadSurveyArea(row.artwork, "normal");
    AnimationSpriteNode* gimmick = node_->getGimmick();
    ASSERT_NE(gimmick, nullptr);
    EXPECT_EQ(gimmick->hasAnimation("touch"), row.names.size() == 3);
    frames(1);
    for (size_t tap = 0; tap < row.afterTap.size(); ++tap) {
      const float frameBefore = gimmick->getCurrentFrameNumber();
      const int indexBefore = gimmick->getAnimationIndex();
      node_->processTouch(nullptr, &on);
      EXPECT_EQ(animationOf(gimmick, row.names), row.afterTap[tap]) << "tap " << tap + 1;
      // A replay shows as another index or as a frame number that fell back. On tap four "action"
      // keeps its index and its frame does not drop, so it counts as not restarted although the
      // name still matches.
      const bool restarted =
          gimmick->getAnimationIndex() != indexBefore || gimmick->getCurrentFrameNumber() < frameBefore;
      // The tap index is zero-based: with "touch" the first three taps play, without it only the
      // first.
      const bool plays = row.names.size() == 3 ? tap < 3 : tap == 0;
      EXPECT_EQ(restarted, plays) << "tap " << tap + 1;
      // Moves the animation off its first frame, so a replay at the next tap would be seen as a
      // lower frame number.
      frames(2);
      if (row.afterTap[tap] == "touch") {
        frames(20);  // the touch animation ends and "normal" follows
        EXPECT_EQ(animationOf(gimmick, row.names), "normal") << "tap " << tap + 1;
      }
    }
  }
}

}  // namespace
