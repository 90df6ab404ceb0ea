// The collection book index: which areas and the ZVK set are listed for each filter, its page, the
// entries opening their bundles with the filter unchanged, its states and the entries' new marks.

#include "data/GameState.h"
#include "data/StringTableData.h"
#include "data/SurveyAreaListData.h"
#include "data/ZvkSurveyAreaId.h"
#include "dialogs/DialogUtils.h"
#include "library/LibraryBundle.h"
#include "library/LibraryList.h"
#include "library/LibraryTableOfContents.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using librarytest::LibraryFixture;
using Ids = std::vector<uint32_t>;

class LibraryTableOfContentsTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    GameState::getInstance()->setCommonFlag(10);
  }
  // The index is idle only after its entering frames, so this plays at most 60 of them; the bound
  // ends the loop if it never gets there, and the expectation after it then fails. Call it only
  // where the filter admits at least one entry, since create returns null for an empty list.
  LibraryTableOfContents* open(MorvilDataUtils::Filter filter) {
    LibraryTableOfContents* index = LibraryTableOfContents::create(1, filter);
    EXPECT_NE(index, nullptr);
    if (!index) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(index));
    for (int i = 0; i < 60 && index->getState() != LibraryTableOfContents::Idle; ++i) frame();
    EXPECT_EQ(index->getState(), LibraryTableOfContents::Idle);
    return index;
  }
  static LibraryBundle* bundleOf(const LibraryTableOfContents* index) {
    for (engine::Node* node : index->getChildren()) {
      if (auto* bundle = dynamic_cast<LibraryBundle*>(node)) return bundle;
    }
    return nullptr;
  }
  // Position counts from 0 while the anchors' names count from 1, so position 5 is looked up as
  // null_content_6. The entry is the anchor's first child, and an anchor without children gives
  // null.
  static AnimationSpriteNode* entry(const LibraryTableOfContents* index, int position) {
    engine::Node* anchor = index->getPages().at(0)->getNodeByName("null_content_" + std::to_string(position + 1));
    return anchor->getChildren().empty() ? nullptr : dynamic_cast<AnimationSpriteNode*>(anchor->getChildren()[0]);
  }
};

TEST_F(LibraryTableOfContentsTest, EntriesAreTheAreasWithARecordAndAnAdmittedCreatureThenTheZvkSet) {
  GameState* state = GameState::getInstance();
  struct Case {
    const char* name;
    std::function<void()> setUp;
    MorvilDataUtils::Filter filter;
    Ids entries;
  };
  const Case cases[] = {
      {"fresh game", [] {}, MorvilDataUtils::Browse, {1}},
      {"fresh game, favourite", [] {}, MorvilDataUtils::Favorite, {}},
      {"sample save", [] { buildSampleSave(); }, MorvilDataUtils::Browse, {1, 2, 3, ZvkSurveyAreaId}},
      {"sample save, favourite", [] { buildSampleSave(); }, MorvilDataUtils::Favorite, {}},
      {"licence bonus in area 2",
       [] {
         buildSampleSave();
         setFlags(1201, MorvilSurveyState::BonusLicense);
       },
       MorvilDataUtils::Favorite,
       {2}},
      {"heart bonus on a kind of both areas and a ZVK creature",
       [] {
         buildSampleSave();
         // The flag belongs to the kind, not to an area, so this single flag on 100 lists both
         // area 1 and area 2, while the one on 9001 brings in the ZVK set.
         setFlags(100, MorvilSurveyState::BonusHeart);
         setFlags(9001, MorvilSurveyState::BonusHeart);
       },
       MorvilDataUtils::Figure,
       {1, 2, ZvkSurveyAreaId}},
      {"heart bonus on an area kind never harvested in area 3",
       [] {
         buildSampleSave();
         // Kind 1101 brings in area 1 alone; area 3 stays out because a flag on the kind does not
         // replace a harvest in the area.
         setFlags(1101, MorvilSurveyState::BonusHeart);
       },
       MorvilDataUtils::Figure,
       {1}},
      {"ZVK bonus without a harvest",
       [] {
         buildSampleSave();
         // The flag alone does not qualify a ZVK creature: with its harvest count at 0 the bonus
         // is ignored and the list is empty.
         GameState::getInstance()->morvilSurveyStates[9001].count = 0;
         setFlags(9001, MorvilSurveyState::BonusHeart);
       },
       MorvilDataUtils::Figure,
       {}},
  };
  for (const Case& c : cases) {
    // Starts each case from a fresh state, or the flags and harvests of the case before would add
    // entries to this one.
    state->initialize();
    c.setUp();
    EXPECT_EQ(LibraryTableOfContents::entryIds(c.filter), c.entries) << c.name;
    LibraryTableOfContents* index = LibraryTableOfContents::create(1, c.filter);
    // No entries means no index: create must return null exactly when the id list is empty, so a
    // caller can tell that nothing qualifies.
    EXPECT_EQ(index != nullptr, !c.entries.empty()) << c.name;
  }
}

