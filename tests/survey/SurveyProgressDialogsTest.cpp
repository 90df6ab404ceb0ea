// The survey percentage on the sample pack's digit nodes, the investigation binder and the survey
// bonus dialog on a running scene base.

#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/StringTableData.h"
#include "dialogs/DialogUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "survey/SurveyBonusDialog.h"
#include "survey/SurveyProgressDialog.h"
#include "survey/SurveyProgressIndicator.h"
#include "tests/dialogs/DialogFixture.h"
#include "toolkit/AnimationEffect.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace indicator = SurveyProgressIndicator;

constexpr float kDigitWidth = 32.0f;  // the sample digit sheets: digit d at x = 32 d

// The digit a digit node shows, from its sprite's cell.
int shownDigit(const AnimationSpriteNode* percent, int i) {
  // Digit nodes count from the right, so digit_0 is the last digit shown.
  auto* digit = dynamic_cast<AnimationSpriteNode*>(percent->getNodeByName("digit_" + std::to_string(i)));
  if (!digit) return -1;
  auto* sprite = dynamic_cast<engine::Sprite*>(digit->getNodeByName("digit_sprite"));
  // The cell's left edge gives the digit, for example x 224 / 32 = 7. A missing node or sprite
  // gives -1, which no cell can.
  return sprite ? static_cast<int>(sprite->getTextureRect().origin.x / kDigitWidth) : -1;
}

// The three digits shown, hundreds first, e.g. 375.
int shownValue(const AnimationSpriteNode* percent) {
  return shownDigit(percent, 2) * 100 + shownDigit(percent, 1) * 10 + shownDigit(percent, 0);
}

// Which layout the sample percentage file shows: "complete" only with "comp", the third digit only
// with two digits before the point.
std::string shownLayout(const AnimationSpriteNode* percent) {
  // "complete" is asked first because it settles the layout alone. The sample file must have both
  // nodes, as they are used without a null check.
  if (percent->getNodeByName("complete")->isVisible()) return indicator::CompleteLayout;
  return percent->getNodeByName("digit_2")->isVisible() ? indicator::TwoDigitLayout : indicator::OneDigitLayout;
}

// An input with the layout and the digits it must give. The value is in tenths of a percent,
// except under "comp", where 100 means the whole percentage; 10.0 and 100.0 thus share a value and
// differ by layout.
struct PercentCase {
  float percent;
  const char* layout;
  int value;
};
// Rounding comes before the choice of layout, so 9.95 becomes 100 tenths and moves to two digits.
// From 99.95 the rounded 1000 is held at 999. Negative input and NaN count as 0, and infinity as
// complete.
const PercentCase kPercentCases[] = {
    {0.0f, "format_1_1", 0},
    {0.04f, "format_1_1", 0},
    {9.4f, "format_1_1", 94},
    {9.94f, "format_1_1", 99},
    // Rounded first: 10.0 needs two digits before the point.
    {9.95f, "format_2_1", 100},
    {10.0f, "format_2_1", 100},
    {37.46f, "format_2_1", 375},
    {99.9f, "format_2_1", 999},
    {99.94f, "format_2_1", 999},
    // Below 100 % never "complete", nor a fourth digit.
    {99.95f, "format_2_1", 999},
    {99.99f, "format_2_1", 999},
    {100.0f, "comp", 100},
    {150.0f, "comp", 100},
    {std::numeric_limits<float>::infinity(), "comp", 100},
    {-5.0f, "format_1_1", 0},
    {std::nanf(""), "format_1_1", 0},
};

class SurveyProgressDialogsTest : public testdialogs::DialogFixture {
 protected:
  // The game state is a singleton, so harvests of an earlier test are forgotten here.
  void SetUp() override {
    DialogFixture::SetUp();
    GameState::getInstance()->initialize();
  }
  static GameState& state() { return *GameState::getInstance(); }

