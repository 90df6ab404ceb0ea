// The licence card: rank star, shield and digits by table, the counts, the favourite picture and the
// name following the game state, rename, the favourite chosen through the book, the share picture and
// the first-time explanation.

#include "data/DrRankData.h"
#include "data/GameState.h"
#include "data/ZvkSurveyAreaId.h"
#include "dialogs/ChangeFavoriteMorvilDialog.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryBundle.h"
#include "library/LibraryTableOfContents.h"
#include "library/LicenseCardDialog.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/java/HostScript.h"
#include "scenes/InputNameDialog.h"
#include "tests/dialogs/CardFixture.h"
#include "tests/library/LibraryFixture.h"
#include "toolkit/ShareUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kRankNum = "gr/room/anim/License/RankNum.bin";
constexpr const char* kStar = "gr/room/anim/License/Star.bin";
constexpr const char* kShield = "gr/room/anim/License/Shield.bin";

// Puts the licence card over the recording fixture with its explanation already marked as seen, so
// that no message covers the card unless a test clears that flag. The helpers look nodes up afresh
// at each call, which lets a test see whether the card kept or replaced one.
class LicenseCardDialogTest : public testdialogs::CardFixture {
 protected:
  void SetUp() override {
    CardFixture::SetUp();
    GameState::getInstance()->setCommonFlag(LicenseCardDialog::ExplainedFlag);
    GameState::getInstance()->setCommonFlag(10);
  }
  LicenseCardDialog* open() {
    LicenseCardDialog* card = LicenseCardDialog::create(recorder());
    EXPECT_NE(card, nullptr);
    if (!card) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(card));
    frameUntilOpen(card);
    return card;
  }
  static AnimationSpriteNode* node(const NewDialog* card, const std::string& name) {
    return dynamic_cast<AnimationSpriteNode*>(card->getWindow()->getNodeByNameRecursive(name));
  }
  // The digit a digit node shows (its cell's column in the sheet), or -1.
  static int digitShown(const NewDialog* card, int place) {
    const AnimationSpriteNode* digit =
        dynamic_cast<AnimationSpriteNode*>(node(card, "rank_num")->getNodeByName(std::to_string(place)));
    // The sheet's digits start at x 600 and are 24 wide: the digit 3 has x 672, and (672 - 600) /
    // 24 gives 3. A missing digit node or icon gives -1, which no expected digit equals.
    const auto* icon = digit ? dynamic_cast<const engine::Sprite*>(digit->getNodeByName("icon")) : nullptr;
    return icon ? static_cast<int>((icon->getTextureRect().origin.x - 600) / 24) : -1;
  }
  // The picture hangs under its anchor with a fixed tag, so null here means that no picture is
  // drawn.
  static engine::Node* favourite(const NewDialog* card) {
    return card->getWindow()->getNodeByNameRecursive("null_mrv_pos")->getChildByTag(LicenseCardDialog::FavoriteTag);
  }
  // The label is a sibling of null_playername, not its child, hence the step up to the parent
  // before the lookup by tag.
  static engine::Label* nameLabel(const NewDialog* card) {
    return dynamic_cast<engine::Label*>(card->getWindow()
                                            ->getNodeByNameRecursive("null_playername")
                                            ->getParent()
                                            ->getChildByTag(LicenseCardDialog::NameTag));
  }
  std::string picture() const { return writablePath() + ShareUtils::PictureFileName; }
};

