// Timed banners: placement, the display time counted from the end of "enter", dismissal by a tap on
// the banner or the back key only once settled, and the closed callback before removal.

#include "dialogs/BannerNotification.h"
#include "platform/audio/AudioKitControl.h"
#include "tests/dialogs/BannerSceneFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps timed banners frame by frame through the Entering, Settling, Shown and Leaving states and
// checks which taps, keys and timers may move them on. `ProbeBanner` hands its base a closed
// callback that logs whether the banner still has a parent, which shows whether the call came
// before or after removal. The fixture's `show` retains each banner, so a test can go on reading
// it once the stage has let it go. A scene base must be running before a banner is created,
// otherwise `create` gives null.
constexpr const char* kReport = "gr/survey/anim/button_survey/Report.bin";

class ProbeBanner : public BannerNotification, public create_func<ProbeBanner> {
 public:
  using create_func<ProbeBanner>::create;

  // The vector is borrowed. The callback reads `log_` through `this` when the banner closes, so
  // both must live until then; here the fixture owns the vector and holds the banner until its
  // teardown.
  bool init(const std::string& path, float seconds, std::vector<std::string>* log) {
    log_ = log;
    return BannerNotification::init(
        path, [this] { log_->push_back(getParent() ? "closed while on stage" : "closed after removal"); }, seconds);
  }

  int contentsCalls = 0;
  bool placedForContents = false;

 protected:
  // Notes whether the banner node was already a child at the moment of the call, since looking
  // after creation could not tell the order.
  void setContents() override {
    ++contentsCalls;
    placedForContents = getBanner() && getBanner()->getParent() == this;
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};

class BannerNotificationTest : public dialogtest::BannerSceneFixture {
 protected:
  // Hides the base template of the same name, hence the qualified call. A failed `create` arrives
  // there as null and comes back as null, so callers assert before using the result.
  ProbeBanner* show(float seconds) { return BannerSceneFixture::show(ProbeBanner::create(kReport, seconds, &log)); }

  // A point beside the banner's strip.
  static engine::Vec2 beside(const BaseScene* scene) {
    // The strip is 400 wide, so x = 500 lies 100 past its right edge, at the same height that
    // `onBanner` uses.
    return scene->getScreenPosWithMargin(BaseScene::BottomLeft) + engine::Vec2(500, 50);
  }

  std::vector<std::string> log;
};

TEST_F(BannerNotificationTest, SitsAtTheBottomLeftPlaysTelopAndFillsItsContentsOnce) {
  BaseScene* scene = runScene();
  ProbeBanner* banner = show(2.0f);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->contentsCalls, 1);
  EXPECT_TRUE(banner->placedForContents);

  const engine::Rect box = banner->getBanner()->getRelativeRect();
  // The rect is relative to the node's position, so adding its origin gives the lower left corner
  // whatever the anchor.
  const engine::Vec2 corner = banner->getBanner()->getPosition() + box.origin;
  const engine::Vec2 expected = scene->getScreenPosWithMargin(BaseScene::BottomLeft);
  EXPECT_FLOAT_EQ(corner.x, expected.x);
  EXPECT_FLOAT_EQ(corner.y, expected.y);

  // The bank's second sound is "Telop"; it is played once.
  const auto& made = audio::AudioKitControl::log().named("newBankSound");
  // The fixture clears this log after loading the bank, so the entry comes from the banner alone.
  // The index checked next counts from 0.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(std::get<int32_t>(made[0].args[1]), 1);
  EXPECT_EQ(audio::AudioKitControl::log().count("Sound::play"), 1u);
}

TEST_F(BannerNotificationTest, LeavesByItselfTheDisplayTimeAfterEnterThenCallsBackAndGoes) {
  BaseScene* scene = runScene();
  ProbeBanner* banner = show(2.0f);
  ASSERT_NE(banner, nullptr);
  const double entered = stepUntil(banner, BannerNotification::Settling);
  EXPECT_GT(entered, 0.2) << "the eight-frame enter plays first";
  // States change only on a frame step, so times may be off by one and a half frames of 1/60 s,
  // that is 0.025 s.
  EXPECT_NEAR(stepUntil(banner, BannerNotification::Shown) - entered, 0.2, 1.5 / 60.0);
  const double leaving = stepUntil(banner, BannerNotification::Leaving);
  // The settling time is part of the display time: of the 2.0 s about 0.2 go to settling and 1.8
  // to the shown state.
  EXPECT_NEAR(leaving - entered, 2.0, 1.5 / 60.0);
  EXPECT_TRUE(log.empty());
  stepUntilRemoved(banner);
  EXPECT_EQ(log, std::vector<std::string>{"closed while on stage"});
  EXPECT_TRUE(scene->isModalLayerEmpty());
  frame(30);
  EXPECT_EQ(log.size(), 1u) << "called once";
}

