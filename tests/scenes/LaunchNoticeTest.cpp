// Launch and notice scenes through the host: timings, white fades, saves and "first_notice".

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "data/StateFileManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "scenes/LaunchScreen.h"
#include "scenes/NoticeScene.h"
#include "scenes/SceneFactory.h"
#include "services/AdManager.h"
#include "tests/scenes/HostRunFixture.h"
#include "tests/scenes/TestScenes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using testscenes::ProbeScene;

// The notice enters the stage when the launch scene's fade starts.
constexpr int64_t NoticeEnterFrame = 61;

// Runs the launch and notice scenes through the host and reads from its observation log at which
// frame each fade, exit and save happened. The launch scene stays for one second and fades to the
// notice, which leaves on a tap after its first second or by itself after about five. Times are
// counted from the frame in which the notice enters, at 60 frames a second. A probe scene takes
// the title's place, so the end of the chain can be seen. The notice's own running out also logs
// an event and sets a flag that is kept in the save.
class TitleProbe : public ProbeScene {};

class LaunchNoticeTest : public testscenes::HostRunWithTitleFixture<TitleProbe> {
 protected:
  // Counts LogEvent calls whatever their name, so a test using it must not cause other events.
  size_t firstNoticeEvents() const { return firebase::FirebaseControl::log().count("analytics::LogEvent"); }
  bool firstNoticeFlag() const { return GameState::getInstance()->isCommonFlagSet(2); }
};

TEST_F(LaunchNoticeTest, LaunchFadesWhiteToTheNoticeAfterOneSecondAndSavesAtTheFadeEnd) {
  host::HostRunner& run = start();
  run.run(100);
  EXPECT_EQ(firstFrame("fade-start LaunchScreen -> NoticeScene colour 255,255,255 duration 0.200"), NoticeEnterFrame);
  EXPECT_EQ(firstFrame("scene-enter NoticeScene"), NoticeEnterFrame);
  const int64_t fadeEnd = firstFrame("fade-end LaunchScreen -> NoticeScene");
  // 0.2 s at 60 frames a second is 12 frames, so the fade that starts at frame 61 ends at 73.
  EXPECT_EQ(fadeEnd, NoticeEnterFrame + 12);
  EXPECT_EQ(firstFrame("scene-exit LaunchScreen"), fadeEnd);
  EXPECT_EQ(firstFrame("save ghsa.bin count 1"), fadeEnd);
  EXPECT_EQ(count("save "), 1u);
  // Both happen in the same frame, so only their places in the log show that the scene leaves
  // before the state is saved.
  EXPECT_LT(indexOf("scene-exit LaunchScreen"), indexOf("save ghsa.bin count 1"));
  EXPECT_EQ(run.runningSceneName(), "NoticeScene");
}

struct TimelineRow {
  const char* name;
  std::optional<double> tapAfterNotice;  // seconds after the notice entered
  int64_t fadeAfterNotice;               // frames after the notice entered; -1 none
  int64_t tolerance;
  // Number of events expected; 1 also means that the flag must be set, and 0 that it must not.
  size_t firstNotice;
};

// GoogleTest finds this by argument type and prints the row's name instead of the bytes of the
// struct.
void PrintTo(const TimelineRow& row, std::ostream* out) { *out << row.name; }

class NoticeTimelineTest : public LaunchNoticeTest, public ::testing::WithParamInterface<TimelineRow> {};

TEST_P(NoticeTimelineTest, Row) {
  const TimelineRow& row = GetParam();
  host::HostRunner& run = start();
  if (row.tapAfterNotice) {
    host::InputScript script;
    host::InputEvent tap;
    tap.kind = host::InputEvent::Kind::Tap;
    tap.byFrame = true;
    // Adding 0.5 before the cast rounds to the nearest frame: 4.98 s is 298.8 frames and becomes
    // 299, so the tap falls on frame 360.
    tap.frame = NoticeEnterFrame + static_cast<int64_t>(*row.tapAfterNotice * 60 + 0.5);
    tap.x = 320;
    tap.y = 568;
    script.events.push_back(tap);
    run.setScript(script);
  }
  // Long enough for the latest case: a fade that starts 305 frames after the notice entered and
  // takes 12 more ends at 317.
  run.run(NoticeEnterFrame + 330);
  const int64_t fade = firstFrame("fade-start NoticeScene -> TitleProbe");
  if (row.fadeAfterNotice < 0) {
    // The tap was ignored; the automatic change still comes.
    EXPECT_NEAR(static_cast<double>(fade - NoticeEnterFrame), 303, 2);
  } else {
    EXPECT_NEAR(static_cast<double>(fade - NoticeEnterFrame), static_cast<double>(row.fadeAfterNotice),
                static_cast<double>(row.tolerance));
  }
  // Holds for the row with two triggers as well: the second one must not start another fade.
  EXPECT_EQ(count("fade-start NoticeScene"), 1u);
  EXPECT_EQ(firstNoticeEvents(), row.firstNotice);
  EXPECT_EQ(firstNoticeFlag(), row.firstNotice == 1);
  EXPECT_EQ(run.runningSceneName(), "TitleProbe");
}

