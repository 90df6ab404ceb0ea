// The survey scene on the engine stand-in: set-up, modes, the frame update, leaving, the controls and
// the queue's handlers.
#include "tests/survey/SurveySceneFixture.h"

#include "data/DrRankData.h"
#include "data/StateFileManager.h"
#include "data/SurveyAreaParamDataCache.h"
#include "dialogs/MessageDialog.h"
#include "model/MorvilSlot.h"
#include "scenes/InputNameDialog.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyInfo.h"
#include "survey/SurveyProgressDialog.h"
#include "survey/WeatherReport.h"
#include "toolkit/AnimationEvent.h"

namespace {

using surveytest::SurveySceneFixture;

// These tests drive a live SurveyScene through shared singletons: they prepare GameState, build
// the scene with the fixture's enter or enterQuiet, step it with frame, then read back its mode,
// widgets, queue and analytics log. Singleton state outlives a scene, so loops that build several
// scenes initialise GameState again before each one. Much depends on the queue's rule that an
// entry whose handler returns true stays current, and blocks the next one, until it is finished.
class SurveySceneTest : public SurveySceneFixture {};

// A scene that stands for the next one.
class NextStub : public BaseScene {};

TEST_F(SurveySceneTest, FirstEntryIntoAreaOne) {
  ASSERT_NE(enter(), nullptr);
  const SurveyAreaState* record = GameState::getInstance()->getSurveyAreaState(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->visits, 1u);
  EXPECT_FALSE(record->hasFlag(SurveyAreaState::New));
  // The whole list is compared, so the order in which set-up queues its entries is part of the
  // check, not just their presence.
  std::vector<std::string> expected = {"CreateDialog Message SA_FIRST_MES_0001 (once)", "InitialTutorial"};
  // Whether area 1 has mutants depends on the data, so the test asks the scene and expects two
  // more messages or none.
  if (SurveyScene::hasSurveyAreaMutants(1)) {
    expected.push_back("CreateDialog Message TUTORIAL_MUTATION");
    expected.push_back("CreateDialog Message TUTORIAL_MUTATION_2");
  }
  expected.push_back("CreateDialog Message TUTORIAL_KAPPA");
  EXPECT_EQ(queuedNames(), expected);
  EXPECT_TRUE(scene->isReady());
  // A slot may be empty, hence the null test. Only "at least one" is required, so a change in the
  // number of initial creatures does not break the test.
  size_t creatures = 0;
  for (const auto& slot : scene->getModel()->getSurveyArea().getSlots()) creatures += slot->getMorvil() ? 1 : 0;
  EXPECT_GT(creatures, 0u) << "the initial creatures of area 1";
  EXPECT_EQ(analytics("sa_first_visit").size(), 1u);
  // A new game day at set-up: the overlay holds the queue until it has finished.
  EXPECT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  EXPECT_EQ(EventQueue::getInstance()->getCurrentEvent(), nullptr);
  // Once the overlay is done, one more frame is needed for the queue to start its first entry.
  settle();
  frame();
  ASSERT_NE(EventQueue::getInstance()->getCurrentEvent(), nullptr);
  EXPECT_EQ(closeFrontDialog(), "SA_FIRST_MES_0001");
}

// Set-up adds one visit up to 10000000: 9999999 becomes 10000000, and 10000000 stays as it is. The
// count is read straight after create, before the scene runs, so the visit must be counted during
// creation.
TEST_F(SurveySceneTest, VisitCountStopsAtItsCap) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {{0, 1}, {9999999, 10000000}, {10000000, 10000000}};
  for (const auto& [before, after] : cases) {
    GameState::getInstance()->initialize();
    GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(1)->visits = before;
    SurveyScene* s = SurveyScene::create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GameState::getInstance()->getSurveyAreaState(1)->visits, after) << before;
    // The scene is run for a frame and dropped through the director; then the frame size and the
    // queue are put back, so the next case starts from the same ground.
    engine::Director::getInstance()->runWithScene(s);
    frame();
    engine::Director::getInstance()->reset();
    useFrame(1080, 1920, 0, 0, 0, 0);
    clearQueue();
  }
}

// Area 12 shows the padding to four digits, sa0012. Area 1002 shows that the id is not used
// blindly: it shares the track of area 1 instead of asking for sa1002.
TEST_F(SurveySceneTest, MusicPathOfTheArea) {
  EXPECT_EQ(SurveyScene::getBgmPath(1), "audio/bgm/bgm_sa0001.ogg");
  EXPECT_EQ(SurveyScene::getBgmPath(1002), "audio/bgm/bgm_sa0001.ogg");
  EXPECT_EQ(SurveyScene::getBgmPath(12), "audio/bgm/bgm_sa0012.ogg");
}

