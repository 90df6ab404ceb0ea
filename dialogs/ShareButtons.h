#pragma once
// The share and close buttons of the award and card windows: share logs its event, shares a picture of
// the window with both buttons hidden and leaves the dialog open; close closes it. Both return 0.

#include "dialogs/NewDialog.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
}

namespace sharebuttons {

// The button records for "button_share" (logging with `logShare` first) and "button_close".
NewDialog::ButtonMap shareAndClose(const NewDialog& dialog, std::function<void()> logShare);
// The window's "button_share" and "button_close", those found, in that order.
std::vector<engine::Node*> ignoreNodes(const NewDialog& dialog);

}  // namespace sharebuttons
