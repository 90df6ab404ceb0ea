// The creature list: ids, pages and slots in their fixed order, cells and placeholders, the cell
// handler of each filter, new marks after a detail closes, the first-time message and the pictures.

#include "data/GameState.h"
#include "data/StringTableData.h"
#include "data/ZvkSurveyAreaId.h"
#include "dialogs/ChangeFavoriteMorvilDialog.h"
#include "dialogs/ChangeFigureDialog.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryDetail.h"
#include "library/LibraryList.h"
#include "library/LibraryUtils.h"
#include "platform/engine/Label.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using librarytest::LibraryFixture;
using Ids = std::vector<uint32_t>;

// Its "normal" and "mutant" animations tell the two sorts of placeholder apart.
constexpr const char* kPlaceholder = "gr/library/anim/Lib_list/Bg_line.bin";

// Lists are put straight on the modal layer without a bundle. They register their widgets in a
// table owned by the test, so that cells can be pressed by key.
class LibraryListTest : public LibraryFixture {
 protected:
  // Flag 10 marks the first-time message as done; left unset, the message would join the dialogs
  // that the tests count.
  void SetUp() override {
    LibraryFixture::SetUp();
    GameState::getInstance()->setCommonFlag(10);
  }
  // A list on the modal layer, stepped until idle.
  LibraryList* open(uint32_t area, bool appendZvk, MorvilDataUtils::Filter filter = MorvilDataUtils::Browse) {
    // The list adds its widgets to the shared table under keys made of area and slot, so a later
    // list for the same area takes over the keys they have in common.
    LibraryList* list = LibraryList::create(area, appendZvk, table, filter);
    EXPECT_NE(list, nullptr);
    if (!list) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(list));
    for (int i = 0; i < 60 && list->getState() != LibraryList::Idle; ++i) frame();
    EXPECT_EQ(list->getState(), LibraryList::Idle);
    return list;
  }
  // The node in the slot's anchor: a cell or a placeholder.
  static AnimationSpriteNode* slot(const LibraryList* list, size_t page, int position) {
    // Positions count from 0 but the anchors from 1: position 5 is "null_cell_6".
    engine::Node* anchor = list->getPages().at(page)->getNodeByName("null_cell_" + std::to_string(position + 1));
    return anchor->getChildren().empty() ? nullptr : dynamic_cast<AnimationSpriteNode*>(anchor->getChildren()[0]);
  }

  std::shared_ptr<AnimationUiFactory::UiTable> table = std::make_shared<AnimationUiFactory::UiTable>();
};

// Slots are numbered across pages, so "1_6" is the first slot of page 2, creature 9001, and still
// carries the area prefix 1.
TEST_F(LibraryListTest, IdsPagesAndSlotPrefixesKeepTheFixedOrder) {
  buildSampleSave();
  LibraryList* list = open(1, true);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getAreaMorvilIds(), (Ids{100, 200, 1101, 1102, 1103, 1104}));
  EXPECT_EQ(list->getZvkMorvilIds(), (Ids{9001, 9002}));
  ASSERT_EQ(list->getPageIds(), (std::vector<Ids>{{100, 200, 1101, 1102, 1103, 1104}, {9001, 9002}}));
  EXPECT_EQ(labelText(list->getPages()[0]->getNodeByName("null_page_position")), "1/2");
  EXPECT_EQ(labelText(list->getPages()[1]->getNodeByName("null_page_position")), "2/2");
  EXPECT_EQ(list->getPageNumberLabel()->getString(), "1/2");
  struct Key {
    const char* key;
    bool exists;
  };
  // A missing key means that the slot is a plain placeholder. 1102 in slot 3 and 9002 in slot 7
  // were not harvested and have no button; 1104 in slot 5 was not either, but as a mutant it
  // offers a hint.
  const Key keys[] = {{"1_0_button_cell", true},       {"1_2_button_cell", true},      {"1_3_button_cell", false},
                      {"1_3_hint_button_hint", false}, {"1_5_hint_button_hint", true}, {"1_6_button_cell", true},
                      {"1_7_button_cell", false}};
  for (const Key& k : keys) EXPECT_EQ(table->find(k.key) != nullptr, k.exists) << k.key;
  // These are the ids a detail pages through, so 1102, 1104 and 9002 are skipped there although
  // they hold slots here.
  EXPECT_EQ(list->getHarvestedMorvilIds(), (Ids{100, 200, 1101, 1103, 9001}));

  // No frames are needed between these swipes: unlike the detail, the list accepts a new swipe at
  // once. The second one wraps from the last page to the first.
  swipe(true);
  EXPECT_EQ(list->getPageNumberLabel()->getString(), "2/2");
  swipe(true);
  EXPECT_EQ(list->getPageNumberLabel()->getString(), "1/2");
  swipe(false);
  EXPECT_EQ(list->getPageNumberLabel()->getString(), "2/2");
  EXPECT_EQ(sounds(), 3u);

  // A one-page list still turns (to itself) with the sound.
  list->setVisible(false);
  LibraryList* single = open(ZvkSurveyAreaId, false);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->getPageIds(), (std::vector<Ids>{{9001, 9002}}));
  swipe(true);
  EXPECT_EQ(single->getCurrentPageIndex(), 0);
  EXPECT_EQ(sounds(), 4u);
  EXPECT_EQ(list->getPageNumberLabel()->getString(), "2/2") << "the hidden list kept its page";
}