// A queue entry that stays current until finished, counting its starts.
int spyStarts = 0;
// Returning true keeps the entry current, which makes it a handy way to keep the queue busy until
// finishEvent or a clear. The counter lives outside the tests and is never reset here, so a test
// that reads it must set it to zero first.
void registerSpy() {
  EventQueue::getInstance()->registerEventType("Spy", [](EventQueue&, const std::vector<std::string>&) {
    ++spyStarts;
    return true;
  });
}

TEST_F(SurveySceneTest, WhatTheFrameUpdateRunsInEachMode) {
  registerSpy();
  struct Case {
    const char* name;
    SurveyScene::State state;
    bool modalBusy;
    bool queueStarts;
    bool dayNoticed;
  };
  // The rows show that the two jobs of the update are gated separately. A busy modal layer stops
  // the queue but not the day check, while replanting stops the day check but not the queue.
  const std::vector<Case> cases = {
      {"normal", SurveyScene::Normal, false, true, true},
      {"normal, modal layer busy", SurveyScene::Normal, true, false, true},
      {"replanting", SurveyScene::Replanting, false, true, false},
  };
  for (const Case& c : cases) {
    GameState::getInstance()->initialize();
    ASSERT_NE(enterQuiet(), nullptr);
    // The first entry into replanting opens a tutorial. It has to be closed before the spy is
    // queued, as an occupied modal layer would keep the queue from starting and spoil the
    // replanting row.
    if (c.state == SurveyScene::Replanting) scene->setState(SurveyScene::Replanting, 0);
    while (frontDialog()) closeFrontDialog();
    engine::Node* blocker = nullptr;
    if (c.modalBusy) {
      // An empty node is enough, because it is the presence of a child in the modal layer that
      // counts.
      blocker = engine::Node::create();
      scene->addChildAsModalDialog(blocker);
    }
    spyStarts = 0;
    EventQueue::getInstance()->enqueue("Spy", {}, false);
    frame();
    EXPECT_EQ(spyStarts, c.queueStarts ? 1 : 0) << c.name;
    clearQueue();
    // The date is compared with its earlier value, so the case does not depend on the clock's
    // start. A full 24 hours crosses 04:00 exactly once whatever the hour.
    const int64_t dayBefore = GameState::getInstance()->updateDayDate;
    clock().advanceSeconds(24 * 3600);  // past 04:00 of the next day
    frame();
    EXPECT_EQ(GameState::getInstance()->updateDayDate != dayBefore, c.dayNoticed) << c.name;
    if (blocker) blocker->removeFromParent();
    clearQueue();
    engine::Director::getInstance()->reset();
    useFrame(1080, 1920, 0, 0, 0, 0);
  }
}

TEST_F(SurveySceneTest, LeavingWaitsForAnIdleQueueAndAsksOnceForTheNextScene) {
  registerSpy();
  int asked = 0;
  NextStub* next = nullptr;
  // The factory fails twice and succeeds on the third call, so the counter tells retries after a
  // failure from needless calls after a success.
  factory(SurveyScene::Map, [&]() -> engine::Scene* {
    ++asked;
    if (asked < 3) return nullptr;  // a failing factory is asked again on the next frame
    // After autorelease the test holds no reference of its own. The pointer is kept to compare it
    // with the running scene at the end.
    next = new NextStub();
    next->init();
    next->autorelease();
    return next;
  });
  ASSERT_NE(enterQuiet(), nullptr);
  // The spy becomes current on the next frame and stays so, which makes the queue busy for the
  // first press of the map button.
  EventQueue::getInstance()->enqueue("Spy", {}, true);
  frame();
  ASSERT_NE(EventQueue::getInstance()->getCurrentEvent(), nullptr);
  press("button_map");
  EXPECT_EQ(scene->getState(), SurveyScene::Normal) << "controls wait while an entry is current";
  // With the entry finished the queue is idle, and the same press that was ignored before now
  // starts the leaving.
  EventQueue::getInstance()->finishEvent();
  press("button_map");
  EXPECT_EQ(scene->getState(), SurveyScene::Leaving);
  EXPECT_EQ(scene->getNextScene(), SurveyScene::Map);
  backKey();
  EXPECT_EQ(scene->getNextScene(), SurveyScene::Map) << "the choice cannot change";
  // Of these five frames the first three ask the factory (null, null, scene); the other two must
  // not ask again, so the count stays at 3.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(scene->isReplacing());
  // Entries queued during the fade wait for the next survey scene.
  spyStarts = 0;
  EventQueue::getInstance()->enqueue("Spy", {}, true);
  frame();
  EXPECT_EQ(spyStarts, 0);
  EXPECT_EQ(EventQueue::getInstance()->getQueuedCount(), 1u);
  // Long enough for the fade to end. The factory must still have been asked three times, and its
  // scene must be the one running.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), next);
}

