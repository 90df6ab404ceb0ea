/*
 * Lets tests read what a node shows: the text of a label below it, or whether its current
 * animation is the one a pack file lists under a given name.
 */
#include "tests/library/LibraryFixture.h"

#include "anim_generated.h"
#include "platform/engine/Label.h"
#include "tests/support/PackPaths.h"

namespace librarytest {

std::string LibraryFixture::labelText(const engine::Node* anchor) {
  if (!anchor) return "-";
  for (const engine::Node* node : anchor->getChildren()) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
  }
  return "-";
}

bool LibraryFixture::plays(const AnimationSpriteNode* node, const std::string& packPath, const std::string& name) {
  if (!node) return false;
  const auto bytes = testsupport::readPackFile(packPath);
  if (bytes.empty()) return false;
  // `animations` points into `bytes`, so the buffer has to outlive the loop.
  const auto* animations = QFGLib::GetAnimationFile(bytes.data())->animations();
  for (flatbuffers::uoffset_t i = 0; animations && i < animations->size(); ++i) {
    // The node is compared by index, so the name is first turned into its position in the file.
    if (animations->Get(i)->name()->str() == name) return node->getAnimationIndex() == static_cast<int>(i);
  }
  return false;
}

}  // namespace librarytest