  // Shows a dialog and steps until it is open. Fatal assertions need a void function, so a null
  // dialog is recorded as a failure and handed back for the caller's own ASSERT.
  template <typename T>
  T* showOpen(T* dialog) {
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(dialog));
    frameUntilOpen(dialog);
    return dialog;
  }

  // The texts placed for a window node, in the order of their horizontal alignment (left first).
  static std::vector<std::string> textsOn(const NewDialog* dialog, const std::string& nodeName) {
    engine::Node* node = dialog->getWindow()->getNodeByName(nodeName);
    std::vector<std::pair<int, std::string>> found;
    if (!node) return {};
    // The labels are siblings of the named node, not its children, and are recognised by sharing
    // its exact position.
    for (engine::Node* child : node->getParent()->getChildren()) {
      auto* label = dynamic_cast<engine::Label*>(child);
      if (!label || label->getPosition() != node->getPosition()) continue;
      EXPECT_FLOAT_EQ(label->getSystemFontSize(), 30.0f);
      EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
      found.emplace_back(static_cast<int>(label->getHorizontalAlignment()), label->getString());
    }
    // Sorts by alignment first, which makes the result independent of the order in which the
    // labels were added.
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (auto& [alignment, text] : found) texts.push_back(text);
    return texts;
  }
  // Looks the wording up in the same table the dialogs use, so a changed translation does not
  // break the tests.
  static std::string text(const std::string& key, const std::vector<std::string>& args = {}) {
    return StringTableData::getInstance()->getString(key, args);
  }
  // Goes through the real harvest call one at a time, so the flags a harvest earns are set as well
  // as the count.
  static void harvest(uint32_t morvilId, int times) {
    for (int i = 0; i < times; ++i) state().harvest(morvilId);
  }
};

TEST_F(SurveyProgressDialogsTest, PercentagesChooseTheirLayoutFromTheRoundedTenths) {
  for (const PercentCase& c : kPercentCases) {
    SCOPED_TRACE(c.percent);
    const indicator::Layout layout = indicator::chooseLayout(c.percent);
    EXPECT_STREQ(layout.animation, c.layout);
    EXPECT_EQ(static_cast<int>(layout.tenths), c.value);

    // A new node for each case, since digits set earlier stay on a node. It starts as "comp", so
    // the other layouts must really be switched to.
    AnimationSpriteNode* percent = AnimationSpriteNode::create("gr/common/anim/Window/Percent_binder.bin", "comp");
    ASSERT_NE(percent, nullptr);
    indicator::setProgress(indicator::BinderCells, percent, c.percent);
    EXPECT_EQ(shownLayout(percent), c.layout);
    EXPECT_EQ(shownValue(percent), c.value);
  }
}

TEST_F(SurveyProgressDialogsTest, DigitsStopAtTheFirstMissingDigitNodeAndZeroRemapsNothing) {
  AnimationSpriteNode* percent = AnimationSpriteNode::create("gr/common/anim/Window/Percent_binder.bin", "");
  ASSERT_NE(percent, nullptr);
  // Digits are dealt from the right, and with three nodes the 9 and the 8 have no place.
  indicator::setDigits(indicator::BinderCells, percent, 98765);  // three digit nodes: 765
  EXPECT_EQ(shownValue(percent), 765);
  // Zero has no digits to deal, so the node keeps 765 instead of turning to 000.
  indicator::setDigits(indicator::BinderCells, percent, 0);
  EXPECT_EQ(shownValue(percent), 765);
  // The pop-up's cells are not the binder's: nothing changes.
  indicator::setDigits(indicator::PopupCells, percent, 111);
  EXPECT_EQ(shownValue(percent), 765);
  // A null node is accepted by both calls; the test only has to get past them.
  indicator::setDigits(indicator::BinderCells, nullptr, 5);
  indicator::setProgress(indicator::BinderCells, nullptr, 5.0f);
}

TEST_F(SurveyProgressDialogsTest, ThePopupShowsThePercentageWithItsOwnCellsAndRemovesItself) {
  AnimationEffect* popup = indicator::createProgressPopup(37.46f);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->getAnimationNode(), nullptr);
  EXPECT_EQ(shownLayout(popup->getAnimationNode()), indicator::TwoDigitLayout);
  EXPECT_EQ(shownValue(popup->getAnimationNode()), 375);
  // The popup removes itself from the scene, which could free it. The extra reference keeps
  // getParent readable until the release below.
  popup->retain();
  scene->addChild(popup);
  // Ends as soon as the popup has left its parent, with 120 frames as the limit.
  for (int i = 0; i < 120 && popup->getParent(); ++i) frame();
  EXPECT_EQ(popup->getParent(), nullptr);
  popup->release();
}