TEST_F(SurveySceneTest, DispatcherActsByModeAndClosesThePanels) {
  struct Case {
    SurveyScene::UiEvent event;
    int backpackAfter;
    int foodTimeAfter;
    SurveyScene::State stateAfter;
  };
  // Both panels start open in each row. A panel's own event keeps it open and closes the other, so
  // BackpackCheckbox gives 1 and 0; the other events close both, even CancelReplantingButton,
  // which changes no mode here.
  const std::vector<Case> cases = {
      {SurveyScene::BackpackCheckbox, 1, 0, SurveyScene::Normal},
      {SurveyScene::FoodTimeCheckbox, 0, 1, SurveyScene::Normal},
      {SurveyScene::SceneTouched, 0, 0, SurveyScene::Normal},
      {SurveyScene::CancelReplantingButton, 0, 0, SurveyScene::Normal},
      {SurveyScene::ShovelButton, 0, 0, SurveyScene::Replanting},
      {SurveyScene::LicenseCardButton, 0, 0, SurveyScene::Leaving},
      {SurveyScene::BackKey, 0, 0, SurveyScene::Leaving},
  };
  ASSERT_NE(enterQuiet(), nullptr);
  for (const Case& c : cases) {
    // Rows that end in Normal share one scene. After a row that ends in Replanting or Leaving, a
    // fresh scene is needed, since the expected values hold for events sent in Normal mode.
    if (scene->getState() != SurveyScene::Normal) {
      GameState::getInstance()->initialize();
      ASSERT_NE(enterQuiet(), nullptr);
    }
    scene->getUiTable().find("checkbox_backpack")->setValue(1);
    scene->getUiTable().find("checkbox_foodtime")->setValue(1);
    // The event goes straight to the dispatcher instead of through a tap, so the widgets' values
    // change by the dispatcher's work alone.
    SurveyScene::sendUiEvent(c.event);
    EXPECT_EQ(widgetValue("checkbox_backpack"), c.backpackAfter) << c.event;
    EXPECT_EQ(widgetValue("checkbox_foodtime"), c.foodTimeAfter) << c.event;
    EXPECT_EQ(scene->getState(), c.stateAfter) << c.event;
  }
  // Nothing acts while leaving, nor while anything is queued.
  scene->getUiTable().find("checkbox_backpack")->setValue(1);
  // The last row left the scene in Leaving. The same touch closed both panels in Normal mode, so a
  // value still at 1 proves that it was ignored.
  SurveyScene::sendUiEvent(SurveyScene::SceneTouched);
  EXPECT_EQ(widgetValue("checkbox_backpack"), 1);
}

TEST_F(SurveySceneTest, FoodTimeFeedsAtOnceAndWorksWhileTheQueueIsBusy) {
  registerSpy();
  ASSERT_NE(enterQuiet(), nullptr);
  // The flag marks the feeding tutorial as already queued. It is cleared so that the first feeding
  // below can queue it and set the flag again.
  GameState::getInstance()->unsetCommonFlag(50);
  EventQueue::getInstance()->enqueue("Spy", {}, false);
  frame();
  ASSERT_FALSE(EventQueue::getInstance()->isIdle());
  // Entering the scene may log events too; clearing the log lets the counts below start from zero.
  firebase::FirebaseControl::clearLog();
  press("radio_time_3");
  // Button names count from 1 and food indices from 0, so radio_time_3 selects index 2. The event
  // logs the table's time for that index, 4, not the index.
  EXPECT_EQ(scene->getFoodTime(), 2);
  EXPECT_EQ(scene->getModel()->getSurveyArea().getFood().properties().foodIndex, 2);
  EXPECT_GT(scene->getModel()->getSurveyArea().getFood().properties().remainingTime, 0.0f);
  EXPECT_EQ(analytics("\"food\""), std::vector<std::string>{"analytics::LogEvent(\"food\", \"time\", 4)"});
  // Choosing a time has already fed once, so this press is the second feeding, with the time still
  // selected.
  press("button_food");
  EXPECT_EQ(analytics("\"food\"").size(), 2u);
  // The spy is current and not part of the queued count, so the one waiting entry is the tutorial,
  // although food was given twice.
  EXPECT_EQ(EventQueue::getInstance()->getQueuedCount(), 1u) << "the feeding tutorial is queued once";
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(50));
  EventQueue::getInstance()->finishEvent();
  scene->setState(SurveyScene::Replanting, 0);
  while (frontDialog()) closeFrontDialog();
  clearQueue();
  press("button_food");
  EXPECT_EQ(analytics("\"food\"").size(), 3u) << "feeding works in replanting mode";
}

