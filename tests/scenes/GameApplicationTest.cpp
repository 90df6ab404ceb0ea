// The application delegate: start-up order, timers, background and foreground, the native entry.

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "data/PreferencesState.h"
#include "data/StateFileManager.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scheduler.h"
#include "platform/firebase/Analytics.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "platform/os/Clock.h"
#include "scenes/AppEntry.h"
#include "scenes/GameApplication.h"
#include "services/AdManager.h"
#include "tests/scenes/HostRunFixture.h"
#include "toolkit/PermanentTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using testscenes::HostRunFixture;

// Starts the game through the host runner and checks what the application delegate did from the
// traces it leaves: the call logs of sound and SDK, the runner's observation log, the scheduler's
// timers and the game state. start() returns a launched game in which no frame has run yet; step
// and run then supply the frames. Background and foreground are called on the runner by hand, and
// tests compare call counts before and after. One test goes without the runner and calls the
// native entry itself.
std::vector<std::string> namesWithout(const standin::CallLog& log, const std::string& skipped) {
  std::vector<std::string> names;
  for (const std::string& name : log.names()) {
    if (name != skipped) names.push_back(name);
  }
  return names;
}

// Returns a copy of the first timer with this key, or nothing. The copy's counters stand still, so
// fetch it again after running frames.
std::optional<engine::Scheduler::TimerInfo> timer(const std::string& key) {
  for (const auto& t : engine::Director::getInstance()->getScheduler()->getTimers()) {
    if (t.key == key) return t;
  }
  return std::nullopt;
}

class GameApplicationTest : public HostRunFixture {};

TEST_F(GameApplicationTest, StartUpRunsItsStepsInOrder) {
  host::HostRunner& run = start();
  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewName(), "glimmerHollow");
  EXPECT_FALSE(director->isDisplayStats());
  // The comparison allows only a few units in the last place of a double, so neither 1.0 / 60 nor
  // this number widened from a float would pass.
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.016666668);
  EXPECT_FALSE(director->isDepthTest());
  EXPECT_EQ(director->getProjection(), engine::Director::Projection::_2D);
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 640.0f);
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 1137.7778f);
  EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);

  // Sound first (kit, mixers, bank), then the SDK's app and its services in order.
  const std::vector<std::string> audio = namesWithout(audio::AudioKitControl::log(), "update");
  // Must stop the test here, as the next check takes the first four entries without looking at the
  // size. Calls after those four are left open.
  ASSERT_GE(audio.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(audio.begin(), audio.begin() + 4),
            (std::vector<std::string>{"init", "newMixer", "newMixer", "loadBank"}));
  // Unlike the sound calls, the whole list is compared, so one more SDK call during start-up fails
  // the test.
  EXPECT_EQ(namesWithout(firebase::FirebaseControl::log(), "analytics::SetUserProperty"),
            (std::vector<std::string>{"App::Create", "analytics::Initialize", "messaging::Initialize",
                                      "dynamic_links::Initialize"}));
  EXPECT_TRUE(AdManager::getInstance()->isInitialized());
  EXPECT_NE(AdManager::getInstance()->rewarded_video(), nullptr);

  // Across the stand-ins, as the observation log tells it: sound, the SDK's app and analytics, the ad
  // manager's rewarded video, messaging, dynamic links, then the boot count.
  const char* steps[] = {"audio init",
                         "audio loadBank(path=\"audio/se/se_bank.ckb\"",
                         "firebase App::Create",
                         "firebase analytics::Initialize",
                         "host RewardedVideoAd.new",
                         "firebase messaging::Initialize",
                         "firebase dynamic_links::Initialize",
                         "firebase analytics::SetUserProperty(name=\"open_date_2\"",
                         "state boot count 1"};
  for (size_t i = 0; i < std::size(steps); ++i) {
    // A missing step has index -1, which would pass as being before its successor, so presence is
    // asserted before the order is compared.
    ASSERT_GE(indexOf(steps[i]), 0) << steps[i];
    if (i > 0) {
      EXPECT_LT(indexOf(steps[i - 1]), indexOf(steps[i])) << steps[i - 1] << " before " << steps[i];
    }
  }

  // Both timers target the delegate, repeat forever, start at once and run.
  GameApplication* app = run.application();
  // 0.016 s is a little less than a frame of 1/60 s, which makes the sound timer due on each
  // frame.
  for (const auto& [key, interval] : {std::pair{"SoundManager", 0.016f}, std::pair{"AdManager", 0.1f}}) {
    const auto t = timer(key);
    ASSERT_TRUE(t) << key;
    EXPECT_EQ(t->target, app) << key;
    EXPECT_FLOAT_EQ(t->interval, interval) << key;
    EXPECT_EQ(t->repeat, engine::Scheduler::REPEAT_FOREVER) << key;
    EXPECT_FLOAT_EQ(t->delay, 0) << key;
    EXPECT_FALSE(t->paused) << key;
  }

  PermanentTextures* textures = PermanentTextures::getInstance();
  EXPECT_EQ(textures->size(), 5u);
  for (const char* sheet : GameApplication::PermanentSheets) EXPECT_NE(textures->getTexture(sheet), nullptr) << sheet;
  EXPECT_EQ(GameState::getInstance()->statisticsData.bootCount, 1u);

  const auto lines = engine::getAndroidLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "D/main: engine_android_app_init"), lines.end());

  // The launch scene runs from the first frame, without a fade.
  EXPECT_EQ(run.runningSceneName(), "");
  // No scene runs until the first frame, so the name is empty before this step.
  run.step();
  EXPECT_EQ(run.runningSceneName(), "LaunchScreen");
  EXPECT_EQ(firstFrame("scene-enter LaunchScreen"), 1);
  EXPECT_EQ(count("fade-start"), 0u);
}

