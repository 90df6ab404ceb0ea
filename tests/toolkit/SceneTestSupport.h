#pragma once
// A running scene on a clean director, with the sample pack as the asset root, for tests of nodes
// that need the stage: each test steps frames itself.

#include "platform/engine/Engine.h"
#include "tests/support/TempDir.h"
#include "toolkit/AnimationFile.h"

#include <string>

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

  // A folder of files made by the test (absolute, ending with "/"), and files written into it.
  std::string fileDir() const { return writablePath() + "files/"; }
  void putFile(const std::string& name, const SharedBytes& bytes) const;
  // A picture header of the given size (all the texture stand-in reads).
  void putPicture(const std::string& name, int width, int height) const;
  // A pack file copied into the folder.
  void copyPackFile(const std::string& packPath, const std::string& name) const;

 private:
  engine::Scene* scene_ = nullptr;
  engine::Touch touch_;
};

}  // namespace toolkittest
