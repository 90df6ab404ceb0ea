// The dialog base on a running scene base: backdrop, entry and leave, buttons, texts, images, the
// modal touch and back-key rules and the result callback.

#include "dialogs/DialogUtils.h"
#include "dialogs/NewDialog.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::DialogFixture;

// The tests look up this window's nodes by name: null_button as the anchor of the button set,
// null_text_area as the place for texts and images.
constexpr const char* kWindow = "gr/common/anim/Window/Window_small.bin";
// Brings button_yes and button_no, which showProbe gives their results.
constexpr const char* kYesNo = "gr/common/anim/Window/ButtonSet_YesNo.bin";

// Records the base's hooks with the state each ran in.
class ProbeDialog : public NewDialog {
 public:
  // One entry for each call, the hook's name followed by the number of the state at that moment,
  // so both the order and the timing can be compared.
  std::vector<std::string> hooks;
  bool closeOnEntered = false;
  // Starts as true, so that false can only come from a closeDialog call that was made and refused.
  bool closedOnEntered = true;

 protected:
  void entered() override {
    hooks.push_back("entered@" + std::to_string(state));
    if (closeOnEntered) closedOnEntered = closeDialog();
  }
  void dialogClosed() override { hooks.push_back("closed@" + std::to_string(state)); }
};

class NewDialogTest : public DialogFixture {
 protected:
  // The small window with yes (7) and no (closing, 3); yes does not close.
  ProbeDialog* showProbe(bool skipEnterWait = false, const NewDialog::TextMap& texts = {},
                         const NewDialog::TextArgMap& textArgs = {}, const NewDialog::ImageMap& images = {}) {
    // Built by hand, because NewDialog::create makes a plain dialog without the recording hooks.
    auto* dialog = new ProbeDialog();
    NewDialog::ButtonMap buttons;
    buttons.emplace("button_yes", NewDialog::ButtonData{[] { return 7; }, false});
    buttons.emplace("button_no", NewDialog::ButtonData{[] { return 3; }, true});
    // The init below is expected to succeed with this entry in the map, and its 9 is never among
    // the reported results.
    buttons.emplace("button_missing", NewDialog::ButtonData{[] { return 9; }, true});
    EXPECT_TRUE(
        dialog->init(kWindow, kYesNo, "", {}, "", texts, textArgs, images, buttons, {}, recorder(), skipEnterWait));
    dialog->autorelease();
    EXPECT_TRUE(DialogUtils::showAsModal(dialog));
    return dialog;
  }
};

TEST_F(NewDialogTest, BackdropFadesTo144InAFifthOfASecondAndOutOnClose) {
  ProbeDialog* dialog = showProbe();
  // Read before any frame has run: the backdrop has to start out fully clear, or the dialog would
  // flash dark when shown.
  EXPECT_EQ(dialog->getOpacity(), 0);
  EXPECT_EQ(dialog->getColor(), engine::Color3B::BLACK);
  // The fade takes 0.2 s, 12 frames at 60 a second. After 6 of them the opacity should be near 72,
  // half of 144, and the bounds leave room for rounding and a frame's difference.
  frame(6);
  EXPECT_GT(dialog->getOpacity(), 50);
  EXPECT_LT(dialog->getOpacity(), 100) << "half-way after 0.1 s";
  // Makes 13 frames in all, one more than the fade needs.
  frame(7);
  EXPECT_EQ(dialog->getOpacity(), NewDialog::BackdropOpacity);
  frameUntilOpen(dialog);
  // The opacity is read once more after the dialog has left the modal layer, when this may be the
  // only reference to it.
  dialog->retain();
  ASSERT_TRUE(dialog->closeDialog());
  frame(6);
  EXPECT_LT(dialog->getOpacity(), 100);
  frameUntilGone(dialog);
  EXPECT_EQ(dialog->getOpacity(), 0) << "the leave outlasts the fade";
  dialog->release();
}

