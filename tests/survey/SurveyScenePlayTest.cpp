// A fresh game played through the survey scene with input through the GL view, and the scene's
// reactions to the model's notifications.
#include "tests/survey/SurveySceneFixture.h"

#include "data/StateFileManager.h"
#include "data/StringTableData.h"
#include "dialogs/AwardDialog.h"
#include "model/ModelServices.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/MorvilStates.h"
#include "platform/engine/FileUtils.h"
#include "scenes/InputNameDialog.h"
#include "survey/BizarreNotification.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyInfo.h"
#include "toolkit/AnimationEvent.h"

#include <filesystem>

namespace {

using surveytest::SurveySceneFixture;

// Helpers for playing whole sequences. They all work on the fixture's scene pointer, so enter() or
// enterQuiet() must have succeeded first. The void ones use ASSERT, which ends only the helper:
// after a failure in land() or growUp() the test body still runs on.
class SurveyScenePlayTest : public SurveySceneFixture {
 protected:
  // The first slot holding an adult creature, or -1.
  int adultSlot() const {
    const auto& slots = scene->getModel()->getSurveyArea().getSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i]->getMorvilState() == GameObject::kStateAdult) return static_cast<int>(i);
    }
    return -1;
  }
  // A world point 20 units above the slot node's origin, in the same space that the touch helpers
  // expect. The index is not checked, so callers assert that adultSlot() did not return -1 before
  // passing it on.
  engine::Vec2 slotPoint(int i) const {
    const auto& slot = scene->getModel()->getSurveyArea().getSlots()[static_cast<size_t>(i)];
    return slot->getSlotNode()->convertToWorldSpace(engine::Vec2(0, 20));
  }
  // Frames until nothing is in flight (at most 10 s).
  void land() {
    // Mind the sense of duringHarvesting(): it is false while a creature flies and turns true once
    // nothing is in flight, so the loop steps frames as long as it is false.
    for (int i = 0; i < 600 && !scene->getModel()->getSurveyArea().duringHarvesting(); ++i) frame();
    ASSERT_TRUE(scene->getModel()->getSurveyArea().duringHarvesting());
  }
  // Shows every queued entry, closing dialogs and the name dialog; the message ids and banners seen.
  std::vector<std::string> drain() {
    std::vector<std::string> seen;
    EventQueue* queue = EventQueue::getInstance();
    // The limit of 3000 frames, 50 seconds at 60 per second, keeps a stuck entry from hanging the
    // test; the idle check after the loop then reports it. Frames spent inside closeFrontDialog()
    // are not counted here.
    for (int i = 0; i < 3000 && !queue->isIdle(); ++i) {
      frame();
      NewDialog* dialog = frontDialog();
      if (!dialog || dialog->getState() != NewDialog::Open) {
        const auto* current = queue->getCurrentEvent();
        // A banner stays current for many frames, so it is recorded only when it differs from the
        // last item seen. Two banners of the same name in a row therefore appear once.
        // CreateDialog entries are left out because the dialog they open is recorded when it is
        // closed.
        if (current && current->name != "CreateDialog" && current->name != "InitialTutorial" &&
            (seen.empty() || seen.back() != current->name)) {
          seen.push_back(current->name);
        }
        continue;
      }
      // The name dialog is answered through its own button instead of being closed, so the entered
      // name takes the same path as a player's. The handler is called with the same text that the
      // edit box was given.
      if (auto* name = dynamic_cast<InputNameDialog*>(dialog)) {
        name->getEditBox()->setText("Mika");
        name->editBoxTextChanged(name->getEditBox(), "Mika");
        engine::Node* decide = name->getButtonSet()->getNodeByNameRecursive("button_decide");
        tapAt(decide->getParent()->convertToWorldSpace(decide->getPosition()));
        seen.push_back("(name)");
      } else {
        // Dialogs other than messages are named by their queue entry's arguments.
        std::string entry;
        // The arguments must be read before the dialog is closed, because closeFrontDialog() steps
        // frames and the queue may have moved on by then. An entry with the arguments KeyMorvil
        // and 1101 ends up in the list as "(KeyMorvil 1101)", while a message appears under its
        // bare id.
        if (const auto* current = queue->getCurrentEvent(); current && current->name == "CreateDialog") {
          for (const auto& arg : current->arguments) entry += (entry.empty() ? "" : " ") + arg;
        }
        const std::string id = closeFrontDialog();
        seen.push_back(id == "(dialog)" && !entry.empty() ? "(" + entry + ")" : id);
      }
    }
    EXPECT_TRUE(queue->isIdle());
    return seen;
  }
  // Steps frames until an entry of that name is current; the presentation of type T it put in the
  // modal layer, or null.
  template <class T>
  T* showing(const std::string& name) {
    // No frame is stepped if the entry is current already, so a drain() afterwards still records
    // it. Entries that finish while this waits are lost to that later drain(). Null means either
    // that the entry did not come up within 600 frames or that the layer holds no child of type T.
    EventQueue* queue = EventQueue::getInstance();
    for (int i = 0; i < 600 && !(queue->getCurrentEvent() && queue->getCurrentEvent()->name == name); ++i) frame();
    if (!queue->getCurrentEvent() || queue->getCurrentEvent()->name != name) return nullptr;
    for (engine::Node* child : scene->getModalLayer()->getChildren()) {
      if (auto* shown = dynamic_cast<T*>(child)) return shown;
    }
    return nullptr;
  }
  // Frames until the slot's creature is adult, the clock running with them (at most 10 min).
  void growUp(int slot) {
    const auto& s = scene->getModel()->getSurveyArea().getSlots()[static_cast<size_t>(slot)];
    // Each pass moves the clock one second but steps a single frame, so ten minutes of growth cost
    // at most 600 frames. The other tests' jumps of 120 seconds skip the states in between.
    for (int i = 0; i < 600 && s->getMorvilState() != GameObject::kStateAdult; ++i) {
      clock().advanceSeconds(1);
      frame();
    }
    ASSERT_EQ(s->getMorvilState(), GameObject::kStateAdult);
  }
};

