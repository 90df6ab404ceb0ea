// The name dialog: the field set up from the window, decide shown only for a passing name, cancel only
// when the stored name passes, the error line, the back-key rule, storing on decide, and the four
// one-time analytics events.

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "dialogs/DialogUtils.h"
#include "platform/engine/Label.h"
#include "scenes/InputNameDialog.h"
#include "services/AdManager.h"
#include "tests/dialogs/CardFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::CardFixture;

// Starts without a stored name.
class InputNameDialogTest : public CardFixture {
 protected:
  // The base set-up must run first. After it the player is already called "Mika", which the tests
  // of the special-creature card rely on, and initializing the game state then clears that name.
  // In the other order the first-naming tests would start with a passing name.
  void SetUp() override {
    CardFixture::SetUp();
    GameState::getInstance()->initialize();
  }

  // Uses new and init so that the recorder gets the closing result. The pool takes over the
  // reference from new and the modal layer keeps the dialog alive, so the returned pointer holds
  // only until the dialog has left. A test that reads it later must retain it.
  InputNameDialog* open(InputNameDialog::Type type) {
    auto* dialog = new InputNameDialog();
    EXPECT_TRUE(dialog->init(type, recorder()));
    dialog->autorelease();
    EXPECT_TRUE(DialogUtils::showAsModal(dialog));
    frameUntilOpen(dialog);
    return dialog;
  }
  static std::string storedName() { return GameState::getInstance()->getPlayerName(); }
  static std::string error(const InputNameDialog* dialog) { return dialog->getErrorLabel()->getString(); }
};

TEST_F(InputNameDialogTest, FieldTakesTheAnchorsSizeAndPlaceAndTheStoredName) {
  // Stored before the dialog is created, because the field takes its text while the dialog is
  // built. The dialog is not shown here, so the checks below see what create alone has set up.
  ASSERT_TRUE(GameState::getInstance()->setPlayerName("Mika"));
  InputNameDialog* dialog = InputNameDialog::create(InputNameDialog::Rename);
  ASSERT_NE(dialog, nullptr);
  engine::EditBox* box = dialog->getEditBox();
  ASSERT_NE(box, nullptr);
  engine::Node* anchor = findNode(dialog, "input_area");
  EXPECT_EQ(box->getContentSize(), engine::Size(400, 60));
  EXPECT_EQ(box->getPosition(), anchor->getPosition());
  // A position is relative to the parent, so the equal positions above mean the same place only
  // because the box is a sibling of its anchor.
  EXPECT_EQ(box->getParent(), anchor->getParent());
  EXPECT_EQ(box->getLocalZOrder(), 100);
  EXPECT_EQ(box->getText(), "Mika");
  EXPECT_EQ(box->getMaxLength(), 24);
  EXPECT_EQ(box->getFontSize(), 30);
  EXPECT_EQ(box->getFontColor(), engine::Color4B(0, 0, 0, 255));
  EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::SINGLE_LINE);
  EXPECT_EQ(box->getReturnType(), engine::EditBox::KeyboardReturnType::DONE);
  EXPECT_EQ(box->getBackgroundImage(), InputNameDialog::FieldBackgroundPath);
  EXPECT_EQ(box->getDelegate(), dialog);
  ASSERT_NE(dialog->getErrorLabel(), nullptr);
  EXPECT_EQ(dialog->getErrorLabel()->getParent(), findNode(dialog, "null_error_label"));
  EXPECT_EQ(error(dialog), "") << "empty until the text changes";
  EXPECT_EQ(textAt(dialog, "null_text_area"), "名前を入力してください");
}

