// A play of the rewarded video on a running scene base, against the host's rewarded-video stand-in:
// the state path, the music, the messages and which callback runs.

#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "platform/java/HostScript.h"
#include "scenes/NowLoading.h"
#include "scenes/PlayRewardedVideo.h"
#include "services/AdManager.h"
#include "services/SoundManager.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using javahost::HostScript;
using javahost::RewardedScript;
using State = PlayRewardedVideo::State;

// Steps a play one frame at a time and compares what happens with the script that the test gave
// the host. The script has to be set before the play starts, or before a preload, since it decides
// how load and show turn out. statesUntil() then records the path, and closeMessageAndFinish()
// ends a play that waits on its message. The callbacks count into the fixture and run only after
// that message is closed, or without one if it can't be shown.
constexpr const char* kRewardKey = "JII_REWARDED";
constexpr const char* kNoRewardKey = "JII_NOT_REWARDED";
// Neither 0 nor 1, so a restored volume can be told both from silence and from the 1.0 that
// TearDown sets.
constexpr float kMusic = 0.6f;

class PlayRewardedVideoTest : public testdialogs::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    qfglib::SoundManager& sound = qfglib::SoundManager::getInstance();
    // The sound manager is shared by the whole process, so an earlier test may have initialized it
    // already.
    if (!sound.isInitialized()) sound.initialize();
    ASSERT_TRUE(sound.isInitialized());
    sound.setBgmVolume(kMusic);
    AdManager::getInstance()->initialize("app");
    AdManager::getInstance()->setRewardedVideo("unit-r");
  }
  void TearDown() override {
    // Pairs with the retain in start(). The pointer is null when a test fails before a play is
    // made.
    if (play) play->release();
    qfglib::SoundManager::getInstance().setBgmVolume(1.0f);
    DialogFixture::TearDown();
  }

  // Needs the unit that SetUp registers, since the manager's pointer is used without a check;
  // don't call it after AdManager::reset().
  static RewardedVideoAd& video() { return *AdManager::getInstance()->rewarded_video(); }
  static float music() { return qfglib::SoundManager::getInstance().getBgmVolume(); }
  // Counts the requests in the host's log, which shows whether a play asked for an ad itself or
  // used one that was already there or on its way.
  static size_t loads() { return HostScript::log().count("RewardedVideoAd.loadAd"); }

  // Starts a play that counts its callbacks; the test keeps it alive.
  void start(const std::string& rewardKey = kRewardKey, const std::string& noRewardKey = kNoRewardKey) {
    play = PlayRewardedVideo::create(
        rewardKey, [this] { ++rewardedCalls; }, noRewardKey, [this] { ++notRewardedCalls; });
    ASSERT_NE(play, nullptr);
    play->retain();
    ASSERT_TRUE(DialogUtils::showAsModal(play));
  }

  // The distinct states of the play, one frame at a time, until `last` (at most ten seconds); the music
  // volume is checked on every frame before state 7.
  std::vector<int> statesUntil(State last) {
    std::vector<int> states{play->getState()};
    // 600 frames make ten seconds at 60 frames a second. A play that gets stuck fails the check
    // after the loop.
    for (int i = 0; i < 600 && play->getState() != last; ++i) {
      frame();
      // Only changes are added, so a state that lasts many frames appears once, and one that
      // begins and ends within a single frame does not appear.
      if (play->getState() != states.back()) states.push_back(play->getState());
      if (play->getState() != PlayRewardedVideo::WaitingForMessage && play->getState() != PlayRewardedVideo::Done) {
        EXPECT_EQ(music(), 0.0f) << "state " << play->getState();
      }
    }
    EXPECT_EQ(play->getState(), last);
    return states;
  }

  // The message box on the modal layer, or null.
  static MessageDialog* message() {
    // Dialogs sit two levels down, as children of a layer of the scene, so the search goes through
    // each child of the scene.
    for (engine::Node* node : engine::Director::getInstance()->getRunningScene()->getChildren()) {
      for (engine::Node* child : node->getChildren()) {
        if (auto* dialog = dynamic_cast<MessageDialog*>(child)) return dialog;
      }
    }
    return nullptr;
  }

  // Closes the message with its button and steps until the play has left the scene.
  void closeMessageAndFinish() {
    MessageDialog* dialog = message();
    ASSERT_NE(dialog, nullptr);
    // The button is tapped only once the box is open.
    frameUntilOpen(dialog);
    tapNode(dialog, "button_close");
    frameUntilGone(dialog);
    // The play leaves some frames after its message, so it is given up to ten.
    for (int i = 0; i < 10 && play->getParent(); ++i) frame();
    EXPECT_EQ(play->getParent(), nullptr);
  }

  void preloadNow(const RewardedScript& script) {
    // Set before the preload, because the load it starts follows this script.
    HostScript::setRewardedScript(script);
    video().preloadAd(true);
  }

  PlayRewardedVideo* play = nullptr;
  int rewardedCalls = 0;
  int notRewardedCalls = 0;
};

