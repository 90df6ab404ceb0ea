#pragma once
// Dialogs on a running scene base: frame steps, taps on window and button-set nodes through the GL
// view, the back key and the analytics log.

#include "dialogs/NewDialog.h"
#include "platform/firebase/FirebaseControl.h"
#include "tests/dialogs/DialogSceneFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testdialogs {

class DialogFixture : public dialogtest::DialogSceneFixture {
 protected:
  void SetUp() override {
    DialogSceneFixture::SetUp();
    firebase::FirebaseControl::reset();
    scene = runScene();
  }
  void TearDown() override {
    firebase::FirebaseControl::reset();
    DialogSceneFixture::TearDown();
  }

  // A callback that records the result.
  NewDialog::ResultCallback recorder() {
    return [this](int value) { results.push_back(value); };
  }

  // Frames until the dialog is open (at most two seconds).
  static void frameUntilOpen(const NewDialog* dialog) {
    for (int i = 0; i < 120 && dialog->getState() != NewDialog::Open; ++i) frame();
    ASSERT_EQ(dialog->getState(), NewDialog::Open);
  }
  // Frames until the dialog has left its parent (at most two seconds).
  static void frameUntilGone(NewDialog* dialog) {
    dialog->retain();
    for (int i = 0; i < 120 && dialog->getParent(); ++i) frame();
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
  }

  // With the first finger: the only one widgets take.
  static void tapAt(const engine::Vec2& point) {
    view()->touchBegan(0, point);
    view()->touchEnded(0, point);
  }
  // A node of the window or of its button set.
  static engine::Node* findNode(const NewDialog* dialog, const std::string& name) {
    if (engine::Node* node = dialog->getWindow()->getNodeByNameRecursive(name)) return node;
    return dialog->getButtonSet() ? dialog->getButtonSet()->getNodeByNameRecursive(name) : nullptr;
  }
  // Taps the centre of a window or button-set node (a nested button).
  static void tapNode(const NewDialog* dialog, const std::string& name) {
    engine::Node* node = findNode(dialog, name);
    ASSERT_NE(node, nullptr) << name;
    tapAt(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
  // A point of the dimmed screen outside the window.
  static void tapBackground() { tapAt(engine::Vec2(4, 4)); }
  static void backKey() { back(); }

  static bool visible(const NewDialog* dialog, const std::string& name) {
    engine::Node* node = findNode(dialog, name);
    return node && node->isVisible();
  }

  // The analytics events logged, in the SDK log's readable form.
  static std::vector<std::string> analytics() {
    std::vector<std::string> events;
    for (const auto& call : firebase::FirebaseControl::log().calls()) {
      if (call.name == "analytics::LogEvent") events.push_back(standin::toString(call));
    }
    return events;
  }

  BaseScene* scene = nullptr;
  std::vector<int> results;
};

}  // namespace testdialogs
