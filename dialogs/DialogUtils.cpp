/*
 * Hands the node to the running scene's modal host, if there is one.
 */
#include "dialogs/DialogUtils.h"

#include "toolkit/ModalHost.h"

bool DialogUtils::showAsModal(engine::Node* node) {
  if (!node) return false;
  ModalHost* host = ModalHost::running();
  if (!host) return false;
  host->addChildAsModalDialog(node);
  return true;
}