TEST_F(SurveyScenePlayTest, AFreshGameInAreaOne) {
  const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
  // Plain enter() leaves the tutorial flags of the fresh game unset, which is what brings up the
  // introduction checked below; enterQuiet() would suppress it.
  ASSERT_NE(enter(), nullptr);
  ASSERT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  EXPECT_FALSE(scene->isModalLayerEmpty()) << "the overlay";
  settle();
  // Either of the two state files counts, so the check does not depend on which one the save
  // picked.
  EXPECT_TRUE(std::filesystem::exists(writable + "ghsa.bin") || std::filesystem::exists(writable + "ghsb.bin"))
      << "saved when the overlay covered the screen";

  std::vector<std::string> seen = drain();
  // This has to be fatal, because the comparison below forms begin() + 6 and needs at least six
  // items. Anything after the sixth is left unchecked.
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(
      std::vector<std::string>(seen.begin(), seen.begin() + 6),
      (std::vector<std::string>{"SA_FIRST_MES_0001", "TUTORIAL_INIT_1", "(name)", "TUTORIAL_INIT_2", "TUTORIAL_INIT_3",
                                SurveyScene::hasSurveyAreaMutants(1) ? "TUTORIAL_MUTATION" : "TUTORIAL_KAPPA"}));
  EXPECT_EQ(GameState::getInstance()->getPlayerName(), "Mika");

  // From here on the log is not cleared again in this test, so the harvest counts below add up:
  // one after the tap, two or more after the swipe.
  firebase::FirebaseControl::clearLog();
  press("button_food");
  EXPECT_EQ(analytics("\"food\""), std::vector<std::string>{"analytics::LogEvent(\"food\", \"time\", 0.25)"});
  EXPECT_EQ(drain(), std::vector<std::string>{"TUTORIAL_HUREAI"});

  // Creatures grow while the player is away; one is harvested by a tap.
  clock().advanceSeconds(120);
  // The clock only moves by hand, so the frames are what let the model notice the two minutes that
  // have passed. Only then can adultSlot() find a grown creature.
  frame(2);
  int slot = adultSlot();
  ASSERT_GE(slot, 0);
  tapAt(slotPoint(slot));
  EXPECT_FALSE(scene->getModel()->getSurveyArea().duringHarvesting()) << "in flight";
  land();
  EXPECT_EQ(analytics("first_morvil").size(), 1u);
  EXPECT_EQ(analytics("harvest_").size(), 1u);
  seen = drain();
  // Fatal, since front() and back() of an empty vector are undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "TUTORIAL_HARVEST");
  EXPECT_EQ(seen.back(), "SurveyNotification");

  // Another by a swipe across it.
  clock().advanceSeconds(120);
  frame(2);
  slot = adultSlot();
  ASSERT_GE(slot, 0);
  // The finger starts 60 left of and 40 below the slot point and moves by (10, 4) per step. Step 6
  // is at (0, -16) from the point, step 10 at (40, 0) and step 12 at (60, 8), which is where the
  // touch ends.
  const engine::Vec2 at = slotPoint(slot);
  view()->touchBegan(0, engine::Vec2(at.x - 60, at.y - 40));
  for (int step = 1; step <= 12; ++step)
    view()->touchMoved(0, engine::Vec2(at.x - 60 + 10 * step, at.y - 40 + 4 * step));
  view()->touchEnded(0, engine::Vec2(at.x + 60, at.y + 8));
  EXPECT_FALSE(scene->getModel()->getSurveyArea().duringHarvesting()) << "in flight";
  land();
  // The tap's harvest is still in the log, so two means that the swipe added at least one.
  EXPECT_GE(analytics("harvest_").size(), 2u);
  drain();

  // Replanting: a creature carried to another slot swaps with what grows there; an adult dropped on the
  // harvest button is harvested by the scoop. The creature is carried 120 points above the finger.
  drain();
  press("button_shovel");
  ASSERT_EQ(scene->getState(), SurveyScene::Replanting);
  EXPECT_EQ(closeFrontDialog(), "TUTORIAL_REPLANT");
  SurveyArea& area = scene->getModel()->getSurveyArea();
  clock().advanceSeconds(120);
  frame(2);
  const int from = adultSlot();
  ASSERT_GE(from, 0);
  // Picks a slot that is sure to differ from the source: slot 1 when the adult is in slot 0,
  // otherwise slot 0.
  const int to = from == 0 ? 1 : 0;
  const int32_t carried = area.getSlots()[static_cast<size_t>(from)]->getMorvil()->getMorvilId();
  // The creature hangs above the finger, so the finger has to stop lower than the slot. With the
  // offset of 120, a slot point at y 300 needs the finger at y 180 for the creature to be over it.
  const engine::Vec2 target = slotPoint(to) - engine::Vec2(0, SurveyArea::CarryOffsetY);
  view()->touchBegan(0, slotPoint(from));
  view()->touchMoved(0, (slotPoint(from) + target) * 0.5f);
  view()->touchMoved(0, target);
  view()->touchEnded(0, target);
  EXPECT_EQ(area.getSlots()[static_cast<size_t>(to)]->getMorvil()->getMorvilId(), carried);
  frame(2);
  // Looked up again because the swap has moved creatures between slots, so the earlier index may
  // no longer hold an adult.
  const int scooped = adultSlot();
  ASSERT_GE(scooped, 0);
  ASSERT_NE(area.getHarvestButton(), nullptr);
  // The same offset applies to the button: the creature has to be over it, not the finger.
  const engine::Vec2 button =
      area.getHarvestButton()->getParent()->convertToWorldSpace(area.getHarvestButton()->getPosition()) -
      engine::Vec2(0, SurveyArea::CarryOffsetY);
  // The log already holds the earlier harvests, so the scoop is measured against this count and
  // not against zero.
  const size_t harvestsBefore = analytics("harvest_").size();
  view()->touchBegan(0, slotPoint(scooped));
  view()->touchMoved(0, button);
  view()->touchEnded(0, button);
  EXPECT_TRUE(area.isScopHarvesting());
  // The scoop logs its harvest some frames after the drop, so the test waits for the count to
  // change and then checks that it grew by exactly one.
  for (int i = 0; i < 600 && analytics("harvest_").size() == harvestsBefore; ++i) frame();
  EXPECT_EQ(analytics("harvest_").size(), harvestsBefore + 1) << "the scoop's harvest";
  drain();
  press("button_cancel_replanting");
  EXPECT_EQ(scene->getState(), SurveyScene::Normal);
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);

  // Leaving for the room while a creature is in flight: the scene waits for it to land and for the
  // queue, then asks once.
  int asked = 0;
  // Replaces the fixture's silent room factory with one that counts its calls. It also returns
  // null, so no room scene is needed. The lambda refers to the local counter and stays installed
  // until TearDown() puts an empty factory in its place.
  factory(SurveyScene::Room, [&]() -> engine::Scene* {
    ++asked;
    return nullptr;
  });
  clock().advanceSeconds(120);
  frame(2);
  slot = adultSlot();
  ASSERT_GE(slot, 0);
  tapAt(slotPoint(slot));
  ASSERT_FALSE(scene->getModel()->getSurveyArea().duringHarvesting());
  press("button_license");
  // The state changes at the press, but the factory is not asked while the creature still flies.
  // Only after land() and drain() have removed both reasons to wait may the count rise.
  EXPECT_EQ(scene->getState(), SurveyScene::Leaving);
  frame();
  EXPECT_EQ(asked, 0);
  land();
  drain();
  frame();
  EXPECT_GE(asked, 1);
}

