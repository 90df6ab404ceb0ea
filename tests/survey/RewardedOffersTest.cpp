// The grandpa's help and the courier report on a running scene base, through the host's scripted
// rewarded video, with a stepped clock in a zone without daylight saving time.

#include "data/GameState.h"
#include "dialogs/MessageDialog.h"
#include "model/GameModel.h"
#include "model/ModelServices.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "platform/java/HostScript.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "scenes/PlayRewardedVideo.h"
#include "services/AdManager.h"
#include "services/ServiceStateReporter.h"
#include "services/SoundManager.h"
#include "survey/JiiOtasukeDialog.h"
#include "survey/SurveyReportDialog.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/model/ModelTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using javahost::HostScript;
using javahost::RewardedScript;

// 2023-03-10 12:00 UTC, 21:00 in the test zone (UTC+9): game day 2023-03-10, an accepted report day.
constexpr int64_t kEvening = 1678449600;
// 2023-03-10 18:30 UTC: 03:30 of the next morning, still game day 2023-03-10.
constexpr int64_t kBeforeDayChange = kEvening + 6 * 3600 + 1800;
// 2024-03-10 12:00 UTC: after the last accepted report day.
constexpr int64_t kAfterReportDays = 1710072000;

// The four scripts are filled by position. kNotRewarded differs from kRewarded in the last field
// alone, while kLoadFails and kShowFails each turn a different earlier true to false and change
// the numbers beside it.
const RewardedScript kRewarded{0, true, 0, 1, true, 0, true};
const RewardedScript kNotRewarded{0, true, 0, 1, true, 0, false};
const RewardedScript kLoadFails{1, false, 2, 1, true, 0, true};
const RewardedScript kShowFails{0, true, 0, 1, false, -1, true};

// The offers are not MessageDialogs, so shown() reports them with this word where a message would
// give its id.
constexpr const char* kOffer = "offer";

// The clock, zone and fakes are members, so they are in place before SetUp initializes the game
// state, and the evening time applies from the start.
class RewardedOffersTest : public testdialogs::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GameState::getInstance()->initialize();
    StateReporter::install(&reporter);
    qfglib::SoundManager& sound = qfglib::SoundManager::getInstance();
    if (!sound.isInitialized()) sound.initialize();
    AdManager::getInstance()->initialize("app");
    AdManager::getInstance()->setRewardedVideo("unit-r");
    ModelServices::install(&services);
    areaNode = modeltest::FakeSurveyAreaNode::create();
    scene->addChild(areaNode);
    model = std::make_unique<GameModel>();
    model->setSurveyAreaNode(areaNode);
    model->loadSurveyArea(1);
    // Drops what the set-up itself sent to the host, so tests count only their own calls.
    HostScript::clearLog();
  }
  void TearDown() override {
    // The model goes before the services it was built on are uninstalled.
    model.reset();
    ModelServices::install(nullptr);
    StateReporter::install(nullptr);
    DialogFixture::TearDown();
  }

  static GameState& state() { return *GameState::getInstance(); }

  // The topmost dialog of the modal layer that is not leaving, or null.
  static NewDialog* top() {
    // Goes through the scene's layers and, within a layer, from the last child back, since later
    // children lie above earlier ones. A dialog in Leaving is passed over, so nothing counts as
    // shown while the last one is on its way out.
    const auto& children = engine::Director::getInstance()->getRunningScene()->getChildren();
    for (engine::Node* layer : children) {
      const auto& modal = layer->getChildren();
      for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
        auto* dialog = dynamic_cast<NewDialog*>(*it);
        if (dialog && dialog->getState() != NewDialog::Leaving) return dialog;
      }
    }
    return nullptr;
  }
  // What is shown on top: a message's id, kOffer for an offer, "" for nothing.
  static std::string shown() {
    // A null from top() fails each cast and ends as the empty text.
    NewDialog* dialog = top();
    if (auto* message = dynamic_cast<MessageDialog*>(dialog)) return message->getMessageId();
    if (dynamic_cast<JiiOtasukeDialog*>(dialog) || dynamic_cast<SurveyReportDialog*>(dialog)) return kOffer;
    return dialog ? "another dialog" : "";
  }
  // Frames until something is shown on top (at most ten seconds); what it is.
  static std::string waitForShown() {
    // Steps no frame when something is already up, and gives the empty text on a timeout, which
    // then fails the caller's comparison.
    for (int i = 0; i < 600 && shown().empty(); ++i) frame();
    return shown();
  }
  // Presses the top dialog's button once it is open and steps until it has gone.
  static void press(const std::string& button) {
    NewDialog* dialog = top();
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_NE(dialog, nullptr) << button;
    // A yes tapped while an offer is still entering has no effect, so the dialog has to be open
    // first.
    frameUntilOpen(dialog);
    tapNode(dialog, button);
    frameUntilGone(dialog);
  }
  // Closes whatever is shown (messages with their button, offers with "no") until nothing is left and
  // no video play runs.
  static void closeAll() {
    // shown() is asked again in each round, because closing one dialog can bring up another. The
    // limit of ten keeps a dialog that reopens from looping forever. Running plays are waited for
    // afterwards, up to 600 frames.
    for (int i = 0; i < 10 && top(); ++i) press(shown() == kOffer ? "button_no" : "button_close");
    for (int i = 0; i < 600 && playRunning(); ++i) frame();
    ASSERT_EQ(top(), nullptr);
    ASSERT_FALSE(playRunning());
  }
  static bool playRunning() {
    for (engine::Node* layer : engine::Director::getInstance()->getRunningScene()->getChildren()) {
      for (engine::Node* node : layer->getChildren()) {
        if (dynamic_cast<PlayRewardedVideo*>(node)) return true;
      }
    }
    return false;
  }

  // From the offer: yes, the scripted video, then the message it ends with (still open).
  static std::string acceptAndWatch(const RewardedScript& script) {
    // The script is set before the yes that starts the video. The check below is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    HostScript::setRewardedScript(script);
    EXPECT_EQ(shown(), kOffer);
    press("button_yes");
    return waitForShown();
  }

  std::vector<standin::Call> attribution() const { return HostScript::log().named("sendEvent"); }
  // Pairs are compared in order, so callers list the keys as they are sent: daily_count before
  // reward_type.
  static standin::Call event(const std::string& name, standin::Pairs pairs) {
    return {"sendEvent", {name, std::move(pairs)}};
  }

  // The constructor takes microseconds, unlike setSeconds() used in the tests, hence the factor of
  // a million.
  os::ManualClock clock{kEvening * 1000000};
  os::ScopedClock scopedClock{clock};
  os::ScopedTimeZone zone{os::kZoneWithoutDst};
  qfglib::ServiceStateReporter reporter;
  modeltest::FakeServices services;
  modeltest::FakeSurveyAreaNode* areaNode = nullptr;
  std::unique_ptr<GameModel> model;
};

