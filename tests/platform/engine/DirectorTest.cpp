/*
 * Checks when the director swaps scenes and in which order the leaving scene, the arriving scene
 * and the listeners hear of it, with and without a fade. Tests request a switch, step frames by
 * hand and compare a string log that probe scenes and callbacks append to. A request takes effect
 * only inside a later mainLoop step, so state is often asserted both before and after stepping.
 * Clearing the log between steps confines a comparison to the frames just run. The last two tests
 * cover resolution arithmetic and director settings instead.
 */
#include "tests/platform/engine/EngineTestFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class DirectorTest : public EngineTest {
 protected:
  // Logs "event:<running scene>" on every after-set-next-scene event.
  void listenForSceneSet(std::vector<std::string>* log, const std::map<const Scene*, std::string>* names) {
    // The map is searched when the event fires, not when the listener is added, so a test can
    // register first and name its scenes afterwards. A scene missing from the map logs as
    // "event:?". Both pointers must still be valid whenever the event fires.
    director()->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_SET_NEXT_SCENE, [this, log, names](EventCustom*) {
          auto it = names->find(director()->getRunningScene());
          log->push_back("event:" + (it == names->end() ? std::string("?") : it->second));
        });
  }
};

TEST_F(DirectorTest, RunWithSceneStartsTheSceneOnFrameOneWithoutAFade) {
  auto& log = probeLog;
  std::map<const Scene*, std::string> names;
  listenForSceneSet(&log, &names);
  ProbeScene* a = ProbeScene::create("A", &log);
  names[a] = "A";
  // Running only once it has entered and finished its entry.
  a->setOnEnterCallback([&] { log.push_back(director()->getRunningScene() ? "running" : "none running"); });
  director()->runWithScene(a);
  // runWithScene only queues the scene: nothing enters and nothing runs until the first frame is
  // stepped.
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_TRUE(log.empty());
  frames(1);
  // The callback's entry precedes "A:enter" because the probe calls the base onEnter first and
  // logs afterwards. The event comes last, when A is already the running scene. There is no
  // "A:update" because the switch step follows the frame's updates.
  EXPECT_EQ(log, (std::vector<std::string>{"none running", "A:enter", "A:enterDone", "event:A"}));
  EXPECT_EQ(director()->getRunningScene(), a);
  EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:update"}));
}

TEST_F(DirectorTest, FadeEntersTheNewSceneAtTheStartAndHandsOverAtTheEnd) {
  auto& log = probeLog;
  std::map<const Scene*, std::string> names;
  listenForSceneSet(&log, &names);
  ProbeScene* a = ProbeScene::create("A", &log);
  names[a] = "A";
  runScene(a);
  // runScene has stepped one frame, so the log already holds A's entry and its event.
  log.clear();

  // The caller builds the next scene while the old one runs.
  ProbeScene* b = ProbeScene::create("B", &log);
  names[b] = "B";
  auto* fade = TransitionFade::create(0.2f, b, Color3B::WHITE);
  ASSERT_NE(fade, nullptr);
  // The fade is named too, so an event fired while it is the running scene would show up as
  // "event:fade".
  names[fade] = "fade";
  director()->replaceScene(fade);
  EXPECT_EQ(director()->getRunningScene(), a);  // nothing happens before the frame's switch step

  frames(1);  // fade start
  // A still updates because the switch comes later in the frame. B enters before A is told that it
  // is leaving, and B's "enterDone" is held back until the fade ends. No event fires for the fade
  // itself.
  EXPECT_EQ(log, (std::vector<std::string>{"A:update", "B:enter", "A:exitStart"}));
  EXPECT_EQ(director()->getRunningScene(), fade);
  // The running scene is now the fade, so a cast of it to the game's own scene type gives null
  // until the handover.
  EXPECT_EQ(dynamic_cast<ProbeScene*>(director()->getRunningScene()), nullptr);
  EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
  EXPECT_EQ(fade->getFadeColor(), Color3B::WHITE);
  EXPECT_EQ(fade->getDuration(), 0.2f);
  // The starting frame adds no time; the 0.2 s are counted from the next frame on.
  EXPECT_EQ(fade->getElapsed(), 0.0);
  EXPECT_EQ(fade->getFadeOpacity(), 0);

  // Both scenes update during the fade.
  for (int i = 0; i < 11; ++i) {
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:update", "B:update"})) << "fade frame " << i + 1;
    // The sixth step reaches 6/60 = 0.1 s, half of the fade: the cover is opaque and the shown
    // scene has changed to B. At the third step, 0.05 s, A is still the one shown.
    if (i == 5) {
      EXPECT_EQ(fade->getFadeOpacity(), 255);
      EXPECT_EQ(fade->getShownScene(), b);
    }
    if (i == 2) {
      EXPECT_EQ(fade->getShownScene(), a);
    }
  }
  EXPECT_EQ(director()->getRunningScene(), fade);

  fade->retain();  // to watch it after the director lets go
  log.clear();
  frames(1);  // 12 × 1/60 s = 0.2 s: fade end
  // The ending step still updates both scenes before the handover. A is deleted only after the
  // event, so it still exists while listeners run.
  EXPECT_EQ(log, (std::vector<std::string>{"A:update", "B:update", "A:exit", "B:enterDone", "event:B", "A:deleted"}));
  EXPECT_EQ(director()->getRunningScene(), b);
  EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
  // Only the test's own reference is left, so the director has let go of the fade and the release
  // below is the last one.
  EXPECT_EQ(fade->getReferenceCount(), 1u);
  fade->release();

  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B:update"}));
  const auto& switches = director()->getSceneSwitches();
  // Entry 0 is A's start from runScene; the fade adds its start and its end. They lie 12 frames
  // apart, 0.2 s at 60 frames a second.
  ASSERT_EQ(switches.size(), 3u);
  EXPECT_EQ(switches[1].kind, Director::SceneSwitch::Kind::FADE_START);
  EXPECT_EQ(switches[2].kind, Director::SceneSwitch::Kind::FADE_END);
  EXPECT_EQ(switches[2].frame - switches[1].frame, 12u);
}