TEST_F(NewDialogTest, WindowSitsAtTheMarginCentreAndTheButtonSetUnderItsAnchor) {
  ProbeDialog* dialog = showProbe();
  EXPECT_EQ(dialog->getWindow()->getPosition(), scene->getScreenPosWithMargin(SceneScreen::Center));
  ASSERT_NE(dialog->getButtonSet(), nullptr);
  EXPECT_EQ(dialog->getButtonSet()->getParent(), dialog->getWindow()->getNodeByNameRecursive("null_button"));
  const auto& table = dialog->getUiTable();
  // The lookups with at would throw for a missing name, so both names are asserted first.
  ASSERT_TRUE(table.nameToId.count("button_yes") && table.nameToId.count("button_next"));
  EXPECT_LT(table.nameToId.at("button_yes"), table.nameToId.at("button_next")) << "the button set registers first";
  // Without pages there is nothing to turn to, so both paging buttons stay hidden.
  EXPECT_FALSE(visible(dialog, "button_next"));
  EXPECT_FALSE(visible(dialog, "button_prev"));
}

TEST_F(NewDialogTest, EntersThenOpensThenLeavesWithTheLastPressedResult) {
  ProbeDialog* dialog = showProbe();
  // Keeps the hook list readable after the dialog has been removed.
  dialog->retain();
  frame();
  EXPECT_EQ(dialog->getState(), NewDialog::Entering);
  frameUntilOpen(dialog);
  EXPECT_EQ(dialog->hooks, std::vector<std::string>{"entered@1"}) << "entered runs before the state is open";
  tapNode(dialog, "button_yes");
  EXPECT_EQ(dialog->getResult(), 7);
  EXPECT_EQ(dialog->getState(), NewDialog::Open) << "yes does not close";
  // The closing button replaces the stored 7 with its own 3. Only this last value is reported.
  tapNode(dialog, "button_no");
  EXPECT_EQ(dialog->getState(), NewDialog::Leaving);
  EXPECT_FALSE(dialog->closeDialog()) << "already leaving";
  // The callback waits for the end of the leave; the press only starts it.
  EXPECT_TRUE(results.empty());
  frameUntilGone(dialog);
  EXPECT_EQ(dialog->hooks, (std::vector<std::string>{"entered@1", "closed@3"}));
  EXPECT_EQ(results, std::vector<int>{3});
  EXPECT_TRUE(scene->isModalLayerEmpty());
  EXPECT_EQ(touchesBelow, 0);
  dialog->release();
}