TEST_F(GameApplicationTest, WithoutTheSdkAppItsServicesAreSkippedAndLaunchGoesOn) {
  host::HostOptions o = options();
  // App::Create is still called and logged, but fails. The SDK services that need the app must
  // then be left out while launch carries on to its first scene.
  o.firebaseFails = true;
  host::HostRunner& run = start(o);
  // The boot count's user property is the game state's own report, made with or without the app.
  EXPECT_EQ(namesWithout(firebase::FirebaseControl::log(), "analytics::SetUserProperty"),
            std::vector<std::string>{"App::Create"});
  EXPECT_FALSE(firebase::FirebaseControl::analyticsInitialized());
  run.step();
  EXPECT_EQ(run.runningSceneName(), "LaunchScreen");
  run.foreground();  // not in the background: nothing
  EXPECT_EQ(firebase::FirebaseControl::log().count("dynamic_links::Fetch"), 0u);
}

TEST_F(GameApplicationTest, AnExistingViewIsKeptAndItsFrameChoosesTheDesign) {
  host::HostOptions o = options();
  o.frameWidth = 1080;
  o.frameHeight = 2400;
  start(o);
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  EXPECT_FLOAT_EQ(view->getFrameSize().height, 2400.0f);
  // The tall frame fixes the height at 1280, and the width follows: 1280 * 1080 / 2400 = 576.
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 576.0f);
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 1280.0f);
  EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
}

TEST_F(GameApplicationTest, WithoutAViewLaunchMakesOne) {
  // The native entry creates the delegate without a runner, so no view exists when launching
  // begins.
  engine_android_app_init(nullptr);
  engine::Application::getInstance()->applicationDidFinishLaunching();
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewName(), "glimmerHollow");
  // The test made this delegate itself, without a runner, so it also lets it go.
  releaseGameApplication();
}

TEST_F(GameApplicationTest, SavedVolumesReachTheMixersBecauseSoundStartsBeforeTheLoad) {
  GameState* state = GameState::getInstance();
  auto* prefs = dynamic_cast<PreferencesState*>(state->getExtraState(PreferencesState::Tag).get());
  ASSERT_NE(prefs, nullptr);
  // The two volumes differ, so a mix-up of the two mixers would show.
  prefs->bgmVolume = 0.2f;
  prefs->seVolume = 0.8f;
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  // Resets the state in memory; after this the volumes can only come from the saved file.
  state->initialize();

  start();
  ASSERT_NE(audio::AudioKitControl::mixerNamed("bgm"), nullptr);
  EXPECT_FLOAT_EQ(audio::AudioKitControl::mixerNamed("bgm")->getVolume(), 0.2f);
  EXPECT_FLOAT_EQ(audio::AudioKitControl::mixerNamed("se")->getVolume(), 0.8f);
}

TEST_F(GameApplicationTest, SoundTimerFiresEveryFrameAndAdTimerEveryTenthOfASecond) {
  host::HostRunner& run = start();
  run.run(60);
  const auto sound = timer("SoundManager");
  const auto ads = timer("AdManager");
  ASSERT_TRUE(sound && ads);
  // Sixty frames are one second: about one sound call per frame and one ad call per tenth of a
  // second. The ranges leave room for the first and last firing to fall just inside or outside.
  EXPECT_GE(sound->timesExecuted, 59u);
  EXPECT_LE(sound->timesExecuted, 63u);
  EXPECT_GE(ads->timesExecuted, 9u);
  EXPECT_LE(ads->timesExecuted, 10u);
  // Each firing of the sound timer leads to exactly one update of the audio kit.
  EXPECT_EQ(audio::AudioKitControl::log().count("update"), sound->timesExecuted);
}

