// The award dialog: the factory's type word and area id, texts and picture of each type, the share
// button (event, picture, stays open) and closing with result 0.

#include "dialogs/AwardDialog.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "tests/dialogs/CardFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::CardFixture;

class AwardDialogTest : public CardFixture {};

TEST_F(AwardDialogTest, FactoryWordChoosesTheTypeAndTheIdTheArea) {
  const struct {
    std::vector<std::string> args;
    std::string picture;
    std::string text;
  } cases[] = {
      {{"Award", "Medal", "3"}, "gr/common/img/award/medal_0003_X.webp", "いずみの原のモルビルをすべて見つけました。"},
      {{"Award", "Trophy", "5"}, "gr/common/img/award/trophy_0005_X.webp", "ほしの浜のモルビルをすべて調査しました。"},
      {{"Award", "medal", "1"},
       "gr/common/img/award/trophy_0001_X.webp",
       "はじまりの森のモルビルをすべて調査しました。"},
      {{"Award", "", "2"}, "gr/common/img/award/trophy_0002_X.webp", "きりの谷のモルビルをすべて調査しました。"},
  };
  for (const auto& c : cases) {
    auto* dialog = dynamic_cast<AwardDialog*>(DialogFactory::createDialog(c.args, nullptr));
    ASSERT_NE(dialog, nullptr) << c.args[1];
    EXPECT_EQ(pictureAt(dialog, "null_item_pos"), c.picture);
    EXPECT_EQ(textAt(dialog, "null_text_box"), c.text);
    EXPECT_EQ(textAt(dialog, "null_player_name"), "Mika 殿");
    for (const char* node : {"null_text_box", "null_player_name"}) {
      const engine::Label* label = labelsAt(dialog, node).front();
      EXPECT_EQ(label->getSystemFontSize(), 24);
      EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
      EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    }
  }
}

TEST_F(AwardDialogTest, PicturePathHasTheWordAndFourDigitsAtLeast) {
  EXPECT_EQ(AwardDialog::getAwardImagePath(AwardDialog::Medal, 12), "gr/common/img/award/medal_0012_X.webp");
  EXPECT_EQ(AwardDialog::getAwardImagePath(AwardDialog::Trophy, 0), "gr/common/img/award/trophy_0000_X.webp");
  EXPECT_EQ(AwardDialog::getAwardImagePath(AwardDialog::Medal, 123456), "gr/common/img/award/medal_123456_X.webp");
}

TEST_F(AwardDialogTest, MalformedFactoryStringsMakeNoDialog) {
  const std::vector<std::vector<std::string>> cases = {
      {"Award"},
      {"Award", "Medal"},
      {"Award", "Medal", "x3"},
      {"Award", "Medal", "-1"},
      {"Award", "Medal", ""},
      {"Award", "Medal", "3 "},
      {"Award", "Medal", "99999999999"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(DialogFactory::createDialog(args, nullptr), nullptr) << args.size() << " " << args.back();
  }
}

TEST_F(AwardDialogTest, AreaMissingFromTheListGivesAnEmptyName) {
  AwardDialog* dialog = AwardDialog::create(AwardDialog::Medal, 12, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textAt(dialog, "null_text_box"), "のモルビルをすべて見つけました。");
  EXPECT_EQ(pictureAt(dialog, "null_item_pos"), "") << "area 12 has no picture in the pack";
}

TEST_F(AwardDialogTest, ShareLogsAndSharesEachTimeWithoutTheButtonsAndStaysOpen) {
  ASSERT_TRUE(AwardDialog::show(AwardDialog::Trophy, 2, recorder()));
  auto* dialog = shown<AwardDialog>();
  ASSERT_NE(dialog, nullptr);
  frameUntilOpen(dialog);
  shareTwice(dialog, dialog->getIgnoreNodesForScreenshot());
  EXPECT_EQ(analytics(), (std::vector<std::string>{R"(analytics::LogEvent("share_trophy", "sa_name", "きりの谷"))",
                                                   R"(analytics::LogEvent("share_trophy", "sa_name", "きりの谷"))"}));
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
  EXPECT_TRUE(results.empty());
}

TEST_F(AwardDialogTest, CloseButtonAndBackKeyReportZero) {
  for (bool useBack : {false, true}) {
    results.clear();
    ASSERT_TRUE(AwardDialog::show(AwardDialog::Medal, 1, recorder()));
    auto* dialog = shown<AwardDialog>();
    ASSERT_NE(dialog, nullptr);
    frameUntilOpen(dialog);
    tapBackground();
    frame();
    EXPECT_EQ(dialog->getState(), NewDialog::Open) << "no pages: a tap outside the buttons does nothing";
    if (useBack) {
      backKey();
    } else {
      tapNode(dialog, "button_close");
    }
    frameUntilGone(dialog);
    EXPECT_EQ(results, std::vector<int>{0}) << useBack;
  }
  EXPECT_EQ(touchesBelow, 0);
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(AwardDialogTest, ShowOutsideASceneBaseShowsNothing) {
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  frame(2);
  EXPECT_FALSE(AwardDialog::show(AwardDialog::Medal, 1, recorder()));
  frame(30);
  EXPECT_TRUE(results.empty());
}

}  // namespace
