/*
 * Steps the scheduler through whole frames and checks which callbacks run, in what order, and what
 * happens when schedules change during a pass. Probe nodes append "name:event" strings to the
 * shared probeLog, which tests usually clear after building a scene so that only the frame under
 * test is compared. A frame runs the per-frame updates first, then the keyed timers, then the
 * functions queued for the main thread. Frames also drain the autorelease pool, so stepping one
 * before the real check leaves the scene as sole owner of its nodes.
 */
#include "tests/platform/engine/EngineTestFixture.h"

#include <atomic>
#include <thread>

namespace enginetest {
namespace {

using namespace engine;

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, UpdatesRunByAscendingPriorityThenRegistrationOrder) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  struct Row {
    const char* name;
    int priority;
  };
  // Registered out of order on purpose.
  const Row rows[] = {{"slot", 300},    {"emitter", 1},   {"clip", 200}, {"dialog", 0},
                      {"survey", -200}, {"animation", 0}, {"banner", 0}};
  // The three rows with priority 0 keep the order of this loop: dialog, animation, banner.
  for (const Row& row : rows) {
    ProbeNode* node = ProbeNode::create(row.name, &log);
    scene->addChild(node);
    node->scheduleUpdateWithPriority(row.priority);
  }
  // Adding a child to a running scene logs its enter events at once, so they are dropped here.
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"survey:update", "dialog:update", "animation:update", "banner:update",
                                           "emitter:update", "clip:update", "slot:update"}));
  const auto entries = director()->getScheduler()->getUpdateEntries();
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries.front().priority, -200);
  EXPECT_EQ(entries.back().priority, 300);
}

TEST_F(SchedulerTest, KeyedCallbacksFireAtMostOncePerFrameWhenTheirIntervalIsReached) {
  Scheduler* scheduler = director()->getScheduler();
  int delegate = 0;  // any pointer is a target
  int sound = 0, ads = 0;
  // The interval is slightly shorter than a frame of 1/60 s, so this one fires on every frame. The
  // target and the key together identify a timer.
  scheduler->schedule([&](float) { ++sound; }, &delegate, 0.016f, false, "SoundManager");
  scheduler->schedule([&](float) { ++ads; }, &delegate, 0.1f, false, "AdManager");
  EXPECT_TRUE(scheduler->isScheduled("SoundManager", &delegate));
  // Five frames add up to about 0.083 s, still short of the 0.1 s timer.
  frames(5);
  EXPECT_EQ(sound, 5);
  EXPECT_EQ(ads, 0);
  frames(1);  // 6 × 1/60 s reaches 0.1 s
  EXPECT_EQ(ads, 1);
  frames(6);
  EXPECT_EQ(ads, 2);
  EXPECT_EQ(sound, 12);
  // A long frame fires once, not once per elapsed interval.
  frames(1, 0.5f);
  // Half a second spans five intervals of 0.1 s, yet `ads` only goes from 2 to 3.
  EXPECT_EQ(sound, 13);
  EXPECT_EQ(ads, 3);
  // Timers are listed in the order in which they were scheduled.
  const auto timers = scheduler->getTimers();
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].key, "SoundManager");
  EXPECT_EQ(timers[1].key, "AdManager");
  scheduler->unschedule("AdManager", &delegate);
  EXPECT_FALSE(scheduler->isScheduled("AdManager", &delegate));
  // The callbacks refer to locals and the target is a stack address, so no timer may remain once
  // the test returns.
  scheduler->unscheduleAllForTarget(&delegate);
}

TEST_F(SchedulerTest, KeyedCallbacksRunAfterThePerFrameUpdates) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  int delegate = 0;
  // Scheduled before the node exists, so the order checked below comes from the phases of the
  // frame and not from registration. The node's late priority of 300 still puts it ahead of every
  // timer.
  director()->getScheduler()->schedule([&](float) { log.push_back("timer"); }, &delegate, 0, false, "t");
  ProbeNode* node = ProbeNode::create("node", &log);
  scene->addChild(node);
  node->scheduleUpdateWithPriority(300);
  director()->getScheduler()->performFunctionInMainThread([&] { log.push_back("queued"); });
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"node:update", "timer", "queued"}));
  director()->getScheduler()->unscheduleAllForTarget(&delegate);
}

