#pragma once
// Runs a backup behind the progress window. On success it stores the new restore code and shows it
// ("BACKUP_303", with mail offered); otherwise the code's message. The result callback runs once the
// dialog has left the scene.

#include "backup/BackupManager.h"
#include "backup/BackupProgressDialog.h"

#include <cstdint>
#include <string>

class BackupDialog : public BackupProgressDialog {
 public:
  // Builds the window and starts the backup; false when the window cannot be set up.
  bool init(ResultCallback onClosed, BackupManager::DebugFlag flag);
  void setResult(int32_t code, const std::string& id, const std::string& password, const std::string& date);

 protected:
  void onBegin() override;
  void onFinish() override;

 private:
  std::string restoreId;
  std::string restorePassword;
  std::string date;
};