TEST_F(NewDialogTest, AButtonDuringTheEntryStoresItsResultWithoutClosing) {
  ProbeDialog* dialog = showProbe();
  // A tenth of a second in: the buttons already react, while the state is still Entering.
  frame(6);
  tapNode(dialog, "button_no");
  // A closing button can't close during the entry, but its result is kept.
  EXPECT_EQ(dialog->getResult(), 3);
  EXPECT_EQ(dialog->getState(), NewDialog::Entering);
  backKey();
  EXPECT_EQ(dialog->getState(), NewDialog::Entering) << "the back key is refused while entering";
  EXPECT_TRUE(keysBelow.empty()) << "but consumed";
  frameUntilOpen(dialog);
  backKey();
  frameUntilGone(dialog);
  // The back key starts the leave without touching the result, so the 3 from the entry is reported
  // and not 0.
  EXPECT_EQ(results, std::vector<int>{3}) << "the stored result reaches the callback";
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(NewDialogTest, TouchesAndTheBackKeyStopAtTheDialog) {
  ProbeDialog* dialog = showProbe();
  frameUntilOpen(dialog);
  tapBackground();
  EXPECT_EQ(dialog->getState(), NewDialog::Open) << "no pages: a background tap does nothing";
  view()->keyPressed(engine::KeyCode::KEY_BACKSPACE);
  // The 7 is the numeric key code of KEY_BACKSPACE, as the fixture stores keys as numbers. It has
  // nothing to do with the result of button_yes.
  EXPECT_EQ(keysBelow, std::vector<int>{7}) << "other keys pass";
  EXPECT_EQ(touchesBelow, 0);
  backKey();
  EXPECT_EQ(dialog->getState(), NewDialog::Leaving);
  // Still a single entry: the back key that closed the dialog was not passed on.
  EXPECT_EQ(keysBelow, std::vector<int>{7});
  frameUntilGone(dialog);
  EXPECT_EQ(results, std::vector<int>{0}) << "no button pressed";
  // The same tap as before, now with no dialog in the way. It shows that the zero above came from
  // the dialog and not from a tap that would miss the scene's listener.
  tapBackground();
  EXPECT_EQ(touchesBelow, 1) << "the scene gets touches again";
}

TEST_F(NewDialogTest, TheBackKeyReachesOnlyTheFrontDialog) {
  ProbeDialog* back = showProbe();
  // Shown second, so it lies in front and is asked first.
  ProbeDialog* front = showProbe();
  back->retain();
  frameUntilOpen(back);
  frameUntilOpen(front);
  backKey();
  EXPECT_EQ(front->getState(), NewDialog::Leaving);
  // A single key press must not run through to the dialog behind and close both.
  EXPECT_EQ(back->getState(), NewDialog::Open);
  frameUntilGone(front);
  EXPECT_EQ(back->getState(), NewDialog::Open);
  backKey();
  EXPECT_EQ(back->getState(), NewDialog::Leaving);
  frameUntilGone(back);
  // One report from each dialog, both 0 since no button was pressed.
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  EXPECT_TRUE(keysBelow.empty());
  back->release();
}

TEST_F(NewDialogTest, SkippingTheEntryWaitOpensOnTheFirstFrame) {
  ProbeDialog* dialog = showProbe(true);
  // One frame is still needed: the state changes in the step after showing, not in showAsModal
  // itself.
  frame();
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
  EXPECT_EQ(dialog->getWindow()->getAnimationIndex(), 2) << "normal";
}

TEST_F(NewDialogTest, EnteredCannotCloseTheDialog) {
  auto* dialog = new ProbeDialog();
  // Set before the frame is stepped, since the hook runs within it.
  dialog->closeOnEntered = true;
  ASSERT_TRUE(dialog->init(kWindow, "", "", {}, "", {}, {}, {}, {}, {}, recorder(), true));
  dialog->autorelease();
  DialogUtils::showAsModal(dialog);
  frame();
  // The hook runs before the state is Open, and closeDialog refuses in that state. A subclass that
  // wants to close at once has to do it after the entry has finished.
  EXPECT_FALSE(dialog->closedOnEntered);
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
}

TEST_F(NewDialogTest, ReplacingTheSceneStillCallsBackWithTheStoredResult) {
  ProbeDialog* dialog = showProbe();
  frameUntilOpen(dialog);
  // Stores 7 and leaves the dialog open, so there is a result waiting when the scene goes away.
  tapNode(dialog, "button_yes");
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  frame(2);
  // Exactly one call, although the leave never ran. Code waiting for the result is not left
  // hanging by a change of scene.
  EXPECT_EQ(results, std::vector<int>{7});
}

TEST_F(NewDialogTest, TextsGoBesideTheirNodesInBlackWithArgumentsFilled) {
  NewDialog::TextMap texts;
  // The numbers after the text are the font size, 28, then the horizontal and vertical alignment,
  // where 1 comes out as centre and 2 as bottom. The map takes the same node name twice, which
  // gives the node two labels.
  texts.emplace("null_text_area", NewDialog::TextData{"Hello %{0} and %{1}", false, 28, 1, 2, {0.5f, 0.5f}});
  texts.emplace("null_text_area", NewDialog::TextData{"Second", false, 20, 0, 0, {0.5f, 0.5f}});
  texts.emplace("null_button", NewDialog::TextData{"Free", false, 20, 0, 0, {0.5f, 0.5f}});
  texts.emplace("no_such_node", NewDialog::TextData{"Lost", false, 20, 0, 0, {0.5f, 0.5f}});
  // Arguments are found by the text itself and not by the node. Here %{0} becomes "A" and %{1}
  // becomes "B".
  NewDialog::TextArgMap args{{"Hello %{0} and %{1}", {"A", "B"}}};
  ProbeDialog* dialog = showProbe(false, texts, args);
  engine::Node* area = dialog->getWindow()->getNodeByNameRecursive("null_text_area");
  std::vector<engine::Label*> labels;
  // The labels are siblings of their nodes, so they are collected from the parent, which the text
  // area and the button anchor share.
  for (engine::Node* child : area->getParent()->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
  }
  ASSERT_EQ(labels.size(), 3u) << "one node takes two texts; a missing node none";
  // The labels are told apart by their text, so no order among them is assumed. The count makes
  // the test fail if a text never turned up and its checks were skipped.
  int found = 0;
  for (engine::Label* label : labels) {
    EXPECT_EQ(label->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(label->getSystemFontName(), "xx");
    if (label->getString() == "Hello A and B") {
      ++found;
      EXPECT_EQ(label->getPosition(), area->getPosition());
      EXPECT_EQ(label->getDimensions(), engine::Size(480, 240)) << "the node's scale is the box";
      EXPECT_EQ(label->getSystemFontSize(), 28);
      EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
      EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::BOTTOM);
      EXPECT_EQ(label->getLocalZOrder(), area->getLocalZOrder());
    } else if (label->getString() == "Free") {
      ++found;
      EXPECT_EQ(label->getDimensions(), engine::Size(0, 0)) << "a unit scale leaves the box unlimited";
    }
  }
  EXPECT_EQ(found, 2);
}

TEST_F(NewDialogTest, ImagesBecomeChildrenOfTheirNodesAndMissingFilesOrNodesAreSkipped) {
  // One image that works, one whose file can't be found and one whose node the window doesn't
  // have. The last two must not keep the dialog from being made.
  NewDialog::ImageMap images{{"null_text_area", {"gr/common/img/message/msg_top.webp"}},
                             {"null_button", {"gr/common/img/message/none.webp"}},
                             {"null_not_in_the_window", {"gr/common/img/message/msg_top.webp"}}};
  ProbeDialog* dialog = showProbe(false, {}, {}, images);
  engine::Node* area = dialog->getWindow()->getNodeByNameRecursive("null_text_area");
  // An image hangs below its node, unlike a text, which is placed beside it.
  ASSERT_EQ(area->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<engine::Sprite*>(area->getChildren().front()), nullptr);
  engine::Node* anchor = dialog->getWindow()->getNodeByNameRecursive("null_button");
  EXPECT_EQ(anchor->getChildrenCount(), 1u) << "only the button set";
}

TEST_F(NewDialogTest, CreateMakesAPlainDialogAndFailsWithoutItsWindowOrItsButtonSet) {
  NewDialog* dialog = NewDialog::create(kWindow, "", "", {}, "", {}, {}, {}, {}, {}, nullptr, false);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getButtonSet(), nullptr);
  // A window that can't be loaded gives null instead of a dialog with nothing in it, so callers
  // have to check what create returns.
  EXPECT_EQ(NewDialog::create("gr/common/anim/Window/None.bin", "", "", {}, "", {}, {}, {}, {}, {}, nullptr, false),
            nullptr);
  // Without its buttons a dialog could leave the player with no way out.
  EXPECT_EQ(
      NewDialog::create(kWindow, "gr/common/anim/Window/None.bin", "", {}, "", {}, {}, {}, {}, {}, nullptr, false),
      nullptr);
}

}  // namespace
