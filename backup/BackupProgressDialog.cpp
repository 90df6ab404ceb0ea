#include "backup/BackupProgressDialog.h"

#include "backup/BackupManager.h"
#include "dialogs/MessageDialog.h"

void BackupProgressDialog::update(float dt) {
  ProgressDialog::update(dt);
  if (resultPending && state == Open) {
    resultPending = false;
    finishProgress(0);
  }
}

void BackupProgressDialog::resultArrived() {
  if (state == Open) {
    finishProgress(0);
  } else {
    resultPending = true;
  }
}

void BackupProgressDialog::showFailure(int code) {
  MessageDialog::showMessage(BackupManager::ErrorMessageFromErrorCode(code), {"(" + std::to_string(code) + ")"},
                             nullptr);
}