// Registers for after-set-next-scene bound to itself on entry, as the game's scene base does.
class HookedScene : public Scene {
 public:
  // Has to be set before the scene enters and the event fires, since the listener writes through
  // it without a check.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void onEnter() override {
    Scene::onEnter();
    auto* listener = EventListenerCustom::create(Director::EVENT_AFTER_SET_NEXT_SCENE, [this](EventCustom* e) {
      if (e->getCurrentTarget() != this) return;
      // An event that came too early would add the suffix and so fail the string comparison, not
      // pass unnoticed.
      const bool running = Director::getInstance()->getRunningScene() == this;
      log->push_back(name + ":transitionFinished" + (running ? "" : "(not running)"));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  }
};

TEST_F(DirectorTest, ASceneHookedOnAfterSetNextSceneHearsOnlyItsOwnArrival) {
  auto& log = probeLog;
  auto* a = createAutoreleased<HookedScene>();
  a->log = &log;
  a->name = "A";
  runScene(a);
  EXPECT_EQ(log, (std::vector<std::string>{"A:transitionFinished"}));
  auto* b = createAutoreleased<HookedScene>();
  b->log = &log;
  b->name = "B";
  director()->replaceScene(TransitionFade::create(0.2f, b, Color3B::BLACK));
  // One starting frame and 11 steps. B has entered and registered its listener on the first of
  // them, yet hears nothing until the 13th frame ends the fade.
  frames(12);
  EXPECT_EQ(log.size(), 1u);  // nothing during the fade
  frames(1);
  // A has exited by the time the event fires for B, so its listener adds no second entry.
  EXPECT_EQ(log, (std::vector<std::string>{"A:transitionFinished", "B:transitionFinished"}));
}

TEST_F(DirectorTest, EventsDuringAFadeAreDroppedNotQueued) {
  Scene* a = Scene::create();
  runScene(a);
  int touches = 0, customs = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++touches;
    return true;
  };
  Scene* b = Scene::create();
  // Bound to B, which enters on the fade's first frame, so the listener's node is already on stage
  // when the touch arrives.
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
  director()->getEventDispatcher()->addCustomEventListener("ui_touched", [&](EventCustom*) { ++customs; });
  director()->replaceScene(TransitionFade::create(0.2f, b, Color3B::BLACK));
  frames(1);
  view()->touchBegan(0, Vec2(10, 10));
  view()->touchEnded(0, Vec2(10, 10));
  director()->getEventDispatcher()->dispatchCustomEvent("ui_touched");
  view()->keyPressed(KeyCode::KEY_BACK);
  // Runs through the end of the fade, which gives events a chance to arrive late if they had been
  // queued.
  frames(12);
  EXPECT_EQ(director()->getRunningScene(), b);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(customs, 0);
  size_t dropped = 0;
  for (const auto& r : director()->getEventDispatcher()->getDispatchLog()) dropped += r.dropped ? 1 : 0;
  // The touch's began and ended, the custom event and the key press: four dispatches, logged as
  // dropped although no listener ran.
  EXPECT_EQ(dropped, 4u);
  // A new touch gets through, which shows that the listener works and that the zero counts came
  // from the fade.
  view()->touchBegan(0, Vec2(10, 10));
  EXPECT_EQ(touches, 1);
  view()->touchEnded(0, Vec2(10, 10));
}

