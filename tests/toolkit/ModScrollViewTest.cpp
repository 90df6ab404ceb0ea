// The scroll view: drag threshold, rubber band, inertia, zoom and touches, through the GL view.

#include "platform/engine/Engine.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/ModScrollView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Exercises the scroll view by sending touches to the GL view, stepping frames and reading back
// offset, zoom and touch count. The fixture puts a 600 by 1000 view on the running scene with this
// delegate attached. A drag goes through three stages: steps below the threshold do nothing, the
// step that crosses it is dropped, and later steps move the content. After that, inertia and the
// spring-back run as scheduled callbacks, which the tests look up by name to see what is still in
// motion. Content offsets are zero or negative inside the limits, so a positive one lies beyond
// the left or bottom limit.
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
    // The delegate is a member of the fixture and is passed by address, so it has to live as long
    // as the view may call it.
    view->setDelegate(&delegate);
    scene()->addChild(view);
    frames(1);
  }
  static engine::GLView* gl() { return engine::Director::getInstance()->getOpenGLView(); }
  // Frames until the inertia has stopped (at most `limit`).
  int inertiaFrames(int limit = 500) {
    int n = 0;
    // The limit keeps a fling that never stops from hanging the test; the return value is then the
    // limit itself.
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
  // The lower limit is the view size minus the scaled content size, so at zoom 2 the x limit goes
  // from -1400 to 600 - 4000 = -3400.
  EXPECT_EQ(view->minContainerOffset(), engine::Vec2(600 - 2000, 1000 - 3000));
  // The maximum has to be raised first, because a zoom of 2 would otherwise be held at the default
  // limit of 1.
  view->setMaxScale(2);
  view->setZoomScale(2);
  EXPECT_EQ(view->minContainerOffset(), engine::Vec2(600 - 4000, 1000 - 6000));
}

TEST_F(ModScrollViewTest, ShortDragsMoveNothingAndTheFirstStepPastTheThresholdIsDropped) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setContentOffset(engine::Vec2(-500, -500));
  // 7/160 inch in design points at the view's scale and the device's dots per inch.
  const float scale = (gl()->getScaleX() + gl()->getScaleY()) / 2;
  // At 160 dots per inch and a view scale of 1 this comes to 7 points.
  const float threshold = ModScrollView::MoveInch * static_cast<float>(engine::Device::getDPI()) / scale;
  gl()->touchBegan(0, engine::Vec2(300, 500));
  // Nine tenths of the threshold stays below it on every device, whatever its dots per inch.
  gl()->touchMoved(0, engine::Vec2(300 + threshold * 0.9f, 500));
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-500, -500));
  EXPECT_FALSE(view->isTouchMoved());
  // This relies on the threshold being under 10 points on the test device.
  gl()->touchMoved(0, engine::Vec2(310, 500));  // past the threshold: dropped
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-500, -500));
  EXPECT_TRUE(view->isTouchMoved());
  gl()->touchMoved(0, engine::Vec2(330, 490));
  // The movement is measured from the dropped point (310, 500), not from where the finger went
  // down: 20 right and 10 down take (-500, -500) to (-480, -510).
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
  // Each step is at least 40 points long, so the threshold is not what keeps the content still.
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
  // Beyond the limit a step counts for 0.35 of its length: 20 points become 7, and the offset goes
  // from 10 to 17.
  EXPECT_FLOAT_EQ(view->getContentOffset().x, 10 + 20 * 0.35f);
  gl()->touchEnded(0, engine::Vec2(340, 500));
  // The spring-back is waited for after the inertia has run out, hence the two separate waits.
  inertiaFrames();
  frames(30);  // the 0.15 s spring-back
  EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
}

TEST_F(ModScrollViewTest, AFlingDecaysAndEndsAfterAboutSeventyTwoFrames) {
  // The content is very wide and the offset sits in its middle, so no edge can cut the fling
  // short.
  view->setContentSize(engine::Size(100000, 1000));
  view->setDirection(ModScrollView::Horizontal);
  view->setContentOffset(engine::Vec2(-50000, 0));
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(310, 500));  // dropped
  gl()->touchMoved(0, engine::Vec2(350, 500));  // 40 points
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 40);
  gl()->touchEnded(0, engine::Vec2(350, 500));
  frames(1);
  // Every frame keeps 95 percent of the distance: 40, 38, 36.1 and so on. After 72 frames 40 *
  // 0.95^72 is about 0.996, the first value below one point.
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 38);
  frames(1);
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 36.1f);
  const int rest = inertiaFrames();
  // The 2 stands for the frames already stepped above, before the count began. A tolerance of one
  // frame absorbs rounding.
  EXPECT_NEAR(rest + 2, 72, 1);
}