TEST_F(BannerNotificationTest, ADisplayTimeBelowTheSettlingTimeStillShowsItForThatLong) {
  runScene();
  // 0.05 s is over long before the 0.2 s of settling end, so the time is already up when Shown is
  // reached.
  ProbeBanner* banner = show(0.05f);
  ASSERT_NE(banner, nullptr);
  stepUntil(banner, BannerNotification::Shown);
  frame();
  EXPECT_EQ(banner->getState(), BannerNotification::Leaving) << "on the next frame";
}

TEST_F(BannerNotificationTest, TapsDismissOnlyOnTheBannerOnceSettled) {
  BaseScene* scene = runScene();
  // Five seconds keep the timer from closing the banner while the taps are tried.
  ProbeBanner* banner = show(5.0f);
  ASSERT_NE(banner, nullptr);

  tap(onBanner(scene));
  EXPECT_EQ(touchesBelow, 1) << "while entering the tap reaches the scene";
  stepUntil(banner, BannerNotification::Settling);
  tap(onBanner(scene));
  EXPECT_EQ(touchesBelow, 2) << "while settling as well";
  EXPECT_EQ(banner->getState(), BannerNotification::Settling);

  stepUntil(banner, BannerNotification::Shown);
  tap(beside(scene));
  EXPECT_EQ(touchesBelow, 3) << "beside the banner";
  EXPECT_EQ(banner->getState(), BannerNotification::Shown);
  tap(onBanner(scene));
  EXPECT_EQ(touchesBelow, 3) << "the dismissing tap is stopped";
  EXPECT_EQ(banner->getState(), BannerNotification::Leaving);
  EXPECT_EQ(banner->getBanner()->getAnimationIndex(), 1) << "leave plays";

  tap(onBanner(scene));
  EXPECT_EQ(touchesBelow, 4) << "while leaving";
  stepUntilRemoved(banner);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(BannerNotificationTest, TheBackKeyDismissesAShownBannerOnly) {
  runScene();
  ProbeBanner* banner = show(5.0f);
  ASSERT_NE(banner, nullptr);
  back();
  stepUntil(banner, BannerNotification::Settling);
  back();
  EXPECT_EQ(keysBelow, (std::vector<int>{6, 6})) << "entering and settling pass it on";
  stepUntil(banner, BannerNotification::Shown);
  back();
  // The count stays at the two earlier presses, so this one did not reach the scene.
  EXPECT_EQ(keysBelow.size(), 2u) << "consumed";
  EXPECT_EQ(banner->getState(), BannerNotification::Leaving);
  back();
  EXPECT_EQ(keysBelow.size(), 3u) << "passes on while leaving";
  stepUntilRemoved(banner);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(BannerNotificationTest, CloseNotificationStartsLeaveAtOnceAndGoesWhenItHasPlayed) {
  runScene();
  ProbeBanner* banner = show(5.0f);
  ASSERT_NE(banner, nullptr);
  // Two frames are about 0.03 s, well inside the enter animation: closing from code does not wait
  // for the settled state as taps and the back key do.
  frame(2);
  banner->closeNotification();
  EXPECT_EQ(banner->getState(), BannerNotification::Leaving);
  // On stage, and not called back, until the eight-frame "leave" has played at 30 frames a second.
  const double closed = now();
  for (int i = 0; i < 60 && banner->getParent(); ++i) {
    EXPECT_TRUE(log.empty()) << i;
    frame();
  }
  // 8 / 30 is about 0.267 s, or 16 frames at 60 a second.
  EXPECT_NEAR(now() - closed, 8.0 / 30.0, 1.5 / 60.0);
  EXPECT_EQ(log, std::vector<std::string>{"closed while on stage"});
}

TEST_F(BannerNotificationTest, IsNotMadeWithoutAScenesBaseOrItsFile) {
  EXPECT_EQ(ProbeBanner::create(kReport, 2.0f, &log), nullptr) << "no running scene";
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  frame();
  EXPECT_EQ(ProbeBanner::create(kReport, 2.0f, &log), nullptr) << "a plain engine scene";
  EXPECT_EQ(audio::AudioKitControl::log().count("Sound::play"), 0u);

  // Drops the plain scene, so that a scene base can run and the file path alone decides the last
  // two results.
  engine::Director::getInstance()->reset();
  useFrame(1080, 1920, 0, 0, 0, 0);
  runScene();
  EXPECT_EQ(ProbeBanner::create("gr/survey/anim/button_survey/Missing.bin", 2.0f, &log), nullptr);
  EXPECT_NE(ProbeBanner::create("gr/survey/anim/button_survey/BizarreReport.bin", 3.0f, &log), nullptr);
}

}  // namespace
