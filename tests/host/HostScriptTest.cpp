// Scripts played by the host: widgets tapped by key on the real title, gestures spread over frames,
// typing into an edit box, the clock and time zone, scripted HTTP answers, and checks that hold or end
// the run at their file and line.

#include "backup/BackupWiring.h"
#include "dialogs/DialogUtils.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/HttpClient.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "scenes/PlayRewardedVideo.h"
#include "scenes/TitleScene.h"
#include "tests/scenes/HostRunFixture.h"
#include "tests/scenes/TestScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The notice can be skipped from this frame on; the title's entry fade is over 20 frames later.
constexpr int64_t NoticeSkippableFrame = 61 + 90;
// Lines that bring the game to the title: a tap once the notice can be skipped.
const std::string ToTitle = "f" + std::to_string(NoticeSkippableFrame) + " tap 320 568\n";
// 61 + 90 + 20 = 171, the first frame on which the title's buttons are tapped below.
constexpr int64_t TitleReadyFrame = NoticeSkippableFrame + 20;

class HostScriptTest : public testscenes::HostRunFixture {
 protected:
  // The opener belongs to the TitleScene class and not to one scene, so it would carry over to the
  // next test. Tests that call TearDown between two games get the same cleanup.
  void TearDown() override {
    TitleScene::setPreferencesDialogOpener(nullptr);
    HostRunFixture::TearDown();
  }

  // Starts a runner on the script text (as if read from "play.script") and runs `frames` frames.
  host::HostRunner& play(const std::string& text, int64_t frames) {
    host::ScriptParseResult parsed = host::parseInputScript(text);
    // ASSERT can't be used here, as it returns without a value and this function has to return a
    // runner.
    EXPECT_EQ(parsed.error, "");
    // The parser is given only text, so the name is set by hand. Failures then start with
    // "play.script:" and the line number.
    parsed.script.file = "play.script";
    host::HostRunner& run = start();
    run.setScript(std::move(parsed.script));
    run.run(frames);
    return run;
  }
  std::vector<std::string> texts(const std::string& prefix) {
    std::vector<std::string> out;
    for (const host::Observation& o : runner().observationsStartingWith(prefix)) out.push_back(o.text);
    return out;
  }
};

TEST_F(HostScriptTest, TitleButtonsAreTappedByTheirKeysAndTheTopDialogComesFirst) {
  installBackupScreens();
  const std::string at = "f" + std::to_string(TitleReadyFrame);
  host::HostRunner& run = play(ToTitle + at +
                                   " tap-ui button_transfer\n"
                                   "f200 expect-dialog Restore\n"
                                   "f200 expect-dialog PreferencesDialog\n"
                                   "f200 expect-seen sound Select\n"
                                   // The restore entry's own close button, then the title's again.
                                   "f201 tap-ui button_close\n"
                                   "f240 expect-dialog none\n"
                                   "f241 tap-ui button_delete\n"
                                   "f280 expect-dialog Window_small\n"
                                   "f280 expect-seen text ACCOUNT_DELETION\n"
                                   "f281 tap-ui button_no\n"
                                   "f320 expect-dialog none\n"
                                   "f320 expect-scene TitleScene\n",
                               325);
  EXPECT_EQ(run.failure(), "");
  const std::vector<std::string> taps = texts("input tap-ui");
  // The four taps are button_transfer, button_close, button_delete and button_no. A key that both
  // a dialog and the title have goes to the dialog on top, and to the title again once that is
  // closed.
  ASSERT_EQ(taps.size(), 4u);
  EXPECT_NE(taps[0].find("began taken by AnimationSpriteNode"), std::string::npos) << taps[0];
  // Compared only up to the bracket, since the position depends on the layout.
  EXPECT_EQ(taps[1].rfind("input tap-ui button_close at (", 0), 0u) << taps[1];
  // A check that holds leaves one line, and the script has eight of them.
  EXPECT_EQ(texts("expect ").size(), 8u);
}

TEST_F(HostScriptTest, AKeyThatIsNotOnScreenEndsTheRunAtItsLine) {
  host::HostRunner& run = play(ToTitle + "f200 tap-ui button_start\nf201 tap 1 1\n", 260);
  // The message lists the keys that the scene does have, so a mistyped key can be put right from
  // the log alone.
  const std::string why =
      "tap-ui button_start: no widget of that key (TitleScene has button_appstore button_delete "
      "button_transfer)";
  EXPECT_EQ(run.failure(), "play.script:2: " + why);
  // The run stops in the frame of the failed line although 260 frames were asked for, so the tap
  // of frame 201 is never given.
  EXPECT_EQ(run.frame(), 200);
  EXPECT_TRUE(texts("input tap 0 (1, 1)").empty());
  EXPECT_EQ(run.observations().back().text, "failed at line 2: " + why);
}

