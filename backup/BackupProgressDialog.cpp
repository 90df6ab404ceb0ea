/*
 * Makes a result wait for the window: one that arrives before the state is Open is only marked,
 * and update finishes the progress once the window has opened.
 */
#include "backup/BackupProgressDialog.h"

#include "backup/BackupManager.h"
#include "dialogs/MessageDialog.h"

void BackupProgressDialog::update(float dt) {
  ProgressDialog::update(dt);
  if (resultPending && state == Open) {
    // Cleared first, so later frames do not finish the same result again.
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
  // Appended, not concatenated: GCC 12 at -O3 warns falsely (-Wrestrict) on "(" + std::to_string(code).
  std::string text = "(";
  text.append(std::to_string(code)).append(")");
  MessageDialog::showMessage(BackupManager::ErrorMessageFromErrorCode(code), {text}, nullptr);
}
