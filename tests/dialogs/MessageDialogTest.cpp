// The message box: button sets and their results, windows by message type, the show forms and the
// tutorial analytics.

#include "dialogs/MessageDialog.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::DialogFixture;

// The show forms return only whether something was shown, so the tests get at the dialog by
// searching the running scene.
class MessageDialogTest : public DialogFixture {
 protected:
  // The dialog the last show put on the modal layer.
  static MessageDialog* shown() {
    // The modal layer is a child of the scene and the dialog a child of that layer, so two levels
    // are enough. The first match is returned, so a test must have only one message dialog up when
    // it asks.
    for (engine::Node* node : engine::Director::getInstance()->getRunningScene()->getChildren()) {
      for (engine::Node* child : node->getChildren()) {
        if (auto* dialog = dynamic_cast<MessageDialog*>(child)) return dialog;
      }
    }
    return nullptr;
  }
};

TEST_F(MessageDialogTest, EachButtonReportsItsResult) {
  // Agreeing buttons give 1, declining or closing ones 0, and mail gives 2 to set it apart from ok
  // in the same set.
  const struct {
    MessageDialog::ButtonType type;
    std::string button;
    int result;
  } cases[] = {
      {MessageDialog::YesNo, "button_yes", 1},   {MessageDialog::YesNo, "button_no", 0},
      {MessageDialog::OkMail, "button_mail", 2}, {MessageDialog::OkMail, "button_ok", 1},
      {MessageDialog::Ok, "button_ok", 1},       {MessageDialog::Close, "button_close", 0},
  };
  for (const auto& c : cases) {
    results.clear();
    ASSERT_TRUE(MessageDialog::showMessage(c.type, "EXIT_APP", recorder())) << c.button;
    MessageDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    // The tap has to wait for the open state: a press during the entry stores its result but
    // doesn't close the dialog.
    frameUntilOpen(dialog);
    tapNode(dialog, c.button);
    frameUntilGone(dialog);
    EXPECT_EQ(results, std::vector<int>{c.result}) << c.button;
  }
}

TEST_F(MessageDialogTest, EachSetHoldsOnlyItsOwnButtons) {
  const struct {
    MessageDialog::ButtonType type;
    std::vector<std::string> buttons;
  } cases[] = {
      {MessageDialog::Ok, {"button_ok"}},
      {MessageDialog::Close, {"button_close"}},
      {MessageDialog::YesNo, {"button_yes", "button_no"}},
      {MessageDialog::OkMail, {"button_ok", "button_mail"}},
  };
  // Each set is checked against all five names, so a button too many fails as well as a missing
  // one.
  const std::vector<std::string> all{"button_close", "button_ok", "button_yes", "button_no", "button_mail"};
  for (const auto& c : cases) {
    // Create is enough here: the button table is filled before the dialog is shown.
    MessageDialog* dialog = MessageDialog::create(c.type, "EXIT_APP", std::vector<std::string>(), nullptr);
    ASSERT_NE(dialog, nullptr);
    for (const auto& name : all) {
      const bool expected = std::find(c.buttons.begin(), c.buttons.end(), name) != c.buttons.end();
      EXPECT_EQ(dialog->getUiTable().find(name) != nullptr, expected) << c.type << " " << name;
    }
  }
}