// A mold removed by two taps; the harvest that levels up and locks the gauge; the rare creature the
// mold hid completing the collection (medal, rank up); the next game day's bizarre banner.
TEST_F(SurveyScenePlayTest, MoldLevelUpMedalAndBizarreBanner) {
  // With the set-up tutorials marked as seen and the queue emptied, what drain() returns below
  // comes from this test's own actions.
  ASSERT_NE(enterQuiet(), nullptr);
  GameState* game = GameState::getInstance();
  SurveyArea& area = scene->getModel()->getSurveyArea();
  // analytics() merges both logs, so they are cleared together each time; clearing one would leave
  // old calls of the other in the next comparison.
  firebase::FirebaseControl::clearLog();
  javahost::HostScript::clearLog();

  ASSERT_TRUE(area.spawnMold());
  EXPECT_EQ(drain(), std::vector<std::string>{"TUTORIAL_MOLD"});
  Mold* mold = area.getMoldManager().getMold(0);
  const int moldSlot = mold->getSlotIndex();
  const auto& covered = area.getSlots()[static_cast<size_t>(moldSlot)];
  ASSERT_EQ(covered->getMorvilState(), GameObject::kStateMold);
  tapAt(slotPoint(moldSlot));
  EXPECT_EQ(mold->getState(), Mold::Alive);
  EXPECT_EQ(covered->getMorvilState(), GameObject::kStateMold) << "the mold takes the tap";
  tapAt(slotPoint(moldSlot));
  EXPECT_EQ(mold->getState(), Mold::Vanishing);
  std::vector<int32_t> states;
  // Records each change of state once, however many frames it lasts. The first frame must still
  // show the mold state, and the creature under it restarts as early, not as adult, which is why
  // growUp() is needed for it later.
  for (int i = 0; i < 300 && covered->getMorvilState() != GameObject::kStateEarly; ++i) {
    frame();
    if (states.empty() || states.back() != covered->getMorvilState()) states.push_back(covered->getMorvilState());
  }
  EXPECT_EQ(states,
            (std::vector<int32_t>{GameObject::kStateMold, GameObject::kStateMoldToEarly, GameObject::kStateEarly}));
  EXPECT_EQ(mold->getState(), Mold::Dead);
  const uint32_t hidden = static_cast<uint32_t>(covered->getMorvil()->getMorvilId());
  // The creature has to be one of the four kinds listed below, or marking the others as known
  // would not leave exactly one to find. If it is 1103, for example, records are made for 1101,
  // 1102 and 1104.
  ASSERT_TRUE(hidden >= 1101 && hidden <= 1104) << hidden;

  // The other kinds of the area are known already; a plain creature's nutrients reach level 2, whose
  // key creature locks the gauge.
  for (uint32_t id : {1101u, 1102u, 1103u, 1104u}) {
    if (id == hidden) continue;
    MorvilSurveyState record;
    record.id = id;
    record.count = 1;
    game->morvilSurveyStates[id] = record;
  }
  press("button_food");
  drain();
  clock().advanceSeconds(120);
  frame(2);
  // The slot the mold covered is skipped, because its creature must stay unharvested until the
  // collection step.
  int plain = -1;
  for (size_t i = 0; i < area.getSlots().size() && plain < 0; ++i) {
    if (static_cast<int>(i) != moldSlot && area.getSlots()[i]->getMorvilState() == GameObject::kStateAdult)
      plain = static_cast<int>(i);
  }
  ASSERT_GE(plain, 0);
  // Puts the gauge so close to the next level that this single harvest raises it to level 2.
  game->getSurveyAreaStateCreateIfNotExist(1)->nutrients = 9;
  firebase::FirebaseControl::clearLog();
  javahost::HostScript::clearLog();
  tapAt(slotPoint(plain));
  land();
  EXPECT_EQ(game->getSurveyAreaState(1)->level, 2u);
  // The first entry started while the creature flew.
  EXPECT_EQ(queuedNames(),
            (std::vector<std::string>{
                "*AnimationEvent", "CreateDialog Message TUTORIAL_LEVEL_UP_1",
                "CreateDialog Message TUTORIAL_LEVEL_UP_2", "CreateDialog Message TUTORIAL_LEVEL_LOCK",
                "CreateDialog KeyMorvil 1101", "CreateDialog Message TUTORIAL_INVESTIGATION",
                "SurveyNotification 100 1 " + StringTableData::getInstance()->getString("TELOP_BONUS_1", {})}));
  EXPECT_EQ(EventQueue::getInstance()->getCurrentEvent()->arguments,
            (std::vector<std::string>{"gr/survey/anim/textanim/levelup.bin", "levelup"}));
  EXPECT_NE(showing<AnimationEvent>("AnimationEvent"), nullptr) << "the level-up animation";
  // The lock event comes before the two harvest events, so the level change is reported ahead of
  // the harvest that caused it.
  EXPECT_EQ(analytics(), (std::vector<std::string>{"analytics::LogEvent(\"sa0001_lock_lv_2\")",
                                                   "analytics::LogEvent(\"first_morvil\")",
                                                   "analytics::LogEvent(\"harvest_normal\")"}));
  EXPECT_EQ(drain(), (std::vector<std::string>{"AnimationEvent", "TUTORIAL_LEVEL_UP_1", "TUTORIAL_LEVEL_UP_2",
                                               "TUTORIAL_LEVEL_LOCK", "(KeyMorvil 1101)", "TUTORIAL_INVESTIGATION",
                                               "SurveyNotification"}));

  // The hidden creature completes the collection: its report, the medal and its tutorial, rank 2 and
  // the areas it opens.
  growUp(moldSlot);
  // Clears away whatever was queued while the creature grew, so the next comparison shows only the
  // results of its harvest.
  drain();
  firebase::FirebaseControl::clearLog();
  javahost::HostScript::clearLog();
  tapAt(slotPoint(moldSlot));
  land();
  EXPECT_TRUE(game->getSurveyAreaState(1)->hasFlag(SurveyAreaState::Medal));
  EXPECT_EQ(game->drRank, 2u);
  EXPECT_EQ(queuedNames(),
            (std::vector<std::string>{"*SurveyNotification", "CreateDialog Award Medal 1",
                                      "CreateDialog Message TUTORIAL_MEDAL",
                                      "AnimationEvent gr/survey/anim/textanim/rankup.bin rankup",
                                      "CreateDialog SurveyAreaAvailable 2", "CreateDialog SurveyAreaAvailable 3"}));
  const std::vector<std::string> sent = analytics();
  ASSERT_EQ(sent.size(), 5u);
  // rfind with position 0 can match only at the start of the text, which makes it a prefix test.
  // The first two events go on with a name that is not spelled out here; the other three are
  // compared whole.
  EXPECT_EQ(sent[0].rfind("analytics::LogEvent(\"harvest_rare\", \"morvil_name\"", 0), 0u) << sent[0];
  EXPECT_EQ(sent[1].rfind("analytics::LogEvent(\"medal\", \"sa_name\"", 0), 0u) << sent[1];
  EXPECT_EQ(std::vector<std::string>(sent.begin() + 2, sent.end()),
            (std::vector<std::string>{"sendEvent(\"af_medal\", {\"chousachi\": \"1\", \"total_medal\": \"1\"})",
                                      "analytics::SetUserProperty(\"dr_rank\", \"2\")",
                                      "sendEvent(\"af_dr_rank\", {\"af_level\": \"2\"})"}));
  // The harvest banner is current at first, so this steps frames until it has passed and the medal
  // dialog's entry has started. That is why the drain() below begins with the medal and does not
  // list SurveyNotification.
  EXPECT_NE(showing<AwardDialog>("CreateDialog"), nullptr) << "the medal";
  EXPECT_EQ(drain(), (std::vector<std::string>{"(Award Medal 1)", "TUTORIAL_MEDAL", "AnimationEvent",
                                               "(SurveyAreaAvailable 2)", "(SurveyAreaAvailable 3)"}));

  // The next game day draws a bizarre area now that the rank allows one: its tutorial, then its
  // banner, once the weather report has gone.
  clock().advanceSeconds(16 * 3600);
  frame();
  ASSERT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  const uint32_t bizarre = game->bizarreAreaParam.surveyAreaId;
  ASSERT_NE(bizarre, 0u);
  // Neither entry has a star: both wait while the weather report is up. The area is drawn by the
  // game, so the expected text is built from its id, and "(once)" marks an entry that is not
  // persistent.
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"CreateDialog Message TUTORIAL_MYSTERIOUS",
                                                     "BizarreNotification " + std::to_string(bizarre) + " (once)"}));
  settle();
  EXPECT_EQ(closeFrontDialog(), "TUTORIAL_MYSTERIOUS");
  BizarreNotification* banner = showing<BizarreNotification>("BizarreNotification");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getSurveyAreaId(), bizarre);
  EXPECT_EQ(drain(), std::vector<std::string>{"BizarreNotification"});
}