TEST_F(SurveySceneTest, ReplantingCountsEachEntryAndShowsItsTutorialOnce) {
  ASSERT_NE(enterQuiet(), nullptr);
  firebase::FirebaseControl::clearLog();
  press("button_shovel");
  EXPECT_EQ(scene->getState(), SurveyScene::Replanting);
  // Replanting swaps the controls: the backpack and Jii buttons go and the cancel button comes.
  // The area model must change its mode along with the scene.
  EXPECT_FALSE(scene->getBackpackButton()->isVisible());
  EXPECT_TRUE(scene->getCancelReplantingButton()->isVisible());
  EXPECT_FALSE(scene->getJiiButton()->isVisible());
  EXPECT_EQ(scene->getModel()->getSurveyArea().getMode(), SurveyArea::Replanting);
  EXPECT_EQ(GameState::getInstance()->replantModeCount, 1u);
  EXPECT_EQ(closeFrontDialog(), "TUTORIAL_REPLANT") << "shown at once, not queued";
  // In Normal mode the back key leaves the scene; here it must be used up by ending the
  // replanting.
  backKey();
  EXPECT_EQ(scene->getState(), SurveyScene::Normal) << "the back key only leaves replanting";
  EXPECT_TRUE(scene->getBackpackButton()->isVisible());
  EXPECT_FALSE(scene->getCancelReplantingButton()->isVisible());
  EXPECT_EQ(scene->getModel()->getSurveyArea().getMode(), SurveyArea::Normal);
  press("button_shovel");
  EXPECT_EQ(GameState::getInstance()->replantModeCount, 2u);
  // The second entry raises the count to 2 and opens no dialog, so the tutorial belongs to the
  // first entry alone.
  EXPECT_EQ(frontDialog(), nullptr);
  press("button_cancel_replanting");
  EXPECT_EQ(scene->getState(), SurveyScene::Normal);
  // The count starts one below the largest 32-bit value. The first pass reaches 4294967295 and the
  // second must stay there; a plain increment would wrap to 0.
  GameState::getInstance()->replantModeCount = 4294967294u;
  for (int i = 0; i < 2; ++i) {
    scene->setState(SurveyScene::Replanting, 0);
    scene->setState(SurveyScene::Normal, 0);
  }
  EXPECT_EQ(GameState::getInstance()->replantModeCount, 4294967295u);
  // Four entries give four log lines, the last two alike: an entry is logged even when the count
  // can no longer rise.
  EXPECT_EQ(analytics("enter_replant_mode"),
            (std::vector<std::string>{"analytics::LogEvent(\"enter_replant_mode\", \"count\", 1L)",
                                      "analytics::LogEvent(\"enter_replant_mode\", \"count\", 2L)",
                                      "analytics::LogEvent(\"enter_replant_mode\", \"count\", 4294967295L)",
                                      "analytics::LogEvent(\"enter_replant_mode\", \"count\", 4294967295L)"}));
}

TEST_F(SurveySceneTest, HandlersShowWhatTheyCanAndDropTheRest) {
  ASSERT_NE(enterQuiet(), nullptr);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool shown;
  };
  // Each handler has a row that works, followed by rows with one thing spoilt. Animation paths
  // must be relative, free of ".." and end in ".bin"; the animation name and the anchor node must
  // exist; numbers must parse and be in range; no argument may be missing.
  const std::vector<Case> cases = {
      {"AnimationEvent", {"gr/survey/anim/textanim/levelup.bin", "levelup"}, true},
      {"AnimationEvent", {"gr/survey/anim/textanim/levelup.bin", "nope"}, false},
      {"AnimationEvent", {"gr/survey/anim/../anim/textanim/levelup.bin", "levelup"}, false},
      {"AnimationEvent", {"/gr/survey/anim/textanim/levelup.bin", "levelup"}, false},
      {"AnimationEvent", {"gr/survey/anim/textanim/levelup.json", "levelup"}, false},
      {"AnimationEvent", {"gr/survey/anim/textanim/levelup.bin"}, false},
      {"AnimationEvent2", {SurveyScene::ProgressCompletePath, "comp", "null_marker_pos"}, true},
      {"AnimationEvent2", {SurveyScene::ProgressCompletePath, "comp", "null_nowhere"}, false},
      {"AnimationEvent2", {SurveyScene::ProgressCompletePath, "comp"}, false},
      {"CreateDialog", {"Message", "TUTORIAL_KAPPA"}, true},
      {"CreateDialog", {"Message", "NO_SUCH_MESSAGE"}, false},
      {"CreateDialog", {"Unknown", "1"}, false},
      {"CreateDialog", {}, false},
      {"SurveyNotification", {"100", "1", "text"}, true},
      {"SurveyNotification", {"x", "1", "text"}, false},
      {"SurveyNotification", {"100", "1"}, false},
      {"BizarreNotification", {"2"}, true},
      {"BizarreNotification", {"-2"}, false},
      {"BizarreNotification", {}, false},
      {"NoSuchHandler", {}, false},
  };
  EventQueue* queue = EventQueue::getInstance();
  for (const Case& c : cases) {
    std::string label = c.name;
    for (const auto& arg : c.args) label += " " + arg;
    // The entry is loaded the way a saved queue is, so the arguments reach the handler without
    // passing through the code that normally queues them. Calling process directly starts it
    // without waiting for a frame.
    queue->deserialize({{{c.name, c.args, true}}});
    queue->process();
    // A handler that cannot show its entry must end it within the same process call, so a dropped
    // entry leaves nothing current.
    EXPECT_EQ(queue->getCurrentEvent() != nullptr, c.shown) << label;
    if (std::string(c.name) == "AnimationEvent2" && c.shown) {
      // AnimationEvent2 takes the name of a node in the area as its third argument and hangs the
      // animation there, so it is looked for among that node's children.
      auto* marker = scene->getSurveyAreaNode()->getNodeByName("null_marker_pos");
      ASSERT_NE(marker, nullptr);
      bool found = false;
      for (engine::Node* child : marker->getChildren()) found = found || dynamic_cast<AnimationEvent*>(child);
      EXPECT_TRUE(found) << "under the anchor, not in the modal layer";
    } else if (c.shown) {
      EXPECT_FALSE(scene->isModalLayerEmpty()) << label;
    }
    // Whatever was shown ends by itself or is closed; the entry then ends.
    for (int i = 0; i < 600 && queue->getCurrentEvent(); ++i) {
      // A dialog is closed only once it is fully open; while it is still opening the loop just
      // runs frames. The limit of 600 frames makes a stuck entry fail the check below instead of
      // hanging the test.
      if (NewDialog* dialog = frontDialog(); dialog && dialog->getState() == NewDialog::Open) dialog->closeDialog();
      frame();
    }
    EXPECT_TRUE(queue->isIdle()) << label;
  }
}

