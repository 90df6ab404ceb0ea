#pragma once
// Modal screens: keep every touch from reaching what lies below a node.

namespace engine {
class Node;
}

// Binds to `node` a touch listener that stops each touch without claiming it, so nothing behind the
// node (scene content, layout boxes) sees it while the node is on stage.
void blockTouchesBelow(engine::Node* node);
