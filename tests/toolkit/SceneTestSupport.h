#pragma once
// A running scene on a clean director, with the sample pack as the asset root, for tests of nodes
// that need the stage: each test steps frames itself.

#include "platform/engine/Engine.h"
#include "tests/support/TempDir.h"

namespace toolkittest {

constexpr float kFrame = 1.0f / 60.0f;

class SceneTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Scene* scene() const { return scene_; }
  void frames(int count, float dt = kFrame);
  // A touch at a scene point.
  engine::Touch* touchAt(float x, float y);

 private:
  engine::Scene* scene_ = nullptr;
  engine::Touch touch_;
};

}  // namespace toolkittest