TEST_F(SurveySceneTest, AnAreaAnimationCutShortByAReloadPlaysAgain) {
  ASSERT_NE(enterQuiet(), nullptr);
  EventQueue* queue = EventQueue::getInstance();
  queue->enqueue("AnimationEvent2", {SurveyScene::ProgressCompletePath, "comp", "null_marker_pos"}, true);
  frame();
  ASSERT_NE(queue->getCurrentEvent(), nullptr);
  // The overlay covers the screen: save and reload the artwork.
  scene->getWeatherReportObserver().screenCovered();
  // Reloading replaces the nodes the animation hung on, so it can no longer finish by itself. The
  // entry must go back into the queue; left current, it would block everything behind it.
  EXPECT_EQ(queue->getCurrentEvent(), nullptr);
  ASSERT_EQ(queue->getQueuedCount(), 1u);
  EXPECT_EQ(queue->getQueuedEntries().front().name, "AnimationEvent2");
  for (int i = 0; i < 120 && !queue->isIdle(); ++i) frame();
  EXPECT_TRUE(queue->isIdle()) << "it played again on the new artwork";
  // The map button works only with an idle queue, so this also shows that the controls are usable
  // again after the replay.
  press("button_map");
  EXPECT_EQ(scene->getState(), SurveyScene::Leaving);
}

TEST_F(SurveySceneTest, TheFirstRunChainHoldsTheQueueUntilItsLastMessage) {
  // With these flags set before set-up, nothing else is left in the queue after the chain, which
  // the final idle check relies on.
  for (flagtype::CommonFlag flag : {19, 20, 42, 53}) GameState::getInstance()->setCommonFlag(flag);
  ASSERT_NE(enter(), nullptr);
  settle();
  EventQueue* queue = EventQueue::getInstance();
  EXPECT_EQ(closeFrontDialog(), "SA_FIRST_MES_0001");
  EXPECT_EQ(closeFrontDialog(), "TUTORIAL_INIT_1");
  NewDialog* dialog = nullptr;
  // The name dialog does not appear in the same moment as the message closes, so the test polls
  // for it, for 120 frames at most.
  for (int i = 0; i < 120 && !(dialog = frontDialog()); ++i) frame();
  auto* name = dynamic_cast<InputNameDialog*>(dialog);
  ASSERT_NE(name, nullptr);
  // The dialog leaves its parent when the name is accepted, which could destroy it. The extra
  // reference keeps getParent valid in the loop below and is given back by release.
  name->retain();
  for (int i = 0; i < 120 && name->getState() != NewDialog::Open; ++i) frame();
  // The text is set and the change callback is then called by hand, to take the place of real
  // typing.
  name->getEditBox()->setText("Mika");
  name->editBoxTextChanged(name->getEditBox(), "Mika");
  engine::Node* decide = name->getButtonSet()->getNodeByNameRecursive("button_decide");
  ASSERT_NE(decide, nullptr);
  // A node's position is given in its parent's space, so the parent does the conversion to the
  // world point for the tap.
  tapAt(decide->getParent()->convertToWorldSpace(decide->getPosition()));
  for (int i = 0; i < 120 && name->getParent(); ++i) frame();
  EXPECT_EQ(name->getParent(), nullptr);
  name->release();
  EXPECT_EQ(GameState::getInstance()->getPlayerName(), "Mika");
  EXPECT_EQ(closeFrontDialog(), "TUTORIAL_INIT_2");
  ASSERT_NE(queue->getCurrentEvent(), nullptr);
  // The same entry is still current between two messages: the chain is one queue entry, so nothing
  // else can slip in before its last message.
  EXPECT_EQ(queue->getCurrentEvent()->name, "InitialTutorial");
  EXPECT_EQ(closeFrontDialog(), "TUTORIAL_INIT_3");
  frame();
  EXPECT_TRUE(queue->isIdle());
}