TEST_F(InputNameDialogTest, FirstNamingNeedsAPassingNameToLeave) {
  InputNameDialog* dialog = open(InputNameDialog::Decide);
  EXPECT_EQ(findNode(dialog, "button_cancel"), nullptr);
  EXPECT_FALSE(visible(dialog, "button_decide"));
  // The dialog is already open. These further 40 frames, two thirds of a second at 60 a second,
  // give the button set's animation time to touch the button's visibility.
  frame(40);
  EXPECT_FALSE(visible(dialog, "button_decide")) << "the button set's animation does not show it again";
  backKey();
  frame(20);
  EXPECT_EQ(dialog->getState(), NewDialog::Open) << "no valid stored name: back does nothing";
  // The refused back key is still consumed: it must not reach the scene below, which could act on
  // it while the dialog is up.
  EXPECT_TRUE(keysBelow.empty());

  dialog->getEditBox()->type("Mika");
  EXPECT_TRUE(visible(dialog, "button_decide"));
  tapNode(dialog, "button_decide");
  // Checked before any further frame: the name is stored by the press itself, not at the end of
  // the leave.
  EXPECT_EQ(storedName(), "Mika");
  frameUntilGone(dialog);
  // Deciding reports 0, the same as cancelling, so a caller can't tell the two apart by the result
  // and has to read the stored name.
  EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(InputNameDialogTest, DecideWithARefusedNameKeepsTheDialogOpenAndSaysWhy) {
  InputNameDialog* dialog = open(InputNameDialog::Decide);
  // The checks below read the dialog even if it wrongly closed, and the modal layer would then
  // have dropped its reference. The release at the end pairs with this.
  dialog->retain();
  engine::EditBox* box = dialog->getEditBox();
  // A passing name comes first so that the button shows and can be tapped. The silent change to
  // "A" then leaves the button up over a name that is too short, so decide has to check the field
  // again instead of relying on its own visibility.
  box->type("Mika");
  ASSERT_TRUE(visible(dialog, "button_decide"));
  box->setText("A");  // changed without the keyboard's report
  tapNode(dialog, "button_decide");
  frame(40);
  EXPECT_EQ(dialog->getState(), NewDialog::Open) << "a first naming never ends without a name";
  EXPECT_EQ(storedName(), "");
  // The refusal brings the button and the error line up to date, as a reported text change would
  // have done.
  EXPECT_FALSE(visible(dialog, "button_decide"));
  EXPECT_EQ(error(dialog), "名前が短すぎます");
  EXPECT_TRUE(results.empty());
  dialog->release();
}

TEST_F(InputNameDialogTest, RenamingCancelsOrGoesBackWithoutStoring) {
  ASSERT_TRUE(GameState::getInstance()->setPlayerName("Mika"));
  for (bool useBack : {false, true}) {
    // The recorder appends, so the result of the first round would otherwise still be there in the
    // second.
    results.clear();
    InputNameDialog* dialog = open(InputNameDialog::Rename);
    EXPECT_TRUE(visible(dialog, "button_cancel"));
    EXPECT_TRUE(visible(dialog, "button_decide"));
    // "Ren" would pass if decided. That the stored name stays "Mika" therefore comes from the way
    // of leaving, not from a refused text.
    dialog->getEditBox()->replaceText("Ren");
    if (useBack) {
      backKey();
    } else {
      tapNode(dialog, "button_cancel");
    }
    frameUntilGone(dialog);
    EXPECT_EQ(results, std::vector<int>{0}) << useBack;
    EXPECT_EQ(storedName(), "Mika") << useBack;
  }
}

TEST_F(InputNameDialogTest, ErrorLineAndDecideFollowTheTypedName) {
  ASSERT_TRUE(GameState::getInstance()->setPlayerName("Mika"));
  InputNameDialog* dialog = open(InputNameDialog::Rename);
  engine::EditBox* box = dialog->getEditBox();
  // One dialog goes through the steps in order, so each row also tests the change from the row
  // before, such as the error line emptying again. Kana weigh more than ASCII letters: nine
  // letters pass and ten don't, while six kana pass and seven don't.
  const struct {
    std::string text;
    std::string error;
    bool decide;
  } steps[] = {
      {"ABCDEFGHIJ", "名前が長すぎます", false},  // ten ASCII letters weigh above the limit
      {"ABCDEFGHI", "", true},
      {"ななつのもじだ", "名前が長すぎます", false},
      {"むっつのもじ", "", true},
      {"A", "名前が短すぎます", false},
      {"", "名前が短すぎます", false},
  };
  for (const auto& step : steps) {
    box->replaceText(step.text);
    EXPECT_EQ(error(dialog), step.error) << step.text;
    EXPECT_EQ(visible(dialog, "button_decide"), step.decide) << step.text;
    // Cancel depends on the stored name and not on the field, so it stays up through the refused
    // texts too.
    EXPECT_TRUE(visible(dialog, "button_cancel")) << "the stored name passes";
  }
  // Leaves with a refused text in the field: cancel must close all the same and drop the text.
  box->replaceText("ABCDEFGHIJ");
  tapNode(dialog, "button_cancel");
  frameUntilGone(dialog);
  EXPECT_EQ(storedName(), "Mika");
}

TEST_F(InputNameDialogTest, EachEventIsLoggedOnceEver) {
  // The whole log expected after either round. It is not cleared in between, so the second round
  // must add nothing.
  const std::vector<std::string> once = {
      R"(analytics::LogEvent("name_edit_open"))",
      R"(analytics::LogEvent("name_edit_touch"))",
      R"(analytics::LogEvent("name_edit_input"))",
      R"(analytics::LogEvent("name_edit_finish"))",
  };
  // Each round opens a new dialog, starts editing, changes the text, presses return and decides,
  // which gives every event a chance to be logged a second time.
  for (int round = 0; round < 2; ++round) {
    InputNameDialog* dialog = open(InputNameDialog::Decide);
    engine::EditBox* box = dialog->getEditBox();
    box->begin();
    box->replaceText(round == 0 ? "Mika" : "Ren");
    box->pressReturn();
    tapNode(dialog, "button_decide");
    frameUntilGone(dialog);
    EXPECT_EQ(analytics(), once) << "round " << round;
  }
  EXPECT_EQ(storedName(), "Ren");
  // The marks are common flags in the game state, which outlives each dialog. Kept in the dialog,
  // they would be lost between the rounds and the events would repeat.
  for (flagtype::CommonFlag flag : {5u, 6u, 7u, 8u}) EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(flag));
}