TEST_F(LicenseCardDialogTest, RankGivesStarShieldLayoutAndDigits) {
  struct Case {
    uint32_t rank;
    const char* star;
    const char* shield;
    const char* layout;
    std::vector<int> digits;  // ones first
  };
  // The rows fit unsigned arithmetic on rank - 1: the star is its last digit plus 1, the shield is
  // its tenth part plus 1, capped at 10. Rank 11 gives 10, so star one and shield 2; rank 91 gives
  // 90, so star one and shield 10. Rank 0 wraps to 4294967295, so star six and the capped shield.
  // The digits show the rank itself, capped at 999.
  const Case cases[] = {
      {0, "six", "level_010", "one_digit", {0}},
      {1, "one", "level_001", "one_digit", {1}},
      {10, "ten", "level_001", "two_digits", {0, 1}},
      {11, "one", "level_002", "two_digits", {1, 1}},
      {90, "ten", "level_009", "two_digits", {0, 9}},
      {91, "one", "level_010", "two_digits", {1, 9}},
      {999, "nine", "level_010", "three_digits", {9, 9, 9}},
      {1000, "ten", "level_010", "three_digits", {9, 9, 9}},
      {4294967295u, "five", "level_010", "three_digits", {9, 9, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LicenseCardDialog::getStarAnimationNameByDrRank(c.rank), c.star) << c.rank;
    EXPECT_EQ(LicenseCardDialog::getShieldAnimationNameByDrRank(c.rank), c.shield) << c.rank;
    GameState::getInstance()->drRank = c.rank;
    LicenseCardDialog* card = LicenseCardDialog::create({});
    ASSERT_NE(card, nullptr) << c.rank;
    EXPECT_TRUE(librarytest::LibraryFixture::plays(node(card, "rank_num"), kRankNum, c.layout)) << c.rank;
    EXPECT_TRUE(librarytest::LibraryFixture::plays(node(card, "rank_star"), kStar, c.star)) << c.rank;
    EXPECT_TRUE(librarytest::LibraryFixture::plays(node(card, "Shield"), kShield, c.shield)) << c.rank;
    // Place 0 is the ones digit, so rank 90 is checked as 0 and then 9.
    for (size_t place = 0; place < c.digits.size(); ++place) {
      EXPECT_EQ(digitShown(card, static_cast<int>(place)), c.digits[place]) << c.rank << " place " << place;
    }
  }
  // The two ends are 9 apart, as consecutive cell ids need: 0x9efb37f2 + 9 = 0x9efb37fb.
  EXPECT_EQ(LicenseCardDialog::digitCellId(0), 0x9efb37f2u);
  EXPECT_EQ(LicenseCardDialog::digitCellId(9), 0x9efb37fbu);
}

TEST_F(LicenseCardDialogTest, CountsTitleAndRankStayAsDrawnOnceTheCardIsOpen) {
  librarytest::buildSampleSave();
  GameState* state = GameState::getInstance();
  state->drRank = 3;
  state->drPoint = 42;
  LicenseCardDialog* card = open();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(textAt(card, "null_status"), DrRankData::getInstance()->getRankTitle(3));
  EXPECT_EQ(textAt(card, "null_discovery"), std::to_string(state->getNumberOfFoundMorvils()));
  EXPECT_EQ(textAt(card, "null_harvest"), std::to_string(state->getNumberOfHarvestsAll()));
  EXPECT_EQ(textAt(card, "null_mrv_point"), "42");
  EXPECT_EQ(textAt(card, "null_trophy"), "0");
  EXPECT_EQ(textAt(card, "null_medal"), "0");
  // The window's "enter" and "normal" leave the nested star, shield and digits as chosen.
  EXPECT_TRUE(librarytest::LibraryFixture::plays(node(card, "rank_star"), kStar, "three"));
  EXPECT_TRUE(librarytest::LibraryFixture::plays(node(card, "Shield"), kShield, "level_001"));
  EXPECT_TRUE(librarytest::LibraryFixture::plays(node(card, "rank_num"), kRankNum, "one_digit"));
  EXPECT_EQ(digitShown(card, 0), 3);
}

TEST_F(LicenseCardDialogTest, TheFavouriteIsRedrawnOnlyWhenThePairChangesAndAMissingPictureShowsNone) {
  GameState* state = GameState::getInstance();
  LicenseCardDialog* card = open();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(favourite(card), nullptr) << "(0, 0): no picture";

  state->favoriteMorvil = MorvilParam{1101, 1};
  frame();
  engine::Node* shown = favourite(card);
  ASSERT_NE(shown, nullptr);
  // The file name splits the kind by hundreds: 1101 gives 0011 and 01, 9001 below gives 0090 and
  // 01.
  EXPECT_EQ(pictureAt(card, "null_mrv_pos"), "gr/morvil/img/library/mrvl_0011_01.webp");
  frame(3);
  // The same pointer after more frames means that the card leaves the node alone while the
  // favourite pair is unchanged.
  EXPECT_EQ(favourite(card), shown) << "not made again every frame";

  state->favoriteMorvil = MorvilParam{9001, ZvkSurveyAreaId};
  frame();
  ASSERT_NE(favourite(card), nullptr);
  EXPECT_EQ(pictureAt(card, "null_mrv_pos"), "gr/morvil/img/library/mrvl_0090_01.webp");
  // A single child shows that the former picture was taken away when the new one went in;
  // otherwise the two would lie on top of each other.
  EXPECT_EQ(card->getWindow()->getNodeByNameRecursive("null_mrv_pos")->getChildrenCount(), 1u);

  state->favoriteMorvil = MorvilParam{1999, 1};  // no such picture
  frame();
  EXPECT_EQ(favourite(card), nullptr);

  // Drawn at once when the card opens on a chosen favourite.
  state->favoriteMorvil = MorvilParam{1101, 1};
  LicenseCardDialog* again = LicenseCardDialog::create({});
  ASSERT_NE(again, nullptr);
  EXPECT_NE(favourite(again), nullptr);
}

TEST_F(LicenseCardDialogTest, TheNameLabelIsMadeOnceAndARenameShowsOnTheNextFrame) {
  LicenseCardDialog* card = open();
  ASSERT_NE(card, nullptr);
  engine::Label* label = nameLabel(card);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Mika");

  tapNode(card, "button_name");
  auto* rename = shown<InputNameDialog>();
  ASSERT_NE(rename, nullptr);
  EXPECT_NE(rename->getButtonSet(), nullptr);
  EXPECT_NE(rename->getButtonSet()->getNodeByNameRecursive("button_cancel"), nullptr) << "rename: decide and cancel";
  // Sets the name straight in the state and leaves the rename dialog open, so the new text comes
  // from the card following the state and not from the dialog's result.
  ASSERT_TRUE(GameState::getInstance()->setPlayerName("Ren"));
  frame();
  EXPECT_EQ(nameLabel(card), label);
  EXPECT_EQ(label->getString(), "Ren");
}

TEST_F(LicenseCardDialogTest, ShareLogsThenWritesThePictureWithoutTheThreeButtons) {
  librarytest::harvestIn(1, 1101);
  GameState::getInstance()->favoriteMorvil = MorvilParam{1101, 1};
  LicenseCardDialog* card = open();
  ASSERT_NE(card, nullptr);
  const auto ignored = card->getIgnoreNodesForScreenshot();
  ASSERT_EQ(ignored.size(), 3u);
  EXPECT_EQ(ignored[0], findNode(card, "button_share"));
  EXPECT_EQ(ignored[1], findNode(card, "button_mrv_change"));
  EXPECT_EQ(ignored[2], findNode(card, "button_name"));

  // A picture left by an earlier run would satisfy the check for its existence, so it goes first.
  std::filesystem::remove(picture());
  tapNode(card, "button_share");
  frame(2);
  const auto events = analytics();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("share_license"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(picture()));
  EXPECT_EQ(javahost::HostScript::log().count("SendScreenshot"), 1u);
  // The buttons are left out of the picture, not removed from the card: afterwards they must be
  // visible and the card still open.
  for (engine::Node* button : ignored) EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(card->getState(), NewDialog::Open);
}

TEST_F(LicenseCardDialogTest, TheFavouriteButtonOpensTheBookWithTheFavouriteFilterOrSaysNoneQualifies) {
  librarytest::buildSampleSave();
  LicenseCardDialog* card = open();
  ASSERT_NE(card, nullptr);
  // The sample save has no licence bonus, so the favourite filter has no entries and no index can
  // be made; the card shows the message in its place.
  tapNode(card, "button_mrv_change");
  auto* message = shown<MessageDialog>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getMessageId(), "CAN_NOT_SET_FAVORITE");
  EXPECT_EQ(shown<LibraryTableOfContents>(), nullptr);
  frameUntilOpen(message);
  message->closeDialog();
  frameUntilGone(message);

  // With the licence bonus on 1201 of area 2: the index lists area 2 only, and the creature chosen there
  // becomes the card's favourite on the next frame.
  librarytest::setFlags(1201, MorvilSurveyState::BonusLicense);
  tapNode(card, "button_mrv_change");
  auto* index = shown<LibraryTableOfContents>();
  ASSERT_NE(index, nullptr);
  for (int i = 0; i < 60 && index->getState() != LibraryTableOfContents::Idle; ++i) frame();
  // The widget name starts with the area id and not with a position: area 2 is the only entry, yet
  // the name begins with 2.
  ASSERT_TRUE(librarytest::LibraryFixture::pressWidget(index->getUiTable(), "2_button_content"));
  LibraryBundle* bundle = nullptr;
  for (engine::Node* child : index->getChildren()) {
    if (auto* b = dynamic_cast<LibraryBundle*>(child)) bundle = b;
  }
  ASSERT_NE(bundle, nullptr);
  frame(20);
  ASSERT_TRUE(librarytest::LibraryFixture::pressWidget(bundle->getUiTable(), "2_0_button_cell"));
  auto* confirm = shown<ChangeFavoriteMorvilDialog>();
  ASSERT_NE(confirm, nullptr);
  frameUntilOpen(confirm);
  tapNode(confirm, "button_yes");
  // The frames played here also run the card, which lies below the dialogs, so its picture is
  // already up to date in the checks that follow.
  frameUntilGone(confirm);
  EXPECT_EQ(GameState::getInstance()->favoriteMorvil, (MorvilParam{1201, 2}));
  ASSERT_NE(favourite(card), nullptr);
  EXPECT_EQ(pictureAt(card, "null_mrv_pos"), "gr/morvil/img/library/mrvl_0012_01.webp");
}

TEST_F(LicenseCardDialogTest, TheExplanationShowsOnEachOpeningUntilItWasClosedOnce) {
  GameState* state = GameState::getInstance();
  state->unsetCommonFlag(LicenseCardDialog::ExplainedFlag);
  LicenseCardDialog* card = open();
  ASSERT_NE(card, nullptr);
  frame();
  auto* message = shown<MessageDialog>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getMessageId(), "TUTORIAL_LICENSE");
  // The flag is set by closing the message, not by showing it, so a message that was never closed
  // is shown again.
  EXPECT_FALSE(state->isCommonFlagSet(LicenseCardDialog::ExplainedFlag));
  frameUntilOpen(message);
  message->closeDialog();
  frameUntilGone(message);
  EXPECT_TRUE(state->isCommonFlagSet(LicenseCardDialog::ExplainedFlag));
  card->closeDialog();
  frameUntilGone(card);
  // One result of 0 shows that closing the explanation did not also report a result for the card.
  EXPECT_EQ(results, std::vector<int>{0});

  // The second opening finds the flag set; the extra frame gives the message the same time to
  // appear as before, so its absence counts.
  open();
  frame();
  EXPECT_EQ(shown<MessageDialog>(), nullptr);
}

}  // namespace
