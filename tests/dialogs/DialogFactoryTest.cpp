// Dialogs made from string lists.

#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "scenes/SceneFactory.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::DialogFixture;

// Builds dialogs from string lists, where the first string is the kind, the second the message id
// and the rest the arguments for the text. A list that can't be used gives null. A created dialog
// still has to be shown through `DialogUtils::showAsModal`, which needs a running scene base,
// before its callback can deliver a result.
class DialogFactoryTest : public DialogFixture {};

TEST_F(DialogFactoryTest, MessagesComeFromTheirIdAndArguments) {
  // Four lists that give null: empty, a kind without an id, an unknown kind and an unknown id.
  EXPECT_EQ(DialogFactory::createDialog({}, recorder()), nullptr);
  EXPECT_EQ(DialogFactory::createDialog({"Message"}, recorder()), nullptr);
  EXPECT_EQ(DialogFactory::createDialog({"NoSuchKind", "EXIT_APP"}, recorder()), nullptr);
  EXPECT_EQ(DialogFactory::createDialog({"Message", "NO_SUCH_MESSAGE"}, recorder()), nullptr);

  auto* plain = dynamic_cast<MessageDialog*>(DialogFactory::createDialog({"Message", "EXIT_APP"}, recorder()));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getMessageId(), "EXIT_APP");
  EXPECT_NE(plain->getUiTable().find("button_close"), nullptr);

  auto* withArgs = dynamic_cast<MessageDialog*>(
      DialogFactory::createDialog({"Message", "BACKUP_303", "ARG_ONE", "ARG_TWO"}, recorder()));
  ASSERT_NE(withArgs, nullptr);
  const std::string text = withArgs->getPages().at(0).text;
  EXPECT_NE(text.find("ARG_ONE"), std::string::npos);
  EXPECT_NE(text.find("ARG_TWO"), std::string::npos);
  // Placeholders count from 0, so two arguments fill %{0} and %{1}, and %{2} stays in the text as
  // written.
  EXPECT_NE(text.find("%{2}"), std::string::npos) << "a third argument was not given";
  EXPECT_NE(withArgs->getUiTable().find("button_close"), nullptr);
}

TEST_F(DialogFactoryTest, TheCallbackGetsTheResultOfAShownDialog) {
  engine::Node* dialog = DialogFactory::createDialog({"Message", "EXIT_APP"}, recorder());
  ASSERT_TRUE(DialogUtils::showAsModal(dialog));
  auto* message = dynamic_cast<MessageDialog*>(dialog);
  frameUntilOpen(message);
  tapNode(message, "button_close");
  frameUntilGone(message);
  EXPECT_EQ(results, std::vector<int>{0});
}

// While one scene fades into the next, the running scene is the transition: no dialog is shown and
// its callback never runs; once the next scene runs, dialogs go there.
TEST_F(DialogFactoryTest, NothingIsShownDuringASceneFade) {
  ASSERT_TRUE(
      scene->replaceScene([] { return createSceneOf<dialogtest::PlainScene>(); }, 0.5f, engine::Color3B::BLACK));
  // One frame lets the transition become the running scene; the cast to `BaseScene` then fails,
  // which the next line confirms.
  frame();
  ASSERT_EQ(dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()), nullptr) << "fading";
  engine::Node* dialog = DialogFactory::createDialog({"Message", "EXIT_APP"}, recorder());
  EXPECT_FALSE(DialogUtils::showAsModal(dialog));
  // Sixty frames are one second, enough to outlast the 0.5 s fade and to let a wrongly shown
  // dialog report.
  frame(60);
  EXPECT_TRUE(results.empty());
  auto* next = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, scene);
  // A new dialog is made, as the refused one was never added to a scene.
  auto* message = dynamic_cast<MessageDialog*>(DialogFactory::createDialog({"Message", "EXIT_APP"}, recorder()));
  ASSERT_TRUE(DialogUtils::showAsModal(message));
  EXPECT_EQ(message->getParent(), next->getModalLayer());
}

}  // namespace
