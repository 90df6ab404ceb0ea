// The scroll view: drag threshold, rubber band, inertia, zoom and touches, through the GL view.

#include "platform/engine/Engine.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/ModScrollView.h"

#include <gtest/gtest.h>

namespace {

class CountingDelegate : public ModScrollViewDelegate {
 public:
  void scrollViewDidScroll(ModScrollView*) override { ++scrolls; }
  void scrollViewDidZoom(ModScrollView*) override { ++zooms; }
  int scrolls = 0;
  int zooms = 0;
};

class ModScrollViewTest : public toolkittest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    view = ModScrollView::create(engine::Size(600, 1000), nullptr);
    ASSERT_NE(view, nullptr);
    view->setDelegate(&delegate);
    scene()->addChild(view);
    frames(1);
  }
  static engine::GLView* gl() { return engine::Director::getInstance()->getOpenGLView(); }
  // Frames until the inertia has stopped (at most `limit`).
  int inertiaFrames(int limit = 500) {
    int n = 0;
    while (view->isScheduled("deaccelerateScrolling") && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }

  ModScrollView* view = nullptr;
  CountingDelegate delegate;
};

TEST_F(ModScrollViewTest, LimitsFollowTheScaledContent) {
  view->setContentSize(engine::Size(2000, 3000));
  EXPECT_EQ(view->maxContainerOffset(), engine::Vec2(0, 0));
  EXPECT_EQ(view->minContainerOffset(), engine::Vec2(600 - 2000, 1000 - 3000));
  view->setMaxScale(2);
  view->setZoomScale(2);
  EXPECT_EQ(view->minContainerOffset(), engine::Vec2(600 - 4000, 1000 - 6000));
}

TEST_F(ModScrollViewTest, ShortDragsMoveNothingAndTheFirstStepPastTheThresholdIsDropped) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setContentOffset(engine::Vec2(-500, -500));
  // 7/160 inch in design points at the view's scale and the device's dots per inch.
  const float scale = (gl()->getScaleX() + gl()->getScaleY()) / 2;
  const float threshold = ModScrollView::MoveInch * static_cast<float>(engine::Device::getDPI()) / scale;
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(300 + threshold * 0.9f, 500));
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-500, -500));
  EXPECT_FALSE(view->isTouchMoved());
  gl()->touchMoved(0, engine::Vec2(310, 500));  // past the threshold: dropped
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-500, -500));
  EXPECT_TRUE(view->isTouchMoved());
  gl()->touchMoved(0, engine::Vec2(330, 490));
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-480, -510));
  gl()->touchCancelled(0);
  EXPECT_FALSE(view->isDragging());
  EXPECT_FALSE(view->isScheduled("deaccelerateScrolling")) << "no inertia after a cancel";
}

TEST_F(ModScrollViewTest, WithTouchesOffADragMovesNothing) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setContentOffset(engine::Vec2(-500, -500));
  view->setTouchEnabled(false);
  EXPECT_FALSE(view->isTouchEnabled());
  gl()->touchBegan(0, engine::Vec2(300, 500));
  for (float x : {340.0f, 380.0f, 420.0f}) gl()->touchMoved(0, engine::Vec2(x, 450));
  gl()->touchEnded(0, engine::Vec2(420, 450));
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-500, -500));
  EXPECT_EQ(view->getTouchCount(), 0u);
  EXPECT_FALSE(view->isScheduled("deaccelerateScrolling"));
}

TEST_F(ModScrollViewTest, PullingPastTheEdgeIsDampedAndSpringsBack) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setDirection(ModScrollView::Horizontal);
  view->setContentOffset(engine::Vec2(10, -500));  // already beyond the left limit (0)
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(320, 500));  // dropped
  gl()->touchMoved(0, engine::Vec2(340, 500));
  EXPECT_FLOAT_EQ(view->getContentOffset().x, 10 + 20 * 0.35f);
  gl()->touchEnded(0, engine::Vec2(340, 500));
  inertiaFrames();
  frames(30);  // the 0.15 s spring-back
  EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
}

TEST_F(ModScrollViewTest, AFlingDecaysAndEndsAfterAboutSeventyTwoFrames) {
  view->setContentSize(engine::Size(100000, 1000));
  view->setDirection(ModScrollView::Horizontal);
  view->setContentOffset(engine::Vec2(-50000, 0));
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(310, 500));  // dropped
  gl()->touchMoved(0, engine::Vec2(350, 500));  // 40 points
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 40);
  gl()->touchEnded(0, engine::Vec2(350, 500));
  frames(1);
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 38);
  frames(1);
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 36.1f);
  const int rest = inertiaFrames();
  EXPECT_NEAR(rest + 2, 72, 1);
}

TEST_F(ModScrollViewTest, BothDirectionsKeepSlidingAlongTheFreeAxis) {
  view->setContentSize(engine::Size(2000, 30000));
  view->setBounceable(false);
  view->setContentOffset(engine::Vec2(-10, -10000));
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(310, 510));  // dropped
  gl()->touchMoved(0, engine::Vec2(340, 540));  // 30 right, 30 up
  gl()->touchEnded(0, engine::Vec2(340, 540));
  frames(1);
  EXPECT_FLOAT_EQ(view->getContentOffset().x, 0) << "stopped at the left limit";
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 0);
  EXPECT_GT(view->getScrollDistance().y, 0) << "still sliding up";
  frames(5);
  EXPECT_TRUE(view->isScheduled("deaccelerateScrolling"));
}

TEST_F(ModScrollViewTest, ZoomLimitsAndTimedZoom) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setZoomScale(2);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 1) << "limits 1 to 1";
  view->setMaxScale(3);
  view->setZoomScaleInDuration(2, 0);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2) << "a duration of 0 zooms at once";
  view->setZoomScale(1.5f, true);
  frames(30);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
}

TEST_F(ModScrollViewTest, ZoomKeepsThePointUnderTheCentre) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setMaxScale(4);
  view->setContentOffset(engine::Vec2(-100, -200));
  const engine::Vec2 centre(300, 500);
  const engine::Vec2 before = view->getContainer()->convertToNodeSpace(view->convertToWorldSpace(centre));
  view->setZoomScale(2);
  const engine::Vec2 after = view->getContainer()->convertToNodeSpace(view->convertToWorldSpace(centre));
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(ModScrollViewTest, AThirdFingerIsHeldButIgnored) {
  view->setContentSize(engine::Size(2000, 3000));
  gl()->touchBegan(0, engine::Vec2(100, 100));
  gl()->touchBegan(1, engine::Vec2(200, 200));
  gl()->touchBegan(2, engine::Vec2(300, 300));
  EXPECT_EQ(view->getTouchCount(), 3u);
  EXPECT_FALSE(view->isDragging()) << "two fingers pinch";
  gl()->touchEnded(1, engine::Vec2(200, 200));
  gl()->touchEnded(2, engine::Vec2(300, 300));
  const engine::Vec2 offset = view->getContentOffset();
  gl()->touchMoved(0, engine::Vec2(200, 100));
  EXPECT_EQ(view->getContentOffset(), offset) << "the last finger cannot scroll until all are up";
  gl()->touchEnded(0, engine::Vec2(200, 100));
  EXPECT_EQ(view->getTouchCount(), 0u);
}

TEST_F(ModScrollViewTest, ChildrenGoIntoTheContainer) {
  engine::Node* child = engine::Node::create();
  view->addChild(child);
  EXPECT_EQ(child->getParent(), view->getContainer());
  view->removeChild(child);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_FALSE(view->isNodeVisible(nullptr));
}

}  // namespace
