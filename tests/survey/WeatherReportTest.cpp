// The weather report overlay: its phases frame by frame, the two notifications, taps cutting "start"
// and "forecast" short once "start" is well under way, the weather pictures and its removal.

#include "survey/WeatherReport.h"

#include "data/LocalizeManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "tests/support/TempDir.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes into a vector it does not own, so that vector must outlive the observer. In play() the
// vector is declared first and is therefore destroyed last.
struct Observer : WeatherReport::IObserver {
  explicit Observer(std::vector<std::string>* log) : log(log) {}
  void screenCovered() override { log->push_back("covered"); }
  void finished() override { log->push_back("finished"); }
  std::vector<std::string>* log;
};

// What one run of an overlay did: the steps spent in each phase and the notifications by step.
struct Playback {
  // Six entries, for states 0 to 5. The tests compare from entry 1 onwards. The step in which the
  // overlay leaves the scene is not counted, so the counts add up to one less than the step of
  // "finished".
  std::vector<int> stepsIn = std::vector<int>(6, 0);  // by state, counted after each step
  std::vector<std::string> log;                       // "<step> <notification>"
  int steps = 0;
  bool tapsAccepted = false;
};

// Puts one scene on a 640 x 1136 view, with a listener that counts the touches getting past an
// overlay. play() adds each overlay to that same scene, so the cases of one test share the scene
// and the count.
class WeatherReportTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::GLView::createWithFrameSize("weather", engine::Size(640, 1136)));
    scene = engine::Scene::create();
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed: the listener only counts, and it is asked again
    // at the next touch.
    below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touchesBelow;
      return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene);
    director->runWithScene(scene);
    // One step of zero length is spent here, before any overlay exists, so the steps counted by
    // play() start after it.
    director->mainLoop(0.0f);
  }
  void TearDown() override {
    // The language is set on a shared instance and the picture test changes it. Without this line
    // its last choice would carry over into later tests.
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    engine::Director::getInstance()->reset();
    WritableFolderTest::TearDown();
  }
  static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }
  // The point is the middle of the 640 x 1136 view, where play() also places the overlay. Begin
  // and end use the same touch id, 0, so that they form one tap.
  static void tap() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->touchBegan(0, engine::Vec2(320.0f, 568.0f));
    view->touchEnded(0, engine::Vec2(320.0f, 568.0f));
  }

  // Shows an overlay at the screen's centre and steps it until it has gone (at most 20 s); `tapAt`
  // says before which steps to tap.
  Playback play(WeatherReport::Type type, bool slideIn, const std::function<bool(int, const WeatherReport&)>& tapAt,
                bool dropObserver = false) {
    Playback run;
    std::vector<std::string> notes;
    auto observer = std::make_shared<Observer>(&notes);
    WeatherReport* report = WeatherReport::create(type, "sunny", slideIn);
    EXPECT_NE(report, nullptr);
    if (!report) return run;
    // The overlay takes itself out of the scene during a frame, which drops the scene's reference.
    // This extra one keeps the object alive for the reads that follow that frame and is given back
    // by release() below.
    report->retain();
    report->setObserver(observer);
    // Drops the only reference held here, so the observer is gone before the first step. The run
    // must then reach its end with an empty log.
    if (dropObserver) observer.reset();
    report->setPosition(320.0f, 568.0f);
    scene->addChild(report);
    while (report->getParent() && run.steps < 1200) {
      // The step number passed is that of the coming step, counted from 1, while the overlay still
      // shows the state the previous step left. A tap therefore takes effect before the frame it
      // is counted with.
      if (tapAt(run.steps + 1, *report)) tap();
      const size_t before = notes.size();
      frame();
      ++run.steps;
      // Whatever frame() added to the notes gets this step's number, so a notification during step
      // 24 becomes "24 covered".
      for (size_t i = before; i < notes.size(); ++i) run.log.push_back(std::to_string(run.steps) + " " + notes[i]);
      if (report->getParent()) ++run.stepsIn[report->getState()];
      // Stays true once taps were accepted after any step, even though the overlay may refuse them
      // again later.
      run.tapsAccepted = run.tapsAccepted || report->areTapsAccepted();
    }
    EXPECT_EQ(report->getParent(), nullptr) << "removes itself";
    report->release();
    return run;
  }

  engine::Scene* scene = nullptr;
  int touchesBelow = 0;
};