// A tap at 90 ends its fade at about 102, long before the notice would run out at 303, so no event
// is logged. A tap at 299 is still fading until about 311; the notice runs out during that time
// and logs its event, but the scene change is already under way.
INSTANTIATE_TEST_SUITE_P(Rows, NoticeTimelineTest,
                         ::testing::Values(TimelineRow{"tap in the first second does nothing", 0.5, -1, 0, 1},
                                           TimelineRow{"tap after the first second fades at once", 1.5, 90, 1, 0},
                                           TimelineRow{"no tap fades after about five seconds", std::nullopt, 303, 2,
                                                       1},
                                           TimelineRow{"automatic change inside the tap's fade", 4.98, 299, 1, 1}));

TEST_F(LaunchNoticeTest, FirstNoticeIsNotLoggedAgainForASaveThatHasItsFlag) {
  GameState::getInstance()->setCommonFlag(2);
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  // Wipes the flag from memory, so that finding it after start() proves it was read from the file.
  GameState::getInstance()->initialize();
  host::HostRunner& run = start();
  ASSERT_TRUE(firstNoticeFlag());
  run.run(NoticeEnterFrame + 330);
  EXPECT_EQ(count("fade-start NoticeScene -> TitleProbe"), 1u);
  EXPECT_EQ(firstNoticeEvents(), 0u);
}

TEST_F(LaunchNoticeTest, WithoutATitleTheNoticeRunsOutOnceAndStays) {
  // The factory exists but yields no scene, so the notice's request for a change is refused.
  NoticeScene::setTitleFactory([]() -> engine::Scene* { return nullptr; });
  host::HostRunner& run = start();
  run.run(NoticeEnterFrame + 400);
  ASSERT_EQ(run.runningSceneName(), "NoticeScene");
  auto* notice = dynamic_cast<NoticeScene*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getPhase(), NoticeScene::Leaving);
  // Running out counts as seen even though no scene could follow.
  EXPECT_EQ(firstNoticeEvents(), 1u);
  // Leaving was set before the request, so neither a later frame nor a tap asks again.
  NoticeScene::setTitleFactory(createSceneOf<TitleProbe>);
  run.run(30);
  run.tap(320, 568);
  run.run(30);
  EXPECT_EQ(run.runningSceneName(), "NoticeScene");
  EXPECT_EQ(count("fade-start NoticeScene"), 0u);
  EXPECT_EQ(firstNoticeEvents(), 1u);
}

TEST_F(LaunchNoticeTest, TheHostDrawsPicturesOfTheFramesAskedForOnly) {
  host::HostRunner& run = start();
  host::PictureOptions pictures;
  pictures.at = {1};
  pictures.dir = writablePath() + "pictures";
  run.setPictures(pictures);
  // Frame 80 is after the end of the fade at 73, so the picture shows the notice alone.
  run.setScript(host::parseInputScript("f80 screenshot notice\n").script);
  const uint64_t paintsBefore = engine::Director::getInstance()->getRenderer()->getPaintCount();
  run.run(90);
  // Ninety frames ran but only two were painted, one for the option and one for the script.
  EXPECT_EQ(engine::Director::getInstance()->getRenderer()->getPaintCount(), paintsBefore + 2);
  ASSERT_EQ(run.picturesWritten(),
            (std::vector<std::string>{pictures.dir + "/frame-000001.png", pictures.dir + "/notice.png"}));
  EXPECT_EQ(firstFrame("picture " + pictures.dir + "/notice.png"), 80);

  // Frame pixels both: white behind the logo, then the notice's dark text in the middle of white.
  for (const std::string& path : run.picturesWritten()) {
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    const engine::DecodeResult picture = engine::PictureDecoder::decode(bytes.data(), bytes.size());
    ASSERT_NE(picture.image, nullptr) << path << ": " << picture.error;
    EXPECT_EQ(picture.image->width, 1080);
    EXPECT_EQ(picture.image->height, 1920);
    EXPECT_EQ(picture.image->argb[5], 0xFFFFFFFFu) << path;
  }
  const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(run.picturesWritten()[1]);
  const auto notice = engine::PictureDecoder::decode(bytes.data(), bytes.size()).image;
  size_t dark = 0;
  // The low byte of an ARGB pixel is blue, which is high in white and low in dark text.
  for (uint32_t pixel : notice->argb) dark += (pixel & 0xFF) < 64 ? 1 : 0;
  EXPECT_GT(dark, 1000u) << "the notice text is drawn";
}