TEST_F(LibraryTableOfContentsTest, OnePageHoldsTheEntriesNamedAndMarkedAndIgnoresSwipes) {
  buildSampleSave();
  // Adds areas 4 and 5 to the three of the sample save; with the ZVK set that makes six entries on
  // one page, areas 1 to 5 at positions 0 to 4 and the set at 5.
  harvestIn(4, 100);
  harvestIn(5, 100);
  GameState::getInstance()->surveyAreaId = 1;
  LibraryTableOfContents* index = open(MorvilDataUtils::Browse);
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->getPages().size(), 1u);
  EXPECT_EQ(labelText(index->getPages()[0]->getNodeByName("null_page_position")), "1/1");
  for (int position = 0; position < 6; ++position) {
    const AnimationSpriteNode* node = entry(index, position);
    ASSERT_NE(node, nullptr) << position;
    EXPECT_EQ(node->getNodeByName("zvk")->isVisible(), position == 5) << position;
  }
  EXPECT_EQ(labelText(entry(index, 5)->getNodeByName("null_survey_name")),
            StringTableData::getInstance()->getString("ZVK"));
  EXPECT_EQ(labelText(entry(index, 1)->getNodeByName("null_survey_name")),
            SurveyAreaListData::getInstance()->getSurveyAreaName(2, ""));
  swipe(true);
  swipe(false);
  EXPECT_EQ(index->getCurrentPageIndex(), 0);
  EXPECT_EQ(sounds(), 0u);
}

TEST_F(LibraryTableOfContentsTest, AnEntryOpensItsBundleWithTheFilterAndASwipeCancelsAHeldEntry) {
  buildSampleSave();
  setFlags(100, MorvilSurveyState::BonusHeart);
  LibraryTableOfContents* index = open(MorvilDataUtils::Figure);
  ASSERT_NE(index, nullptr);

  // Held, then swiped away: nothing opens.
  const engine::Node* anchor = index->getPages()[0]->getNodeByName("null_content_2");
  const engine::Vec2 at = anchor->getParent()->convertToWorldSpace(anchor->getPosition());
  view()->touchBegan(0, at);
  // An active id other than -1 shows that the touch did land on the entry; without it the cancel
  // below would pass even for a touch beside it.
  EXPECT_NE(index->getUiTable().activeId, -1);
  view()->touchMoved(0, at + engine::Vec2(0, 20));
  view()->touchMoved(0, at + engine::Vec2(-300, 20));
  EXPECT_EQ(index->getUiTable().activeId, -1);
  view()->touchEnded(0, at + engine::Vec2(-300, 20));
  EXPECT_EQ(bundleOf(index), nullptr);

  tap(at);
  LibraryBundle* bundle = bundleOf(index);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->getLocalZOrder(), LibraryTableOfContents::BundleZOrder);
  EXPECT_EQ(bundle->getZvkList(), nullptr);
  // 1201 is also a kind of area 2 but has no heart bonus, so its absence shows that the bundle got
  // the figure filter and not the browsing one.
  EXPECT_EQ(bundle->getAreaList()->getAreaMorvilIds(), (Ids{100})) << "area 2 with the figure filter";

  // Back closes the bundle only; the index stays.
  frame(20);
  back();
  EXPECT_TRUE(bundle->isClosing());
  frameUntilGone(bundle);
  EXPECT_EQ(index->getState(), LibraryTableOfContents::Idle);
  EXPECT_NE(index->getParent(), nullptr);
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(LibraryTableOfContentsTest, CloseAndBackActOnlyWhileIdleAndRemovalWaitsForTheFadeAndTheCover) {
  buildSampleSave();
  LibraryTableOfContents* index = LibraryTableOfContents::create(1, MorvilDataUtils::Browse);
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(DialogUtils::showAsModal(index));
  // Both ways of closing are tried during the entrance; neither may start the leave or queue one,
  // as the index still has to reach Idle afterwards.
  back();
  index->closeDialog();
  EXPECT_EQ(index->getState(), LibraryTableOfContents::Entering);
  for (int i = 0; i < 60 && index->getState() != LibraryTableOfContents::Idle; ++i) frame();
  back();
  EXPECT_EQ(index->getState(), LibraryTableOfContents::Leaving);
  // A second back during the leave changes nothing, and the empty keysBelow at the end shows that
  // ignored keys are swallowed and not passed to what lies below.
  back();
  frame();
  EXPECT_NE(index->getParent(), nullptr) << "the fade and the cover's leave still run";
  frameUntilGone(index);
  EXPECT_TRUE(keysBelow.empty());
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(LibraryTableOfContentsTest, EntryMarksFollowTheCachedNewFlagsOnTheNextFrame) {
  buildSampleSave();
  GameState* state = GameState::getInstance();
  LibraryTableOfContents* index = open(MorvilDataUtils::Browse);
  ASSERT_NE(index, nullptr);
  engine::Node* area2 = entry(index, 1)->getNodeByName("notification");
  engine::Node* area3 = entry(index, 2)->getNodeByName("notification");
  engine::Node* zvk = entry(index, 3)->getNodeByName("notification");
  EXPECT_TRUE(area2->isVisible());
  EXPECT_FALSE(area3->isVisible());
  EXPECT_TRUE(zvk->isVisible());

  // Clears the reasons for both marks in the state alone; the index keeps drawing from the cached
  // answer until the cache is marked dirty.
  for (const uint32_t id : {100u, 1201u}) state->getSurveyAreaState(2)->identify(id);
  state->getMorvilSurveyState(9001)->flags |= MorvilSurveyState::Viewed;
  frame();
  EXPECT_TRUE(area2->isVisible()) << "cached until marked dirty";
  state->setNewMorvilCacheDirty(2);
  state->setNewMorvilCacheDirty(ZvkSurveyAreaId);
  frame();
  EXPECT_FALSE(area2->isVisible());
  EXPECT_FALSE(zvk->isVisible());
}

}  // namespace