TEST_F(ModScrollViewTest, BothDirectionsKeepSlidingAlongTheFreeAxis) {
  view->setContentSize(engine::Size(2000, 30000));
  view->setBounceable(false);
  // Horizontally the right limit of movement is 10 points away, while vertically the range runs
  // from -29000 to 0, so just one axis gets blocked.
  view->setContentOffset(engine::Vec2(-10, -10000));
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(310, 510));  // dropped
  gl()->touchMoved(0, engine::Vec2(340, 540));  // 30 right, 30 up
  gl()->touchEnded(0, engine::Vec2(340, 540));
  frames(1);
  EXPECT_FLOAT_EQ(view->getContentOffset().x, 0) << "stopped at the left limit";
  // The blocked axis loses its speed on its own; clearing both would end the slide upwards too.
  EXPECT_FLOAT_EQ(view->getScrollDistance().x, 0);
  EXPECT_GT(view->getScrollDistance().y, 0) << "still sliding up";
  frames(5);
  EXPECT_TRUE(view->isScheduled("deaccelerateScrolling"));
}

TEST_F(ModScrollViewTest, ZoomLimitsAndTimedZoom) {
  view->setContentSize(engine::Size(2000, 3000));
  // The request is clamped rather than refused, so the view stays usable at 1.
  view->setZoomScale(2);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 1) << "limits 1 to 1";
  view->setMaxScale(3);
  view->setZoomScaleInDuration(2, 0);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2) << "a duration of 0 zooms at once";
  // An animated zoom reaches its target over several frames, so it is read after stepping them.
  view->setZoomScale(1.5f, true);
  frames(30);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
}

TEST_F(ModScrollViewTest, ZoomKeepsThePointUnderTheCentre) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setMaxScale(4);
  view->setContentOffset(engine::Vec2(-100, -200));
  const engine::Vec2 centre(300, 500);
  // The point goes through world space because the container's own position and scale change with
  // the zoom. Here it is (400, 700) in the content, and at zoom 2 the offset has to become (300 -
  // 800, 500 - 1400) = (-500, -900) to keep it there.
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
  // Putting a second finger down turns a drag into a pinch, and the third changes nothing about
  // that.
  EXPECT_FALSE(view->isDragging()) << "two fingers pinch";
  gl()->touchEnded(1, engine::Vec2(200, 200));
  gl()->touchEnded(2, engine::Vec2(300, 300));
  // Read after the two fingers are lifted, so the comparison covers just the move of the remaining
  // one.
  const engine::Vec2 offset = view->getContentOffset();
  // A move of 100 points would scroll if the remaining finger were taken up as a new drag.
  gl()->touchMoved(0, engine::Vec2(200, 100));
  EXPECT_EQ(view->getContentOffset(), offset) << "the last finger cannot scroll until all are up";
  gl()->touchEnded(0, engine::Vec2(200, 100));
  EXPECT_EQ(view->getTouchCount(), 0u);
}

TEST_F(ModScrollViewTest, ChildrenGoIntoTheContainer) {
  engine::Node* child = engine::Node::create();
  view->addChild(child);
  // addChild and removeChild on the view pass ordinary nodes on to the container, which makes them
  // scroll with the content.
  EXPECT_EQ(child->getParent(), view->getContainer());
  view->removeChild(child);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_FALSE(view->isNodeVisible(nullptr));
}

TEST_F(ModScrollViewTest, AFingerLiftedWhileTheViewIsHiddenIsDropped) {
  view->setContentSize(engine::Size(2000, 3000));
  for (const bool cancel : {false, true}) {
    // The first round leaves the offset at (-500, -480), so each round sets its own start.
    view->setContentOffset(engine::Vec2(-500, -500));
    gl()->touchBegan(0, engine::Vec2(300, 500));
    // Hiding happens while the finger is held, so the lift or cancel reaches a view that is not
    // visible and still has to clear its touch list.
    view->setVisible(false);
    if (cancel) {
      gl()->touchCancelled(0);
    } else {
      gl()->touchEnded(0, engine::Vec2(300, 500));
    }
    EXPECT_EQ(view->getTouchCount(), 0u) << "cancel " << cancel;
    EXPECT_FALSE(view->isDragging()) << "cancel " << cancel;
    view->setVisible(true);

    // The next finger drags as usual.
    gl()->touchBegan(0, engine::Vec2(300, 500));
    gl()->touchMoved(0, engine::Vec2(300, 520));  // dropped
    gl()->touchMoved(0, engine::Vec2(300, 540));
    // A touch left over from the hidden phase would make this finger the second of a pinch, and
    // the offset would not move by these 20 points.
    EXPECT_EQ(view->getContentOffset(), engine::Vec2(-500, -480)) << "cancel " << cancel;
    gl()->touchCancelled(0);
  }
}