TEST_F(HostScriptTest, AWidgetOffTheScreenIsNotTapped) {
  // Stops at frame 171, ahead of the script's tap at frame 200, so that the button can be moved in
  // between.
  host::HostRunner& run = play(ToTitle + "f200 tap-ui button_delete\n", TitleReadyFrame);
  auto* title = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(title, nullptr);
  // The bars scrolled a screen to the right, as a scroll view would leave them.
  title->getBottomBox()->setPositionX(title->getBottomBox()->getPositionX() + BaseScene::getScreenRect().size.width);
  run.run(200 - run.frame());
  EXPECT_EQ(run.failure().rfind("play.script:2: tap-ui button_delete: the widget is off the screen, at (", 0), 0u)
      << run.failure();
  EXPECT_TRUE(texts("modal shown").empty());
}

TEST_F(HostScriptTest, ChecksThatFailNameTheirLineAndWhatWasFound) {
  const std::pair<const char*, const char*> rows[] = {
      {"f2 expect-scene TitleScene", "the running scene is LaunchScreen"},
      {"f2 expect-dialog Window_small", "no dialog is open"},
      {"f2 expect-seen event first_start", "not seen since the checks before"},
      {"f2 expect-seen text EXIT_APP", "not shown since the checks before"},
      {"f2 expect-seen save ghsb.bin", "not seen since the checks before"},
      {"f2 expect-state rank 2", "it is 1"},
      {"f2 expect-state dr-points 10", "it is 0"},
      {"f2 expect-state harvests 1 3", "it is 0"},
      {"f2 expect-state flag 40 unset", "the flag is set"},
      {"f2 expect-state molds 0", "the survey scene is not running"},
  };
  for (const auto& [line, why] : rows) {
    host::HostRunner& run = play(std::string("f2 expect-scene LaunchScreen\n") + line + "\n", 3);
    // Cuts off the "f2 ", as the failure repeats the check without its time.
    const std::string check = std::string(line).substr(3);
    EXPECT_EQ(run.failure(), "play.script:2: " + check + ": " + why) << line;
    EXPECT_EQ(texts("expect scene LaunchScreen: ok").size(), 1u) << line;
    TearDown();
    SetUp();
  }
}

TEST_F(HostScriptTest, SeenChecksLookBackToTheChecksOfAnEarlierFrame) {
  // Both saves are seen by the checks of frame 100 (one frame shares its window); by frame 200 only the
  // title's entry save is new.
  host::HostRunner& run = play(ToTitle +
                                   "f100 expect-seen save ghsa.bin\n"
                                   "f100 expect-seen log scene-enter NoticeScene\n"
                                   "f100 expect-state flag 40 set\n"
                                   "f200 expect-seen save ghsb.bin\n"
                                   "f200 expect-seen log scene-enter TitleScene\n"
                                   "f201 expect-seen log scene-enter NoticeScene\n",
                               205);
  EXPECT_EQ(run.failure(), "play.script:7: expect-seen log scene-enter NoticeScene: not seen since the checks before");
  EXPECT_EQ(texts("expect ").size(), 5u);
}

TEST_F(HostScriptTest, AWaitHoldsTheLinesAfterItUntilItsCheckHolds) {
  const std::string tapped = ToTitle + "f" + std::to_string(TitleReadyFrame) + " tap-ui button_delete\n";
  // The account-deletion question enters over some frames; a plain check the next frame finds it entering.
  host::HostRunner& early = play(
      tapped + "f" + std::to_string(TitleReadyFrame + 1) + " expect-dialog Window_small open\n", TitleReadyFrame + 2);
  EXPECT_EQ(early.failure(), "play.script:3: expect-dialog Window_small open: the dialog is still entering");
  TearDown();
  SetUp();

  // Due one frame after the tap; the answer 0.1 s after the wait comes 6 frames after the wait ended.
  play(tapped + "2.85 wait-for 3 expect-dialog Window_small open\n2.95 tap-ui button_no\n", TitleReadyFrame + 120);
  EXPECT_EQ(runner().failure(), "");
  // The frame in which the wait ended, read from its log line, as it depends on how long the
  // dialog takes to enter.
  const int64_t held = firstFrame("expect dialog Window_small open: ok after ");
  // Makes sure that the wait really held the script back and didn't pass at once.
  EXPECT_GT(held, TitleReadyFrame + 1);
  // The times after a wait move along with it: 2.95 - 2.85 = 0.1 s is 6 frames, counted from the
  // end of the wait and not from the start of the run.
  EXPECT_EQ(firstFrame("input tap-ui button_no"), held + 6);
}