TEST_F(SurveySceneTest, AChainStepThatCannotBeShownGoesOn) {
  // No scene base runs, so no message can be shown: the chain ends at once instead of holding the queue.
  EventQueue* queue = EventQueue::getInstance();
  // Handlers are registered by hand because this test creates no survey scene.
  SurveyScene::registerEventHandlers();
  auto* plain = engine::Scene::create();
  engine::Director::getInstance()->runWithScene(plain);
  frame();
  queue->enqueue("InitialTutorial", {}, true);
  queue->process();
  EXPECT_TRUE(queue->isIdle());
  // Nor does any other presentation that cannot be shown.
  const std::vector<EventQueue::EventEntry> entries = {
      {"AnimationEvent", {"gr/survey/anim/textanim/levelup.bin", "levelup"}, true},
      {"CreateDialog", {"Message", "TUTORIAL_KAPPA"}, true},
      {"SurveyNotification", {"100", "1", "text"}, true},
      {"BizarreNotification", {"2"}, true},
  };
  // The entries are marked persistent, yet must be gone after one process call. Idle means neither
  // current nor waiting, so they may not be put back for another try either.
  for (const auto& entry : entries) {
    queue->enqueue(entry.name, entry.arguments, true);
    queue->process();
    EXPECT_TRUE(queue->isIdle()) << entry.name;
  }
}

TEST_F(SurveySceneTest, ASavedFoodIndexOutsideTheTableCountsAsTheFirst) {
  // Index 7 is set before the scene is built, since set-up reads the saved food. The fallback must
  // show in all places: the index, the selected radio button, and the logged time 0.25 of the
  // first table entry.
  GameState::getInstance()->foodProperties = {100.0f, 7};
  ASSERT_NE(enterQuiet(), nullptr);
  EXPECT_EQ(scene->getFoodTime(), 0);
  EXPECT_EQ(widgetValue("radio_time_1"), 1);
  firebase::FirebaseControl::clearLog();
  press("button_food");
  EXPECT_EQ(analytics("\"food\""), std::vector<std::string>{"analytics::LogEvent(\"food\", \"time\", 0.25)"});
}

TEST_F(SurveySceneTest, EntriesSurviveSaveAndRestartAndBadOnesAreDropped) {
  EventQueue* queue = EventQueue::getInstance();
  SurveyScene::registerEventHandlers();
  queue->enqueue("CreateDialog", {"Message", "TUTORIAL_KAPPA"}, true);
  // The banner is the one entry queued as not persistent. It stands between two persistent ones,
  // so the check at the end also shows that their order survives its removal.
  queue->enqueue("BizarreNotification", {"2"}, false);
  queue->enqueue("CreateDialog", {"Message", "TUTORIAL_MOLD"}, true);
  // The flags are set before saving, so they come back with the loaded state and keep set-up from
  // adding messages of its own.
  for (flagtype::CommonFlag flag : {1, 19, 42, 53}) GameState::getInstance()->setCommonFlag(flag);
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  // Queue and game state are both emptied first, so that whatever is found after loading must come
  // from the save.
  clearQueue();
  GameState::getInstance()->initialize();
  ASSERT_EQ(StateFileManager::getInstance()->loadLatestState(), 0u);
  // Restored entries with a bad name or bad arguments go in front.
  GameState::getInstance()->eventQueueData.entries = {
      {"NoSuchHandler", {}, true}, {"SurveyNotification", {"1"}, true}, {"AnimationEvent", {"/etc/x.bin", "a"}, true}};
  // The restored entries are placed behind the three bad ones and loaded as one list. If a bad
  // entry were not dropped, it would hold up the good ones and the loop below would run out.
  for (const auto& entry : queue->getQueuedEntries()) GameState::getInstance()->eventQueueData.entries.push_back(entry);
  queue->deserialize(GameState::getInstance()->eventQueueData);
  // With earlier visits on record, this entry does not count as a first visit and adds no
  // first-visit message.
  GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(1)->visits = 5;
  ASSERT_NE(enter(), nullptr);
  settle();
  std::vector<std::string> shown;
  for (int i = 0; i < 20 && !queue->isIdle(); ++i) {
    if (frontDialog()) shown.push_back(closeFrontDialog());
    frame();
  }
  EXPECT_TRUE(queue->isIdle());
  EXPECT_EQ(shown, (std::vector<std::string>{"TUTORIAL_KAPPA", "TUTORIAL_MOLD"})) << "the banner was not persistent";
}

