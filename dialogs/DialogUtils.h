#pragma once
// Showing a dialog, banner, one-shot animation or busy overlay on the running scene's modal layer.

namespace engine {
class Node;
}

class DialogUtils {
 public:
  // False, doing nothing, for a null node or when the running scene is not a scene base (an autoreleased
  // node then goes at the end of the frame). Otherwise the node joins the modal layer; true.
  static bool showAsModal(engine::Node* node);
};
