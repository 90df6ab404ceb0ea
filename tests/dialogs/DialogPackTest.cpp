// What the dialogs rely on in the sample pack without checks: the windows' animations and nodes, the
// button sets' buttons and the generic picture button.

#include "dialogs/MessageDialog.h"
#include "tests/dialogs/DialogFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testdialogs::DialogFixture;

// Loads the windows and the picture button straight from the sample pack and checks the animation
// and node names that dialogs look up. A renamed or lost node then fails here with its path
// instead of inside a dialog.
class DialogPackTest : public DialogFixture {};

TEST_F(DialogPackTest, WindowsHaveTheirSequenceAndAnchors) {
  using Type = MessageDialog::MessageType;
  for (const Type type : {Type::Small, Type::Big, Type::Jii}) {
    const std::string path = MessageDialog::getAnimationSpritePathFromType(static_cast<int32_t>(type));
    AnimationSpriteNode* window = AnimationSpriteNode::create(path, "");
    ASSERT_NE(window, nullptr) << path;
    for (const char* name : {"enter", "normal", "leave"}) EXPECT_TRUE(window->hasAnimation(name)) << path << name;
    for (const char* node : {"null_text_area", "null_button", "button_next", "button_prev"}) {
      EXPECT_NE(window->getNodeByName(node), nullptr) << path << " " << node;
    }
    // The node's scale carries the size of the text area, so a value of 1 or less would mean that
    // no area was set.
    EXPECT_GT(window->getNodeByName("null_text_area")->getScaleX(), 1.0f) << "the scale is the text area";
    window->setAnimation("leave");
    // The window is in no scene, so it is updated by hand, for at most 60 steps or one second.
    for (int i = 0; i < 60 && window->isPlaying(); ++i) window->update(1.0f / 60.0f);
    EXPECT_FALSE(window->isPlaying()) << path << ": the leave ends";
  }
}

TEST_F(DialogPackTest, TheGenericPictureButtonIsItsOwnWidget) {
  AnimationSpriteNode* button = AnimationSpriteNode::create(NewDialog::UrlButtonPath, "");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getNodeName(0), "button_generic");
  EXPECT_TRUE(button->hasAnimation("off") && button->hasAnimation("on"));
}

}  // namespace