TEST_F(ModScrollViewTest, LeavingTheStageDropsTheTouchesHeld) {
  gl()->touchBegan(0, engine::Vec2(100, 100));
  gl()->touchBegan(1, engine::Vec2(200, 200));
  ASSERT_EQ(view->getTouchCount(), 2u);
  // The scene's reference goes with removeFromParent, so the test holds one of its own until the
  // view is back on the scene.
  view->retain();
  view->removeFromParent();
  EXPECT_EQ(view->getTouchCount(), 0u);
  EXPECT_FALSE(view->isDragging());
  // The lifts come while the view is off the stage, so it cannot rely on them to clear its
  // touches; it drops them on leaving.
  gl()->touchEnded(0, engine::Vec2(100, 100));
  gl()->touchEnded(1, engine::Vec2(200, 200));
  scene()->addChild(view);
  view->release();
  // With a stale touch in the list the count would be more than 1 and no drag would start.
  gl()->touchBegan(0, engine::Vec2(300, 500));
  EXPECT_EQ(view->getTouchCount(), 1u);
  EXPECT_TRUE(view->isDragging());
}

TEST_F(ModScrollViewTest, RemovingTheContainerStopsWhatMovesIt) {
  // Three routes lead to a view without a container, and one of them bypasses the view's own
  // methods by calling the container directly.
  const struct {
    std::string name;
    std::function<void(ModScrollView*)> remove;
  } ways[] = {
      {"removeChild", [](ModScrollView* v) { v->removeChild(v->getContainer()); }},
      {"removeFromParent", [](ModScrollView* v) { v->getContainer()->removeFromParent(); }},
      {"removeAllChildren", [](ModScrollView* v) { v->removeAllChildren(); }},
  };
  for (const auto& way : ways) {
    engine::Layer* content = engine::Layer::create();
    // The previous round took the container away, so each one starts with a new one.
    view->setContainer(content);
    view->setContentSize(engine::Size(2000, 3000));
    view->setContentOffset(engine::Vec2(-500, -500), true);  // a timed scroll runs
    // Two frames put the removal in the middle of the timed scroll.
    frames(2);
    way.remove(view);
    EXPECT_EQ(view->getContainer(), nullptr) << way.name;
    EXPECT_FALSE(view->isScheduled("performedAnimatedScroll")) << way.name;
    // Stepping on shows that no leftover scroll step tries to move the removed container.
    frames(30);
    // With no container the view answers with zero offset and size, although it had both before.
    EXPECT_EQ(view->getContentOffset(), engine::Vec2()) << way.name;
    EXPECT_EQ(view->getContentSize(), engine::Size::ZERO) << way.name;
  }
}

TEST_F(ModScrollViewTest, TheContainerCanBeSetAgain) {
  engine::Node* content = view->getContainer();
  engine::Node* child = engine::Node::create();
  view->addChild(child);
  // Old and new container are the same node here, so it has to survive being taken out and put
  // back.
  view->setContainer(content);
  ASSERT_EQ(view->getContainer(), content);
  EXPECT_EQ(content->getParent(), view);
  EXPECT_EQ(content->getChildrenCount(), 0u) << "the old children are cleared";
  view->setContentSize(engine::Size(2000, 3000));
  view->setContentOffset(engine::Vec2(-100, -100));
  frames(1);
  EXPECT_EQ(view->getContentOffset(), engine::Vec2(-100, -100));
}

