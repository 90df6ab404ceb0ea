#pragma once
// The backup dialogs on a running scene base that counts its rebuilds, with the loopback service.

#include "dialogs/MessageDialog.h"
#include "scenes/SceneFactory.h"
#include "tests/backup/BackupFixture.h"
#include "tests/dialogs/DialogFixture.h"

#include <string>

namespace backuptest {

class RebuildingScene : public BaseScene {
 public:
  void reloadSelf() override { ++reloads; }
  int reloads = 0;
};

class BackupDialogFixture : public BackupFixtureOn<testdialogs::DialogFixture> {
 protected:
  void SetUp() override {
    BackupFixtureOn::SetUp();
    room = dynamic_cast<RebuildingScene*>(createSceneOf<RebuildingScene>());
    engine::Director::getInstance()->replaceScene(room);
    frame(2);
    scene = room;
  }

  // The topmost dialog of type T on the modal layer, or null.
  template <typename T>
  T* top() const {
    T* found = nullptr;
    for (engine::Node* node : scene->getModalLayer()->getChildren()) {
      if (auto* dialog = dynamic_cast<T*>(node)) found = dialog;
    }
    return found;
  }

  // Frames until a message dialog is open on top (two seconds at most).
  MessageDialog* openMessage() {
    MessageDialog* message = nullptr;
    for (int i = 0; i < 120 && !(message = top<MessageDialog>()); ++i) frame();
    if (!message) return nullptr;
    frameUntilOpen(message);
    return message;
  }
  // The open message's id and the text of its first page.
  static std::string textOf(const MessageDialog* message) {
    return message->getPages().empty() ? "" : message->getPages().front().text;
  }
  void answer(MessageDialog* message, const std::string& button) {
    tapNode(message, button);
    frameUntilGone(message);
  }

  RebuildingScene* room = nullptr;
};

}  // namespace backuptest
