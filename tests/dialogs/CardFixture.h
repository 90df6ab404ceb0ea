#pragma once
// The award and card dialogs on a running scene base: their texts and pictures by window node, the
// shares sent to the host, and a fresh game state with a player name.

#include "data/GameState.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/java/HostScript.h"
#include "tests/dialogs/DialogFixture.h"

#include <string>
#include <vector>

namespace testdialogs {

class CardFixture : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GameState::getInstance()->initialize();
    ASSERT_TRUE(GameState::getInstance()->setPlayerName("Mika"));
    javahost::HostScript::setSharable(true);
  }
  void TearDown() override {
    GameState::getInstance()->initialize();
    DialogFixture::TearDown();
  }

  // The labels placed at the window node (the base adds them to the node's parent at its position).
  static std::vector<engine::Label*> labelsAt(const NewDialog* dialog, const std::string& name) {
    std::vector<engine::Label*> labels;
    engine::Node* node = findNode(dialog, name);
    if (!node || !node->getParent()) return labels;
    for (engine::Node* child : node->getParent()->getChildren()) {
      auto* label = dynamic_cast<engine::Label*>(child);
      if (label && label->getPosition() == node->getPosition()) labels.push_back(label);
    }
    return labels;
  }
  static std::string textAt(const NewDialog* dialog, const std::string& name) {
    const auto labels = labelsAt(dialog, name);
    return labels.size() == 1 ? labels[0]->getString() : "<" + std::to_string(labels.size()) + " labels>";
  }
  // The pack-relative path of the picture under the window node, or "".
  static std::string pictureAt(const NewDialog* dialog, const std::string& name) {
    engine::Node* node = findNode(dialog, name);
    if (!node) return "";
    for (engine::Node* child : node->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (!sprite || !sprite->getTexture()) continue;
      const std::string path =
          engine::Director::getInstance()->getTextureCache()->getTextureFilePath(sprite->getTexture());
      const auto gr = path.rfind("gr/");
      return gr == std::string::npos ? path : path.substr(gr);
    }
    return "";
  }
  // The dialog of that class on the running scene's modal layer, or null.
  template <typename T>
  static T* shown() {
    for (engine::Node* node : engine::Director::getInstance()->getRunningScene()->getChildren()) {
      for (engine::Node* child : node->getChildren()) {
        if (auto* dialog = dynamic_cast<T*>(child)) return dialog;
      }
    }
    return nullptr;
  }
  // The ignore list names the share and close buttons; share is pressed twice on the open dialog, the
  // buttons visible again after each press, and two pictures reach the host.
  static void shareTwice(const NewDialog* dialog, const std::vector<engine::Node*>& ignored) {
    ASSERT_EQ(ignored.size(), 2u);
    EXPECT_EQ(ignored[0], findNode(dialog, "button_share"));
    EXPECT_EQ(ignored[1], findNode(dialog, "button_close"));
    for (int i = 0; i < 2; ++i) {
      tapNode(dialog, "button_share");
      EXPECT_TRUE(ignored[0]->isVisible() && ignored[1]->isVisible()) << "hidden only while the picture is taken";
      frame(2);
    }
    EXPECT_EQ(shares(), 2u);
  }
  static size_t shares() { return javahost::HostScript::log().count("SendScreenshot"); }
};

}  // namespace testdialogs