TEST_F(DirectorTest, ReplaceWithoutTransitionSwitchesAtTheFrameEnd) {
  auto& log = probeLog;
  std::map<const Scene*, std::string> names;
  listenForSceneSet(&log, &names);
  ProbeScene* a = ProbeScene::create("A", &log);
  names[a] = "A";
  runScene(a);
  ProbeScene* b = ProbeScene::create("B", &log);
  names[b] = "B";
  log.clear();
  director()->replaceScene(b);
  frames(1);
  // Without a fade the whole handover fits into one frame and A exits completely before B enters,
  // the reverse of the fade's order.
  EXPECT_EQ(log, (std::vector<std::string>{"A:update", "A:exitStart", "A:exit", "B:enter", "B:enterDone", "event:B",
                                           "A:deleted"}));
}

TEST_F(DirectorTest, AReplaceRequestedDuringAFadeWaitsForItsEnd) {
  Scene* a = Scene::create();
  runScene(a);
  Scene* b = Scene::create();
  director()->replaceScene(TransitionFade::create(0.2f, b, Color3B::BLACK));
  frames(1);
  Scene* c = Scene::create();
  director()->replaceScene(c);
  // Together with the frame above this leaves the fade at 11/60 s, one step short. The next frame
  // ends it and also carries out the waiting replacement, so C is running by the end of that same
  // frame.
  frames(11);
  EXPECT_NE(director()->getRunningScene(), c);
  frames(1);
  EXPECT_EQ(director()->getRunningScene(), c);
}