// ---- reactions

class SurveySceneReactionsTest : public SurveySceneFixture {
 protected:
  void SetUp() override {
    SurveySceneFixture::SetUp();
    // This runs in SetUp() so that a failure to enter the scene keeps the test body from running.
    // The logs are cleared afterwards, which removes what entering the scene sent.
    ASSERT_NE(enterQuiet(), nullptr);
    firebase::FirebaseControl::clearLog();
    javahost::HostScript::clearLog();
  }
  // Expected texts are read from the string table, so the tests do not depend on its wording.
  static std::string text(const std::string& key, const std::vector<std::string>& args = {}) {
    return StringTableData::getInstance()->getString(key, args);
  }
};

TEST_F(SurveySceneReactionsTest, HarvestReportByFlagsAndStage) {
  const uint32_t id = 100;
  struct Case {
    uint32_t flags;
    int stage;
    std::string expected;
  };
  // Flag 1 wins over flag 8, as 1 | 8 at stage 3 still gives the first text. With flag 8 alone the
  // stage decides: stages 2 and 3 fill memo 1 or 2 into the second text, stage 4 gives text 3 and
  // stage 6 gives text 5. Stage 1, a missing record or no flag gives no report.
  const std::vector<Case> cases = {
      {1, 0, text("TELOP_BONUS_1")},
      {1 | 8, 3, text("TELOP_BONUS_1")},
      {8, 2, text("TELOP_BONUS_2", {text("SURVEY_BONUS_MEMO_1")})},
      {8, 3, text("TELOP_BONUS_2", {text("SURVEY_BONUS_MEMO_2")})},
      {8, 4, text("TELOP_BONUS_3")},
      {8, 6, text("TELOP_BONUS_5")},
      {8, 1, ""},
      {8, -1, ""},  // no survey record
      {0, 4, ""},
  };
  for (const Case& c : cases) {
    // Queue and records are both emptied for each case, so a record of the previous stage cannot
    // decide the next one.
    clearQueue();
    GameState::getInstance()->morvilSurveyStates.clear();
    if (c.stage >= 0) {
      MorvilSurveyState record;
      record.id = id;
      record.count = 5;
      record.surveyProgress = static_cast<MorvilSurveyState::SurveyProgress>(c.stage);
      GameState::getInstance()->morvilSurveyStates[id] = record;
    }
    scene->fireHarvestReport(id, c.flags);
    const auto& queued = EventQueue::getInstance()->getQueuedEntries();
    if (c.expected.empty()) {
      EXPECT_TRUE(queued.empty()) << c.flags << " " << c.stage;
      continue;
    }
    ASSERT_EQ(queued.size(), 1u) << c.flags << " " << c.stage;
    EXPECT_EQ(queued.front(), (EventQueue::EventEntry{"SurveyNotification", {"100", "1", c.expected}, true}));
  }
  // An empty string in the table would be taken by the loop as a case that expects no report, so
  // the text is checked to exist.
  EXPECT_FALSE(text("TELOP_BONUS_1").empty());
}

