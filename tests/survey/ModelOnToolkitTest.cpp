// The gameplay model on real animation sprite nodes over the sample pack's animation files.
#include "survey/ModelNodes.h"
#include "survey/SurveyAreaNode.h"

#include <gtest/gtest.h>

#include "data/GameState.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "platform/engine/Scene.h"
#include "tests/model/ModelTestBed.h"
#include "tests/support/TempDir.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/EffectCache.h"

namespace {

using namespace GameObject;

// services_ is declared before bed_ because the bed is given its address. TearDown drops the bed
// before the file paths are restored.
class ModelOnToolkitTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    bed_ = std::make_unique<modeltest::ModelTestBed>(&services_);
  }
  void TearDown() override {
    bed_.reset();
    WritableFolderTest::TearDown();
  }
  ToolkitModelServices services_;
  std::unique_ptr<modeltest::ModelTestBed> bed_;
};

TEST_F(ModelOnToolkitTest, SampleFilesHaveWhatTheModelNeeds) {
  for (const char* path :
       {"gr/morvil/anim/morvil/mrv00.bin", "gr/morvil/anim/Mold/Mold_circle.bin", "gr/morvil/anim/Mold/Mold_cloud.bin",
        "gr/morvil/anim/Mold/Mold_square.bin", "gr/survey/anim/button_replant/Ui_harvest.bin",
        "gr/survey/anim/button_replant/Ui_scop.bin", "gr/survey/anim/button_replant/Ui_marker.bin"}) {
    EXPECT_NE(ToolkitAnimationNode::create(path, ""), nullptr) << path;
  }
  ToolkitAnimationNode* creature = ToolkitAnimationNode::create("gr/morvil/anim/morvil/mrv00.bin", "none");
  ASSERT_NE(creature, nullptr);
  EXPECT_NE(creature->getNodeByName("null_adult"), nullptr);
  EXPECT_NE(creature->getNodeByNameRecursive("part 2"), nullptr);
  EXPECT_EQ(creature->getCurrentAnimation(), "none");
  for (uint32_t area = 1; area <= 5; ++area) {
    for (const char* weather : {"01", "02"}) {
      // Area 1 with weather 01 gives gr/survey/anim/sa0001/sa0001_01.bin; five areas and two
      // weathers make ten files.
      char path[64];
      std::snprintf(path, sizeof path, "gr/survey/anim/sa%04u/sa%04u_%s.bin", area, area, weather);
      AnimationSpriteNode* artwork = AnimationSpriteNode::create(path, "normal");
      ASSERT_NE(artwork, nullptr) << path;
      EXPECT_NE(artwork->getNodeByName("slot_00"), nullptr) << path;
      // slot_00 is looked up on the artwork itself, while the names that follow are looked up
      // inside box, which must be an animation sprite too.
      auto* box = dynamic_cast<AnimationSpriteNode*>(artwork->getNodeByName("box"));
      ASSERT_NE(box, nullptr) << path;
      for (const char* name : {"back", "vanish", "target", "null_marker_pos"}) {
        EXPECT_NE(box->getNodeByName(name), nullptr) << path << " " << name;
      }
      // This scale matches the width of 160 that the next test expects from target_rect().
      EXPECT_FLOAT_EQ(box->getNodeByName("target")->getScaleX(), 160.0f);
    }
  }
}

TEST_F(ModelOnToolkitTest, RoadOfOneTapOnRealNodes) {
  // The effects are loaded before the area, whose first slot is expected below to hold one; the
  // shared cache is cleared again at the end.
  EffectCache::getInstance()->preloadEffects();
  // The real area node in place of the bed's artwork.
  SurveyAreaNode* areaNode = SurveyAreaNode::create();
  areaNode->setPosition(320.0f, 568.0f);
  bed_->scene->addChild(areaNode);
  // A new model replaces the bed's, so the observer has to be added to the new area. The node is
  // set before the area is loaded.
  bed_->model = std::make_unique<GameModel>();
  bed_->area().addObserver(bed_->observer);
  bed_->model->setSurveyAreaNode(areaNode);
  bed_->model->loadSurveyArea(1);
  // The node stands at x 320 and the rectangle is 160 wide, so it runs from 240 to 400, centred on
  // the node.
  EXPECT_EQ(bed_->area().target_rect(), engine::Rect(240.0f, 288.0f, 160.0f, 80.0f));
  EXPECT_EQ(bed_->area().getHarvestButton()->getParent(), areaNode->getMarkerPositionNode());
  EXPECT_NE(bed_->area().getSlots()[0]->getSlotEffect(), nullptr);  // "eff_leaf" from the effect list
  SurveyArea& area = bed_->area();
  ASSERT_EQ(area.getSlots().size(), 8u);
  auto* node = dynamic_cast<ToolkitAnimationNode*>(area.getSlots()[0]->getMorvil()->getNode());
  ASSERT_NE(node, nullptr);
  area.feedFood(0);
  bed_->frame();
  bed_->away(60.0);
  bed_->frame();
  int adult = -1;
  // The test does not assume which slot grows up: it takes the first adult one, and adult stays -1
  // if there is none.
  for (size_t i = 0; i < area.getSlots().size() && adult < 0; ++i) {
    if (area.getSlots()[i]->getMorvilState() == kStateAdult) adult = static_cast<int>(i);
  }
  ASSERT_GE(adult, 0);
  MorvilSlot& slot = *area.getSlots()[static_cast<size_t>(adult)];
  // Forgets the calls made while growing, so that calls[1] below counts from the tap.
  bed_->observer->clear();
  EXPECT_TRUE(area.onTouchBegan(bed_->touchOnSlot(static_cast<size_t>(adult))));
  EXPECT_EQ(slot.getMorvilState(), kStateHarvesting);
  bool flewInTheLayer = false;
  int frames = 0;
  // The cap of 600 frames makes a harvest that never ends fail the state check after the loop
  // instead of hanging.
  while (slot.getMorvilState() != kStateHarvested && frames < 600) {
    // Checked before every step and remembered, because the creature may be in the harvesting
    // layer for only part of the harvest.
    flewInTheLayer = flewInTheLayer || slot.getMorvil()->getNode()->getParent() == areaNode->getHarvestingNode();
    bed_->frame();
    ++frames;
  }
  EXPECT_EQ(slot.getMorvilState(), kStateHarvested);
  EXPECT_GT(frames, 12);  // the harvest and launch animations ran on the real player
  EXPECT_TRUE(flewInTheLayer);
  ASSERT_GE(bed_->observer->calls.size(), 2u);
  // rfind from position 0 is a prefix test, so whatever follows the word is ignored.
  EXPECT_EQ(bed_->observer->calls[1].rfind("harvested", 0), 0u);
  bed_->frame();
  EXPECT_EQ(slot.getMorvilState(), kStateNone);
  EffectCache::getInstance()->clear();
}

}  // namespace