TEST_F(HostScriptTest, AWaitThatDoesNotHoldInTimeEndsTheRunAtItsLine) {
  host::HostRunner& run = play("0.1 wait-for 1 expect-scene TitleScene\n0.2 tap 1 1\n", 100);
  const std::string& why = run.failure();
  EXPECT_EQ(why.rfind("play.script:1: wait-for 1 expect-scene TitleScene: the running scene is ", 0), 0u) << why;
  // Only the start of the figure is compared, because the wait ends on a whole frame and may go
  // slightly past 1 second.
  EXPECT_NE(why.find(" (after 1.0"), std::string::npos) << why;
  // The wait starts at 0.1 s, about frame 6, and lasts 60 frames, so it gives up before frame 70.
  // The tap due at 0.2 s stays behind it and is never given.
  EXPECT_LT(run.frame(), 70);
  EXPECT_TRUE(texts("input tap").empty());
}

TEST_F(HostScriptTest, CreatureCommandsNeedTheSurveyScene) {
  host::HostRunner& run = play("f2 tap-mold\nf3 drag-morvil adult harvest\n", 3);
  EXPECT_EQ(run.failure(), "play.script:1: tap-mold: the survey scene is not running");
}

TEST_F(HostScriptTest, DragsAndPinchesMoveOnePointAFrame) {
  // The pinch is centred on (300, 500) and opens from 100 to 200 in 2 steps. The fingers are at
  // 250 and 350, then 225 and 375, then 200 and 400.
  host::HostRunner& run = play("f5 drag 10 20 30 40 50 60\nf20 pinch 300 500 100 200 2\n", 25);
  EXPECT_EQ(run.failure(), "");
  // Gives -1 for a missing line, which matches none of the frames below.
  auto frameOf = [&](const std::string& prefix) {
    const auto found = run.observationsStartingWith(prefix);
    return found.empty() ? -1 : found.front().frame;
  };
  EXPECT_EQ(frameOf("input touch-began 0 (10, 20)"), 5);
  EXPECT_EQ(frameOf("input touch-moved 0 (30, 40)"), 6);
  EXPECT_EQ(frameOf("input touch-moved 0 (50, 60)"), 7);
  EXPECT_EQ(frameOf("input touch-ended 0 (50, 60)"), 7);
  EXPECT_EQ(frameOf("input touch-began 1 (350, 500)"), 20);
  EXPECT_EQ(frameOf("input touch-moved 0 (225, 500)"), 21);
  EXPECT_EQ(frameOf("input touch-moved 1 (375, 500)"), 21);
  EXPECT_EQ(frameOf("input touch-ended 1 (400, 500)"), 22);
  // The drag has one begin, two moves and one end, and each of the two fingers of the pinch has
  // the same four.
  EXPECT_EQ(texts("input touch-").size(), 4u + 2u * 4u);
}

TEST_F(HostScriptTest, TextGoesToTheFieldBeingEditedAndReturnEndsIt) {
  // Keeps the text as it was when editing returned, which is what a dialog using the box would
  // get.
  struct Delegate : engine::EditBoxDelegate {
    void editBoxReturn(engine::EditBox* box) override { returned = box->getText(); }
    std::string returned;
  } delegate;
  host::ScriptParseResult parsed = host::parseInputScript("f2 type Dr. Ray\nf3 type  Jr\nf4 return\n");
  ASSERT_EQ(parsed.error, "");
  host::HostRunner& run = start();
  run.setScript(std::move(parsed.script));
  // One frame passes first, so the boxes are made in the running game but ahead of the first
  // "type" at frame 2.
  run.run(1);
  engine::EditBox* other = engine::EditBox::create(engine::Size(100, 20), "");
  engine::EditBox* box = engine::EditBox::create(engine::Size(100, 20), "");
  ASSERT_TRUE(other && box);
  // Neither box is added to a scene, so these references keep them alive over the frames run
  // below. They are given back at the end.
  other->retain();
  box->retain();
  box->setDelegate(&delegate);
  // This box was edited and dismissed, so the typed text must not go to it just because it exists
  // or was begun first.
  other->begin();
  other->dismiss();
  box->begin();
  run.run(3);
  EXPECT_EQ(run.failure(), "");
  EXPECT_EQ(other->getText(), "");
  // A second "type" adds to the text. The space inside "Dr. Ray" is kept, while the additional one
  // in front of "Jr" is dropped.
  EXPECT_EQ(delegate.returned, "Dr. RayJr");
  EXPECT_FALSE(box->isEditing());
  box->release();
  other->release();

  TearDown();
  SetUp();
  host::HostRunner& bare = play("f2 type x\n", 3);
  EXPECT_EQ(bare.failure(), "play.script:1: type x: no edit box");
}

