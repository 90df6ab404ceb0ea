#pragma once
// Runs a restore of the typed code behind the progress window. On success it tells the player twice
// ("BACKUP_020", then "BACKUP_400") and has the running scene rebuild itself on the restored game;
// otherwise it shows the code's message.

#include "backup/BackupProgressDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>

class RestoreDialog : public BackupProgressDialog, public create_func<RestoreDialog> {
 public:
  using create_func<RestoreDialog>::create;

  // Builds the window and starts the restore; false when the window cannot be set up.
  bool init(const std::string& id, const std::string& password);
  void setResult(int32_t code) { resultCode = code; }

 protected:
  void onBegin() override;
  void onFinish() override;

 private:
  std::string restoreId;
  std::string restorePassword;
};