TEST_F(MessageDialogTest, BackOnAYesNoQuestionReportsNo) {
  ASSERT_TRUE(MessageDialog::showMessage(MessageDialog::YesNo, "EXIT_APP", recorder()));
  MessageDialog* dialog = shown();
  frameUntilOpen(dialog);
  backKey();
  frameUntilGone(dialog);
  // The back key presses no button. The result keeps its starting value 0, which is also what the
  // no button reports.
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(MessageDialogTest, APressWhileTheQuestionLeavesDoesNotChangeItsAnswer) {
  // Each row gives the presses for three phases. In the last row yes stores 1 during the entry, no
  // replaces it with 0 once open and starts the leave, and the yes after that is ignored, so 0 is
  // reported.
  const struct {
    const char* name;
    std::vector<std::string> whileEntering;
    std::vector<std::string> onceOpen;  // "back" for the back key
    std::vector<std::string> whileLeaving;
    int result;
  } cases[] = {
      {"no, then yes while leaving", {}, {"button_no"}, {"button_yes"}, 0},
      {"back, then yes while leaving", {}, {"back"}, {"button_yes"}, 0},
      {"yes, then no while leaving", {}, {"button_yes"}, {"button_no"}, 1},
      {"yes while entering, then no", {"button_yes"}, {"button_no"}, {"button_yes"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    ASSERT_TRUE(MessageDialog::showMessage(MessageDialog::YesNo, "EXIT_APP", recorder()));
    MessageDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    // Repeats the early presses on every frame of the entry, since a single one could miss the
    // moment at which the buttons begin to react. The limit of 120 frames, two seconds, turns a
    // dialog that never opens into a failed assertion instead of an endless loop.
    for (int i = 0; i < 120 && dialog->getState() != NewDialog::Open; ++i) {
      for (const auto& button : c.whileEntering) tapNode(dialog, button);
      frame();
    }
    ASSERT_EQ(dialog->getState(), NewDialog::Open);
    for (const auto& button : c.onceOpen) {
      if (button == "back") {
        backKey();
      } else {
        tapNode(dialog, button);
      }
    }
    // Steps into the leave, so the next presses meet a dialog that is still on screen with its
    // answer already given.
    frame();
    for (const auto& button : c.whileLeaving) tapNode(dialog, button);
    frameUntilGone(dialog);
    EXPECT_EQ(results, std::vector<int>{c.result});
  }
}

TEST_F(MessageDialogTest, TheWindowFollowsTheMessagesType) {
  const struct {
    std::string id;
    std::string window;
  } cases[] = {
      {"JII_NOT_CHARGED", "gr/common/anim/Window/Jii.bin"},
      {"SA_FIRST_MES_0001", "gr/common/anim/Window/Window_big.bin"},
      {"EXIT_APP", "gr/common/anim/Window/Window_small.bin"},
  };
  // Goes by way of the message's own type, so both the type stored with each message and the
  // choice of window are covered.
  for (const auto& c : cases) {
    EXPECT_EQ(MessageDialog::getAnimationSpritePathFromType(MessageManager::getInstance()->getMessageType(c.id)),
              c.window)
        << c.id;
  }
  // A type passed in directly, with no message behind it, also ends at the small window.
  EXPECT_EQ(MessageDialog::getAnimationSpritePathFromType(7), "gr/common/anim/Window/Window_small.bin");
  // The big message through the grandpa form keeps the big window: its text area is 600 high.
  ASSERT_TRUE(MessageDialog::showJiiMessage("SA_FIRST_MES_0001", {}, recorder()));
  EXPECT_EQ(shown()->getDrawableRect().size.height, 600);
}

TEST_F(MessageDialogTest, TheShortFormsUseTheCloseSet) {
  ASSERT_TRUE(MessageDialog::showMessage("EXIT_APP", recorder()));
  EXPECT_NE(shown()->getUiTable().find("button_close"), nullptr);
  // Takes the first dialog away at once, without its leave, so that the next search can't find it
  // in place of the second.
  shown()->removeFromParent();
  ASSERT_TRUE(MessageDialog::showSystemMessage("BACKUP_000", {"(12)"}, recorder()));
  MessageDialog* dialog = shown();
  EXPECT_NE(dialog->getUiTable().find("button_close"), nullptr);
  ASSERT_EQ(dialog->getPages().size(), 1u);
  // The argument list was filled into the page text, so "(12)" must appear in it.
  EXPECT_NE(dialog->getPages()[0].text.find("(12)"), std::string::npos);
}

TEST_F(MessageDialogTest, AnUnknownMessageShowsNothing) {
  // Nothing shown means that the callback never runs. A caller that waits for a result has to look
  // at the returned value first.
  EXPECT_FALSE(MessageDialog::showMessage(MessageDialog::Ok, "NO_SUCH_MESSAGE", recorder()));
  EXPECT_TRUE(scene->isModalLayerEmpty());
  frame(30);
  EXPECT_TRUE(results.empty());
}

TEST_F(MessageDialogTest, WithoutAScenesBaseNothingIsShown) {
  // A plain engine scene has no modal layer to put a dialog on. The message itself exists, as the
  // other tests show it, so only the scene can be the reason for the refusal.
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  // The new scene takes over when frames are stepped, so the show must come after them.
  frame(2);
  EXPECT_FALSE(MessageDialog::showMessage("EXIT_APP", recorder()));
  frame(30);
  EXPECT_TRUE(results.empty());
}

TEST_F(MessageDialogTest, ClosingATutorialMessageLogsItsEvents) {
  // The lists are compared in order: the general close event comes first and the step event after
  // it. Of the tutorial messages only some are steps, and EXIT_APP is no tutorial message, so it
  // logs nothing.
  const struct {
    std::string id;
    std::vector<std::string> events;
  } cases[] = {
      {"TUTORIAL_INIT_2",
       {R"(analytics::LogEvent("msg_close", "msg_id", "TUTORIAL_INIT_2"))", R"(analytics::LogEvent("tutorial_2"))"}},
      {"TUTORIAL_INIT_1",
       {R"(analytics::LogEvent("msg_close", "msg_id", "TUTORIAL_INIT_1"))", R"(analytics::LogEvent("tutorial_1"))"}},
      {"TUTORIAL_KAPPA", {R"(analytics::LogEvent("msg_close", "msg_id", "TUTORIAL_KAPPA"))"}},
      {"TUTORIAL_INIT_3",
       {R"(analytics::LogEvent("msg_close", "msg_id", "TUTORIAL_INIT_3"))", R"(analytics::LogEvent("tutorial_3"))"}},
      // Near misses of the steps: no step event.
      {"TUTORIAL_LEVEL_UP_1", {R"(analytics::LogEvent("msg_close", "msg_id", "TUTORIAL_LEVEL_UP_1"))"}},
      {"TUTORIAL_HIKYAKU_JII_2", {R"(analytics::LogEvent("msg_close", "msg_id", "TUTORIAL_HIKYAKU_JII_2"))"}},
      {"EXIT_APP", {}},
  };
  for (const auto& c : cases) {
    // The log builds up over the whole test, so each case starts it afresh before its dialog
    // opens.
    firebase::FirebaseControl::clearLog();
    // Shown without a callback: the events must not depend on the caller having passed one.
    ASSERT_TRUE(MessageDialog::showMessage(c.id, nullptr)) << c.id;
    MessageDialog* dialog = shown();
    frameUntilOpen(dialog);
    while (dialog->getCurrentPage() + 1 < static_cast<int>(dialog->getPages().size())) backKey();
    // While pages remain, back turns to the next one. The loop above ends on the last page, with
    // three pages at index 2 since 2 + 1 is 3, and this further press closes the dialog.
    backKey();
    EXPECT_TRUE(analytics().empty()) << "logged when the leave has ended";
    frameUntilGone(dialog);
    EXPECT_EQ(analytics(), c.events) << c.id;
  }
}

}  // namespace