// With the rubber band on, content left beyond its limits when the fingers go springs back.
TEST_F(ModScrollViewTest, ContentLeftBeyondTheLimitsSpringsBackWhenTheFingersGo) {
  const struct {
    std::string name;
    std::function<void()> gesture;
  } gestures[] = {
      {"a tap stops an overshooting fling",
       [this] {
         // The limit is 600 - 2000 = -1400. The 40 point step brings the offset to -1340, and
         // within three frames the inertia carries it past the limit.
         view->setContentOffset(engine::Vec2(-1300, -500));
         gl()->touchBegan(0, engine::Vec2(300, 500));
         gl()->touchMoved(0, engine::Vec2(290, 500));  // dropped
         gl()->touchMoved(0, engine::Vec2(250, 500));  // 40 points to the left
         gl()->touchEnded(0, engine::Vec2(250, 500));
         frames(3);
         ASSERT_LT(view->getContentOffset().x, -1400) << "beyond the limit";
         gl()->touchBegan(0, engine::Vec2(300, 500));
         frames(1);
         ASSERT_FALSE(view->isScheduled("deaccelerateScrolling"));
         // The touch has already stopped the inertia, so it is this lift, without any drag, that
         // has to start the spring-back.
         gl()->touchEnded(0, engine::Vec2(300, 500));
       }},
      {"a cancelled pull",
       [this] {
         view->setContentOffset(engine::Vec2(10, -500));
         gl()->touchBegan(0, engine::Vec2(300, 500));
         gl()->touchMoved(0, engine::Vec2(320, 500));  // dropped
         gl()->touchMoved(0, engine::Vec2(340, 500));
         // A cancel gives no inertia, so the return cannot wait for a fling to end. The content is
         // at 17 when the finger goes.
         gl()->touchCancelled(0);
       }},
      {"a pinch that zooms out",
       [this] {
         view->setMinScale(0.5f);
         view->setContentOffset(engine::Vec2(-100, -200));
         gl()->touchBegan(0, engine::Vec2(100, 500));
         gl()->touchBegan(1, engine::Vec2(500, 500));
         // The fingers close from 400 to 200 points apart, which halves the zoom. Shrinking around
         // a point inside the view pulls the content's left edge to the right of the view's, so
         // the offset turns positive.
         gl()->touchMoved(0, engine::Vec2(200, 500));
         gl()->touchMoved(1, engine::Vec2(400, 500));
         ASSERT_FLOAT_EQ(view->getZoomScale(), 0.5f);
         ASSERT_GT(view->getContentOffset().x, 0) << "beyond the limit";
         gl()->touchEnded(0, engine::Vec2(200, 500));
         gl()->touchEnded(1, engine::Vec2(400, 500));
       }},
  };
  for (const auto& g : gestures) {
    // All rounds share one view, and the pinch leaves its zoom at 0.5, so zoom, size and direction
    // are set anew each time.
    view->setZoomScale(1);
    view->setContentSize(engine::Size(2000, 3000));
    view->setDirection(ModScrollView::Horizontal);
    g.gesture();
    frames(30);  // the 0.15 s spring-back
    const engine::Vec2 offset = view->getContentOffset();
    // The limits are read after the gesture because they depend on the zoom it leaves behind.
    const engine::Vec2 low = view->minContainerOffset();
    const engine::Vec2 high = view->maxContainerOffset();
    EXPECT_TRUE(offset.x >= low.x && offset.x <= high.x) << g.name << ": x " << offset.x;
  }
}

TEST_F(ModScrollViewTest, ADragDuringTheSpringBackStopsIt) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setDirection(ModScrollView::Horizontal);
  view->setContentOffset(engine::Vec2(10, -500));
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(320, 500));  // dropped
  gl()->touchMoved(0, engine::Vec2(340, 500));
  gl()->touchEnded(0, engine::Vec2(340, 500));
  // The spring-back starts when the inertia ends; three frames more catch it before its 0.15 s are
  // over.
  inertiaFrames();
  frames(3);
  ASSERT_TRUE(view->isScheduled("performedAnimatedScroll")) << "the spring-back runs";
  ASSERT_GT(view->getContentOffset().x, 0);
  gl()->touchBegan(0, engine::Vec2(300, 500));
  gl()->touchMoved(0, engine::Vec2(280, 500));  // past the threshold: the finger takes over
  // The step that crosses the threshold is dropped but ends the spring-back, so the offset read
  // here must not drift any more.
  const engine::Vec2 held = view->getContentOffset();
  frames(20);
  EXPECT_EQ(view->getContentOffset(), held) << "the finger holds the content still";
  gl()->touchMoved(0, engine::Vec2(270, 500));
  // The content is still beyond its left limit, so the 10 points to the left are damped as well
  // and move it by 3.5.
  EXPECT_FLOAT_EQ(view->getContentOffset().x, held.x - 10 * 0.35f);
}

