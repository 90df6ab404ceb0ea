// The area window the map opens (message and buttons by type, level and award cells, the points
// confirmation, closing once) and the new-area announcement made through the dialog factory.

#include "dialogs/SurveyAreaDialog.h"

#include "data/GameState.h"
#include "data/StringTableData.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/SurveyAreaAvailableDialog.h"
#include "platform/engine/Label.h"
#include "tests/dialogs/DialogFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testdialogs::DialogFixture;

// Opens the survey area window and the new-area announcement on a test scene, taps their buttons
// or presses back, and compares texts, visible buttons and reported results. The dialogs are
// created from GameState and the area tables, so a test sets the game up before it creates one.
// The helpers find nodes by name in the dialog's window, and message() finds a second dialog
// placed over the first on the modal layer. The recorder callback fills results, which shows both
// the value and how often it was reported.
class SurveyAreaDialogTest : public DialogFixture {
 protected:
  SurveyAreaDialog* open(SurveyAreaDialog::Type type, uint32_t area) {
    SurveyAreaDialog* dialog = SurveyAreaDialog::create(type, area, recorder());
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(dialog));
    // The frame limit ends the wait if the dialog never opens; the check below then fails.
    for (int i = 0; i < 60 && dialog->getState() != SurveyAreaDialog::Open; ++i) frame();
    EXPECT_EQ(dialog->getState(), SurveyAreaDialog::Open);
    return dialog;
  }
  static std::set<std::string> visibleButtons(const SurveyAreaDialog* dialog) {
    std::set<std::string> names;
    // Only these five names are looked at. A button that is hidden and one the window does not
    // have are both left out, and the set makes the comparison independent of order.
    for (const char* name : {"button_yes", "button_no", "button_close", "button_close_w", "button_point"}) {
      engine::Node* node = dialog->getWindow()->getNodeByName(name);
      if (node && node->isVisible()) names.insert(name);
    }
    return names;
  }
  static void tapButton(const SurveyAreaDialog* dialog, const char* name) {
    engine::Node* node = dialog->getWindow()->getNodeByName(name);
    ASSERT_NE(node, nullptr) << name;
    // A node's position is given in its parent's space, so the parent does the conversion to the
    // world point that is tapped.
    tapAt(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
  static std::string label(const SurveyAreaDialog* dialog, const char* node) {
    engine::Node* slot = dialog->getWindow()->getNodeByName(node);
    // The text is the slot's first child. An empty result stands for a missing slot, a slot
    // without children or a child that is not a label.
    if (!slot || slot->getChildren().empty()) return "";
    auto* text = dynamic_cast<engine::Label*>(slot->getChildren().front());
    return text ? text->getString() : "";
  }
  static MessageDialog* message() {
    auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
    MessageDialog* found = nullptr;
    for (engine::Node* child : scene->getModalLayer()->getChildren()) {
      // The search runs on to the end, so the last message on the layer wins; null means there is
      // none.
      if (auto* m = dynamic_cast<MessageDialog*>(child)) found = m;
    }
    return found;
  }
  static std::string st(const char* key, const std::vector<std::string>& args = {}) {
    return StringTableData::getInstance()->getString(key, args);
  }
};

TEST_F(SurveyAreaDialogTest, TypeChoosesTheMessageAndTheButtons) {
  GameState* game = GameState::getInstance();
  // With area 1 as the current one, the same type asks to return for area 1 and to change for area
  // 2.
  game->surveyAreaId = 1;
  struct Row {
    SurveyAreaDialog::Type type;
    uint32_t area;
    std::string message;
    std::set<std::string> buttons;
  };
  // The numbers in the texts come from the area data: 30 for area 3 is the price that the points
  // test below works with. The last row uses a value outside the named types, for which the
  // message stays empty and none of the five buttons is hidden.
  const Row rows[] = {
      {SurveyAreaDialog::ChangeOrReturn, 1, st("RETURN_SURVEY_AREA"), {"button_yes", "button_no"}},
      {SurveyAreaDialog::ChangeOrReturn, 2, st("CHANGE_SURVEY_AREA"), {"button_yes", "button_no"}},
      {SurveyAreaDialog::Buy, 3, st("BUY_SURVEY_AREA", {"30"}), {"button_point", "button_close_w"}},
      {SurveyAreaDialog::RankCondition, 4, st("SURVEY_AREA_DR_RANK_CONDITION", {"3"}), {"button_close_w"}},
      {SurveyAreaDialog::BuyWithRankCondition,
       5,
       st("BUY_SURVEY_AREA_DR_RANK_CONDITION", {"3", "50"}),
       {"button_close_w"}},
      {static_cast<SurveyAreaDialog::Type>(9),
       1,
       "",
       {"button_yes", "button_no", "button_close", "button_close_w", "button_point"}},
  };
  for (const Row& row : rows) {
    // The dialog is not shown here: message, labels and buttons are already settled by create(),
    // and no callback is needed for that.
    SurveyAreaDialog* dialog = SurveyAreaDialog::create(row.type, row.area, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessage(), row.message) << row.type << " " << row.area;
    EXPECT_EQ(label(dialog, "null_message"), row.message);
    EXPECT_EQ(visibleButtons(dialog), row.buttons) << row.type << " " << row.area;
    EXPECT_EQ(label(dialog, "null_survey"), SurveyAreaListData::getInstance()->getSurveyAreaName(row.area, ""));
  }
  // Shows that the table really holds this text, so the comparisons above do not just match empty
  // strings.
  EXPECT_FALSE(st("BUY_SURVEY_AREA", {"30"}).empty());
}

TEST_F(SurveyAreaDialogTest, LevelAndAwardCellsFollowTheRecord) {
  GameState* game = GameState::getInstance();
  // This test has made no record for area 4, and the cell then reads level 1.
  SurveyAreaDialog* none = SurveyAreaDialog::create(SurveyAreaDialog::RankCondition, 4, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(label(none, "null_level"), "Lv. 1");

  // Level and flags are written before create(), since the dialog is read straight afterwards
  // without a frame in between.
  SurveyAreaState* record = game->getSurveyAreaStateCreateIfNotExist(2);
  record->level = 4;
  record->flags |= SurveyAreaState::Medal;
  SurveyAreaDialog* medal = SurveyAreaDialog::create(SurveyAreaDialog::ChangeOrReturn, 2, nullptr);
  ASSERT_NE(medal, nullptr);
  EXPECT_EQ(label(medal, "null_level"), "Lv. 4");

  // The medal sprite shows its earned cell only with the medal; the trophy cell is remapped in both.
  auto cellOf = [](SurveyAreaDialog* dialog, const char* node) {
    // The records are addressed by node number, so the name is first turned into its index.
    const int id = [&] {
      for (int i = 0; i < dialog->getWindow()->getNumberOfNodes(); ++i) {
        if (dialog->getWindow()->getNodeName(i) == node) return i;
      }
      return -1;
    }();
    return dialog->getWindow()->getRecords()[id].cellIndex;
  };
  // Only area 2 has the medal flag, so the medal cells differ; neither area was given a trophy, so
  // those cells agree.
  EXPECT_NE(cellOf(none, "medal"), cellOf(medal, "medal"));
  EXPECT_EQ(cellOf(none, "trophy"), cellOf(medal, "trophy"));
}

TEST_F(SurveyAreaDialogTest, PointsBelowThePriceAreToldAndEqualPointsConfirm) {
  GameState* game = GameState::getInstance();
  game->getSurveyAreaStateCreateIfNotExist(3);
  // One point below the price of 30: the button must lead to the message about missing points
  // instead of the confirmation.
  game->drPoint = 29;
  SurveyAreaDialog* dialog = open(SurveyAreaDialog::Buy, 3);
  ASSERT_NE(dialog, nullptr);
  tapButton(dialog, "button_point");
  frame();
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getMessageId(), "MP_TARINAI");
  // The message has to be open before its button is tapped, and gone before the next tap is meant
  // for the dialog below it.
  frameUntilOpen(message());
  tapNode(message(), "button_close");
  frameUntilGone(message());
  EXPECT_EQ(dialog->getState(), SurveyAreaDialog::Open) << "stays open";

  // Exactly the price is enough, so the limit is "less than 30" and not "30 or less".
  game->drPoint = 30;
  // The order matters: "no" leaves the dialog open for the second round, while "yes" closes it.
  for (const char* answer : {"button_no", "button_yes"}) {
    tapButton(dialog, "button_point");
    frame();
    MessageDialog* confirm = message();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMessageId(), "USE_POINT_MAP");
    frameUntilOpen(confirm);
    tapNode(confirm, answer);
    frameUntilGone(confirm);
  }
  dialog->retain();
  for (int i = 0; i < 60 && dialog->getParent(); ++i) frame();
  EXPECT_EQ(dialog->getParent(), nullptr);
  dialog->release();
  EXPECT_EQ(results, std::vector<int>{1}) << "no kept it open, yes closed it with 1";
  EXPECT_EQ(game->drPoint, 30u) << "the dialog spends nothing";
}

