// The host's observation log: the configuration first, what became of each input, input while in the
// background, saves told by the saved game itself, and the order of lines within a frame.

#include "data/GameState.h"
#include "data/StateFileManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/HttpRequest.h"
#include "platform/engine/HttpResponse.h"
#include "platform/engine/Scheduler.h"
#include "platform/firebase/Analytics.h"
#include "platform/os/Browser.h"
#include "platform/os/Clock.h"
#include "platform/os/SeedSource.h"
#include "platform/os/Threads.h"
#include "services/HostActivity.h"
#include "tests/scenes/HostRunFixture.h"
#include "tests/scenes/TestScenes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The notice enters when the launch scene's fade starts; that fade ends at frame 73.
constexpr int64_t NoticeEnterFrame = 61;
// Both frames are fixed by the timing of the launch scene, so a change to that timing has to be
// carried over here. The tests use them to stop just after the fade's start or at its end.
constexpr int64_t LaunchFadeEndFrame = 73;

// Stands in the title's place after the notice. Its class name is what the log shows, as in
// "fade-start NoticeScene -> TitleProbe".
class TitleProbe : public testscenes::ProbeScene {};

class HostRunnerTest : public testscenes::HostRunWithTitleFixture<TitleProbe> {
 protected:
  // Keeps only the text of the matching lines and drops their frame numbers, so that whole lists
  // can be compared with ==.
  std::vector<std::string> texts(const std::string& prefix) {
    std::vector<std::string> out;
    for (const host::Observation& o : runner().observationsStartingWith(prefix)) out.push_back(o.text);
    return out;
  }
};

TEST_F(HostRunnerTest, TheFirstLinesEchoTheConfigurationAndTheSwitchesReachTheHostActivity) {
  host::HostOptions o = options();
  o.frameWidth = 720;
  o.frameHeight = 1280;
  o.insetTop = 96;
  o.insetBottom = 48;
  o.seed = 42;
  o.lang = "zhtw";
  o.versionCode = 321;
  o.offline = true;
  o.noShare = true;
  o.bannerWidth = 720;
  o.bannerHeight = 112;
  host::HostRunner& run = start(o);
  // The design is 640 wide, so the scale is 720 / 640 = 1.125 and the height 1280 / 1.125 =
  // 1137.78. The insets become 96 / 1.125 = 85.33 at the top and 48 / 1.125 = 42.67 at the bottom,
  // leaving 1009.78. The safe area's y is the bottom inset, as y grows upwards.
  const std::vector<std::string> expected = {
      "config frame 720x1280 insets(left=0, top=96, right=0, bottom=48)",
      "config design 640x1137.78 fixed-width safe-area(x=0, y=42.6667, width=640, height=1009.78)",
      "config clock 2023-05-01T03:00:00Z (1682910000), moved by game time",
      "config tz Asia/Tokyo",
      "config seed 42",
      "config dt 0.0166667 fixed",
      "config activity(lang=zhtw, density=2, versionCode=321, connected=no, sharable=no, banner=720x112)",
      "config stand-ins(audio=ok, sdk=ok)",
      "config assets " + o.assets,
      "config writable " + o.writable,
  };
  const auto& log = run.observations();
  // The loop below indexes the log by the size of the expected list, so a short log has to end the
  // test here.
  ASSERT_GE(log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log[i].text, expected[i]);
  // The line after the list may not be another configuration line, so a newly echoed setting has
  // to be added above.
  EXPECT_EQ(log[expected.size()].text.rfind("config ", 0), std::string::npos);

  EXPECT_EQ(HostActivity::getVersionCode(), 321);
  EXPECT_FALSE(HostActivity::isConnected());
  EXPECT_FALSE(HostActivity::sharable());
  // One 64-bit value carries both sizes, the height of 112 in the upper half and the width of 720
  // in the lower.
  EXPECT_EQ(HostActivity::getAdSizeInPixels(HostActivity::BannerSize::Banner), (uint64_t{112} << 32) | 720u);
}

TEST_F(HostRunnerTest, AJitteredRunGivesTheGameTheSeedsOfAPlainOne) {
  std::vector<uint32_t> next;
  // The same seed is used with and without jitter. If the random deltas were drawn from the game's
  // own seeds, the next seed would differ between the two runs.
  for (const bool jittered : {false, true}) {
    host::HostOptions o = options();
    o.seed = 42;
    if (jittered) o.dtJitter = std::make_pair(0.01, 0.05);
    start(o);
    next.push_back(os::nextSeed());
    // Ends the first game and prepares a new one within the same test. SetUp has to follow,
    // because googletest calls TearDown once more at the end.
    TearDown();
    SetUp();
  }
  EXPECT_EQ(next[0], next[1]);
}