TEST_F(PlayRewardedVideoTest, AReadyAdIsShownWithoutALoadAndTheRewardPaysOnClosing) {
  // The second and third values are the load's success and code, the fifth and sixth those of the
  // show, and the last one says whether the reward is earned; the failure cases below use them
  // this way.
  preloadNow({0, true, 0, 3, true, 0, true});
  ASSERT_TRUE(video().isReady());
  ASSERT_EQ(loads(), 1u);
  start();
  ASSERT_NE(play->getOverlay(), nullptr);
  // States 2 and 3, the request and the wait for a load, are left out because the ad is ready.
  EXPECT_EQ(statesUntil(PlayRewardedVideo::WaitingForMessage), (std::vector<int>{1, 4, 5, 6, 7}));
  EXPECT_EQ(loads(), 1u);
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.showAd"), 1u);
  EXPECT_EQ(play->getOverlay()->getState(), NowLoading::Leaving);

  frame();
  EXPECT_FLOAT_EQ(music(), kMusic);  // restored on the first frame of the wait
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getMessageId(), kRewardKey);
  // The message is up but the reward is not paid yet: the callback waits until the box has been
  // closed.
  EXPECT_EQ(rewardedCalls, 0);
  closeMessageAndFinish();
  EXPECT_EQ(rewardedCalls, 1);
  EXPECT_EQ(notRewardedCalls, 0);
  EXPECT_FLOAT_EQ(music(), kMusic);
  EXPECT_EQ(play->getOverlay()->getParent(), nullptr);
}

TEST_F(PlayRewardedVideoTest, APlayWaitsForARunningLoadInsteadOfRequestingAnother) {
  // The 5 keeps the load running, so it is still under way when the play starts.
  preloadNow({5, true, 0, 1, true, 0, true});
  ASSERT_TRUE(video().isLoading());
  start();
  // State 2, the request, is skipped: the play goes straight to waiting in 3 and then shows the ad
  // that the earlier load brings.
  EXPECT_EQ(statesUntil(PlayRewardedVideo::Shown), (std::vector<int>{1, 3, 4, 5, 6}));
  EXPECT_EQ(loads(), 1u);
}

TEST_F(PlayRewardedVideoTest, WithoutAnAdTheLoadIsRequestedThenShown) {
  HostScript::setRewardedScript({2, true, 0, 1, true, 0, true});
  start();
  EXPECT_EQ(statesUntil(PlayRewardedVideo::Shown), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const auto requests = HostScript::log().named("RewardedVideoAd.loadAd");
  ASSERT_EQ(requests.size(), 1u);
  // The third logged argument is the ad unit, here the one registered in SetUp.
  EXPECT_EQ(std::get<std::string>(requests[0].args[2]), "unit-r");
  // Once the video is up, the busy overlay must at least have begun to leave.
  EXPECT_NE(play->getOverlay()->getState(), NowLoading::Showing);
}

TEST_F(PlayRewardedVideoTest, APlayThatLeavesTheStageEarlyRestoresTheMusic) {
  HostScript::setRewardedScript({2, true, 0, 30, true, 0, true});
  start();
  statesUntil(PlayRewardedVideo::Showing);
  ASSERT_EQ(music(), 0.0f);
  // The volume has to be back as soon as the play is off the stage, without a frame in between.
  // The five frames after it show that nothing mutes the music again.
  play->removeFromParent();
  EXPECT_FLOAT_EQ(music(), kMusic);
  frame(5);
  EXPECT_FLOAT_EQ(music(), kMusic);
}

TEST_F(PlayRewardedVideoTest, AVideoClosedEarlyTellsThePlayerAndCallsTheNoRewardCallbackOnce) {
  HostScript::setRewardedScript({0, true, 0, 2, true, 0, false});
  start();
  // The missing reward adds state 8 before the wait for the message. State numbers are names and
  // not an order in time, so 8 comes before 7.
  EXPECT_EQ(statesUntil(PlayRewardedVideo::WaitingForMessage), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 7}));
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getMessageId(), kNoRewardKey);
  closeMessageAndFinish();
  EXPECT_EQ(notRewardedCalls, 1);
  EXPECT_EQ(rewardedCalls, 0);
  EXPECT_FLOAT_EQ(music(), kMusic);
}