TEST_F(SurveyProgressDialogsTest, TheBinderShowsTheAreasCountsAndPercentage) {
  // Area 1 lists four rare kinds: 1101 (stage 6 at 8 harvests) and 1102 to 1104 (at 5).
  const struct {
    const char* name;
    int harvests1101;
    int harvests1102;
    // Kinds harvested at least once, shown on the medal's line.
    std::string found;
    // Kinds that reached their last stage, shown on the trophy's line. With 1101 at 2 of 8 and
    // 1102 at 5 of 5, two are found but one is finished.
    std::string finished;
    // Tenths of a percent over 8 + 5 + 5 + 5 = 23 harvests. Each kind counts up to its own need at
    // most, so 20 and 9 harvests add 8 + 5 = 13.
    int value;
  } cases[] = {
      {"nothing harvested", 0, 0, "0/4", "0/4", 0},
      {"two found, one finished", 2, 5, "2/4", "1/4", 304},            // 7 of 23 harvests: 30.4 %
      {"more harvests than a stage needs", 20, 9, "2/4", "2/4", 565},  // 13 of 23: 56.5 %
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Harvests add up in the shared state, so each case begins with an empty one.
    state().initialize();
    harvest(1101, c.harvests1101);
    harvest(1102, c.harvests1102);
    SurveyProgressDialog* dialog = showOpen(SurveyProgressDialog::create(1u));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getSurveyAreaId(), 1u);
    EXPECT_EQ(textsOn(dialog, "null_text_01"), std::vector<std::string>{text("INVESTIGATION_BINDER_TEXT")});
    EXPECT_EQ(textsOn(dialog, "text_box_medal"),
              (std::vector<std::string>{text("INVESTIGATION_BINDER_MEDAL_TEXT"), c.found}));
    EXPECT_EQ(textsOn(dialog, "text_box_trophy"),
              (std::vector<std::string>{text("INVESTIGATION_BINDER_TROPHY_TEXT"), c.finished}));
    auto* percent = dynamic_cast<AnimationSpriteNode*>(dialog->getWindow()->getNodeByName("progress"));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(shownValue(percent), c.value);
    // The dialog is closed and gone before the next case opens its own.
    tapNode(dialog, "button_close");
    frameUntilGone(dialog);
  }
}

TEST_F(SurveyProgressDialogsTest, TheBinderShowsTheEarnedAwardsOfTheAreasRecord) {
  // The sample window: the medal's looks at x 560 (not earned) and 640 (earned), the trophy's below.
  const struct {
    const char* name;
    bool record;
    uint32_t flags;
    float medalX;
    float trophyX;
  } cases[] = {
      {"no record", false, 0, 560, 560},
      {"neither", true, 0, 560, 560},
      {"medal", true, SurveyAreaState::Medal, 640, 560},
      {"trophy", true, SurveyAreaState::Trophy, 560, 640},
      {"both", true, SurveyAreaState::Medal | SurveyAreaState::Trophy, 640, 640},
  };
  constexpr uint32_t kArea = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case stored; "no record" then really means an absent entry and not
    // one with flags 0.
    state().surveyAreaStates.erase(kArea);
    if (c.record) state().getSurveyAreaStateCreateIfNotExist(kArea)->flags = c.flags;
    // Created but not shown, as the icons are already set on the window at this point.
    SurveyProgressDialog* dialog = SurveyProgressDialog::create(kArea);
    ASSERT_NE(dialog, nullptr);
    // The left edge of the sprite's cell tells which of the two looks is on display.
    const auto x = [&](const char* node) {
      return dynamic_cast<engine::Sprite*>(dialog->getWindow()->getNodeByName(node))->getTextureRect().origin.x;
    };
    EXPECT_FLOAT_EQ(x("medal"), c.medalX);
    EXPECT_FLOAT_EQ(x("trophy"), c.trophyX);
    // Not earned leaves an earned look alone.
    dialog->setMedalIcon(false);
    dialog->setTrophyIcon(false);
    EXPECT_FLOAT_EQ(x("medal"), c.medalX);
    EXPECT_FLOAT_EQ(x("trophy"), c.trophyX);
  }
}

