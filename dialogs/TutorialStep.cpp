/*
 * Chains a message to the step after it; next is copied into the close callback, which may run
 * after the caller's own object has gone.
 */
#include "dialogs/TutorialStep.h"

#include "dialogs/MessageDialog.h"

bool TutorialStep::run(const Show& show, const Continuation& next) {
  const bool shown = show([next](int) {
    if (next) next();
  });
  if (!shown && next) next();
  return shown;
}

bool TutorialStep::runSystemMessage(const char* messageId, const Continuation& next) {
  return run(
      [messageId](const std::function<void(int)>& onClosed) {
        return MessageDialog::showSystemMessage(messageId, {}, onClosed);
      },
      next);
}
