// The scene base: guarded replacement, hook timing around fades, geometry, the banner strip.

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TransitionScene.h"
#include "scenes/BaseScene.h"
#include "scenes/SceneFactory.h"
#include "services/AdManager.h"
#include "tests/scenes/SceneBaseFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a recording scene through the director frame by frame and checks what the scene base
// makes of it: who may replace whom, the order of the hooks around a fade, and the rectangles left
// over by the insets and the banner. The scenes append their hooks to one list that lives as long
// as the process, so the fixture empties it before each test. Tests start scene A, run frames,
// then compare that list or the director's record of scene switches. The banner tests change a
// debug mode in the game state and then have the scene apply it.
std::vector<std::string>& events() {
  static std::vector<std::string> log;
  return log;
}

// Records its life cycle into events() under its name.
class RecordingScene : public BaseScene {
 public:
  // The name is set after the factory has returned, so it is still empty while the scene is being
  // built. It must be in place before the director enters the scene, because the hooks put it in
  // front of their events.
  static RecordingScene* make(const std::string& name) {
    auto* scene = dynamic_cast<RecordingScene*>(createSceneOf<RecordingScene>());
    scene->name = name;
    return scene;
  }
  void onEnter() override {
    BaseScene::onEnter();
    events().push_back(name + " enter");
  }
  void onExit() override {
    BaseScene::onExit();
    events().push_back(name + " exit");
  }
  // Notes whether the director already treats this scene as the running one when the hook comes.
  // If it came too early, the suffix would make the exact list comparisons fail.
  void transitionFinished() override {
    const bool running = engine::Director::getInstance()->getRunningScene() == this;
    events().push_back(name + " finished" + (running ? "" : " (not running)"));
  }
  std::string name;
};

class BaseSceneTest : public testscenes::SceneBaseFixture {
 protected:
  void SetUp() override {
    SceneBaseFixture::SetUp();
    // Cleared after the base set-up, so anything logged during that is dropped too.
    events().clear();
  }
  size_t fadeStarts() const {
    size_t n = 0;
    for (const auto& s : engine::Director::getInstance()->getSceneSwitches()) {
      // The comparison adds 1 for a fade start and 0 for another kind of switch.
      n += s.kind == engine::Director::SceneSwitch::Kind::FADE_START;
    }
    return n;
  }
  // The one frame lets A enter and get its finished hook, so tests go on with a settled scene;
  // HooksAroundAFade checks exactly these two events.
  RecordingScene* runFirst() {
    RecordingScene* a = RecordingScene::make("A");
    engine::Director::getInstance()->runWithScene(a);
    frame();
    return a;
  }
  // Callers follow this with refreshBanner(), which applies the mode to the scene. The tests
  // expect a strip for 1 and none for 0 or -1.
  static void setBannerMode(int8_t mode) {
    auto* aid = dynamic_cast<DebugAidState*>(GameState::getInstance()->getExtraState(DebugAidState::Tag).get());
    aid->bannerMode = mode;
  }
};

TEST_F(BaseSceneTest, ReplacementIsGuarded) {
  RecordingScene* a = runFirst();
  // A factory without a scene: false, no fade, and the guard stays open.
  EXPECT_FALSE(a->replaceScene([]() -> engine::Scene* { return nullptr; }, 0.2f, engine::Color3B::WHITE));
  EXPECT_FALSE(a->replaceScene(BaseScene::SceneFactory(), 0.2f, engine::Color3B::WHITE)) << "an empty factory";
  EXPECT_FALSE(a->isReplacing());
  // Two requests in one frame: one fade.
  EXPECT_TRUE(a->replaceScene([] { return RecordingScene::make("B"); }, 0.2f, engine::Color3B::WHITE));
  EXPECT_FALSE(a->replaceScene([] { return RecordingScene::make("C"); }, 0.2f, engine::Color3B::BLACK));
  // Thirty frames outlast the 0.2 s fade, so B is the running scene by the next check.
  frame(30);
  EXPECT_EQ(fadeStarts(), 1u);
  auto* b = dynamic_cast<RecordingScene*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "B");
  // The guard belongs to the scene, not to the director: B's is still open although A's has been
  // used up.
  EXPECT_TRUE(b->replaceScene([] { return RecordingScene::make("D"); }, 0.2f, engine::Color3B::BLACK));
  EXPECT_FALSE(b->replaceScene([] { return RecordingScene::make("E"); }, 0.2f, engine::Color3B::BLACK))
      << "the flag never resets";
}