// Favorite asks for the license bonus and Figure for the heart bonus, and the kind must also be
// harvested in that very area. So 100, harvested in both areas, appears in both, while 1201
// appears only in area 2.
TEST_F(LibraryListTest, FiltersKeepOnlyKindsHarvestedHereWithTheirBonus) {
  buildSampleSave();
  setFlags(1101, MorvilSurveyState::BonusLicense);
  setFlags(100, MorvilSurveyState::BonusHeart | MorvilSurveyState::BonusLicense);
  setFlags(1201, MorvilSurveyState::BonusHeart);
  setFlags(9001, MorvilSurveyState::BonusHeart);
  struct Case {
    uint32_t area;
    MorvilDataUtils::Filter filter;
    Ids ids;
  };
  const Case cases[] = {
      {1, MorvilDataUtils::Favorite, {100, 1101}},        {1, MorvilDataUtils::Figure, {100}},
      {2, MorvilDataUtils::Figure, {100, 1201}},          {2, MorvilDataUtils::Favorite, {100}},
      {ZvkSurveyAreaId, MorvilDataUtils::Figure, {9001}}, {ZvkSurveyAreaId, MorvilDataUtils::Favorite, {}},
  };
  for (const Case& c : cases) {
    // The lists are not shown, as the ids are already settled when create returns.
    LibraryList* list = LibraryList::create(c.area, false, table, c.filter);
    ASSERT_NE(list, nullptr);
    const Ids& ids = c.area == ZvkSurveyAreaId ? list->getZvkMorvilIds() : list->getAreaMorvilIds();
    EXPECT_EQ(ids, c.ids) << c.area << " filter " << c.filter;
  }
}

// Slots 3 and 5 are the unharvested 1102 and 1104. Their placeholders have no "new" node at all,
// whereas the cell of 200, already identified, has one that is hidden.
TEST_F(LibraryListTest, HarvestedKindsGetCellsOthersPlaceholdersAndAMutantItsHint) {
  buildSampleSave();
  GameState* state = GameState::getInstance();
  state->getSurveyAreaState(1)->identify(200);
  LibraryList* list = open(1, false);
  ASSERT_NE(list, nullptr);
  struct Case {
    int position;
    bool cell;
    bool isNew;
  };
  const Case cases[] = {{0, true, true},   {1, true, false}, {2, true, true},
                        {3, false, false}, {4, true, true},  {5, false, false}};
  for (const Case& c : cases) {
    AnimationSpriteNode* node = slot(list, 0, c.position);
    ASSERT_NE(node, nullptr) << c.position;
    engine::Node* mark = node->getNodeByName("new");
    EXPECT_EQ(mark != nullptr, c.cell) << c.position;
    if (mark) {
      EXPECT_EQ(mark->isVisible(), c.isNew) << c.position;
    }
  }
  // 1101: harvested 5 of its last threshold 8.
  const engine::Node* bar = slot(list, 0, 2)->getNodeByName("bar_color");
  // The bar covers what is still to be harvested and shrinks from scale 2 to 0: 5 of 8 leaves 2 *
  // 3 / 8 = 0.75.
  EXPECT_FLOAT_EQ(bar->getScaleX(), 2.0f * (1.0f - 5.0f / 8.0f));
  EXPECT_EQ(labelText(slot(list, 0, 2)->getNodeByName("null_number")),
            "5" + StringTableData::getInstance()->getString("MORVIL_UNIT"));
  EXPECT_TRUE(plays(slot(list, 0, 3), kPlaceholder, "normal"));
  EXPECT_TRUE(plays(slot(list, 0, 5), kPlaceholder, "mutant"));

  ASSERT_TRUE(press(*table, "1_5_hint_button_hint"));
  const auto messages = modals<MessageDialog>();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->getMessageId(), "MUTATION_HINT");
}

