/*
 * Hides the unwanted nodes, renders the target node into a texture, restores visibility and shares
 * the saved file from the save callback. The visibility record is positional, so hiding and
 * restoring must be given the same list in the same order.
 */
#include "toolkit/ShareUtils.h"

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderTexture.h"
#include "services/HostActivity.h"
#include "toolkit/SceneScreen.h"

bool ShareUtils::Visibility::test(size_t index) const {
  // Index 70 is bit 6 of word 1.
  const size_t word = index / 64;
  return word < words.size() && (words[word] >> (index % 64) & 1u) != 0;
}

void ShareUtils::Visibility::set(size_t index) {
  const size_t word = index / 64;
  if (words.size() <= word) words.resize(word + 1, 0);
  words[word] |= uint64_t{1} << (index % 64);
}

bool ShareUtils::sharable() { return HostActivity::sharable(); }

void ShareUtils::share(const std::string& path) { HostActivity::sendScreenshot(path); }

ShareUtils::Visibility ShareUtils::hideNodes(const std::vector<engine::Node*>& nodes) {
  Visibility record;
  // All states are read before any node is hidden. In a single pass, a node listed twice would be
  // recorded as hidden the second time and stay hidden after restoring.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] && nodes[i]->isVisible()) record.set(i);
  }
  for (engine::Node* node : nodes) {
    if (node) node->setVisible(false);
  }
  return record;
}

void ShareUtils::restoreNodesVisibility(const std::vector<engine::Node*>& nodes, const Visibility& record) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i]) nodes[i]->setVisible(record.test(i));
  }
}

void ShareUtils::shareNode(engine::Node* node, const std::vector<engine::Node*>& nodes) {
  if (!node || !sharable()) return;
  const Visibility record = hideNodes(nodes);
  const engine::Rect box = engine::getCascadeBoundingBox(node);
  // Restored here because shareScreen makes its own record; nodes still hidden would be recorded
  // as invisible and never shown again.
  restoreNodesVisibility(nodes, record);
  shareScreen(node, nodes, box);
}

void ShareUtils::shareScreen(engine::Node* node, const std::vector<engine::Node*>& nodes, const engine::Rect& rect) {
  if (!node || !sharable() || !SceneScreen::running()) return;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Rect screen(0, 0, visible.width, visible.height);
  const engine::Rect capture = rect.equals(engine::Rect::ZERO) ? screen : rect;

  const Visibility record = hideNodes(nodes);
  engine::RenderTexture* target = engine::RenderTexture::create(capture.size.width, capture.size.height);
  if (!target) {
    // The early return must also bring the nodes back.
    restoreNodesVisibility(nodes, record);
    return;
  }
  target->setKeepMatrix(true);
  target->setVirtualViewport(capture.origin, screen, screen);
  target->begin();
  node->visit();
  target->end();
  restoreNodesVisibility(nodes, record);
  // Sharing waits for the callback, which supplies the path of the saved file.
  target->saveToFile(PictureFileName, engine::Image::Format::PNG, true,
                     [](engine::RenderTexture*, const std::string& path) { share(path); });
}
