#include "tests/toolkit/SceneTestSupport.h"

namespace toolkittest {

void SceneTest::SetUp() {
  WritableFolderTest::SetUp();
  auto* director = engine::Director::getInstance();
  director->reset();
  auto* view = engine::GLView::createWithFrameSize("test", engine::Size(1080, 1920));
  view->setDesignResolutionSize(640, 1920.f * 640.f / 1080.f, engine::ResolutionPolicy::FIXED_WIDTH);
  director->setOpenGLView(view);
  scene_ = engine::Scene::create();
  director->runWithScene(scene_);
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
  touch_.setTouchInfo(0, engine::Vec2(x, y));
  return &touch_;
}

}  // namespace toolkittest