TEST_F(BaseSceneTest, HooksAroundAFade) {
  RecordingScene* a = runFirst();
  EXPECT_EQ(events(), (std::vector<std::string>{"A enter", "A finished"})) << "the first scene's hook on frame 1";
  // Drops A's start, so the lists below hold only what the fade causes.
  events().clear();
  ASSERT_TRUE(a->replaceScene([] { return RecordingScene::make("B"); }, 0.2f, engine::Color3B::WHITE));
  frame();
  EXPECT_EQ(events(), std::vector<std::string>{"B enter"}) << "the new scene enters at the fade start";
  // While the fade lasts, the running scene is the transition itself and not A or B.
  auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->getFadeColor(), engine::Color3B::WHITE);
  EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
  frame(10);
  EXPECT_EQ(events().size(), 1u) << "nothing else during the fade";
  // At 60 frames a second 0.2 s is 12 frames: after 11 nothing more has happened, after 16 the
  // fade is over. A leaves before B is told that it is finished.
  frame(5);
  EXPECT_EQ(events(), (std::vector<std::string>{"B enter", "A exit", "B finished"}));
}

TEST_F(BaseSceneTest, GeometryWithAndWithoutTheBanner) {
  // 1080 x 1920 frame, design 640 x 1137.7778 fixed width: rho = 640 / 1080.
  useFrame(1080, 1920, 0, 54, 0, 81);
  AdManager::getInstance()->initialize("app");
  javahost::HostScript::setAdPixelSize("BANNER", 320, 50);
  RecordingScene* scene = runFirst();
  const float rho = 640.0f / 1080.0f;
  // Read once, before the banner mode is touched, and used as the base for both rounds. The bottom
  // inset gives 81 * 640 / 1080 = 48 design units.
  const engine::Rect s = scene->getScreenSafeRect();
  EXPECT_FLOAT_EQ(s.origin.y, 81 * rho);
  const engine::Size v = engine::Director::getInstance()->getVisibleSize();

  for (const bool bannerOn : {false, true}) {
    SCOPED_TRACE(bannerOn ? "banner on" : "banner off");
    setBannerMode(bannerOn ? 1 : -1);
    scene->refreshBanner();
    // With the banner on this is 640 / 1080 * 74, about 43.85 design units. The margin rectangle
    // then starts at 48 + 8 + 43.85 = 99.85 instead of 56.
    const float b = bannerOn ? rho * (24 + 50) : 0;
    EXPECT_NEAR(scene->getBannerHeight(), b, 1e-3);
    const engine::Rect m = scene->getScreenRectWithMargin();
    EXPECT_NEAR(m.origin.x, s.origin.x + 8, 1e-3);
    // The banner lifts the bottom edge and takes the same amount off the height, so the top edge
    // stays where it was.
    EXPECT_NEAR(m.origin.y, s.origin.y + 8 + b, 1e-3);
    EXPECT_NEAR(m.size.width, s.size.width - 16, 1e-3);
    EXPECT_NEAR(m.size.height, s.size.height - 16 - b, 1e-3);
    const engine::Rect d = scene->getDrawableRect();
    EXPECT_NEAR(d.origin.y, s.origin.y + b, 1e-3);
    EXPECT_NEAR(d.size.height, s.size.height - b, 1e-3);
    const engine::Rect full = scene->getFullScreenRectWithoutAd();
    // Without a banner this rectangle ignores the bottom inset and starts at 0. With one it starts
    // above both, at about 91.85.
    EXPECT_NEAR(full.origin.y, bannerOn ? b + s.origin.y : 0, 1e-3);
    EXPECT_NEAR(full.size.height, bannerOn ? v.height - b - s.origin.y : v.height, 1e-3);
    // Positions refer to the safe rectangle, so the centre does not move when the banner appears.
    const engine::Vec2 centre = scene->getScreenPos(BaseScene::Center);
    EXPECT_NEAR(centre.x, s.origin.x + s.size.width / 2, 1e-3);
    EXPECT_NEAR(centre.y, s.origin.y + s.size.height / 2, 1e-3);
    const engine::Vec2 topLeft = scene->getScreenPosWithMargin(BaseScene::TopLeft);
    EXPECT_NEAR(topLeft.x, s.origin.x + 8, 1e-3);
    EXPECT_NEAR(topLeft.y, s.origin.y + s.size.height - 8, 1e-3);
    EXPECT_NEAR(scene->getBottomBox()->getPosition().y, m.origin.y, 1e-3) << "the bottom box follows the banner";
    EXPECT_NEAR(scene->getTopBox()->getPosition().y, m.origin.y + m.size.height, 1e-3);
    EXPECT_EQ(scene->getBannerStrip() != nullptr, bannerOn);
    // The round without a banner has no strip to measure.
    if (!bannerOn) continue;
    // The ad is asked for in frame pixels, centred above the bottom inset (its size is 0 until the first
    // show makes it), and the strip spans the visible width at the banner area's height plus the inset.
    const BannerAd* ad = AdManager::getInstance()->getBanner();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getX(), 540);
    // The y of the ad counts down from the top of the frame: 1920 - 81 = 1839, give or take a
    // pixel.
    EXPECT_NEAR(ad->getY(), 1920 - 81, 1);
    const engine::Sprite* strip = scene->getBannerStrip();
    // The content size is unscaled, so it is multiplied by the scale to get the size on screen.
    EXPECT_NEAR(strip->getContentSize().width * strip->getScale(), v.width, 1e-2);
    EXPECT_NEAR(strip->getContentSize().height * strip->getScale(), b + s.origin.y, 1e-3);
    EXPECT_NEAR(strip->getPosition().x, v.width / 2, 1e-3);
    EXPECT_FLOAT_EQ(strip->getPosition().y, 0);
  }
  // The whole screen's rectangle keeps its full height although the last round left the banner on.
  EXPECT_EQ(BaseScene::getScreenRect().size.height, v.height);
}