TEST_F(ModScrollViewTest, APinchKeepsThePointUnderTheFingersMidpoint) {
  view->setContentSize(engine::Size(2000, 3000));
  view->setMaxScale(4);
  view->setContentOffset(engine::Vec2(-100, -200));
  const engine::Vec2 midpoint(300, 500);
  // The midpoint is used as a world position directly, in the same coordinates as the touches.
  const engine::Vec2 before = view->getContainer()->convertToNodeSpace(midpoint);
  gl()->touchBegan(0, engine::Vec2(200, 400));
  gl()->touchBegan(1, engine::Vec2(400, 600));
  EXPECT_FALSE(view->isDragging());
  gl()->touchMoved(0, engine::Vec2(100, 300));
  gl()->touchMoved(1, engine::Vec2(500, 700));
  // The distance between the fingers grows from 200 to 400 points on each axis, so the zoom
  // doubles, and the midpoint ends where it started.
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
  const engine::Vec2 after = view->getContainer()->convertToNodeSpace(midpoint);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

// A pinch needs two fingers apart and a container to measure them in; otherwise it does nothing.
TEST_F(ModScrollViewTest, APinchWithoutADistanceZoomsNothing) {
  // The round with a container has to come first, because the removal in the second one is not
  // undone.
  for (const bool container : {true, false}) {
    // Room up to 4 makes sure that a zoom staying at 1 is not just the upper limit at work.
    view->setMaxScale(4);
    if (!container) view->removeChild(view->getContainer());
    // With a container both fingers start on one point, so the distance to divide by is 0. Without
    // one they start apart, so the missing container alone has to stop the zoom.
    const engine::Vec2 first = container ? engine::Vec2(300, 500) : engine::Vec2(200, 400);
    gl()->touchBegan(0, engine::Vec2(300, 500));
    gl()->touchBegan(1, first);
    gl()->touchMoved(1, engine::Vec2(500, 700));
    gl()->touchMoved(0, engine::Vec2(100, 300));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1) << "container " << container;
    gl()->touchEnded(0, engine::Vec2(100, 300));
    gl()->touchEnded(1, engine::Vec2(500, 700));
    EXPECT_EQ(view->getTouchCount(), 0u);
  }
}

TEST_F(ModScrollViewTest, NestedViewsClipToTheIntersectionAndRestoreTheOuterRectangle) {
  // Records the clipping state at the moment its own command is executed, which shows what a node
  // at that place in the draw order is clipped to.
  struct Probe : engine::Node {
    // A member rather than a local, because the renderer gets its address and runs it after draw
    // has returned.
    engine::CustomCommand command;
    bool scissor = false;
    engine::Rect rect;
    void draw(engine::Renderer* renderer, const engine::Mat4&, uint32_t) override {
      command.init(0);
      // Drawing just queues commands, so reading the scissor state directly in draw would give the
      // state at queueing time.
      command.func = [this] {
        scissor = gl()->isScissorEnabled();
        rect = gl()->getScissorRect();
      };
      renderer->addCommand(&command);
    }
  };
  view->setContentSize(engine::Size(2000, 3000));
  ModScrollView* inner = ModScrollView::create(engine::Size(400, 400), nullptr);
  // The inner view spans x 400 to 800 and y 800 to 1200. Cut by the outer 600 by 1000, that leaves
  // 200 by 200 at (400, 800).
  inner->setPosition(400, 800);  // reaches past the outer view's right and top edges
  view->addChild(inner);
  auto* insideInner = new Probe();
  insideInner->autorelease();
  inner->addChild(insideInner);
  auto* afterInner = new Probe();
  afterInner->autorelease();
  // Added after the inner view, so it is drawn later and sees whether the outer rectangle was put
  // back.
  view->addChild(afterInner);
  frames(1);
  EXPECT_TRUE(insideInner->scissor);
  EXPECT_EQ(insideInner->rect, engine::Rect(400, 800, 200, 200));
  EXPECT_TRUE(afterInner->scissor);
  EXPECT_EQ(afterInner->rect, engine::Rect(0, 0, 600, 1000));
  EXPECT_FALSE(gl()->isScissorEnabled()) << "off once the outer view has drawn";
}

}  // namespace