TEST_F(HostRunnerTest, TheFixedClockMovesByTheGameTimeOfTheFramesFractionsAndAll) {
  host::HostOptions o = options();
  o.seed = 42;
  o.dtJitter = std::make_pair(0.01, 0.05);
  host::HostRunner& run = start(o);
  run.run(600);
  // The clock may be off from the summed game time by no more than the rounding to a whole
  // microsecond, however uneven the frames were.
  EXPECT_EQ(os::nowMicros() - StartClock * 1000000, std::llround(run.seconds() * 1e6));
  TearDown();
  SetUp();
  host::HostRunner& fixed = start();  // 1/60 s a frame: 16666.67 microseconds
  fixed.run(600);
  // 600 frames of 1/60 s are exactly 10 seconds. Cutting each frame to 16666 microseconds would
  // lose 400 of them and give 9999600.
  EXPECT_EQ(os::nowMicros() - StartClock * 1000000, 10000000);
}

TEST_F(HostRunnerTest, InputInTheBackgroundIsDroppedAndTouchesDownAreCancelled) {
  host::HostRunner& run = start();
  run.touchDown(3, 100, 100);      // on the launch scene, held on
  run.run(NoticeEnterFrame + 90);  // the notice takes a tap now
  run.background();
  run.tap(320, 568);
  run.key(6);
  // Frames go on while in the background, so input that was merely queued would have had the
  // chance to reach the notice.
  run.run(3);
  EXPECT_EQ(count("fade-start NoticeScene"), 0u) << "a tap in the background reached the notice";
  // The finger held since the launch scene must be gone from the view, or it would stay down for
  // good after the return.
  EXPECT_TRUE(engine::Director::getInstance()->getOpenGLView()->getActiveTouchIds().empty());
  EXPECT_EQ(count("input touch-cancelled 3 (the app goes to the background)"), 1u);
  EXPECT_EQ(texts("input tap"),
            (std::vector<std::string>{"input tap 0 (320, 568): dropped, the app is in the background"}));
  EXPECT_EQ(texts("input key"), (std::vector<std::string>{"input key 6: dropped, the app is in the background"}));

  // The same tap works once the app is back, which shows that the background, and not the place or
  // the time, was why it was dropped.
  run.foreground();
  run.tap(320, 568);
  run.step();
  EXPECT_EQ(count("fade-start NoticeScene -> TitleProbe"), 1u);
}

TEST_F(HostRunnerTest, EachInputLineSaysWhatBecameOfIt) {
  host::HostRunner& run = start();
  run.run(NoticeEnterFrame + 90);
  run.tap(320, 568);  // the notice stops it and starts its fade
  // The first tap needs a frame of its own to start the fade; only then does the second one fall
  // into it.
  run.step();
  run.tap(320, 568);  // during the fade
  run.step();
  const std::vector<std::string> taps = texts("input tap");
  ASSERT_EQ(taps.size(), 2u);
  // A tap is a touch that begins and ends, and the line tells the fate of both halves.
  EXPECT_EQ(taps[0], "input tap 0 (320, 568): began stopped by NoticeScene, ended no listener");
  EXPECT_EQ(taps[1], "input tap 0 (320, 568): began dropped during a fade, ended dropped during a fade");
}