TEST_F(SurveyProgressDialogsTest, BonusProgressIsObtainedOrTheHarvestsStillMissing) {
  // Builds the text for n missing harvests from the same table entries, with the number between
  // them.
  const auto left = [](int n) { return text("LEFT") + std::to_string(n) + text("MORVIL_UNIT"); };
  // Row 1 is the one tied to the BonusMemo1 bit, as the first case shows.
  const SurveyBonusDialog::Row& memo1 = SurveyBonusDialog::Rows[1];
  const struct {
    // The row's own bit decides first: with it set the bonus counts as obtained even at 0
    // harvests, and other bits make no difference.
    uint32_t flags;
    // Without the bit the answer is threshold minus count, never below 0: 5 - 2 = 3, while 300
    // against 5 gives 0. In plain unsigned arithmetic 255 - 4294967295 would wrap round to 256.
    uint32_t count;
    int threshold;
    std::string expected;
  } cases[] = {
      {MorvilSurveyState::BonusMemo1, 0, 5, text("SURVEY_BONUS_OBTAINED")},
      {MorvilSurveyState::BonusMemo1 | MorvilSurveyState::BonusKey, 99, 5, text("SURVEY_BONUS_OBTAINED")},
      {MorvilSurveyState::BonusMemo2, 2, 5, left(3)},  // another row's bit
      {0, 0, 255, left(255)},
      {0, 5, 5, left(0)},  // reached, the bit not yet set
      {0, 300, 5, left(0)},
      {0, 4294967295u, 255, left(0)},  // no wrap-around
      {0, 7, 0, left(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected + " count " + std::to_string(c.count));
    EXPECT_EQ(SurveyBonusDialog::getProgressArgument(memo1, c.flags, c.count, c.threshold), c.expected);
  }
}

TEST_F(SurveyProgressDialogsTest, TheBonusDialogListsTheRowsOfItsWindow) {
  const auto left = [](int n) { return text("LEFT") + std::to_string(n) + text("MORVIL_UNIT"); };
  // The two texts of a row, name before progress, in the left to right order that textsOn returns.
  // An empty name argument means that the name takes none.
  const auto row = [](const char* nameKey, const std::string& nameArg, const char* progressKey,
                      const std::string& progressArg) {
    return std::vector<std::string>{
        text(nameKey, nameArg.empty() ? std::vector<std::string>{} : std::vector<std::string>{nameArg}),
        text(progressKey, {progressArg})};
  };
  // 1101, a key creature (stages 3 to 8 harvests): two harvests, no bonus yet.
  harvest(1101, 2);
  SurveyBonusDialog* key = showOpen(SurveyBonusDialog::create(1101, recorder()));
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key->getWindow()->getNodeByName("text_box_key"), nullptr);
  // The key comes at stage 3 of 8, and two harvests are done: 3 - 2 = 1 left.
  EXPECT_EQ(textsOn(key, "text_box_key"), row("SURVEY_BONUS_KEY", "", "SURVEY_BONUS_KEY_PROGRESS", left(1)));
  // The heart needs all 8 harvests, so 6 are left; the points, with 5 left, come at 7.
  EXPECT_EQ(textsOn(key, "text_box_heart"), row("SURVEY_BONUS_HEART", "", "SURVEY_BONUS_HEART_PROGRESS", left(6)));
  // The point row names the creature's Dr points even before the bonus.
  const std::string points = std::to_string(MorvilData::getInstance()->getMorvilEntry(1101)->drPoints());
  EXPECT_EQ(textsOn(key, "text_box_point"), row("SURVEY_BONUS_POINT", points, "SURVEY_BONUS_POINT_PROGRESS", left(5)));
  backKey();
  frameUntilGone(key);
  // Closing by the back key reports 0, the same result as the close button further down.
  EXPECT_EQ(results, std::vector<int>{0});

  // 1102, no key creature (stages 1 to 5): memo 1 obtained by its first harvest; no key row.
  harvest(1102, 1);
  ASSERT_TRUE(state().getMorvilSurveyState(1102)->hasFlag(MorvilSurveyState::BonusMemo1));
  SurveyBonusDialog* plain = showOpen(SurveyBonusDialog::create(1102, recorder()));
  ASSERT_NE(plain, nullptr);
  // The window of a creature without a key has no such node at all, so the row is missing rather
  // than empty.
  EXPECT_EQ(plain->getWindow()->getNodeByName("text_box_key"), nullptr);
  EXPECT_EQ(textsOn(plain, "text_box_memo_1"),
            row("SURVEY_BONUS_MEMO_1", "", "SURVEY_BONUS_MEMO_1_PROGRESS", text("SURVEY_BONUS_OBTAINED")));
  // Memo 2 comes at the second harvest, and one is done.
  EXPECT_EQ(textsOn(plain, "text_box_memo_2"), row("SURVEY_BONUS_MEMO_2", "", "SURVEY_BONUS_MEMO_2_PROGRESS", left(1)));
  tapNode(plain, "button_close");
  frameUntilGone(plain);
  // The recorder keeps adding, so the second dialog's result stands after the first one's.
  EXPECT_EQ(results, (std::vector<int>{0, 0}));

  // Never harvested: the full thresholds.
  SurveyBonusDialog* fresh = SurveyBonusDialog::create(1103, nullptr);
  ASSERT_NE(fresh, nullptr);
  // A creature without a survey state counts as harvested 0 times, so the heart still needs all 5.
  EXPECT_EQ(textsOn(fresh, "text_box_heart"), row("SURVEY_BONUS_HEART", "", "SURVEY_BONUS_HEART_PROGRESS", left(5)));

  // An unknown creature gives no dialog, and its callback must not run either: the results below
  // are unchanged.
  EXPECT_EQ(SurveyBonusDialog::create(4242, recorder()), nullptr);
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

}  // namespace
