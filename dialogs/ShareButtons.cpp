/*
 * Builds the button records a window hands to its dialog, and finds the button nodes a shared
 * picture must leave out. The nodes are looked up anew at each press of share, so the list fits
 * the window as it stands then.
 */
#include "dialogs/ShareButtons.h"

#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/ShareUtils.h"

#include <utility>

namespace sharebuttons {

NewDialog::ButtonMap shareAndClose(const NewDialog& dialog, std::function<void()> logShare) {
  NewDialog::ButtonMap buttons;
  // The lambda keeps the dialog by reference, so it must not run once the dialog is gone.
  buttons.emplace("button_share", NewDialog::ButtonData{[&dialog, log = std::move(logShare)] {
                                                          log();
                                                          ShareUtils::shareNode(dialog.getWindow(),
                                                                                ignoreNodes(dialog));
                                                          return 0;
                                                        },
                                                        false});
  buttons.emplace("button_close", NewDialog::ButtonData{[] { return 0; }, true});
  return buttons;
}

std::vector<engine::Node*> ignoreNodes(const NewDialog& dialog) {
  std::vector<engine::Node*> nodes;
  const AnimationSpriteNode* window = dialog.getWindow();
  // Without a window there is nothing to search, and the list stays empty.
  if (!window) return nodes;
  for (const char* name : {"button_share", "button_close"}) {
    if (engine::Node* node = window->getNodeByNameRecursive(name)) nodes.push_back(node);
  }
  return nodes;
}

}  // namespace sharebuttons
