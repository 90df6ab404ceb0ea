#include "backup/RestoreDialog.h"

#include "backup/BackupManager.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Director.h"
#include "platform/engine/Retained.h"
#include "scenes/BaseScene.h"

bool RestoreDialog::init(const std::string& id, const std::string& password) {
  restoreId = id;
  restorePassword = password;
  return ProgressDialog::init([](int) {});
}

void RestoreDialog::onBegin() {
  auto self = retainedRef(this);
  BackupManager::getInstance()->RestoreBackupData(
      restoreId, restorePassword, [self](int percent, std::string key) { self->setProgress(percent, key); },
      [self](int code) {
        self->setResult(code);
        self->resultArrived();
      });
}

void RestoreDialog::onFinish() {
  if (resultCode != BackupManager::Success) {
    showFailure(resultCode);
    return;
  }
  MessageDialog::showMessage(MessageDialog::Close, "BACKUP_020", [](int) {
    MessageDialog::showMessage(MessageDialog::Close, "BACKUP_400", [](int) {
      if (auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene())) {
        scene->reloadSelf();
      }
    });
  });
}
