#pragma once
// The common part of the backup and restore progress dialogs: a run's result that arrives before the
// window has fully entered is kept and finishes the dialog on the first frame it is open (a dialog
// still entering cannot close), and the run's callbacks hold the dialog retained, so a report queued
// behind an early result never reaches a dialog that has gone.

#include "dialogs/ProgressDialog.h"

#include <cstdint>
#include <string>

class BackupProgressDialog : public ProgressDialog {
 public:
  void update(float dt) override;

  // Shows the message key of a failed run's code with "(<code>)" as its one argument; Close set.
  static void showFailure(int code);

  // The run's result code; -1 until it has arrived.
  int32_t getResultCode() const { return resultCode; }

 protected:
  // The run has ended: finishes now when open, else on the first frame that finds it open.
  void resultArrived();

  int32_t resultCode = -1;

 private:
  bool resultPending = false;
};