// ---- the grandpa's help

TEST_F(RewardedOffersTest, GrandpasHelpShowsWhatNetworkWaitAndExplanationAllow) {
  // The rows fix the order of the checks: a missing network wins over the status, a status other
  // than 0 wins over the explanation, and only a usable help gets as far as the explanation or the
  // offer. Status 1 is the wait, 2 the daily maximum.
  const struct {
    bool connected;
    uint32_t status;
    bool explained;
    std::string expected;
  } cases[] = {
      {false, 0, true, "ERROR_NETWORK_REQUIRED"},
      {false, 2, false, "ERROR_NETWORK_REQUIRED"},
      {true, 2, true, "JII_REACHED_MAXIMUM"},
      {true, 2, false, "JII_REACHED_MAXIMUM"},
      {true, 1, true, "JII_NOT_CHARGED"},
      {true, 1, false, "JII_NOT_CHARGED"},
      {true, 0, true, kOffer},
      {true, 0, false, "TUTORIAL_OTASUKE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected + " status " + std::to_string(c.status) + (c.explained ? " explained" : ""));
    // Each row starts from a fresh state; one used help gives status 1, a filled count gives
    // status 2.
    state().initialize();
    if (c.status == 1) state().useOtasuke();
    if (c.status == 2) state().fillOtasukeCount();
    if (c.explained) state().setCommonFlag(JiiOtasukeDialog::ExplainedFlag);
    ASSERT_EQ(state().getOtasukeStatus(), c.status);
    HostScript::setConnected(c.connected);
    HostScript::clearLog();
    const uint8_t count = state().getOtasukeCount();

    JiiOtasukeDialog::show(*model);
    EXPECT_EQ(waitForShown(), c.expected);
    // The ad is preloaded for the first offer only.
    EXPECT_EQ(HostScript::log().count("RewardedVideoAd.loadAd"), c.expected == "TUTORIAL_OTASUKE" ? 1u : 0u);
    closeAll();
    EXPECT_EQ(state().getOtasukeCount(), count);
  }
}

TEST_F(RewardedOffersTest, TheFirstHelpIsExplainedOnceAndNoChangesNothing) {
  JiiOtasukeDialog::show(*model);
  EXPECT_EQ(waitForShown(), "TUTORIAL_OTASUKE");
  frame(30);
  EXPECT_FALSE(state().isCommonFlagSet(JiiOtasukeDialog::ExplainedFlag)) << "set when it closes, not when it opens";
  press("button_close");
  EXPECT_TRUE(state().isCommonFlagSet(JiiOtasukeDialog::ExplainedFlag));
  EXPECT_EQ(waitForShown(), kOffer);
  const uint32_t points = state().drPoint;
  press("button_no");
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(state().getOtasukeCount(), 0);
  EXPECT_EQ(state().getOtasukeStatus(), GameState::OtasukeUsable);
  EXPECT_EQ(state().drPoint, points);
  EXPECT_FALSE(playRunning());

  JiiOtasukeDialog::show(*model);
  EXPECT_EQ(waitForShown(), kOffer);
  frameUntilOpen(top());
  // The back key declines the offer like button_no, once the dialog is open.
  backKey();
  frame(30);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(state().getOtasukeCount(), 0);
}

TEST_F(RewardedOffersTest, OnlyAWatchedVideoGrowsTheAreaAndCountsTheHelp) {
  const struct {
    const char* name;
    RewardedScript script;
    std::string message;
    bool helped;
  } cases[] = {
      {"rewarded", kRewarded, "JII_REWARDED", true},
      {"not rewarded", kNotRewarded, "JII_NOT_REWARDED", false},
      {"load failure", kLoadFails, "ERROR_REWARDED_VIDEO_3-2", false},
      {"show failure", kShowFails, "ERROR_REWARDED_VIDEO", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state().initialize();
    state().setCommonFlag(JiiOtasukeDialog::ExplainedFlag);
    // A rewarded case fills the area, so each case gets a new model along with a fresh state and
    // empty logs.
    model = std::make_unique<GameModel>();
    model->setSurveyAreaNode(areaNode);
    model->loadSurveyArea(1);
    firebase::FirebaseControl::reset();
    HostScript::clearLog();
    const auto emptySlots = [this] {
      int empty = 0;
      for (const auto& slot : model->getSurveyArea().getSlots())
        empty += slot->getMorvilState() == GameObject::kStateNone;
      return empty;
    };
    // Without an empty slot at the start, the later comparison with 0 would hold even if no help
    // came.
    ASSERT_GT(emptySlots(), 0);

    JiiOtasukeDialog::show(*model);
    ASSERT_EQ(waitForShown(), kOffer);
    EXPECT_EQ(acceptAndWatch(c.script), c.message);
    EXPECT_EQ(state().getOtasukeCount(), 0) << "nothing before the message closes";
    EXPECT_TRUE(attribution().empty());
    closeAll();

    // Only the rewarded case counts: it goes from 0 to 1, fills every slot and starts the wait.
    // The three others leave the help usable.
    EXPECT_EQ(state().getOtasukeCount(), c.helped ? 1 : 0);
    EXPECT_EQ(emptySlots() == 0, c.helped);
    EXPECT_EQ(state().getOtasukeStatus(), c.helped ? GameState::OtasukeWaiting : GameState::OtasukeUsable);
    if (c.helped) {
      EXPECT_EQ(analytics(), std::vector<std::string>{"analytics::LogEvent(\"jii_otasuke\", \"count\", 1)"});
      EXPECT_EQ(attribution(), std::vector<standin::Call>{event(
                                   "af_reward_complete", {{"daily_count", "1"}, {"reward_type", "jii_otasuke"}})});
    } else {
      EXPECT_TRUE(analytics().empty());
      EXPECT_TRUE(attribution().empty());
    }
  }
}

TEST_F(RewardedOffersTest, HelpsWaitFifteenMinutesAndStopAtTheDailyMaximum) {
  state().setCommonFlag(JiiOtasukeDialog::ExplainedFlag);
  std::vector<std::string> counts;
  for (int help = 1; help <= 14; ++help) {
    SCOPED_TRACE(help);
    JiiOtasukeDialog::show(*model);
    ASSERT_EQ(waitForShown(), kOffer);
    ASSERT_EQ(acceptAndWatch(kRewarded), "JII_REWARDED");
    closeAll();
    EXPECT_EQ(state().getOtasukeCount(), help);
    counts.push_back(std::to_string(help));

    // Fifteen minutes are 900 seconds. At 899.5 the help still has to wait; the 0.5 added after
    // the check completes the time, so the next round gets its offer.
    clock.advanceSeconds(899.5);
    JiiOtasukeDialog::show(*model);
    // After the 14th help the maximum is reported at once, ahead of the wait that would also
    // apply.
    EXPECT_EQ(waitForShown(), help < 14 ? "JII_NOT_CHARGED" : "JII_REACHED_MAXIMUM");
    closeAll();
    clock.advanceSeconds(0.5);
  }
  // The 900 seconds have passed again, yet the maximum still holds, so waiting them out does not
  // lift it.
  JiiOtasukeDialog::show(*model);
  EXPECT_EQ(waitForShown(), "JII_REACHED_MAXIMUM");
  closeAll();
  EXPECT_EQ(state().getOtasukeCount(), 14);

  std::vector<std::string> sent;
  for (const auto& call : attribution()) {
    ASSERT_EQ(call.args.size(), 2u);
    // pairs[0] is daily_count, whose values over the run must be 1 to 14 in order.
    const auto& pairs = std::get<standin::Pairs>(call.args[1]);
    ASSERT_EQ(pairs.size(), 2u);
    sent.push_back(pairs[0].second);
  }
  EXPECT_EQ(sent, counts);
}

// ---- the courier report

TEST_F(RewardedOffersTest, TheReportShowsWhatNetworkDayAndExplanationAllow) {
  // As with the help, the network comes first. A day already reported and a day out of range end
  // in the same message, with or without the explanation; only an open day leads to the
  // explanation or the offer.
  const struct {
    bool connected;
    bool reported;
    bool inRange;
    bool explained;
    std::string expected;
  } cases[] = {
      {false, true, true, true, "ERROR_NETWORK_REQUIRED"},
      {false, false, false, false, "ERROR_NETWORK_REQUIRED"},
      {true, true, true, true, "HIKYAKU_REACHED_MAXIMUM"},
      {true, true, true, false, "HIKYAKU_REACHED_MAXIMUM"},
      {true, false, false, true, "HIKYAKU_REACHED_MAXIMUM"},
      {true, false, false, false, "HIKYAKU_REACHED_MAXIMUM"},
      {true, false, true, true, kOffer},
      {true, false, true, false, "TUTORIAL_HIKYAKU_JII_2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected + (c.reported ? " reported" : "") + (c.inRange ? "" : " out of range") +
                 (c.explained ? " explained" : ""));
    state().initialize();
    // Set before the report index is read, since the index comes from the clock and is negative
    // out of range. The reported rows are all in range, so the index they send is valid.
    clock.setSeconds(c.inRange ? kEvening : kAfterReportDays);
    ASSERT_EQ(GameState::getCurrentReportIndex() >= 0, c.inRange);
    if (c.reported) {
      ASSERT_TRUE(state().sendSurveyReport(GameState::getCurrentReportIndex()));
    }
    if (c.explained) state().setCommonFlag(SurveyReportDialog::ExplainedFlag);
    HostScript::setConnected(c.connected);
    // Taken after the row's own report, so that the comparison covers only what showing and
    // closing the dialogs does.
    const uint32_t points = state().drPoint;

    SurveyReportDialog::show(model.get());
    EXPECT_EQ(waitForShown(), c.expected);
    closeAll();
    EXPECT_EQ(state().drPoint, points);
    EXPECT_EQ(state().isCommonFlagSet(SurveyReportDialog::ExplainedFlag),
              c.explained || c.expected == "TUTORIAL_HIKYAKU_JII_2");
  }
}

TEST_F(RewardedOffersTest, TheReportPaysTheDayItWasOfferedOnOnce) {
  clock.setSeconds(kBeforeDayChange);
  const int32_t offeredDay = GameState::getCurrentReportIndex();
  ASSERT_GE(offeredDay, 0);
  const uint32_t points = state().drPoint;

  SurveyReportDialog::show(model.get());
  EXPECT_EQ(waitForShown(), "TUTORIAL_HIKYAKU_JII_2");
  // The explanation stays up past 04:00: the next game day has begun when the offer opens.
  clock.advanceSeconds(3600);
  ASSERT_EQ(GameState::getCurrentReportIndex(), offeredDay + 1);
  EXPECT_FALSE(state().isCommonFlagSet(SurveyReportDialog::ExplainedFlag));
  press("button_close");
  EXPECT_TRUE(state().isCommonFlagSet(SurveyReportDialog::ExplainedFlag));
  EXPECT_EQ(waitForShown(), kOffer);
  EXPECT_EQ(acceptAndWatch(kRewarded), "HIKYAKU_REWARDED");
  EXPECT_EQ(state().drPoint, points) << "paid when the message closes";
  closeAll();

  // Ten points are paid for the index kept from before the change of day. The new day is not
  // marked, so hasReported() is still false.
  EXPECT_EQ(state().drPoint, points + 10);
  EXPECT_TRUE(state().surveyReportParam.reportedDays.test(static_cast<uint32_t>(offeredDay)));
  EXPECT_FALSE(state().hasReported()) << "today stays open";
  const std::string total = std::to_string(points + 10);
  // The points event comes first and already carries the new total.
  EXPECT_EQ(attribution(),
            (std::vector<standin::Call>{
                event("dr_point", {{"chousachi", ""}, {"current_points", total}, {"points_received", "10"}}),
                event("af_reward_complete", {{"daily_count", "1"}, {"reward_type", "hikyaku_morvil"}}),
            }));

  // Today's report, then a second press on the same day.
  SurveyReportDialog::show(model.get());
  // The explanation has been given, so the offer comes directly and pays another 10 for the new
  // day; a third press gets no offer.
  EXPECT_EQ(waitForShown(), kOffer);
  EXPECT_EQ(acceptAndWatch(kRewarded), "HIKYAKU_REWARDED");
  closeAll();
  EXPECT_EQ(state().drPoint, points + 20);
  EXPECT_TRUE(state().hasReported());
  SurveyReportDialog::show(model.get());
  EXPECT_EQ(waitForShown(), "HIKYAKU_REACHED_MAXIMUM");
  closeAll();
  EXPECT_EQ(state().drPoint, points + 20);
}

TEST_F(RewardedOffersTest, AReportWithoutRewardOrDeclinedStaysOpen) {
  state().setCommonFlag(SurveyReportDialog::ExplainedFlag);
  // The state is not reset between the cases, so each new offer also shows that the failed one
  // before it did not use up the day.
  const uint32_t points = state().drPoint;
  const struct {
    const char* name;
    RewardedScript script;
    std::string message;
  } cases[] = {
      {"not rewarded", kNotRewarded, "HIKYAKU_NOT_REWARDED"},
      {"load failure", kLoadFails, "ERROR_REWARDED_VIDEO_3-2"},
      {"show failure", kShowFails, "ERROR_REWARDED_VIDEO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SurveyReportDialog::show(model.get());
    ASSERT_EQ(waitForShown(), kOffer);
    EXPECT_EQ(acceptAndWatch(c.script), c.message);
    closeAll();
  }
  SurveyReportDialog::show(model.get());
  ASSERT_EQ(waitForShown(), kOffer);
  press("button_no");
  EXPECT_EQ(state().drPoint, points);
  EXPECT_FALSE(state().hasReported());
  EXPECT_TRUE(attribution().empty());
  SurveyReportDialog::show(model.get());
  EXPECT_EQ(waitForShown(), kOffer);
  closeAll();
}

TEST_F(RewardedOffersTest, YesWhileTheOfferStillEntersPlaysNothing) {
  state().setCommonFlag(JiiOtasukeDialog::ExplainedFlag);
  state().setCommonFlag(SurveyReportDialog::ExplainedFlag);
  const uint32_t points = state().drPoint;
  const struct {
    std::function<void()> show;
    std::string rewarded;
  } offers[] = {
      {[this] { JiiOtasukeDialog::show(*model); }, "JII_REWARDED"},
      {[this] { SurveyReportDialog::show(model.get()); }, "HIKYAKU_REWARDED"},
  };
  for (const auto& offer : offers) {
    SCOPED_TRACE(offer.rewarded);
    offer.show();
    ASSERT_EQ(waitForShown(), kOffer);
    // waitForShown() returns as soon as the dialog is found, which can be while it is still
    // entering. This loop taps yes before each frame of that phase and stops at the first other
    // state.
    for (NewDialog* entering = top(); entering->getState() == NewDialog::Entering; frame()) {
      tapNode(entering, "button_yes");
    }
    // Gives a video started by one of those taps time to appear before the check.
    frame(10);
    EXPECT_FALSE(playRunning()) << "a yes that cannot close the offer starts no video";
    EXPECT_EQ(acceptAndWatch(kRewarded), offer.rewarded);
    closeAll();
  }
  // One help and one report in all: the early taps have earned nothing extra.
  EXPECT_EQ(state().getOtasukeCount(), 1);
  EXPECT_EQ(state().drPoint, points + 10);
}

}  // namespace
