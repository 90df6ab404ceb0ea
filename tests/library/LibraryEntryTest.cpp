// The ways into the collection book and the licence card from the survey screen and the room, on a
// running scene base: the three filters from their entry points and the messages when none qualifies.

#include "data/GameState.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryBundle.h"
#include "library/LibraryEntry.h"
#include "library/LibraryList.h"
#include "library/LibraryTableOfContents.h"
#include "library/LicenseCardDialog.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using librarytest::LibraryFixture;
using Ids = std::vector<uint32_t>;

// Starts at the entry functions the game screens call and reads the result from the modal layer,
// so filter, index, bundle and lists are tested as one chain.
class LibraryEntryTest : public LibraryFixture {
 protected:
  // The flags go in after the base SetUp, which resets the game state and would wipe them. With
  // flag 10 unset, a list would put its first-time message on the modal layer.
  void SetUp() override {
    LibraryFixture::SetUp();
    GameState::getInstance()->setCommonFlag(10);
    GameState::getInstance()->setCommonFlag(LicenseCardDialog::ExplainedFlag);
  }
  // Opens the index's entry for the area and returns its bundle.
  LibraryBundle* openEntry(LibraryTableOfContents* index, uint32_t area) {
    // Waits for the index to become idle before pressing. The key is the area number plus a
    // suffix, such as "2_button_content".
    for (int i = 0; i < 60 && index->getState() != LibraryTableOfContents::Idle; ++i) frame();
    EXPECT_TRUE(press(index->getUiTable(), std::to_string(area) + "_button_content"));
    // The bundle is a child of the index itself, not of the modal layer, so modals() would not
    // find it. Null means that the press opened nothing.
    for (engine::Node* child : index->getChildren()) {
      if (auto* bundle = dynamic_cast<LibraryBundle*>(child)) return bundle;
    }
    return nullptr;
  }
};

TEST_F(LibraryEntryTest, TheSurveyScreenOpensTheAreaBundleWithTheZvkSwitch) {
  buildSampleSave();
  ASSERT_TRUE(libraryentry::openSurveyBook(*scene, 2));
  const auto bundles = modals<LibraryBundle>();
  ASSERT_EQ(bundles.size(), 1u);
  // Browsing lists kinds that have not been harvested too: the save has only 100 and 1201 in area
  // 2, and 9001 but not 9002.
  EXPECT_EQ(bundles[0]->getAreaList()->getAreaMorvilIds(), (Ids{100, 200, 1201, 1202, 1203}));
  ASSERT_NE(bundles[0]->getZvkList(), nullptr);
  EXPECT_EQ(bundles[0]->getZvkList()->getZvkMorvilIds(), (Ids{9001, 9002}));
}

TEST_F(LibraryEntryTest, EachFilterTravelsFromItsEntryPointToTheLists) {
  buildSampleSave();
  // One bonus each on two creatures harvested in area 2: the license bonus qualifies 1201 as a
  // favorite, the heart bonus qualifies 100 as a figure. A filter lost on the way would show all
  // five ids.
  setFlags(1201, MorvilSurveyState::BonusLicense);
  setFlags(100, MorvilSurveyState::BonusHeart);
  struct Case {
    MorvilDataUtils::Filter filter;
    Ids areaTwo;
  };
  const Case cases[] = {
      {MorvilDataUtils::Browse, {100, 200, 1201, 1202, 1203}},
      {MorvilDataUtils::Favorite, {1201}},
      {MorvilDataUtils::Figure, {100}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(libraryentry::openCollectionBook(*scene, c.filter)) << c.filter;
    LibraryTableOfContents* index = modals<LibraryTableOfContents>().back();
    LibraryBundle* bundle = openEntry(index, 2);
    ASSERT_NE(bundle, nullptr) << c.filter;
    EXPECT_EQ(bundle->getAreaList()->getAreaMorvilIds(), c.areaTwo) << c.filter;
    // Opened from the index, the area's bundle has no ZVK list, unlike the one from the survey
    // screen.
    EXPECT_EQ(bundle->getZvkList(), nullptr);
    // Removes the index together with its bundle, so the next round starts on an empty modal
    // layer.
    index->removeFromParent();
  }
}

// The sample save is used without granting any bonus flags, so both filters come up empty and the
// index must not open at all.
TEST_F(LibraryEntryTest, NoQualifyingCreatureShowsTheFiltersMessageInstead) {
  buildSampleSave();
  struct Case {
    MorvilDataUtils::Filter filter;
    const char* message;
  };
  const Case cases[] = {{MorvilDataUtils::Favorite, "CAN_NOT_SET_FAVORITE"},
                        {MorvilDataUtils::Figure, "CAN_NOT_SET_FIGURE"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(libraryentry::openCollectionBook(*scene, c.filter));
    EXPECT_TRUE(modals<LibraryTableOfContents>().empty());
    const auto messages = modals<MessageDialog>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getMessageId(), c.message);
    // Removed by hand so that the next filter's message is again the single one counted.
    messages[0]->removeFromParent();
  }
}

// Runs without a sample save, so the card has to open for a player who has harvested nothing.
TEST_F(LibraryEntryTest, TheRoomOpensTheLicenceCard) {
  ASSERT_TRUE(libraryentry::openLicenseCard(*scene));
  const auto cards = modals<LicenseCardDialog>();
  ASSERT_EQ(cards.size(), 1u);
  for (int i = 0; i < 60 && cards[0]->getState() != NewDialog::Open; ++i) frame();
  EXPECT_EQ(cards[0]->getState(), NewDialog::Open);
}

}  // namespace