TEST_F(BaseSceneTest, BannerStripIsMadeOnceAndHidingWithoutOneOnlyHidesTheAd) {
  AdManager::getInstance()->initialize("app");
  RecordingScene* scene = runFirst();
  // Empties the host's log, so the count below covers only what showBanner(false) does.
  javahost::HostScript::clearLog();
  scene->showBanner(false);
  EXPECT_EQ(scene->getBannerStrip(), nullptr);
  EXPECT_EQ(javahost::HostScript::log().count("InitializeBannerAd"), 0u) << "no banner is made to hide it";

  scene->showBanner(true);
  engine::Sprite* strip = scene->getBannerStrip();
  ASSERT_NE(strip, nullptr);
  scene->showBanner(true);
  // The same pointer shows that a second call keeps the strip instead of stacking another on it.
  EXPECT_EQ(scene->getBannerStrip(), strip);
  EXPECT_EQ(strip->getLocalZOrder(), BaseScene::BannerStripZOrder);
  EXPECT_FLOAT_EQ(strip->getAnchorPoint().y, 0);
  EXPECT_TRUE(AdManager::getInstance()->getBanner()->isWantedVisible());

  // Each mode starts from a strip that is really there, so 0 and -1 must each take it down by
  // themselves.
  for (const int8_t mode : {int8_t{0}, int8_t{-1}}) {
    setBannerMode(1);
    scene->refreshBanner();
    ASSERT_NE(scene->getBannerStrip(), nullptr);
    setBannerMode(mode);
    scene->refreshBanner();
    EXPECT_EQ(scene->getBannerStrip(), nullptr) << int(mode);
    // The strip is removed, but the ad object stays and is only marked as not wanted.
    EXPECT_FALSE(AdManager::getInstance()->getBanner()->isWantedVisible());
  }
}

TEST_F(BaseSceneTest, WithoutABannerHeightNoStripIsMade) {
  // No host activity: no density and no banner size, so the strip would be 0 high.
  javahost::HostScript::setActivityPresent(false);
  AdManager::getInstance()->initialize("app");
  RecordingScene* scene = runFirst();
  EXPECT_EQ(scene->createBanner(0), nullptr);
  // Asking for the banner is not enough: with a height of 0 no strip appears and the full
  // rectangle still starts at the bottom of the screen.
  scene->showBanner(true);
  EXPECT_EQ(scene->getBannerStrip(), nullptr);
  EXPECT_FLOAT_EQ(scene->getBannerHeight(), 0);
  EXPECT_EQ(scene->getFullScreenRectWithoutAd().origin.y, 0);
}

TEST_F(BaseSceneTest, ModalLayerHoldsDialogsAboveTheBoxes) {
  RecordingScene* scene = runFirst();
  EXPECT_TRUE(scene->isModalLayerEmpty());
  EXPECT_EQ(scene->getModalLayer()->getLocalZOrder(), BaseScene::ModalLayerZOrder);
  EXPECT_EQ(scene->getTopBox()->getLocalZOrder(), BaseScene::LayoutBoxZOrder);
  // A bare node will do as a dialog, and the layer counts as filled straight after the call,
  // without a frame in between.
  scene->addChildAsModalDialog(engine::Node::create());
  EXPECT_FALSE(scene->isModalLayerEmpty());
}

}  // namespace