TEST_F(SchedulerTest, ANodeMayUnscheduleRemoveOrDeleteItselfInsideItsUpdate) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  ProbeNode* first = ProbeNode::create("first", &log);
  ProbeNode* quitter = ProbeNode::create("quitter", &log);
  ProbeNode* leaver = ProbeNode::create("leaver", &log);
  ProbeNode* last = ProbeNode::create("last", &log);
  for (ProbeNode* n : {first, quitter, leaver, last}) {
    scene->addChild(n);
    n->scheduleUpdate();
  }
  frames(1);  // the pool lets go: the scene holds the only reference
  // Unscheduling during the pass must not make the loop skip the next node or visit this one
  // again.
  quitter->onUpdate = [](ProbeNode* self) { self->unscheduleUpdate(); };
  // Removing itself drops its last reference: it is deleted inside its own update.
  leaver->onUpdate = [](ProbeNode* self) { self->removeFromParent(); };
  // Work scheduled inside an update starts next frame.
  first->onUpdate = [&log, scene](ProbeNode* self) {
    self->onUpdate = nullptr;
    ProbeNode* late = ProbeNode::create("late", &log);
    scene->addChild(late);
    // Priority -1 sorts ahead of the nodes now running, but the pass has already started. The node
    // enters the scene immediately and gets its first update in the next frame, where it comes
    // first.
    late->scheduleUpdateWithPriority(-1);
  };
  log.clear();
  frames(1);
  // The leaver logs its deletion before `last` is updated, so the pass has to go on without
  // touching the node it has just called.
  EXPECT_EQ(log,
            (std::vector<std::string>{"first:update", "late:enter", "late:enterDone", "quitter:update", "leaver:update",
                                      "leaver:exitStart", "leaver:exit", "leaver:deleted", "last:update"}));
  log.clear();
  frames(1);
  // The quitter is still a child of the scene but no longer has an update, while the leaver is
  // gone altogether.
  EXPECT_EQ(log, (std::vector<std::string>{"late:update", "first:update", "last:update"}));
}

TEST_F(SchedulerTest, ANodeCanUnscheduleAnotherThatWouldRunLaterInThePass) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  ProbeNode* a = ProbeNode::create("a", &log);
  ProbeNode* b = ProbeNode::create("b", &log);
  scene->addChild(a);
  scene->addChild(b);
  a->scheduleUpdate();
  b->scheduleUpdate();
  // No frame has run since `b` was created, so the pool still holds a reference to it. Removal
  // cancels its pending update, and the drain at the end of the frame deletes it.
  a->onUpdate = [b](ProbeNode*) { b->removeFromParent(); };
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:exitStart", "b:exit", "b:deleted"}));
}

TEST_F(SchedulerTest, AKeyedCallbackMayUnscheduleReplaceOrDeleteItsTarget) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  ProbeNode* once = ProbeNode::create("once", &log);
  ProbeNode* renewer = ProbeNode::create("renewer", &log);
  ProbeNode* leaver = ProbeNode::create("leaver", &log);
  for (ProbeNode* n : {once, renewer, leaver}) scene->addChild(n);
  frames(1);  // the pool lets go: the scene holds the only references
  once->schedule(
      [&log, once](float) {
        log.push_back("once");
        once->unschedule("tick");
      },
      "tick");
  // Unscheduling its own key and scheduling it again: the new callback starts next frame.
  renewer->schedule(
      [&log, renewer](float) {
        log.push_back("renewer");
        // The callback goes on using its captures after removing its own key, so the scheduler
        // must keep the running function alive until it returns.
        renewer->unschedule("tick");
        renewer->schedule([&log](float) { log.push_back("renewed"); }, "tick");
      },
      "tick");
  // Removing its node deletes the node, and with it this callback, while it runs.
  leaver->schedule([leaver](float) { leaver->removeFromParent(); }, "tick");
  log.clear();
  frames(1);
  // "renewed" is missing because the replacement was scheduled during this pass.
  EXPECT_EQ(log, (std::vector<std::string>{"once", "renewer", "leaver:exitStart", "leaver:exit", "leaver:deleted"}));
  log.clear();
  frames(2);
  // Without an interval, a keyed callback fires once per frame, hence two entries for two frames.
  EXPECT_EQ(log, (std::vector<std::string>{"renewed", "renewed"}));
  // Only the renewer's second callback is left: `once` removed its own, and the leaver's went with
  // its node.
  EXPECT_EQ(director()->getScheduler()->getTimers().size(), 1u);
}