TEST_F(SurveyAreaDialogTest, BackDuringEnterIsIgnoredAndADoubleYesGivesOneResult) {
  GameState::getInstance()->surveyAreaId = 1;
  SurveyAreaDialog* dialog = SurveyAreaDialog::create(SurveyAreaDialog::ChangeOrReturn, 2, recorder());
  ASSERT_TRUE(DialogUtils::showAsModal(dialog));
  frame();
  ASSERT_EQ(dialog->getState(), SurveyAreaDialog::Entering);
  // The key arrives after one frame, while the window is still entering, and must not start the
  // closing.
  backKey();
  frame();
  EXPECT_NE(dialog->getState(), SurveyAreaDialog::Leaving);
  for (int i = 0; i < 60 && dialog->getState() != SurveyAreaDialog::Open; ++i) frame();
  // Two taps and a back key follow with no frame in between, so the first tap alone has to settle
  // the result; the others must not add a second 1 or a 0.
  tapButton(dialog, "button_yes");
  tapButton(dialog, "button_yes");
  backKey();
  dialog->retain();
  for (int i = 0; i < 60 && dialog->getParent(); ++i) frame();
  dialog->release();
  EXPECT_EQ(results, std::vector<int>{1});

  SurveyAreaDialog* back = open(SurveyAreaDialog::ChangeOrReturn, 2);
  ASSERT_NE(back, nullptr);
  // Once the dialog is open the back key counts as "no" and appends 0 to the 1 from the first
  // dialog.
  backKey();
  back->retain();
  for (int i = 0; i < 60 && back->getParent(); ++i) frame();
  back->release();
  EXPECT_EQ(results, (std::vector<int>{1, 0}));
}