TEST_F(SurveySceneReactionsTest, AwardsAndRankSendTheirEventsInOrder) {
  SurveyArea::IObserver& observer = scene->getObserver();
  GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(1)->flags |= SurveyAreaState::Medal;
  observer.medalObtained(1);
  GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(2)->flags |= SurveyAreaState::Medal;
  observer.medalObtained(2);
  observer.trophyObtained(1);
  observer.rankUp(2);
  // Two medals were reported but the medal tutorial is queued only after the first.
  EXPECT_EQ(queuedNames(),
            (std::vector<std::string>{"CreateDialog Award Medal 1", "CreateDialog Message TUTORIAL_MEDAL",
                                      "CreateDialog Award Medal 2", "CreateDialog Award Trophy 1",
                                      "AnimationEvent gr/survey/anim/textanim/rankup.bin rankup"}));
  const std::vector<std::string> sent = analytics();
  // Two calls for each of the four reports: the medals at 0 to 3, the trophy at 4 and 5, the rank
  // at 6 and 7. The order within a pair differs: a medal logs its analytics event before the
  // attribution event, a trophy the other way round.
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_NE(sent[0].find("\"medal\", \"sa_name\""), std::string::npos) << sent[0];
  EXPECT_NE(sent[1].find("af_medal"), std::string::npos) << sent[1];
  EXPECT_NE(sent[1].find("total_medal"), std::string::npos) << sent[1];
  EXPECT_NE(sent[4].find("af_trophy"), std::string::npos) << sent[4];
  EXPECT_NE(sent[5].find("\"trophy\", \"sa_name\""), std::string::npos) << sent[5];
  EXPECT_EQ(sent[6], "analytics::SetUserProperty(\"dr_rank\", \"2\")");
  EXPECT_NE(sent[7].find("af_dr_rank"), std::string::npos) << sent[7];
  EXPECT_NE(sent[7].find("af_level"), std::string::npos) << sent[7];
}