TEST_F(LaunchNoticeTest, LaunchShowsTheLogoAcrossTheWidthOnWhite) {
  host::HostOptions o = options();
  o.frameWidth = 1080;
  o.frameHeight = 2400;  // design 576 x 1280
  host::HostRunner& run = start(o);
  run.step();
  auto* launch = dynamic_cast<LaunchScreen*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(launch, nullptr);
  const engine::LayerColor* white = nullptr;
  // The layer is found by its type, so the test does not depend on its place among the children.
  for (engine::Node* child : launch->getChildren()) {
    if (auto* layer = dynamic_cast<engine::LayerColor*>(child)) white = layer;
  }
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(white->getOpacity(), 255);
  ASSERT_EQ(white->getChildrenCount(), 1u);
  auto* logo = dynamic_cast<const engine::Sprite*>(white->getChildren().front());
  ASSERT_NE(logo, nullptr);
  // The logo's scaled width equals the design width of 576, and its position is the centre of 576
  // x 1280.
  EXPECT_FLOAT_EQ(logo->getContentSize().width * logo->getScale(), 576.0f);
  EXPECT_FLOAT_EQ(logo->getPosition().x, 288.0f);
  EXPECT_FLOAT_EQ(logo->getPosition().y, 640.0f);
}

TEST_F(LaunchNoticeTest, TouchesDuringAFadeReachNoScene) {
  host::HostRunner& run = start();
  // Ninety frames in, the first second is over and the automatic change at about 303 is still far
  // off, so the next tap starts the fade.
  run.run(NoticeEnterFrame + 90);  // notice in its skippable phase
  run.tap(320, 568);
  run.step();
  ASSERT_EQ(count("fade-start NoticeScene -> TitleProbe"), 1u);
  // Five frames stay inside the 12 of the fade, so all these inputs arrive while it is running.
  for (int i = 0; i < 5; ++i) {
    run.tap(320, 568);
    run.key(6);
    run.step();
  }
  // Lets the fade end and leaves some frames in which a queued touch would have reached the title.
  run.run(20);
  ASSERT_EQ(run.runningSceneName(), "TitleProbe");
  auto* running = dynamic_cast<TitleProbe*>(engine::Director::getInstance()->getRunningScene());
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->touches, 0) << "taps during the fade were neither delivered nor queued";
  EXPECT_EQ(running->finished, 1);
  EXPECT_TRUE(running->runningInHook);
  EXPECT_EQ(count("fade-start NoticeScene"), 1u);
}

TEST_F(LaunchNoticeTest, EveryScenesExitSavesOnceAlternatingFilesWithRisingCounts) {
  host::HostRunner& run = start();
  run.run(NoticeEnterFrame + 90);
  run.tap(320, 568);
  run.run(30);
  ASSERT_EQ(run.runningSceneName(), "TitleProbe");
  auto* title = dynamic_cast<TitleProbe*>(engine::Director::getInstance()->getRunningScene());
  // Gives the title an exit of its own, the third after those of launch and notice.
  ASSERT_TRUE(title->replaceScene(createSceneOf<ProbeScene>, 0.2f, engine::Color3B::BLACK));
  run.run(30);
  const auto saves = run.observationsStartingWith("save ");
  // One save per exit: the file name switches between a and b while the count goes on rising, so
  // the previous save is still there after each new one.
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[0].text, "save ghsa.bin count 1");
  EXPECT_EQ(saves[1].text, "save ghsb.bin count 2");
  EXPECT_EQ(saves[2].text, "save ghsa.bin count 3");
}

TEST_F(LaunchNoticeTest, NeitherSceneShowsTheBannerWhateverTheOverride) {
  auto* aid = dynamic_cast<DebugAidState*>(GameState::getInstance()->getExtraState(DebugAidState::Tag).get());
  ASSERT_NE(aid, nullptr);
  aid->bannerMode = 1;
  // The mode goes through the save file because start-up loads the state from there.
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  GameState::getInstance()->initialize();
  host::HostRunner& run = start();
  for (int i = 0; i < NoticeEnterFrame + 30; ++i) {
    run.step();
    // During the fade the running scene is the engine's transition, so the cast gives null and
    // that frame is passed over.
    if (auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene())) {
      EXPECT_EQ(scene->getBannerStrip(), nullptr);
    }
  }
  EXPECT_EQ(run.runningSceneName(), "NoticeScene");
  // Not merely hidden: no ad object has been made at all, and the host was never asked for one.
  EXPECT_EQ(AdManager::getInstance()->getBanner(), nullptr);
  EXPECT_EQ(count("host InitializeBannerAd"), 0u);
  EXPECT_EQ(count("host ShowBannerAd"), 0u);
}

}  // namespace
