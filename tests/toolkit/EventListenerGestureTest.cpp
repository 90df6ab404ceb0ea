// The swipe gesture listener on a running scene, fed through the GL view's touch entry points.

#include "platform/engine/Engine.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/EventListenerGesture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Dir = EventListenerGesture::SwipeDirection;

// Drives a gesture listener with synthetic strokes and compares the swipes it reports with the
// expected ones. SetUp registers the listener on the running scene and points onSwipe at the
// swipes vector, so a touch fed to the GL view ends up as an entry there. The stroke helper covers
// a whole touch; tests that need two fingers or a cancel call the view directly. Entries pile up
// within a test, so one that wants a fresh list must clear it.
class EventListenerGestureTest : public toolkittest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    gesture = EventListenerGesture::create();
    gesture->setSwipeThreshouldDistance(100);
    gesture->onSwipe = [this](Dir d) { swipes.push_back(d); };
    // The scene comes from SceneTest::SetUp, so the base call has to run before this.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(gesture, scene());
    frames(1);
  }
  static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
  // One touch from (x0, y0) through each point, then lifted at the last.
  void stroke(float x0, float y0, const std::vector<engine::Vec2>& path, int id = 1) {
    view()->touchBegan(id, engine::Vec2(x0, y0));
    for (const engine::Vec2& p : path) view()->touchMoved(id, p);
    // The check for an empty path matters because back() on an empty vector is undefined; such a
    // stroke lifts where it began.
    view()->touchEnded(id, path.empty() ? engine::Vec2(x0, y0) : path.back());
  }

  EventListenerGesture* gesture = nullptr;
  std::vector<Dir> swipes;
};

// Against a threshold of 100, a move of 100.9 counts as 100 whole points and gives nothing, while
// 101 gives a swipe. The longer axis picks the direction: (30, -101) is Down.
TEST_F(EventListenerGestureTest, DirectionsAndTheWholePointThreshold) {
  struct Row {
    float dx, dy;
    std::vector<Dir> expected;
  };
  const Row rows[] = {
      {100.9f, 0, {}},          {101, 0, {Dir::Right}},  {-101, 0, {Dir::Left}},
      {0, 150, {Dir::Up}},      {0, -150, {Dir::Down}},  {120, 120, {Dir::Right}},  // ties go horizontal
      {-120, 120, {Dir::Left}}, {30, -101, {Dir::Down}},
  };
  for (const Row& row : rows) {
    swipes.clear();
    stroke(300, 500, {engine::Vec2(300 + row.dx, 500 + row.dy)});
    EXPECT_EQ(swipes, row.expected) << row.dx << "," << row.dy;
  }
}

TEST_F(EventListenerGestureTest, OneSwipePerTouch) {
  // The later points lie 150 and 200 to the left of the start, enough for Left, but Right was
  // already reported for this touch.
  stroke(300, 500, {engine::Vec2(450, 500), engine::Vec2(150, 500), engine::Vec2(100, 500)});
  EXPECT_EQ(swipes, std::vector<Dir>{Dir::Right});
  stroke(300, 500, {engine::Vec2(100, 500)});
  EXPECT_EQ(swipes, (std::vector<Dir>{Dir::Right, Dir::Left})) << "the next touch swipes again";
}

TEST_F(EventListenerGestureTest, ASecondFingerIsIgnoredWhileTheFirstIsTracked) {
  view()->touchBegan(1, engine::Vec2(300, 500));
  view()->touchBegan(2, engine::Vec2(300, 500));
  // This is 300 points to the right, which would be a swipe if finger 2 were tracked.
  view()->touchMoved(2, engine::Vec2(600, 500));
  EXPECT_TRUE(swipes.empty());
  view()->touchMoved(1, engine::Vec2(300, 700));
  EXPECT_EQ(swipes, std::vector<Dir>{Dir::Up});
  view()->touchEnded(1, engine::Vec2(300, 700));
  view()->touchEnded(2, engine::Vec2(600, 500));
}

TEST_F(EventListenerGestureTest, ReleaseWithoutASwipeReportsTheLastMovementAndCancelResets) {
  std::vector<engine::Vec2> releases;
  gesture->onRelease = [&](const engine::Vec2& delta) { releases.push_back(delta); };
  stroke(300, 500, {engine::Vec2(320, 505), engine::Vec2(330, 507)});
  ASSERT_EQ(releases.size(), 1u);
  // Release reports the step since the last move, not the 30 points covered since the touch began.
  EXPECT_FLOAT_EQ(releases[0].x, 0);  // ended where the last move was
  stroke(300, 500, {engine::Vec2(500, 500)});
  EXPECT_EQ(releases.size(), 1u) << "a swipe is not a release";

  view()->touchBegan(3, engine::Vec2(0, 0));
  view()->touchCancelled(3);
  // Were touch 3 still tracked, this stroke would be ignored as a second finger; instead its 110
  // points down count.
  stroke(300, 500, {engine::Vec2(300, 390)});
  EXPECT_EQ(swipes.back(), Dir::Down) << "a cancelled touch frees the listener";
}

TEST_F(EventListenerGestureTest, ThresholdIgnoresNonPositiveValuesAndCloneCopiesIt) {
  gesture->setSwipeThreshouldDistance(0);
  gesture->setSwipeThreshouldDistance(-5);
  // Both calls above leave the 100 from SetUp in place.
  EXPECT_FLOAT_EQ(gesture->getSwipeThreshouldDistance(), 100);
  EventListenerGesture* copy = gesture->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->getSwipeThreshouldDistance(), 100);
  EXPECT_TRUE(static_cast<bool>(copy->onSwipe));
  EXPECT_FALSE(copy->isSwallowTouches());
}

}  // namespace
