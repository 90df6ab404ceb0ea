/*
 * Resets the director around each test, installs a 1080 × 1920 view with a design width of 640,
 * and steps mainLoop by hand, so time advances only by the dt passed in.
 */
#include "tests/platform/engine/EngineTestFixture.h"

namespace enginetest {

using namespace engine;

void EngineTest::SetUp() {
  director()->reset();
  GLView* glview = GLView::createWithFrameSize("test", Size(1080, 1920));
  glview->setDesignResolutionSize(640, 1920.f * 640.f / 1080.f, ResolutionPolicy::FIXED_WIDTH);
  director()->setOpenGLView(glview);
}

void EngineTest::TearDown() { director()->reset(); }

void EngineTest::runScene(Scene* scene) {
  director()->runWithScene(scene);
  director()->mainLoop(1.0f / 60.0f);
}

void EngineTest::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) director()->mainLoop(dt);
}

}  // namespace enginetest