TEST_F(SurveySceneTest, DestroyingTheSceneKeepsItsCurrentEntry) {
  ASSERT_NE(enterQuiet(), nullptr);
  EventQueue* queue = EventQueue::getInstance();
  queue->enqueue("CreateDialog", {"Message", "TUTORIAL_KAPPA"}, true);
  frame();
  ASSERT_NE(queue->getCurrentEvent(), nullptr);
  // Resetting the director destroys the scene while its dialog is still up. The entry must return
  // to the queue with its arguments and persistent flag intact, so that a later scene can show it.
  engine::Director::getInstance()->reset();
  EXPECT_EQ(queue->getCurrentEvent(), nullptr);
  ASSERT_EQ(queue->getQueuedCount(), 1u);
  EXPECT_EQ(queue->getQueuedEntries().front(),
            (EventQueue::EventEntry{"CreateDialog", {"Message", "TUTORIAL_KAPPA"}, true}));
}

TEST_F(SurveySceneTest, NoInputDuringTheEntryFade) {
  auto* stub = new NextStub();
  stub->init();
  stub->autorelease();
  engine::Director::getInstance()->runWithScene(stub);
  frame();
  // This test bypasses enter, so it must do the preparation itself: the tutorials are skipped
  // before create, which is where set-up queues them, and the fixture's scene pointer is set by
  // hand.
  skipSetUpTutorials();
  SurveyScene* s = SurveyScene::create();
  ASSERT_NE(s, nullptr);
  scene = s;
  ASSERT_TRUE(stub->replaceScene([s] { return s; }, 0.2f, engine::Color3B::BLACK));
  frame(2);
  EXPECT_FALSE(s->isReady());
  // Set-up may already have put the scene in another mode than Normal, so the mode is compared
  // with itself before and after the press.
  const SurveyScene::State during = s->getState();
  press("button_shovel");
  EXPECT_EQ(s->getState(), during);
  EXPECT_EQ(GameState::getInstance()->replantModeCount, 0u);
  // Twenty more frames outlast the 0.2 second fade. The overlay and the queue are then cleared
  // away, as either could block the press for another reason.
  frame(20);
  EXPECT_TRUE(s->isReady());
  settle();
  clearQueue();
  press("button_shovel");
  EXPECT_EQ(s->getState(), SurveyScene::Replanting);
}

TEST_F(SurveySceneTest, BadgesGrandpaAndReportButtonFollowTheGame) {
  ASSERT_NE(enterQuiet(), nullptr);
  GameState* game = GameState::getInstance();
  ASSERT_FALSE(DrRankData::getInstance()->getZvkIds().empty());
  const uint32_t zvkId = DrRankData::getInstance()->getZvkIds().front();
  struct Case {
    bool newArea, newHere, newZvk;
  };
  // Each badge has its own source: the map follows a New flag on an area, the library follows a
  // new harvest here or an unseen id from the rank data, and the backpack shows if either does.
  // The last row combines two sources.
  for (const Case& c : std::vector<Case>{{false, false, false},
                                         {true, false, false},
                                         {false, true, false},
                                         {false, false, true},
                                         {true, true, false}}) {
    // The mask clears the New bit alone and leaves the other flags of each record as they were.
    for (auto& [id, record] : game->surveyAreaStates) record.flags &= ~static_cast<uint32_t>(SurveyAreaState::New);
    if (c.newArea) game->getSurveyAreaStateCreateIfNotExist(2)->flags |= SurveyAreaState::New;
    SurveyAreaState* here = game->getSurveyAreaStateCreateIfNotExist(1);
    here->morvilHarvestStates.clear();
    if (c.newHere) here->morvilHarvestStates[100] = {SurveyAreaState::MorvilHarvestState::NewFlag, 1};
    game->morvilSurveyStates.erase(zvkId);
    if (c.newZvk) {
      // Nothing but the id and the count is filled in; a record left otherwise at its defaults
      // counts as not yet seen.
      MorvilSurveyState unseen;
      unseen.id = zvkId;
      unseen.count = 1;
      game->morvilSurveyStates[zvkId] = unseen;
    }
    // The records were changed directly, behind the back of the cached "new" answers. Without
    // marking these dirty, the badges could still show the result of the previous row.
    for (uint32_t area : {1u, 9999u}) game->setNewMorvilCacheDirty(area);
    frame();
    const std::string label = std::to_string(c.newArea) + std::to_string(c.newHere) + std::to_string(c.newZvk);
    ASSERT_NE(scene->getMapBadge(), nullptr);
    EXPECT_EQ(scene->getMapBadge()->isVisible(), c.newArea) << label;
    EXPECT_EQ(scene->getLibraryBadge()->isVisible(), c.newHere || c.newZvk) << label;
    EXPECT_FALSE(scene->getLicenseBadge()->isVisible()) << label;
    EXPECT_EQ(scene->getBackpackBadge()->isVisible(), c.newArea || c.newHere || c.newZvk) << label;
  }

  engine::Node* life = scene->getJiiButton()->getNodeByName("life");
  engine::Node* gauge = scene->getJiiButton()->getNodeByName("gauge");
  ASSERT_NE(life, nullptr);
  ASSERT_NE(gauge, nullptr);
  frame();
  EXPECT_FALSE(life->isVisible()) << "help available";
  game->useOtasuke();
  // Time is moved on partway through the wait, so the gauge has a value above zero to compare with
  // the game's own figure.
  clock().advanceSeconds(450);
  frame();
  EXPECT_TRUE(life->isVisible()) << "waiting";
  EXPECT_NEAR(gauge->getScaleX(), game->getOtasukeValue(), 1e-6);
  EXPECT_GT(gauge->getScaleX(), 0.0f);
  // The life display belongs to the waiting state only: it is hidden both when help is available
  // and when the day's help is used up.
  game->fillOtasukeCount();
  frame();
  EXPECT_FALSE(life->isVisible()) << "used up for the day";

  game->drRank = 1;
  frame();
  EXPECT_FALSE(scene->getReportButton()->isVisible()) << "locked";
  game->drRank = 2;
  frame();
  EXPECT_TRUE(scene->getReportButton()->isVisible());
  // The rank is still 2 here, so it is the mode that hides the button.
  scene->setState(SurveyScene::Replanting, 0);
  while (frontDialog()) closeFrontDialog();
  EXPECT_FALSE(scene->getReportButton()->isVisible()) << "hidden while replanting";
}

