#pragma once
// What the scene base offers dialogs and overlays below it: the modal layer. The scene base implements
// it; code below the scenes finds it on the running scene by a run-time cast and skips the step when
// the running scene lacks it (or there is none).

namespace engine {
class Node;
}

class ModalHost {
 public:
  virtual ~ModalHost() = default;

  // Adds the node to the modal layer (above the layout boxes, below the banner strip); retained.
  virtual void addChildAsModalDialog(engine::Node* node) = 0;
  // True when the modal layer has no child.
  virtual bool isModalLayerEmpty() const = 0;

  // The running scene's, or null when there is no running scene or it is not a scene base.
  static ModalHost* running();
};