TEST_F(InputNameDialogTest, EditingHidesTheBannerAndReturnLaysItOutAgain) {
  AdManager::getInstance()->initialize("app");
  scene->showBanner(true);
  // The strip has to be up before editing starts, or the null check after it would pass with
  // nothing hidden.
  ASSERT_NE(scene->getBannerStrip(), nullptr);
  InputNameDialog* dialog = open(InputNameDialog::Decide);
  dialog->getEditBox()->begin();
  EXPECT_EQ(scene->getBannerStrip(), nullptr);
  EXPECT_FALSE(AdManager::getInstance()->getBanner()->isWantedVisible());

  // The scene's own rule decides on return: here the debug aid asks for the banner.
  dynamic_cast<DebugAidState*>(GameState::getInstance()->getExtraState(DebugAidState::Tag).get())->bannerMode = 1;
  dialog->getEditBox()->pressReturn();
  EXPECT_NE(scene->getBannerStrip(), nullptr);
  EXPECT_TRUE(AdManager::getInstance()->getBanner()->isWantedVisible());

  // The keyboard closed without return: the banner comes back all the same.
  dialog->getEditBox()->begin();
  // Makes sure that the second edit hid the strip again; otherwise the one left from the return
  // above would satisfy the checks after dismiss.
  ASSERT_EQ(scene->getBannerStrip(), nullptr);
  dialog->getEditBox()->dismiss();
  EXPECT_NE(scene->getBannerStrip(), nullptr);
  EXPECT_TRUE(AdManager::getInstance()->getBanner()->isWantedVisible());
}

}  // namespace