TEST_F(PlayRewardedVideoTest, FailuresShowTheirKindAndCodeAndCallNobodyBack) {
  const struct {
    const char* name;
    RewardedScript script;
    int kind;
    // 64 bits wide, because one case uses -(2^40) = -1099511627776. Cut to its low 32 bits it
    // would be 0.
    int64_t code;
    std::string key;
    // Kind and code joined by a hyphen, so kind 4 with code -1 reads "4--1", the second hyphen
    // being the minus sign.
    std::string argument;
    // A failed load leaves the overlay up while the message appears. When the show fails, the
    // overlay has already started to leave.
    bool overlayUntilTheEnd;
  } cases[] = {
      // The table holds a message of its own for this combination.
      {"load code 2", {1, false, 2, 1, true, 0, true}, 3, 2, "ERROR_REWARDED_VIDEO_3-2", "3-2", true},
      {"load code 7", {1, false, 7, 1, true, 0, true}, 3, 7, "ERROR_REWARDED_VIDEO", "3-7", true},
      {"show code -1", {0, true, 0, 1, false, -1, true}, 4, -1, "ERROR_REWARDED_VIDEO", "4--1", false},
      {"show, 64-bit code",
       {0, true, 0, 1, false, -(int64_t{1} << 40), true},
       4,
       -(int64_t{1} << 40),
       "ERROR_REWARDED_VIDEO",
       "4--1099511627776",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // start() overwrites the pointer, so the reference to the previous case's play is given back
    // first. The last one is left to TearDown.
    if (play) play->release();
    rewardedCalls = notRewardedCalls = 0;
    AdManager::getInstance()->setRewardedVideo("unit-r");
    HostScript::setRewardedScript(c.script);
    start();
    const std::vector<int> states = statesUntil(PlayRewardedVideo::WaitingForMessage);
    ASSERT_GE(states.size(), 2u);
    // The path ends with the wait for the message, so the failure is the state just before it.
    EXPECT_EQ(states[states.size() - 2], PlayRewardedVideo::Failed);
    EXPECT_EQ(play->getErrorKind(), c.kind);
    EXPECT_EQ(play->getErrorCode(), c.code);
    EXPECT_EQ(play->getOverlay()->getState() == NowLoading::Showing, c.overlayUntilTheEnd);
    MessageDialog* dialog = message();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessageId(), c.key);
    ASSERT_FALSE(dialog->getPages().empty());
    // The brackets are part of the search, so "(3-2)" can't be found inside a longer code such as
    // 3-25.
    EXPECT_NE(dialog->getPages()[0].text.find("(" + c.argument + ")"), std::string::npos) << dialog->getPages()[0].text;
    closeMessageAndFinish();
    EXPECT_EQ(rewardedCalls + notRewardedCalls, 0);
    // Closed at the end at the latest, it then plays its leave.
    EXPECT_NE(play->getOverlay()->getState(), NowLoading::Showing);
    for (int i = 0; i < 120 && play->getOverlay()->getParent(); ++i) frame();
    EXPECT_EQ(play->getOverlay()->getParent(), nullptr);
    EXPECT_FLOAT_EQ(music(), kMusic);
  }
}

TEST_F(PlayRewardedVideoTest, TouchesReachNothingBelowThePlay) {
  // The 100 keeps the load going far longer than the three frames stepped here, so the play is
  // caught while loading.
  HostScript::setRewardedScript({100, true, 0, 1, true, 0, true});
  start();
  frame(3);
  ASSERT_EQ(play->getState(), PlayRewardedVideo::Loading);
  // Without the busy overlay the play itself still stops them.
  play->getOverlay()->removeFromParent();
  tap(engine::Vec2(300, 500));
  tap(engine::Vec2(4, 4));
  EXPECT_EQ(touchesBelow, 0);

  play->removeFromParent();
  // The same point as before, now with the play gone: the one touch that arrives proves that the
  // earlier taps were stopped and had not merely missed.
  tap(engine::Vec2(300, 500));
  EXPECT_EQ(touchesBelow, 1);
}

TEST_F(PlayRewardedVideoTest, AMessageMissingFromTheTableStillPaysAndEnds) {
  // Waiting for a message that never shows would keep the screen locked and lose the reward.
  HostScript::setRewardedScript({0, true, 0, 1, true, 0, true});
  start("NO_SUCH_MESSAGE", kNoRewardKey);
  // Goes straight to Done, as there is no box to close. The play is still on the scene at that
  // point and leaves on the next frame.
  statesUntil(PlayRewardedVideo::Done);
  EXPECT_EQ(rewardedCalls, 1);
  EXPECT_FLOAT_EQ(music(), kMusic);
  frame();
  EXPECT_EQ(play->getParent(), nullptr);
  EXPECT_EQ(message(), nullptr);
}

TEST_F(PlayRewardedVideoTest, WithoutARewardedVideoThePlayFailsAsALoad) {
  // Takes away the unit that SetUp registered, so the play finds no rewarded video at all.
  AdManager::getInstance()->reset();
  start();
  statesUntil(PlayRewardedVideo::WaitingForMessage);
  EXPECT_EQ(play->getErrorKind(), PlayRewardedVideo::LoadFailed);
  // No load ran that could have given a code, so it is 0, and the message is the general one and
  // not one made for a single combination.
  EXPECT_EQ(play->getErrorCode(), 0);
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getMessageId(), "ERROR_REWARDED_VIDEO");
  closeMessageAndFinish();
  EXPECT_EQ(rewardedCalls + notRewardedCalls, 0);
}

}  // namespace