// A banner that only records pause and resume.
class RecordingBanner final : public BannerAdImpl {
 public:
  // Keeps a reference, so the caller's vector must live for as long as the banner can be paused or
  // resumed.
  explicit RecordingBanner(std::vector<std::string>& calls) : calls_(calls) {}
  void initialize(BannerAd::BannerType, const std::string&) override {}
  void pause() override { calls_.push_back("pause"); }
  void resume() override { calls_.push_back("resume"); }
  void show(bool) override {}
  bool isShown() override { return false; }
  int64_t getAdSizeInPixels() override { return 0; }

 private:
  std::vector<std::string>& calls_;
};

TEST_F(GameApplicationTest, BackgroundStopsAndSavesAndForegroundResumesAndCountsABoot) {
  std::vector<std::string> bannerCalls;
  // Has to be in place before showBannerAd below, which is where the banner gets its
  // implementation.
  BannerAd::setImplFactory([&] { return std::make_unique<RecordingBanner>(bannerCalls); });
  host::HostRunner& run = start();
  // Ten frames are well short of the launch scene's one second, so no scene change has begun when
  // the game goes to the background.
  run.run(10);
  AdManager::getInstance()->showBannerAd("unit", 0, 0);

  run.background();
  EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
  EXPECT_EQ(audio::AudioKitControl::log().count("suspend"), 1u);
  EXPECT_EQ(bannerCalls, std::vector<std::string>{"pause"});
  EXPECT_EQ(count("save ghsa.bin count 1"), 1u);

  // The frame loop stands still: the launch scene's one second does not pass.
  const uint64_t frames = engine::Director::getInstance()->getTotalFrames();
  // Two seconds' worth of frames, twice what the launch scene would need to start its fade.
  run.run(120);
  EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames);
  EXPECT_EQ(count("fade-start"), 0u);

  // Start-up was boot 1, and each return to the foreground counts one more. The loop ends in the
  // background, so together with the first call there are three pauses and three saves but only
  // two resumes and two link fetches.
  for (uint32_t boots = 2; boots <= 3; ++boots) {
    run.foreground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(GameState::getInstance()->statisticsData.bootCount, boots);
    run.background();
  }
  EXPECT_EQ(audio::AudioKitControl::log().count("resume"), 2u);
  EXPECT_EQ(firebase::FirebaseControl::log().count("dynamic_links::Fetch"), 2u);
  EXPECT_EQ(firebase::FirebaseControl::log().count("analytics::SetUserProperty"), 3u) << "one per boot";
  EXPECT_EQ(bannerCalls, (std::vector<std::string>{"pause", "resume", "pause", "resume", "pause"}));
  EXPECT_EQ(count("save "), 3u);
  // The factory refers to this test's local vector and must not be used after the test returns.
  BannerAd::setImplFactory(nullptr);
}

TEST_F(GameApplicationTest, ForegroundWithTheClockSetBackRestartsTheGrandpaWaitFromNow) {
  host::HostRunner& run = start();
  GameState* state = GameState::getInstance();
  // A start date an hour ahead of now is what a clock set back leaves behind. Coming to the
  // foreground must pull it back to the present.
  state->jiiOtasukeParam.waitStartDate = os::nowSeconds() + 3600;
  state->jiiOtasukeParam.lastUseDate = 1234;
  run.background();
  run.foreground();
  EXPECT_EQ(state->jiiOtasukeParam.waitStartDate, os::nowSeconds());
  // An arbitrary value that shows the correction touches only the start of the wait.
  EXPECT_EQ(state->jiiOtasukeParam.lastUseDate, 1234);
}

TEST_F(GameApplicationTest, TheObservationLogStartsWithTheRunner) {
  // Logged before the runner exists, so it must not turn up among the runner's observations.
  firebase::analytics::LogEvent("earlier");
  start();
  EXPECT_EQ(count("firebase analytics::LogEvent"), 0u);
  EXPECT_EQ(indexOf("config frame"), 0);
}

TEST_F(GameApplicationTest, ASecondEntryReplacesTheDelegate) {
  host::HostRunner& run = start();
  GameApplication* first = run.application();
  ASSERT_EQ(engine::Application::getInstance(), first);
  engine_android_app_init(nullptr);
  // From here on the first pointer is only compared and never followed, because its object is
  // gone.
  GameApplication* second = currentGameApplication();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(engine::Application::getInstance(), second);
  // The first delegate is gone with its timers.
  for (const auto& t : engine::Director::getInstance()->getScheduler()->getTimers()) EXPECT_NE(t.target, first);
}

}  // namespace
