/*
 * Gives each scene test a freshly reset director, a view and a running scene, and writes the files
 * that a test loads. SetUp builds on the writable folder of the base class, and TearDown undoes
 * the two in reverse order. The picture and pack helpers both write through putFile.
 */
#include "tests/toolkit/SceneTestSupport.h"

#include "tests/support/PackPaths.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace toolkittest {

void SceneTest::SetUp() {
  WritableFolderTest::SetUp();
  auto* director = engine::Director::getInstance();
  director->reset();
  auto* view = engine::GLView::createWithFrameSize("test", engine::Size(1080, 1920));
  // The height is 1920 * 640 / 1080, about 1137.8, which keeps the frame's proportions, so both
  // axes scale by 1080 / 640 = 1.6875.
  view->setDesignResolutionSize(640, 1920.f * 640.f / 1080.f, engine::ResolutionPolicy::FIXED_WIDTH);
  director->setOpenGLView(view);
  scene_ = engine::Scene::create();
  director->runWithScene(scene_);
  // One frame lets the director make the scene the running one before the test body starts.
  director->mainLoop(kFrame);
}

void SceneTest::TearDown() {
  engine::Director::getInstance()->reset();
  scene_ = nullptr;
  WritableFolderTest::TearDown();
}

void SceneTest::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
}

engine::Touch* SceneTest::touchAt(float x, float y) {
  // One touch object is reused, so a later call changes the touch returned earlier.
  touch_.setTouchInfo(0, engine::Vec2(x, y));
  return &touch_;
}

void SceneTest::putFile(const std::string& name, const SharedBytes& bytes) const {
  std::filesystem::create_directories(fileDir());
  ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(*bytes, fileDir() + name));
}

void SceneTest::putPicture(const std::string& name, int width, int height) const {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const int value : {width, height}) {
    // High byte first: 640 becomes 0, 0, 2, 128.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(value >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  putFile(name, std::make_shared<const std::vector<uint8_t>>(std::move(png)));
}

void SceneTest::copyPackFile(const std::string& packPath, const std::string& name) const {
  auto bytes = testsupport::readPackFile(packPath);
  ASSERT_FALSE(bytes.empty()) << packPath;
  putFile(name, std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
}

}  // namespace toolkittest