TEST_F(SchedulerTest, SchedulesPauseOffStageAndResumeOnEnter) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  ProbeNode* node = ProbeNode::create("n", &log);
  // Keeps the node alive through the first frame, when it has no parent and the pool lets go, and
  // later while it is off the stage.
  node->retain();
  node->scheduleUpdate();  // before entering: paused
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "deaccelerateScrolling");
  EXPECT_TRUE(director()->getScheduler()->isTargetPaused(node));
  frames(1);
  EXPECT_EQ(ticks, 0);
  scene->addChild(node);
  EXPECT_FALSE(director()->getScheduler()->isTargetPaused(node));
  frames(1);
  EXPECT_EQ(ticks, 1);
  // Passing false keeps both schedules in a paused state, so adding the node again resumes them
  // without scheduling anew.
  node->removeFromParentAndCleanup(false);
  EXPECT_TRUE(director()->getScheduler()->isTargetPaused(node));
  frames(1);
  EXPECT_EQ(ticks, 1);
  scene->addChild(node);
  frames(1);
  EXPECT_EQ(ticks, 2);
  // The scene still owns the node after the release below, and the callback refers to the local
  // `ticks`, so it has to be removed by hand.
  node->unschedule("deaccelerateScrolling");
  EXPECT_FALSE(node->isScheduled("deaccelerateScrolling"));
  node->release();
}

TEST_F(SchedulerTest, MainThreadQueueTakesWorkFromOtherThreadsInOrder) {
  Scheduler* scheduler = director()->getScheduler();
  std::vector<int> seen;
  std::atomic<bool> go{false};
  std::thread worker([&] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < 100; ++i) scheduler->performFunctionInMainThread([&seen, i] { seen.push_back(i); });
  });
  go = true;
  // Joining first makes the count below exact. `seen` needs no lock, because the queued functions
  // touch it only when the main thread drains them during a frame.
  worker.join();
  EXPECT_EQ(scheduler->getMainThreadQueueLength(), 100u);
  // Work queued while draining waits for the next frame.
  scheduler->performFunctionInMainThread([&] { scheduler->performFunctionInMainThread([&] { seen.push_back(-1); }); });
  frames(1);
  // The 101st function only queued another one, so `seen` holds exactly the worker's hundred
  // numbers and one function is still waiting.
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  EXPECT_EQ(scheduler->getMainThreadQueueLength(), 1u);
  frames(1);
  EXPECT_EQ(seen.back(), -1);
}

TEST_F(SchedulerTest, RepeatAndDelayLimitAKeyedCallback) {
  Scheduler* scheduler = director()->getScheduler();
  int target = 0;
  std::vector<uint64_t> firedAt;
  // The repeat value of 2 counts the calls after the first. Running 30 frames leaves ample room
  // for an unwanted fourth call at frame 15 to show up.
  scheduler->schedule([&](float) { firedAt.push_back(director()->getTotalFrames()); }, &target, 0.05f, 2, 0.1f, false,
                      "r");
  frames(30);
  // First call after the delay (frame 6), then every 0.05 s (3 frames), three calls in all.
  EXPECT_EQ(firedAt, (std::vector<uint64_t>{6, 9, 12}));
  // A timer that has used up its repeats removes itself, so nothing is left that points at the
  // locals.
  EXPECT_FALSE(scheduler->isScheduled("r", &target));
}

}  // namespace
}  // namespace enginetest
