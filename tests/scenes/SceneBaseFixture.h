#pragma once
// Scenes on the engine stand-in without the application: a GL view with a chosen frame, design and
// safe-area insets, the host activity stand-in for the display density, and a fresh director.

#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "scenes/DesignResolution.h"
#include "services/AdManager.h"
#include "tests/support/JvmTest.h"

namespace testscenes {

class SceneBaseFixture : public testsupport::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    engine::Director::getInstance()->reset();
    AdManager::getInstance()->reset();
    javahost::HostScript::setDisplayDensity(2.0f);
    useFrame(1080, 1920, 0, 0, 0, 0);
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    AdManager::getInstance()->reset();
    JvmTest::TearDown();
  }

  void useFrame(float w, float h, float left, float top, float right, float bottom) {
    engine::GLView* view = engine::GLView::createWithFrameSize("glimmerHollow", engine::Size(w, h));
    const DesignResolution design = DesignResolution::fromFrameSize(w, h);
    view->setDesignResolutionSize(design.width, design.height, design.policy);
    view->setSafeAreaInsets(left, top, right, bottom);
    engine::Director::getInstance()->setOpenGLView(view);
  }

  static void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
  }
};

}  // namespace testscenes