const auto never = [](int, const WeatherReport&) { return false; };

// The counts follow from the frame numbers. Sliding in starts before step 1, so 2 * 12 - 2 = 22
// steps end in state 1. State 3 and the single covered step make 2 * 40 - 1 = 79 together. The
// step that enters the forecast or the end already counts for it, giving 2 * 45 - 1 = 89 and 2 *
// 12 - 1 = 23. The sum is 213, and step 214 reports "finished".
TEST_F(WeatherReportTest, RunsItsPhasesNotifyingOnceEachAndRemovesItself) {
  // Sample files, 30 frames a second: "Weather": slide 12, start 40, forecast 45, end 12 frames;
  // "kappa": slide 10, start 15, forecast 20, end 10. A play-once animation of n frames stops on the
  // (2n - 1)th step after the one that selected it; "covered" lasts one step after the slide.
  const struct {
    const char* name;
    WeatherReport::Type type;
    bool slideIn;
    int firstState;
    std::vector<int> stepsIn;  // steps ending in state 1 to 5
    std::vector<std::string> log;
  } cases[] = {
      {"report without slide-in", WeatherReport::Weather, false, 2, {0, 0, 78, 89, 23}, {"1 covered", "191 finished"}},
      {"report sliding in", WeatherReport::Weather, true, 1, {22, 1, 78, 89, 23}, {"24 covered", "214 finished"}},
      {"the mascot's swap slides in without slide-in",
       WeatherReport::Kappa,
       false,
       1,
       {18, 1, 28, 39, 19},
       {"20 covered", "106 finished"}},
      {"the mascot's swap with slide-in",
       WeatherReport::Kappa,
       true,
       1,
       {18, 1, 28, 39, 19},
       {"20 covered", "106 finished"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first state has to be read before any step runs, so it comes from a separate overlay
    // that is not added to the scene. play() creates its own.
    WeatherReport* probe = WeatherReport::create(c.type, "sunny", c.slideIn);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getState(), c.firstState);
    const Playback run = play(c.type, c.slideIn, never);
    EXPECT_EQ(std::vector<int>(run.stepsIn.begin() + 1, run.stepsIn.end()), c.stepsIn);
    EXPECT_EQ(run.log, c.log);
  }
}

// Each case slides in, so the untouched run gives the reference counts and a tap that matters
// shows up as a shorter phase. Taps that are ignored must still be kept from the scene behind.
TEST_F(WeatherReportTest, ATapCountsOnlyOnceStartHasPassedFrame15) {
  // Builds a predicate that taps before every step from the given one on; from(1) taps throughout
  // the run.
  const auto from = [](int first) { return [first](int step, const WeatherReport&) { return step >= first; }; };
  const struct {
    const char* name;
    WeatherReport::Type type;
    std::function<bool(int, const WeatherReport&)> tapAt;
    bool accepted;
    std::vector<int> stepsIn;
  } cases[] = {
      {"no tap", WeatherReport::Weather, never, true, {22, 1, 78, 89, 23}},
      {"taps up to frame 15 change nothing",
       WeatherReport::Weather,
       [](int, const WeatherReport& r) { return r.getState() == WeatherReport::Start && !r.areTapsAccepted(); },
       true,
       {22, 1, 78, 89, 23}},
      {"a tap once accepted: forecast for one step, end in full",
       WeatherReport::Weather,
       [](int, const WeatherReport& r) { return r.areTapsAccepted(); },
       true,
       {22, 1, 32, 1, 23}},
      {"a tap while ending changes nothing",
       WeatherReport::Weather,
       [](int, const WeatherReport& r) { return r.getState() == WeatherReport::End; },
       true,
       {22, 1, 78, 89, 23}},
      {"a start of 15 frames never takes taps", WeatherReport::Kappa, from(1), false, {18, 1, 28, 39, 19}},
  };
  // In the accepted case, state 3 ends after 32 steps: at two steps a frame that is frame 16, the
  // first past 15. The predicate goes on tapping, so the next tap cuts the forecast after its
  // single step. The 15-frame start does not get past frame 15, which is why its run is as long as
  // without taps.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int below = touchesBelow;
    const Playback run = play(c.type, true, c.tapAt);
    EXPECT_EQ(run.tapsAccepted, c.accepted);
    EXPECT_EQ(std::vector<int>(run.stepsIn.begin() + 1, run.stepsIn.end()), c.stepsIn);
    EXPECT_EQ(touchesBelow, below) << "no touch reaches the scene behind";
  }
  // The overlays of all cases have left by now. The expected total of 1 also requires that none of
  // the taps above was counted.
  tap();
  EXPECT_EQ(touchesBelow, 1) << "once gone, touches reach the scene again";
}

