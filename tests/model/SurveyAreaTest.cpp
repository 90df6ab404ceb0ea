#include "model/SurveyArea.h"

#include <gtest/gtest.h>

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "tests/model/ModelTestBed.h"
#include "tests/support/TempDir.h"

namespace modeltest {
namespace {

using GameObject::kStateAdult;
using GameObject::kStateNone;

class SurveyAreaTest : public testsupport::WritableFolderTest {
 protected:
  std::unique_ptr<ModelTestBed> bed_;
  void SetUp() override {
    WritableFolderTest::SetUp();
    bed_ = std::make_unique<ModelTestBed>();
  }
  void TearDown() override {
    bed_.reset();
    WritableFolderTest::TearDown();
  }
  GameState& state() { return *GameState::getInstance(); }
};

TEST_F(SurveyAreaTest, LoadingAreaOneBuildsItsSlotsAndReports) {
  bed_->open(1);
  SurveyArea& area = bed_->area();
  ASSERT_EQ(area.getSlots().size(), 8u);
  EXPECT_EQ(bed_->areaNode->loadedPath, "gr/survey/anim/sa0001/sa0001_01.bin");
  EXPECT_EQ(area.getSlots()[0]->getNeighbours(), (std::vector<int32_t>{1}));
  EXPECT_EQ(area.getSlots()[1]->getNeighbours(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(area.getSlots()[3]->getNeighbours(), (std::vector<int32_t>{2}));
  EXPECT_TRUE(area.getSlots()[4]->getNeighbours().empty());
  EXPECT_EQ(area.getSlots()[3]->getSlotAttribute(), 1u);
  EXPECT_EQ(area.getSlots()[0]->getEffectName(), "eff_leaf");
  EXPECT_EQ(area.getLottery().getRareRate(), 400);
  EXPECT_EQ(area.getLottery().getZvkRate(), 16);
  EXPECT_EQ(area.getMoldRate(), 64);
  EXPECT_EQ(bed_->observer->calls, (std::vector<std::string>{"loaded 1 sunny", "nutrientsRatio 0.000"}));
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bed_->creature(i).getState(), kStateNone);
  EXPECT_EQ(area.getHarvestButton()->getParent(), bed_->areaNode->getMarkerPositionNode());
  EXPECT_EQ(area.getScopNode()->getParent(), bed_->areaNode);
}

}  // namespace
}  // namespace modeltest