TEST_F(LibraryListTest, AHarvestWithoutASurveyRecordCountsZero) {
  buildSampleSave();
  // Drops the survey record but leaves the area's harvest of 1103, which alone decides that slot 4
  // gets a cell. The count then falls back to 0 and the bar stays at its full scale of 2.
  GameState::getInstance()->morvilSurveyStates.erase(1103);
  LibraryList* list = open(1, false);
  ASSERT_NE(list, nullptr);
  const AnimationSpriteNode* cell = slot(list, 0, 4);
  ASSERT_NE(cell->getNodeByName("new"), nullptr);
  EXPECT_EQ(labelText(cell->getNodeByName("null_number")),
            "0" + StringTableData::getInstance()->getString("MORVIL_UNIT"));
  EXPECT_FLOAT_EQ(cell->getNodeByName("bar_color")->getScaleX(), 2.0f);
}

TEST_F(LibraryListTest, TheCellHandlerFollowsTheFilterAndTheBookStaysOpen) {
  buildSampleSave();
  setFlags(1101, MorvilSurveyState::BonusLicense | MorvilSurveyState::BonusHeart);
  setFlags(9001, MorvilSurveyState::BonusLicense | MorvilSurveyState::BonusHeart);

  LibraryList* browse = open(1, true);
  ASSERT_NE(browse, nullptr);
  ASSERT_TRUE(press(*table, "1_2_button_cell"));
  auto details = modals<LibraryDetail>();
  ASSERT_EQ(details.size(), 1u);
  // The index counts harvested creatures, not slots; the two agree here because no placeholder
  // comes before 1101.
  EXPECT_EQ(details[0]->getCurrentIndex(), 2) << "1101 among 100, 200, 1101, 1103, 9001";
  // Gives the detail time to open, since closeDialog is ignored while it is still entering.
  frame(30);
  details[0]->closeDialog();
  frameUntilGone(details[0]);
  EXPECT_NE(browse->getParent(), nullptr);

  struct Case {
    MorvilDataUtils::Filter filter;
    uint32_t area;
    const char* key;
    MorvilParam expected;
    // Points to the field the dialog should write, so that one loop can check both the favorite
    // and the figure record.
    MorvilParam GameState::*record;
  };
  // Under a filter 1101 is the only kind left in area 1 and moves from slot 2 to slot 0. The key
  // "1_0_button_cell" belonged to 100 in the browsing list, so a stale widget would open a detail
  // and fail the last check.
  const Case cases[] = {
      {MorvilDataUtils::Favorite, 1, "1_0_button_cell", {1101, 1}, &GameState::favoriteMorvil},
      {MorvilDataUtils::Figure, 1, "1_0_button_cell", {1101, 1}, &GameState::figureMorvil},
      {MorvilDataUtils::Favorite,
       ZvkSurveyAreaId,
       "9999_0_button_cell",
       {9001, ZvkSurveyAreaId},
       &GameState::favoriteMorvil},
  };
  for (const Case& c : cases) {
    LibraryList* list = open(c.area, false, c.filter);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(press(*table, c.key)) << c.key;
    // at(0) throws when the expected dialog did not open. It finds the current one because the
    // previous round waited for its dialog to go.
    NewDialog* dialog = c.filter == MorvilDataUtils::Favorite
                            ? static_cast<NewDialog*>(modals<ChangeFavoriteMorvilDialog>().at(0))
                            : static_cast<NewDialog*>(modals<ChangeFigureDialog>().at(0));
    for (int i = 0; i < 60 && dialog->getState() != NewDialog::Open; ++i) frame();
    // The dialog hands out its table as const, while pressing needs a mutable one.
    press(const_cast<AnimationUiFactory::UiTable&>(dialog->getUiTable()), "button_yes");
    frameUntilGone(dialog);
    EXPECT_EQ(GameState::getInstance()->*c.record, c.expected) << c.key;
    EXPECT_NE(list->getParent(), nullptr);
    EXPECT_TRUE(modals<LibraryDetail>().empty());
  }
}

