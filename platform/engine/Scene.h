#pragma once
// Root of a scene graph: the size of the window, its position the bottom-left corner.

#include "platform/engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace engine
