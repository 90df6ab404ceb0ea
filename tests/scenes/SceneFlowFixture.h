#pragma once
// Scenes entered through the host: the game starts, and once the notice runs a scene factory is faded in
// the way the game does it. Helpers find and answer message dialogs, tap nodes and widgets, and count
// observations between two moments.

#include "dialogs/MessageDialog.h"
#include "platform/engine/Director.h"
#include "scenes/BaseScene.h"
#include "tests/scenes/HostRunFixture.h"
#include "tests/scenes/TestScenes.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testscenes {

// The survey scene's place in these tests.
class SurveyProbe : public ProbeScene {};

class SceneFlowFixture : public HostRunFixture {
 protected:
  static BaseScene* running() { return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()); }
  template <typename T>
  static T* runningAs() {
    return dynamic_cast<T*>(engine::Director::getInstance()->getRunningScene());
  }

  // Starts the game (once) and fades from the running scene into the factory's, past its entry fade.
  template <typename T>
  T* enter(const BaseScene::SceneFactory& factory) {
    if (!started) {
      start();
      started = true;
      EXPECT_TRUE(runner().runUntil([] { return running() != nullptr; }, 200));
    }
    BaseScene* from = running();
    EXPECT_NE(from, nullptr);
    if (!from) return nullptr;
    EXPECT_TRUE(from->replaceScene(factory, 0.2f, engine::Color3B::BLACK));
    return waitFor<T>();
  }
  // Runs until a T is the running scene and its entry fade has ended.
  template <typename T>
  T* waitFor() {
    EXPECT_TRUE(runner().runUntil([] { return runningAs<T>() != nullptr; }, 60));
    runner().step();
    return runningAs<T>();
  }

  // The message dialogs on the running scene's modal layer, oldest first.
  static std::vector<MessageDialog*> messages() {
    std::vector<MessageDialog*> found;
    BaseScene* scene = running();
    if (!scene) return found;
    for (engine::Node* child : scene->getModalLayer()->getChildren()) {
      if (auto* dialog = dynamic_cast<MessageDialog*>(child)) found.push_back(dialog);
    }
    return found;
  }
  static std::string messageId() {
    const auto all = messages();
    return all.empty() ? std::string() : all.back()->getMessageId();
  }
  template <typename T>
  static T* modal() {
    BaseScene* scene = running();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getModalLayer()->getChildren()) {
      if (auto* dialog = dynamic_cast<T*>(child)) return dialog;
    }
    return nullptr;
  }

  void tapWidget(const AnimationUiFactory::UiTable& table, const std::string& key) {
    auto widget = table.find(key);
    ASSERT_NE(widget, nullptr) << key;
    tapNode(widget->getNode());
  }
  // Waits for the newest message to open, presses its button and lets it leave.
  void answerMessage(const char* button = "button_close") {
    const auto all = messages();
    ASSERT_FALSE(all.empty());
    MessageDialog* dialog = all.back();
    ASSERT_TRUE(runner().runUntil([dialog] { return dialog->getState() == NewDialog::Open; }, 120));
    tapNode(dialog->getButtonSet()->getNodeByNameRecursive(button));
    runner().run(30);
  }
  // Closes every message, newest first.
  void closeMessages() {
    for (int guard = 0; guard < 8 && !messages().empty(); ++guard) answerMessage();
  }

  size_t savesSince(size_t index) const {
    size_t n = 0;
    const auto& log = runner_().observations();
    for (size_t i = index; i < log.size(); ++i) n += log[i].text.rfind("save ", 0) == 0;
    return n;
  }
  size_t logSize() const { return runner_().observations().size(); }

 private:
  const host::HostRunner& runner_() const { return const_cast<SceneFlowFixture*>(this)->runner(); }
  bool started = false;
};

}  // namespace testscenes