TEST_F(DirectorTest, EndExitsTheRunningSceneOnTheNextLoopAndStops) {
  auto& log = probeLog;
  ProbeScene* a = ProbeScene::create("A", &log);
  runScene(a);
  log.clear();
  director()->end();
  EXPECT_FALSE(director()->isEnded());
  EXPECT_TRUE(log.empty());
  frames(1);
  // There is no "A:update": this loop tears the scene down and does not step it.
  EXPECT_EQ(log, (std::vector<std::string>{"A:exitStart", "A:exit", "A:deleted"}));
  EXPECT_TRUE(director()->isEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  const uint64_t framesBefore = director()->getTotalFrames();
  frames(3);
  EXPECT_EQ(director()->getTotalFrames(), framesBefore);
}

TEST_F(DirectorTest, FrameOrderIsActionsUpdatesTimersQueueSwitchDrawPool) {
  auto& log = probeLog;
  ProbeScene* a = ProbeScene::create("A", &log);
  runScene(a);
  ProbeScene* b = ProbeScene::create("B", &log);
  log.clear();
  a->runAction(CallFunc::create([&] { log.push_back("action"); }));
  int target = 0;
  // The address of target serves only as the timer's identity. With interval, repeat and delay at
  // zero the timer fires once, in the next frame.
  director()->getScheduler()->schedule([&](float) { log.push_back("timer"); }, &target, 0, 0, 0, false, "once");
  director()->getScheduler()->performFunctionInMainThread([&] { log.push_back("queue"); });
  director()->replaceScene(b);
  auto* custom = new CustomCommand();
  custom->init(0);
  custom->func = [&] { log.push_back("draw"); };
  // The command is added while B enters, in the switch step, and is still drawn in the same frame,
  // which places drawing after the switch.
  b->setOnEnterCallback([&] { director()->getRenderer()->addCommand(custom); });
  // Nothing but the pool holds a reference to this object, so its destructor marks the moment the
  // pool is emptied.
  class Doomed : public Ref {
   public:
    explicit Doomed(std::vector<std::string>* l) : log(l) {}
    ~Doomed() override { log->push_back("pool"); }
    std::vector<std::string>* log;
  };
  (new Doomed(&log))->autorelease();
  frames(1);
  // "A:deleted" stands before "draw" and "pool", so the switch itself frees the old scene, ahead
  // of the pool.
  EXPECT_EQ(log, (std::vector<std::string>{"action", "A:update", "timer", "queue", "A:exitStart", "A:exit", "B:enter",
                                           "B:enterDone", "A:deleted", "draw", "pool"}));
  delete custom;
}

TEST_F(DirectorTest, VisibleSizeFollowsThePolicyInSinglePrecision) {
  struct Row {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float visibleW, visibleH;
  };
  // FIXED_WIDTH keeps the design width and derives the height: 1920 × 640 / 1080 = 1137.78.
  // FIXED_HEIGHT does the reverse: 1080 × 1280 / 2400 = 576. In the last row the design height of
  // 1000 does not match the frame, so the visible height becomes 1137.78 while getWinSize still
  // returns 1000.
  const Row rows[] = {
      {1080, 1920, 640, 1137.7778f, ResolutionPolicy::FIXED_WIDTH, 640, 1137.7778f},
      {1080, 2400, 576, 1280, ResolutionPolicy::FIXED_HEIGHT, 576, 1280},
      {1536, 2048, 800, 1066.6666f, ResolutionPolicy::FIXED_WIDTH, 800, 1066.6666f},
      {1200, 1920, 710, 1136, ResolutionPolicy::FIXED_HEIGHT, 710, 1136},
      {1080, 1920, 640, 1000, ResolutionPolicy::FIXED_WIDTH, 640, 1920.f * 640.f / 1080.f},
  };
  for (const Row& row : rows) {
    view()->setFrameSize(row.frameW, row.frameH);
    view()->setDesignResolutionSize(row.designW, row.designH, row.policy);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, row.visibleW);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().height, row.visibleH);
    EXPECT_EQ(director()->getWinSize(), Size(row.designW, row.designH));
    EXPECT_EQ(view()->getResolutionPolicy(), row.policy);
  }
  view()->setFrameSize(1080, 1920);
  view()->setDesignResolutionSize(640, 1137.7778f, ResolutionPolicy::FIXED_WIDTH);
  EXPECT_FLOAT_EQ(view()->getScaleX(), 1080.f / 640.f);
  // Insets are frame pixels and shrink by 640 / 1080: 135 becomes 80 at the top and 54 becomes 32
  // at the bottom. The origin is 32 because design y runs up from the bottom.
  view()->setSafeAreaInsets(0, 135, 0, 54);
  const Rect safe = view()->getSafeAreaRect();
  EXPECT_FLOAT_EQ(safe.origin.y, 32);
  EXPECT_FLOAT_EQ(safe.size.height, 1137.7778f - 80 - 32);
  // Touches from frame pixels (y down) arrive in design points (y up).
  EXPECT_EQ(view()->frameToDesign(540, 1920), Vec2(320, 0));
}

TEST_F(DirectorTest, DirectorSettingsAreRecorded) {
  GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
  EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
  EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
  director()->setDisplayStats(true);
  director()->setAnimationInterval(0.016666668);
  director()->setDepthTest(false);
  director()->setProjection(Director::Projection::_2D);
  EXPECT_TRUE(director()->isDisplayStats());
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 0.016666668);
  EXPECT_EQ(director()->getProjection(), Director::Projection::_2D);
  EXPECT_EQ(view()->getVR(), nullptr);
  director()->stopAnimation();
  frames(2);
  // mainLoop does not count frames while the animation is stopped, and the two skipped calls are
  // not made up for after the restart.
  EXPECT_EQ(director()->getTotalFrames(), 0u);
  director()->startAnimation();
  frames(2);
  EXPECT_EQ(director()->getTotalFrames(), 2u);
}

}  // namespace
}  // namespace enginetest