// ---- the new-area announcement

class SurveyAreaAvailableTest : public DialogFixture {};

TEST_F(SurveyAreaAvailableTest, FactoryNeedsExactlyOneStrictIdAndNamesTheArea) {
  using Args = std::vector<std::string>;
  // In turn: no id, an empty one, a trailing letter, a sign, a leading space, one more than the
  // largest 32-bit value 4294967295, and one argument too many. Each must give no dialog at all.
  for (const Args& args :
       {Args{"SurveyAreaAvailable"}, Args{"SurveyAreaAvailable", ""}, Args{"SurveyAreaAvailable", "3x"},
        Args{"SurveyAreaAvailable", "-3"}, Args{"SurveyAreaAvailable", " 3"}, Args{"SurveyAreaAvailable", "4294967296"},
        Args{"SurveyAreaAvailable", "3", "4"}}) {
    EXPECT_EQ(DialogFactory::createDialog(args, recorder()), nullptr) << args.size() << " " << args.back();
  }
  for (const char* id : {"3", "12"}) {
    auto* dialog =
        dynamic_cast<SurveyAreaAvailableDialog*>(DialogFactory::createDialog({"SurveyAreaAvailable", id}, recorder()));
    ASSERT_NE(dialog, nullptr) << id;
    const std::string name = SurveyAreaListData::getInstance()->getSurveyAreaName(std::stoul(id), "");
    // at() throws if there is no page, which fails the test instead of reading past the end.
    const std::string& text = dialog->getPages().at(0).text;
    EXPECT_EQ(dialog->getWindow()->getNodeByName("null_text_area") != nullptr, true);
    EXPECT_NE(text.find(name), std::string::npos) << id;
    EXPECT_EQ(text.find("%{0}"), std::string::npos) << "the name fills the placeholder, " << id;
  }
}

TEST_F(SurveyAreaAvailableTest, ClosingByButtonOrBackReportsZeroOnce) {
  for (bool byKey : {false, true}) {
    // Both ways of closing are checked against exactly one entry, so the first pass must leave
    // nothing behind.
    results.clear();
    engine::Node* node = DialogFactory::createDialog({"SurveyAreaAvailable", "3"}, recorder());
    ASSERT_TRUE(DialogUtils::showAsModal(node));
    auto* dialog = dynamic_cast<NewDialog*>(node);
    frameUntilOpen(dialog);
    if (byKey) {
      // The second press comes while the first is being handled and must not report again.
      backKey();
      backKey();
    } else {
      tapNode(dialog, "button_close");
    }
    frameUntilGone(dialog);
    // A few more frames give a late second report time to show up.
    frame(3);
    EXPECT_EQ(results, std::vector<int>{0}) << byKey;
  }
}

}  // namespace