// The same run as the first case of the phase test, without slide-in and without taps. It must end
// on step 191 as there, so a missing observer changes no timing.
TEST_F(WeatherReportTest, AnExpiredObserverIsSkippedAndTheReportStillEnds) {
  const Playback run = play(WeatherReport::Weather, false, never, true);
  EXPECT_TRUE(run.log.empty());
  EXPECT_EQ(run.steps, 191);
}

TEST_F(WeatherReportTest, SetWeatherReplacesTheScreenAndTheLocalisedTextPicture) {
  const struct {
    LocalizeManager::LangType language;
    // The first name goes to create(), the others to setWeather() in turn, and the pictures of the
    // last one are expected. With "rain" then "hail", the rain pictures must go although nothing
    // takes their place.
    std::vector<std::string> weathers;
    const char* screen;  // null: both anchors empty
    const char* text;
  } cases[] = {
      {LocalizeManager::LangType::Ja, {"sunny"}, "weather_screen_sunny.webp", "weather_text_sunny.webp"},
      {LocalizeManager::LangType::Ja, {"sunny", "rain"}, "weather_screen_rain.webp", "weather_text_rain.webp"},
      {LocalizeManager::LangType::Zhtw, {"rain"}, "weather_screen_rain.webp", "weather_text_rain_zhtw.webp"},
      {LocalizeManager::LangType::Ja, {"rain", "hail"}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weathers.back());
    // Set before the overlay is created, because the text picture depends on it: "rain" gives
    // weather_text_rain_zhtw.webp for Zhtw and weather_text_rain.webp for Ja. The screen picture
    // is the same for both.
    LocalizeManager::getInstance()->setLangType(c.language);
    WeatherReport* report = WeatherReport::create(WeatherReport::Weather, c.weathers.front(), true);
    ASSERT_NE(report, nullptr);
    for (size_t i = 1; i < c.weathers.size(); ++i) report->setWeather(c.weathers[i]);
    engine::Node* screen = report->getAnimation()->getNodeByName("null_weather");
    // Two anchors share the name "null_weather": one in the overlay's own animation for the
    // screen, one inside the nested "balloon" animation for the text. The balloon has to be found
    // first to reach the second.
    auto* balloon = dynamic_cast<AnimationSpriteNode*>(report->getAnimation()->getNodeByName("balloon"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(balloon, nullptr);
    engine::Node* text = balloon->getNodeByName("null_weather");
    ASSERT_NE(text, nullptr);
    // Requires exactly one child, so a replaced picture left under the new one fails too. The
    // sprite must use the very texture object the cache holds under the picture's path.
    const auto shows = [](engine::Node* anchor, const char* picture) {
      if (!picture) return anchor->getChildrenCount() == 0;
      auto* sprite =
          anchor->getChildrenCount() == 1 ? dynamic_cast<engine::Sprite*>(anchor->getChildren()[0]) : nullptr;
      return sprite && sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(
                                                   std::string("gr/common/img/weather/") + picture);
    };
    EXPECT_TRUE(shows(screen, c.screen));
    EXPECT_TRUE(shows(text, c.text));
  }
}

}  // namespace