TEST_F(SurveySceneReactionsTest, OneTimeTutorialsAreQueuedOnceAndSetTheirFlagAtQueueTime) {
  SurveyArea::IObserver& observer = scene->getObserver();
  GameState* game = GameState::getInstance();
  // Entering quietly has set flag 20, and these tutorials must count as unseen for the first call
  // to queue them.
  for (flagtype::CommonFlag flag : {17, 18, 20, 23, 43}) game->unsetCommonFlag(flag);
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> first;
    flagtype::CommonFlag flag;  // 0: guarded by a count
  };
  const std::string lockKey = "CreateDialog Message TUTORIAL_LEVEL_LOCK";
  const std::vector<Case> cases = {
      {"level up",
       [&] { observer.leveledUp(2, false); },
       {"AnimationEvent gr/survey/anim/textanim/levelup.bin levelup", "CreateDialog Message TUTORIAL_LEVEL_UP_1",
        "CreateDialog Message TUTORIAL_LEVEL_UP_2"},
       18},
      {"bizarre area",
       [&] { observer.bizarreAreaChanged(2); },
       {"CreateDialog Message TUTORIAL_MYSTERIOUS", "BizarreNotification 2 (once)"},
       43},
      {"first mold", [&] { observer.moldSpawned(1); }, {"CreateDialog Message TUTORIAL_MOLD"}, 0},
      {"unlocked",
       [&] { observer.nutrientsGaugeUnlocked(3); },
       {"AnimationEvent gr/survey/anim/textanim/limitbreak.bin limitbreak"},
       0},
      {"area available", [&] { observer.surveyAreaAvailable(3); }, {"CreateDialog SurveyAreaAvailable 3"}, 0},
  };
  for (const Case& c : cases) {
    clearQueue();
    // No frame is stepped between the call and the checks, so a flag found set was set when the
    // entry was queued and not when it was shown.
    c.act();
    EXPECT_EQ(queuedNames(), c.first) << c.name;
    if (c.flag) {
      EXPECT_TRUE(game->isCommonFlagSet(c.flag)) << c.name;
    }
    clearQueue();
    c.act();
    if (c.flag) {
      // The second call must drop only the tutorials: the level up goes from three entries to one,
      // losing both its messages, and the bizarre area from two to one. Cases without a flag are
      // not compared the second time.
      EXPECT_EQ(queuedNames().size(), c.first.size() - (c.flag == 18 ? 2 : 1)) << c.name;
    }
  }
  clearQueue();
  // The argument is a count, and only the first mold brings the tutorial.
  observer.moldSpawned(2);
  EXPECT_TRUE(queuedNames().empty());

  // Gauge lock in area 1 at level 3: its tutorial once and the analytics event.
  clearQueue();
  observer.nutrientsGaugeLocked(3);
  observer.nutrientsGaugeLocked(3);
  const auto names = queuedNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), lockKey), 1);
  // Only the tutorial is limited to one showing; the analytics event is sent for both calls. The
  // two unlock events come from the "unlocked" case above, which ran twice and whose log has not
  // been cleared since.
  EXPECT_EQ(analytics("sa0001_lock_lv_3").size(), 2u);
  EXPECT_EQ(analytics("sa0001_unlock_lv_3").size(), 2u);

  // The weather tutorial waits for a weather other than the first.
  clearQueue();
  // Weather 0 must also leave the flag unset, otherwise the tutorial would be used up before the
  // first change of weather.
  game->weather = 0;
  scene->getWeatherReportObserver().finished();
  EXPECT_TRUE(queuedNames().empty());
  EXPECT_FALSE(game->isCommonFlagSet(20));
  game->weather = 1;
  scene->getWeatherReportObserver().finished();
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"CreateDialog Message TUTORIAL_WEATHER"});
  EXPECT_TRUE(game->isCommonFlagSet(20));
}

TEST_F(SurveySceneReactionsTest, TheWeatherOverlaySavesAndReloadsBehindItself) {
  // Taken before the overlay starts, so any increase seen after settle() belongs to the save made
  // behind it.
  const uint64_t saves = GameState::getInstance()->serializeCount;
  SurveyScene::sendUiEvent(SurveyScene::KappaButton);
  EXPECT_EQ(scene->getState(), SurveyScene::WeatherReportShown);
  EXPECT_FALSE(scene->isModalLayerEmpty());
  settle();
  EXPECT_GT(GameState::getInstance()->serializeCount, saves);
  // Checked after the overlay has gone, when both buttons must be showing again on the reloaded
  // scene.
  EXPECT_TRUE(scene->getBackpackButton()->isVisible());
  EXPECT_TRUE(scene->getJiiButton()->isVisible());
}

}  // namespace