TEST_F(LibraryListTest, ClosingADetailHidesTheViewedMarksAndMarksTheCachedFlagsDirty) {
  buildSampleSave();
  GameState* state = GameState::getInstance();
  LibraryList* list = open(1, true);
  ASSERT_NE(list, nullptr);
  // Asking also refreshes the cached flags, so a dirty flag found later must come from closing the
  // detail.
  EXPECT_TRUE(state->isNewMorvilAvailableIn(1));
  EXPECT_TRUE(state->isNewMorvilAvailableIn(ZvkSurveyAreaId));

  // Viewing 9001 only: its mark goes, the ZVK flag is recomputed, area 1 keeps its new creatures.
  ASSERT_TRUE(press(*table, "1_6_button_cell"));
  LibraryDetail* detail = modals<LibraryDetail>().at(0);
  frame(30);
  detail->closeDialog();
  frameUntilGone(detail);
  EXPECT_FALSE(list->getNewMarks().at(9001)->isVisible());
  EXPECT_TRUE(list->getNewMarks().at(100)->isVisible());
  // Has to be read before area 1 is asked again two lines below, because that call recomputes the
  // flag and clears the dirty mark.
  EXPECT_TRUE(state->morvilNewFlagCache.getSurveyAreaCache(1).isDirty);
  EXPECT_FALSE(state->isNewMorvilAvailableIn(ZvkSurveyAreaId));
  EXPECT_TRUE(state->isNewMorvilAvailableIn(1));

  // Nothing new viewed: nothing marked dirty.
  ASSERT_TRUE(press(*table, "1_6_button_cell"));
  detail = modals<LibraryDetail>().at(0);
  frame(30);
  detail->closeDialog();
  frameUntilGone(detail);
  // 9001 was viewed the first time, so this detail reports an empty set and the cache is left
  // alone.
  EXPECT_FALSE(state->morvilNewFlagCache.getSurveyAreaCache(1).isDirty);

  // A new harvest marks the area's flag at once.
  harvestIn(2, 1202);
  EXPECT_TRUE(state->isNewMorvilAvailableIn(2));
}

TEST_F(LibraryListTest, TheFirstTimeMessageShowsUntilClosedOnce) {
  GameState* state = GameState::getInstance();
  // Undoes the flag set in SetUp, to play a first visit.
  state->unsetCommonFlag(10);
  buildSampleSave();
  LibraryList* list = open(1, false);
  ASSERT_NE(list, nullptr);
  auto messages = modals<MessageDialog>();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->getMessageId(), "TUTORIAL_LIBRARY");
  // The flag is written when the message closes, not when it appears, so leaving the game in
  // between would show the message again.
  EXPECT_FALSE(state->isCommonFlagSet(10));
  for (int i = 0; i < 60 && messages[0]->getState() != NewDialog::Open; ++i) frame();
  messages[0]->closeDialog();
  frameUntilGone(messages[0]);
  EXPECT_TRUE(state->isCommonFlagSet(10));
  ASSERT_NE(open(2, false), nullptr);
  EXPECT_TRUE(modals<MessageDialog>().empty());
}

TEST_F(LibraryListTest, PicturesLoadOnceWhenTheirPageFirstShowsAndAPendingLoadOutlivesItsPage) {
  buildSampleSave();
  LibraryList* list = open(1, true);
  ASSERT_NE(list, nullptr);
  engine::Node* first = slot(list, 0, 0)->getNodeByName("null_mrv_pic");
  engine::Node* zvk = slot(list, 1, 0)->getNodeByName("null_mrv_pic");
  ASSERT_EQ(first->getChildrenCount(), 1u);
  EXPECT_EQ(zvk->getChildrenCount(), 0u) << "page 2 not shown yet";
  EXPECT_EQ(first->getChildren()[0]->getScale(), 0.5f);
  // Page 2 is shown twice before its picture has had a frame to arrive. A load started at each
  // showing would leave two pictures under the anchor.
  swipe(true);
  swipe(false);
  swipe(true);
  frame(3);
  EXPECT_EQ(zvk->getChildrenCount(), 1u) << "loaded once";
  EXPECT_EQ(first->getChildrenCount(), 1u);

  // Closed while a load is pending.
  LibraryList* other = open(2, false);
  ASSERT_NE(other, nullptr);
  // Takes the list away without closing it. No check follows the last frames: getting through them
  // without a crash is the test, as a load that finishes late must not touch the removed cells.
  other->removeFromParent();
  frame(3);
}

}  // namespace

namespace {

TEST(LibraryPageGroupsTest, SixToAPageWithTheRestOnTheLastPage) {
  struct Case {
    size_t ids;
    std::vector<size_t> pages;
  };
  // 12 ids: an area's 100, 200 and ten rare kinds; 7: six index entries and the ZVK set.
  const Case cases[] = {{0, {}}, {1, {1}}, {6, {6}}, {7, {6, 1}}, {12, {6, 6}}, {13, {6, 6, 1}}};
  for (const Case& c : cases) {
    std::vector<uint32_t> ids;
    // The ids are distinct and rising, so a lost, repeated or swapped one shows up when the groups
    // are joined again.
    for (size_t i = 0; i < c.ids; ++i) ids.push_back(static_cast<uint32_t>(100 + i));
    const auto groups = libraryutils::pageGroups(ids, LibraryList::MorvilsPerPage);
    std::vector<size_t> sizes;
    std::vector<uint32_t> joined;
    for (const auto& group : groups) {
      sizes.push_back(group.size());
      joined.insert(joined.end(), group.begin(), group.end());
    }
    EXPECT_EQ(sizes, c.pages) << c.ids;
    EXPECT_EQ(joined, ids) << "order kept, " << c.ids;
  }
}

}  // namespace