TEST_F(SurveySceneTest, AMedalEarnedWhileLoadingIsQueuedAtSetUp) {
  const SurveyAreaParamData* data = SurveyAreaParamDataCache::getInstance()->getData(1);
  ASSERT_NE(data, nullptr);
  // Each creature of the area gets a record before the scene exists, so set-up itself finds the
  // collection complete and awards the medal, with no harvest taking place.
  for (uint32_t id : data->getMorvilIds()) {
    MorvilSurveyState record;
    record.id = id;
    record.count = 1;
    GameState::getInstance()->morvilSurveyStates[id] = record;
  }
  ASSERT_NE(enterQuiet(), nullptr);
  EXPECT_TRUE(GameState::getInstance()->getSurveyAreaState(1)->hasFlag(SurveyAreaState::Medal));
  EXPECT_EQ(analytics("af_medal").size(), 1u);
}

TEST_F(SurveySceneTest, TheProgressMarkComesOnceWhenTheSurveyIsComplete) {
  ASSERT_NE(enterQuiet(), nullptr);
  // The progress must start below 100, or there would be no rise to react to.
  EXPECT_LT(scene->getLastSurveyProgress(), 100.0f);
  const SurveyAreaParamData* data = SurveyAreaParamDataCache::getInstance()->getData(1);
  for (uint32_t id : data->getMorvilIds()) {
    MorvilSurveyState record;
    record.id = id;
    record.count = 1000000;
    record.surveyProgress = 6;
    GameState::getInstance()->morvilSurveyStates[id] = record;
  }
  // Writing the records does not update the scene. The harvest notice makes it work out the
  // progress again, see the rise to 100 and queue the mark and its message.
  scene->getObserver().harvested(100, 4);
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{
                               "AnimationEvent2 gr/survey/anim/button_survey/percentage_100.bin comp null_marker_pos",
                               "CreateDialog Message TUTORIAL_INVESTIGATION"}));
  EXPECT_FLOAT_EQ(scene->getLastSurveyProgress(), 100.0f);
  clearQueue();
  // The same notice again finds the last progress already at 100, so nothing is queued a second
  // time.
  scene->getObserver().harvested(100, 4);
  EXPECT_TRUE(queuedNames().empty()) << "the progress cannot rise further";
}

TEST_F(SurveySceneTest, ProgressButtonPadlockWithoutAKeyAndTheBackKeyUnderTheOverlay) {
  ASSERT_NE(enterQuiet(), nullptr);
  // With no key at hand the request opens nothing, which the empty modal layer shows.
  SurveyScene::sendUiEvent(SurveyScene::KeyMorvilRequest);
  EXPECT_TRUE(scene->isModalLayerEmpty());
  press("button_progress");
  EXPECT_NE(dynamic_cast<SurveyProgressDialog*>(frontDialog()), nullptr) << "the area's progress";
  closeFrontDialog();
  SurveyScene::sendUiEvent(SurveyScene::KappaButton);
  ASSERT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  // In Normal mode this key would start leaving. Under the overlay neither the mode nor the chosen
  // next scene may change.
  backKey();
  EXPECT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  EXPECT_EQ(scene->getNextScene(), SurveyScene::NoScene);
  settle();
}

}  // namespace