TEST_F(HostRunnerTest, ARewriteOfADamagedFileWithTheSameCountIsLogged) {
  // ghsa.bin has count 1; ghsb.bin count 2 with a damaged body, so the game loads ghsa.bin and its next
  // save rewrites ghsb.bin with count 2 again.
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  const std::string damaged = writablePath() + "ghsb.bin";
  std::vector<char> bytes;
  {
    std::ifstream in(damaged, std::ios::binary);
    // The braces around the reading close the file before it is written again below.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 64u);
  // One flipped bit in the last byte damages the body and leaves the size as it was.
  bytes.back() ^= 0x40;
  std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The two saves above ran in this same process, so the state and the file index are set anew
  // before the host starts.
  GameState::getInstance()->initialize();
  StateFileManager::getInstance()->stateFileIndex = 0;

  host::HostRunner& run = start();
  run.run(LaunchFadeEndFrame);
  // The count is 2 both before and after, so a log that only watched for a higher count would miss
  // this save.
  EXPECT_EQ(texts("save "), (std::vector<std::string>{"save ghsb.bin count 2"}));
}

TEST_F(HostRunnerTest, LinesComeInTheOrderTheCallsWereMadeWithinAFrame) {
  // Ahead of the fade's end in its frame: a call from the scheduler's updates.
  int marker = 0;
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // The address of `marker` is merely the key of this entry. The lowest possible priority value
  // puts the call ahead of the other updates of the frame.
  scheduler->scheduleUpdate(&marker, INT_MIN, false, [this](float) {
    if (runner().frame() == LaunchFadeEndFrame) {
      firebase::analytics::LogEvent("before_fade_end");
    }
  });
  start();
  runner().run(LaunchFadeEndFrame);
  // `marker` is a local, so its address must not stay in the scheduler after the test.
  scheduler->unscheduleUpdate(&marker);
  const long call = indexOf("firebase analytics::LogEvent(name=\"before_fade_end\")");
  // A line that isn't found must not count as an early one, so the index is checked before it is
  // compared.
  ASSERT_GE(call, 0);
  EXPECT_LT(call, indexOf("fade-end LaunchScreen -> NoticeScene"));
  EXPECT_LT(indexOf("scene-exit LaunchScreen"), indexOf("save ghsa.bin count 1"));
}

TEST_F(HostRunnerTest, AfterTheSeenLogsAreDroppedTheNextSwitchesAreToldOnce) {
  host::HostRunner& run = start();
  run.run(NoticeEnterFrame);  // the launch scene's fade has begun
  engine::Application::getInstance()->openURL("https://x.test/help");
  // Besides the log, this empties the records that the engine and the platform layer keep, which
  // would otherwise grow throughout a long run.
  run.dropSeenLogs();
  EXPECT_TRUE(run.observations().empty());
  EXPECT_TRUE(engine::Director::getInstance()->getSceneSwitches().empty()) << "long runs keep none";
  EXPECT_TRUE(engine::Application::getInstance()->getOpenedURLs().empty());
  EXPECT_TRUE(os::openedURLs().empty());
  run.run(LaunchFadeEndFrame - NoticeEnterFrame);
  // The fade's start was told before the drop and must not come again; only its end, 12 frames
  // later, is new.
  EXPECT_EQ(texts("fade-"), (std::vector<std::string>{"fade-end LaunchScreen -> NoticeScene"}));
  EXPECT_EQ(texts("scene-"), (std::vector<std::string>{"scene-exit LaunchScreen"}));
}

TEST_F(HostRunnerTest, AMonkeyRunWithoutAFixedClockStartsNoWorker) {
  host::HostOptions o = options();
  o.clock.reset();
  o.seed = 7;
  o.monkey = 7;
  start(o);
  EXPECT_GE(indexOf("config network none: every request dropped after 30 frames; worker threads refused"), 0);
  EXPECT_FALSE(os::threadLauncher().launchDetached([] {}));
  // A refused launch gives a future without a state, so a caller has to ask valid() before waiting
  // on it.
  EXPECT_FALSE(os::threadLauncher().launchAsync([] {}).valid());
}

TEST_F(HostRunnerTest, AMonkeyRunReachesNoNetworkAndRunsWorkersInLockstep) {
  host::HostOptions o = options();
  o.seed = 7;
  o.monkey = 7;
  host::HostRunner& run = start(o);
  EXPECT_GE(indexOf("config network none: every request dropped after 30 frames; worker threads in lockstep"), 0);
  EXPECT_TRUE(os::threadLauncher().launchAsync([] {}).valid());

  // Whatever the address, no answer, on a fixed frame.
  run.run(5);
  // Neither 99 nor -1 can come from the expected answer, so a callback that never ran is not taken
  // for a status of 0.
  long status = 99;
  int64_t answeredAt = -1;
  auto* request = new engine::HttpRequest();
  request->setUrl("https://127.0.0.1:1/anything");
  request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
    status = response->getResponseCode();
    answeredAt = run.frame();
  });
  engine::HttpClient::getInstance()->send(request);
  // Gives up the reference that came with `new`; the client has to keep the request alive until it
  // is answered.
  request->release();
  const int64_t sentAt = run.frame();
  // 40 frames leave room beyond the 31 expected, and the callback writes to locals of this test,
  // so it has to run before they go away.
  run.run(40);
  EXPECT_EQ(status, 0);
  // One frame passes until the request is taken up, then the 30 frames named in the configuration
  // line.
  EXPECT_EQ(answeredAt - sentAt, 31);
  // Sent between frames: told with the next one.
  EXPECT_EQ(firstFrame("http GET https://127.0.0.1:1/anything"), sentAt + 1);
  EXPECT_EQ(firstFrame("http answer https://127.0.0.1:1/anything status 0"), answeredAt);
}

}  // namespace
