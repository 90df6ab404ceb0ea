#pragma once
// Sharing a picture of what a screen shows: the node is rendered off screen without the given nodes
// (a dialog's buttons), saved as "hollow.png" in the writable folder and handed to the host activity's
// share sheet. Nothing happens on a host that cannot share, or outside a scene of the scene base.
// Kept with the toolkit because it needs the scene-base interface (SceneScreen). Main thread.

#include "platform/engine/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class ShareUtils {
 public:
  static constexpr const char* PictureFileName = "hollow.png";

  // Bit i (of word i / 64) set: node i was visible before it was hidden. Bits beyond the end read unset.
  struct Visibility {
    std::vector<uint64_t> words;
    bool test(size_t index) const;
    void set(size_t index);
  };

  // The host activity's "Sharable"; false without activity or method.
  static bool sharable();
  // The host activity's "SendScreenshot" with the file path.
  static void share(const std::string& path);
  static Visibility hideNodes(const std::vector<engine::Node*>& nodes);
  static void restoreNodesVisibility(const std::vector<engine::Node*>& nodes, const Visibility& record);
  // A picture of `node` cropped to its cascade bounding box measured without `nodes`.
  static void shareNode(engine::Node* node, const std::vector<engine::Node*>& nodes);
  // A picture of `node` cropped to `rect` (scene points; the zero rectangle means the whole screen).
  static void shareScreen(engine::Node* node, const std::vector<engine::Node*>& nodes, const engine::Rect& rect);
};
