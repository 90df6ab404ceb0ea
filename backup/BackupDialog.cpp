/*
 * Joins one backup run to the progress window: onBegin starts the run with two closures, its
 * completion stores the result and calls resultArrived, and onFinish shows either the failure or
 * the new restore code.
 */
#include "backup/BackupDialog.h"

#include "dialogs/MessageDialog.h"
#include "platform/engine/Retained.h"

#include <utility>

bool BackupDialog::init(ResultCallback onClosed, BackupManager::DebugFlag /*flag*/) {
  return ProgressDialog::init(std::move(onClosed));
}

void BackupDialog::setResult(int32_t code, const std::string& id, const std::string& password,
                             const std::string& when) {
  resultCode = code;
  restoreId = id;
  restorePassword = password;
  date = when;
}

void BackupDialog::onBegin() {
  // Both closures share this reference, so the dialog stays alive while the worker is still
  // running.
  auto self = retainedRef(this);
  BackupManager::getInstance()->RegisterBackupData(
      [self](int percent, std::string key) { self->setProgress(percent, key); },
      [self](int code, std::string id, std::string password, std::string when) {
        // Stored first, because resultArrived may finish the progress at once and onFinish reads
        // these members.
        self->setResult(code, id, password, when);
        self->resultArrived();
      },
      BackupManager::DebugNone);
}

void BackupDialog::onFinish() {
  if (resultCode != BackupManager::Success) {
    showFailure(resultCode);
    return;
  }
  BackupManager* manager = BackupManager::getInstance();
  manager->SetBackupedUserInfo(restoreId, restorePassword);
  // The conversion edits its arguments in place, so it gets copies.
  std::string id = restoreId;
  std::string password = restorePassword;
  BackupManager::ConvertBackupedUserInfoToDelimited(id, password);
  MessageDialog::showMessage(MessageDialog::OkMail, "BACKUP_303", {id, password, date}, [](int result) {
    if (result == MessageDialog::ResultMail) BackupManager::getInstance()->SendBackupedUserInfoViaEMail();
  });
}