TEST_F(HostScriptTest, TheClockAndTimeZoneChangeForTheRestOfTheRun) {
  host::HostRunner& run = play("f2 clock-set 2030-01-02T03:04:05Z\nf2 tz UTC\n", 2);
  // The division cuts off the part of a second that the frames have added.
  EXPECT_EQ(os::nowMicros() / 1000000, 1893553445);
  EXPECT_EQ(os::timeZone(), std::optional<std::string>("UTC"));
  EXPECT_EQ(texts("input clock-set").front(), "input clock-set 1893553445 (2030-01-02T03:04:05Z)");
  run.run(60);
  // 60 frames are one second, so the clock goes on from its new time and doesn't stand still.
  EXPECT_EQ(os::nowMicros() / 1000000, 1893553446);
}

TEST_F(HostScriptTest, AServerAnswersItsScriptedAnswersOnceEachThenNothing) {
  play(
      "f1 http-server web http://127.0.0.1:9/info/\n"
      "f1 http web 503 delay 2 body busy now\n"
      "f1 http web drop\n",
      1);
  // Filled in the order of arrival, which differs from the order of sending.
  std::vector<std::pair<long, std::string>> answers;
  for (int i = 0; i < 3; ++i) {
    auto* request = new engine::HttpRequest();
    request->setUrl("http://127.0.0.1:9/info/list.txt");
    request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
      const std::vector<uint8_t>& body = response->getResponseData();
      answers.emplace_back(response->getResponseCode(), std::string(body.begin(), body.end()));
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
  }
  runner().run(4);
  // The first request takes the 503 but waits its 2 frames, so the other two overtake it. The
  // second is dropped and the third finds no answer left; both end with code 0 and an empty body.
  const std::vector<std::pair<long, std::string>> expected = {{0, ""}, {0, ""}, {503, "busy now"}};
  EXPECT_EQ(answers, expected);  // the drop and the unscripted third at once, the 503 two frames on
}

TEST_F(HostScriptTest, ChecksLeftWhenTheRunIsOverRunOnTheFinalState) {
  host::HostRunner& run = play("f5 end\nf9 tap 1 1\nf10 expect-scene LaunchScreen\nf11 expect-scene TitleScene\n", 20);
  // "end" stops the run at frame 5 although 20 frames were asked for.
  EXPECT_EQ(run.frame(), 5);
  EXPECT_EQ(run.failure(), "");  // not yet: the checks wait for the end
  // Settles the lines still left: the tap is only logged as not given, while the checks are
  // carried out on the state at frame 5. The last one then fails with its own line number.
  run.finish();
  EXPECT_EQ(texts("input tap 0 (1, 1): not given, the run stopped before it").size(), 1u);
  EXPECT_EQ(texts("expect scene LaunchScreen: ok").size(), 1u);
  EXPECT_EQ(run.failure(), "play.script:4: expect-scene TitleScene: the running scene is LaunchScreen");
}

TEST_F(HostScriptTest, TheNextRewardedVideoEndsAsScripted) {
  const struct {
    const char* outcome;
    PlayRewardedVideo::ErrorKind error;
    // The two failures share one message, so the error kind above is needed to tell them apart.
    const char* message;  // the text key of the message the play ends with
  } rows[] = {
      {"rewarded", PlayRewardedVideo::NoError, "JII_REWARDED"},
      {"not-rewarded", PlayRewardedVideo::NoError, "JII_NOT_REWARDED"},
      {"load-failure", PlayRewardedVideo::LoadFailed, PlayRewardedVideo::ErrorMessageKey},
      {"show-failure", PlayRewardedVideo::ShowFailed, PlayRewardedVideo::ErrorMessageKey},
  };
  for (const auto& row : rows) {
    const std::string at = "f" + std::to_string(TitleReadyFrame);
    // Runs only to frame 171, so the outcome is set before the video is opened, and the text check
    // at frame 600 is still to come.
    host::HostRunner& run =
        play(ToTitle + at + " video " + row.outcome + "\nf600 expect-seen text " + row.message + "\n", TitleReadyFrame);
    PlayRewardedVideo* video = PlayRewardedVideo::create("JII_REWARDED", nullptr, "JII_NOT_REWARDED", nullptr);
    ASSERT_NE(video, nullptr);
    // Keeps the object readable for the state and error checks, whatever the dialog handling does
    // with its own references.
    video->retain();
    ASSERT_TRUE(DialogUtils::showAsModal(video));
    // Gives up after 300 frames, at 471 the latest, which is still ahead of the check at frame
    // 600. The state is tested again below, as running out of frames also ends this call.
    run.runUntil([&] { return video->getState() == PlayRewardedVideo::WaitingForMessage; }, 300);
    EXPECT_EQ(video->getState(), PlayRewardedVideo::WaitingForMessage) << row.outcome;
    EXPECT_EQ(video->getErrorKind(), row.error) << row.outcome;
    // Brings the run to frame 600 exactly, where the script looks for the message.
    run.run(600 - run.frame());
    EXPECT_EQ(run.failure(), "") << row.outcome;
    video->release();
    TearDown();
    SetUp();
  }
}

}  // namespace
