/*
 * Drives the whole game state through its public calls: starting afresh, harvesting, buying and
 * changing areas, the otasuke wait, names and flags. A harvest updates the global record of the
 * creature and, outside the ZVK set, the current area's record, then returns bits for what
 * changed. Whether an area has something new is answered from a cache that direct edits of a
 * record do not touch, so such edits must be followed by setNewMorvilCacheDirty. The fixture
 * controls the clock through now, advance and setNow and collects reports in reporter_, which
 * makes waits and payments exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DebugAidState.h"
#include "data/PreferencesState.h"
#include "data/ZvkSurveyAreaId.h"
#include "tests/data/StateTestSupport.h"

namespace {

using statetest::GameStateTest;
using statetest::Report;

constexpr uint32_t kKey = 1101;
constexpr uint32_t kPlain = 1102;
constexpr uint32_t kSlow = 100;
constexpr uint32_t kZvk = 9001;

TEST_F(GameStateTest, FreshStateHasAreaOneOpenAndBothBlocks) {
  GameState& s = state();
  ASSERT_EQ(s.surveyAreaStates.size(), 1u);
  const SurveyAreaState& area = s.surveyAreaStates.at(1);
  EXPECT_EQ(area.id, 1u);
  // The starting area is open: neither Locked nor New, although a bare SurveyAreaState(1) carries
  // New.
  EXPECT_EQ(area.flags, 0u);
  EXPECT_EQ(area.level, 1u);
  EXPECT_EQ(s.surveyAreaId, 1u);
  EXPECT_EQ(s.drRank, 1u);
  EXPECT_EQ(s.drPoint, 0u);
  EXPECT_TRUE(s.isCommonFlagSet(flagtype::FirstOpenDateRecorded));
  EXPECT_EQ(s.firstOpenDate, now());
  EXPECT_EQ(s.lastUpdateDate, now());
  EXPECT_TRUE(s.statisticsData.isEnabled);
  ASSERT_EQ(s.extraStates.size(), 2u);
  // The cast proves that the tag leads to a block of the right type and not merely to some block.
  EXPECT_NE(dynamic_cast<PreferencesState*>(s.getExtraState(PreferencesState::Tag).get()), nullptr);
  EXPECT_NE(dynamic_cast<DebugAidState*>(s.getExtraState(DebugAidState::Tag).get()), nullptr);
  // An unknown tag gives an empty pointer, so callers have to check before use.
  EXPECT_EQ(s.getExtraState(0x12345678).get(), nullptr);
}

TEST_F(GameStateTest, InitializeReplacesEverythingIncludingObserversAndBlocks) {
  struct Observer : GameState::IObserver {
    void stateWillSave(GameState&) override {}
  };
  // The test keeps this observer alive, so an empty list afterwards means that initialize cleared
  // it and not that the observer had expired.
  auto observer = std::make_shared<Observer>();
  state().addObserver(observer);
  state().drPoint = 99;
  state().harvest(kPlain);
  auto* oldBlock = state().getExtraState(PreferencesState::Tag).get();
  // A value other than the default 0.5 shows whether the block was really replaced.
  static_cast<PreferencesState*>(oldBlock)->bgmVolume = 0.1f;
  // Moving the clock makes the second firstOpenDate differ from the first, so it must have been
  // written again.
  advance(60);
  state().initialize();
  EXPECT_TRUE(state().observers.empty());
  EXPECT_EQ(state().drPoint, 0u);
  EXPECT_TRUE(state().morvilSurveyStates.empty());
  EXPECT_EQ(state().firstOpenDate, now());
  // The block is looked up again because a pointer taken before initialize must not be used after
  // it.
  EXPECT_FLOAT_EQ(static_cast<PreferencesState*>(state().getExtraState(PreferencesState::Tag).get())->bgmVolume, 0.5f);
}

TEST_F(GameStateTest, AnObserverThatIsGoneIsDroppedWhenAnotherIsAdded) {
  // Each survey scene's area model registers and goes again: the list must not keep them all.
  struct Observer : GameState::IObserver {
    void stateWillSave(GameState&) override { ++saves; }
    int saves = 0;
  };
  auto kept = std::make_shared<Observer>();
  state().addObserver(kept);
  // A weak pointer watches the newest observer without keeping it alive.
  std::weak_ptr<Observer> last;
  for (int scene = 0; scene < 50; ++scene) {
    // The only strong reference ends with each pass, so this observer has already expired when the
    // next one is added.
    auto area = std::make_shared<Observer>();
    last = area;
    state().addObserver(area);
  }
  // The state holds no strong reference: registering does not extend an observer's life, and the
  // owner has to keep it.
  EXPECT_TRUE(last.expired());
  // Expired entries go only when another is added. The fiftieth was the last addition, so its dead
  // entry is still listed beside the kept one.
  EXPECT_EQ(state().observers.size(), 2u) << "the one kept and the newest, gone since";
  std::unique_ptr<uint8_t[]> image;
  size_t size = 0;
  // Saving calls stateWillSave on the living observer once and has to pass over the expired entry.
  ASSERT_EQ(state().serialize(image, size), GameState::Success);
  EXPECT_EQ(kept->saves, 1);
}

TEST_F(GameStateTest, AddingABlockWithATagPresentKeepsTheFirst) {
  const auto* first = state().getExtraState(DebugAidState::Tag).get();
  state().addExtraState(std::make_unique<DebugAidState>());
  // The first block stays at its address, so pointers obtained earlier remain usable.
  EXPECT_EQ(state().getExtraState(DebugAidState::Tag).get(), first);
}

struct HarvestRow {
  const char* what;
  uint32_t id;
  int presetProgress;  // -1: never harvested
  uint32_t presetCount;
  // 1 means the first harvest of the kind, 2 that it became complete, 4 that it was incomplete
  // before this harvest, and 8 that the stage changed. Going from stage 5 to 6 gives 2 + 4 + 8 =
  // 14, while a new kind that climbs at once gives 1 + 4 + 8 = 13.
  uint32_t bits;
};

class HarvestBitsTest : public GameStateTest, public ::testing::WithParamInterface<HarvestRow> {};

TEST_P(HarvestBitsTest, ReportsFirstCompletionIncompleteAndStageChange) {
  const HarvestRow& row = GetParam();
  if (row.presetProgress >= 0) {
    // The record is placed directly in the global map, so the harvest under test is the only one
    // made. With a count of 4 the next harvest reaches 5, the last threshold of kPlain, and
    // completes it.
    MorvilSurveyState survey(row.id);
    survey.surveyProgress = static_cast<uint8_t>(row.presetProgress);
    survey.count = row.presetCount;
    state().morvilSurveyStates.emplace(row.id, survey);
  }
  EXPECT_EQ(state().harvest(row.id), row.bits);
  // The area gets its own record even if the kind was known globally. The bits follow the global
  // record, so a complete kind returns 0 although it is new to this area.
  EXPECT_TRUE(state().surveyAreaStates.at(1).isMorvilHarvested(row.id));
}

INSTANTIATE_TEST_SUITE_P(Rows, HarvestBitsTest,
                         ::testing::Values(HarvestRow{"new_kind_not_reaching_stage_2", kSlow, -1, 0, 5},
                                           HarvestRow{"new_key_kind_waiting_at_stage_0", kKey, -1, 0, 5},
                                           HarvestRow{"new_kind_with_stage2_1", kPlain, -1, 0, 13},
                                           HarvestRow{"stage_5_to_6", kPlain, 5, 4, 14},
                                           HarvestRow{"complete_kind", kPlain, 6, 9, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(GameStateTest, FirstZvkHarvestIsTrackedGloballyOnly) {
  EXPECT_FALSE(state().isZvkHarvested());
  // 1 + 4 + 8: first harvest, incomplete before it, and a stage change.
  EXPECT_EQ(state().harvest(kZvk), 13u);
  EXPECT_FALSE(state().surveyAreaStates.at(1).isMorvilHarvested(kZvk));
  EXPECT_TRUE(state().isNewMorvilAvailableIn(ZvkSurveyAreaId));
  // Area 4 has no record at all; for a ZVK creature the area id makes no difference.
  EXPECT_TRUE(state().isMorvilHarvested(4, kZvk));  // any area
  EXPECT_TRUE(state().isNewMorvil(4, kZvk));
  EXPECT_TRUE(state().isZvkHarvested());
  // For this set newness comes from the Viewed flag on the global record, since there is no area
  // record to identify.
  state().getMorvilSurveyState(kZvk)->flags |= MorvilSurveyState::Viewed;
  EXPECT_FALSE(state().isNewMorvil(4, kZvk));
  // Unlisted ids are never harvested nor new.
  EXPECT_FALSE(state().isMorvilHarvested(1, 424242));
  EXPECT_FALSE(state().isNewMorvil(1, 424242));
}

TEST_F(GameStateTest, HarvestCountsOverAllKinds) {
  state().harvest(kPlain);
  state().harvest(kPlain);
  state().harvest(kSlow);
  // Two harvests of kPlain and one of kSlow sum to 3, while only two kinds were found.
  EXPECT_EQ(state().getNumberOfHarvestsAll(), 3u);
  EXPECT_EQ(state().getNumberOfFoundMorvils(), 2u);
  EXPECT_TRUE(state().isMorvilHarvested(1, kPlain));
  EXPECT_TRUE(state().isNewMorvil(1, kPlain));
  EXPECT_FALSE(state().isMorvilHarvested(3, kPlain));  // no record of area 3
}

TEST_F(GameStateTest, NewCreatureCacheLifeCycle) {
  // No record: false, and the clean entry stays false until marked dirty.
  EXPECT_FALSE(state().isNewMorvilAvailableIn(3));
  // Harvesting on the area record goes around GameState, so the cached answer for area 3 stays
  // false until it is marked dirty.
  state().createSurveyAreaState(3)->harvest(kPlain);
  EXPECT_FALSE(state().isNewMorvilAvailableIn(3));
  state().setNewMorvilCacheDirty(3);
  EXPECT_TRUE(state().isNewMorvilAvailableIn(3));

  // A harvest sets the current area's flag directly; a harvest of an identified creature leaves it.
  EXPECT_FALSE(state().isNewMorvilAvailableIn(1));
  state().harvest(kPlain);
  EXPECT_TRUE(state().isNewMorvilAvailableIn(1));
  // Identifying on the record also leaves the cache alone: the answer stays true through the next
  // harvest and turns false only when it is worked out again.
  state().surveyAreaStates.at(1).identify(kPlain);
  state().harvest(kPlain);
  EXPECT_TRUE(state().isNewMorvilAvailableIn(1));
  state().setNewMorvilCacheDirty(1);
  EXPECT_FALSE(state().isNewMorvilAvailableIn(1));

  // The ZVK flag stays until the creature is viewed and the flag marked dirty.
  state().harvest(kZvk);
  // Viewing changes the record but not the cached flag, so both steps are needed to clear the
  // mark.
  state().getMorvilSurveyState(kZvk)->flags |= MorvilSurveyState::Viewed;
  EXPECT_TRUE(state().isNewMorvilAvailableIn(ZvkSurveyAreaId));
  state().setNewMorvilCacheDirty(ZvkSurveyAreaId);
  EXPECT_FALSE(state().isNewMorvilAvailableIn(ZvkSurveyAreaId));

  // A load empties the cache.
  state().harvest(9002);
  state().initialize();
  EXPECT_FALSE(state().isNewMorvilAvailableIn(ZvkSurveyAreaId));
}

struct BuyRow {
  const char* what;
  uint32_t area;  // sample pack: 3 costs 30, 2 costs 0, 5 costs 50
  bool createRecord;
  bool unlockFirst;
  uint32_t points;
  bool bought;
  uint32_t pointsAfter;
  // The signed change as the report prints it; empty for a refused purchase, which sends no
  // report.
  std::string received;
};

class BuySurveyAreaTest : public GameStateTest, public ::testing::WithParamInterface<BuyRow> {};

TEST_P(BuySurveyAreaTest, PaysThePriceAndUnlocks) {
  const BuyRow& row = GetParam();
  if (row.createRecord) {
    SurveyAreaState* area = state().createSurveyAreaState(row.area);
    // New records start with New set. Clearing it here means that a New flag seen afterwards was
    // set by the purchase.
    area->flags &= ~SurveyAreaState::New;
    if (row.unlockFirst) area->flags &= ~SurveyAreaState::Locked;
  }
  state().drPoint = row.points;
  // A copy is needed because the purchase changes the record in place. Without a record the
  // default value only fills the variable and is not compared.
  const SurveyAreaState before = row.createRecord ? *state().getSurveyAreaState(row.area) : SurveyAreaState();

  EXPECT_EQ(state().buySurveyArea(row.area), row.bought);
  EXPECT_EQ(state().drPoint, row.pointsAfter);
  // A refusal leaves no trace: no report, the same points and an unchanged record.
  if (!row.bought) {
    EXPECT_TRUE(reporter_.reports.empty());
    if (row.createRecord) {
      EXPECT_EQ(*state().getSurveyAreaState(row.area), before);
    }
    return;
  }
  const SurveyAreaState& area = *state().getSurveyAreaState(row.area);
  EXPECT_FALSE(area.hasFlag(SurveyAreaState::Locked));
  // The purchase sets New only on a record that was Locked, so an area already open is not marked
  // as new.
  EXPECT_EQ(area.hasFlag(SurveyAreaState::New), before.hasFlag(SurveyAreaState::Locked));
  const std::vector<Report> expected = {{"dr_point",
                                         {{"points_received", row.received},
                                          {"chousachi", std::to_string(row.area)},
                                          {"current_points", std::to_string(row.pointsAfter)}}}};
  EXPECT_EQ(reporter_.reports, expected);
}

// Exactly 30 points are enough for a price of 30 and leave 0, while 29 are refused. Area 5 is
// refused with 80 points against a price of 50 because it has no record. The unlisted area has a
// record and 4000000000 points, a value beyond signed 32-bit range, and is still refused.
INSTANTIATE_TEST_SUITE_P(Rows, BuySurveyAreaTest,
                         ::testing::Values(BuyRow{"exact_points", 3, true, false, 30, true, 0, "-30"},
                                           BuyRow{"one_point_short", 3, true, false, 29, false, 29, ""},
                                           BuyRow{"no_record", 5, false, false, 80, false, 80, ""},
                                           BuyRow{"unlocked_record_still_charged", 3, true, true, 40, true, 10, "-30"},
                                           BuyRow{"free_area", 2, true, false, 7, true, 7, "0"},
                                           BuyRow{"unlisted_area", 777, true, false, 4000000000u, false, 4000000000u,
                                                  ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(GameStateTest, PlayerNameWeights) {
  const std::string a3 = "\xE3\x81\x82";  // a three-byte character
  const std::string e2 = "\xC3\xA9";      // a two-byte character
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // The rows fit a weight of 2 for a one-byte character and 3 for a longer one, with 6 to 18
  // accepted. "abc" weighs 6 and passes; five a3 and "ab" weigh 15 + 4 = 19 and are too long.
  // Result 1 means too short and 2 too long.
  struct Row {
    std::string name;
    uint32_t result;
  } rows[] = {{"", 1},
              {"ab", 1},
              {"abc", 0},
              {"abcdefghi", 0},
              {"abcdefghij", 2},
              {a3, 1},
              {e2, 1},
              {repeat(a3, 2), 0},
              {repeat(a3, 6), 0},
              {repeat(e2, 7), 2},
              {repeat(a3, 5) + "a", 0},
              {repeat(a3, 5) + "ab", 2}};
  for (const Row& row : rows) {
    EXPECT_EQ(GameState::checkPlayerNameEligibility(row.name), row.result) << row.name;
    EXPECT_EQ(GameState::isEligibleForPlayerName(row.name), row.result == 0) << row.name;
  }
  EXPECT_TRUE(state().setPlayerName("Morel"));
  // A refused name leaves the earlier one in place.
  EXPECT_FALSE(state().setPlayerName("ab"));
  EXPECT_EQ(state().getPlayerName(), "Morel");
}

TEST_F(GameStateTest, OtasukeWaitsNineHundredSecondsAfterAUse) {
  GameState& s = state();
  EXPECT_EQ(s.getOtasukeStatus(), GameState::OtasukeUsable);
  s.useOtasuke();
  // A use starts the wait and records the date, and it raises both the resettable count and the
  // total.
  EXPECT_EQ(s.jiiOtasukeParam.waitStartDate, now());
  EXPECT_EQ(s.jiiOtasukeParam.lastUseDate, now());
  EXPECT_EQ(s.getOtasukeCount(), 1);
  EXPECT_EQ(s.getTotalOtasukeCount(), 1);
  // Only whole seconds count: 450 of 900 gives 0.5, where 450.9 would give about 0.501.
  advance(450.9);
  EXPECT_FLOAT_EQ(s.getOtasukeValue(), 0.5f);
  // Brings the elapsed time to 899 seconds, one short of the end, so the next second tests the
  // exact boundary.
  advance(899 - 450.9);
  EXPECT_EQ(s.getOtasukeStatus(), GameState::OtasukeWaiting);
  EXPECT_FALSE(s.canUseOtasuke());
  advance(1);
  EXPECT_EQ(s.getOtasukeStatus(), GameState::OtasukeUsable);
  EXPECT_TRUE(s.canUseOtasuke());
  EXPECT_FLOAT_EQ(s.getOtasukeValue(), 1.0f);

  // At 14 uses the status is used up even though the wait is over; the count is checked as well as
  // the time.
  s.jiiOtasukeParam.useCount = 14;
  EXPECT_EQ(s.getOtasukeStatus(), GameState::OtasukeUsedUp);
  s.resetOtasukeCount();
  EXPECT_EQ(s.getOtasukeCount(), 0);
  EXPECT_EQ(s.getOtasukeStatus(), GameState::OtasukeUsable);
  s.fillOtasukeCount();
  EXPECT_EQ(s.getOtasukeCount(), 14);
  // Filling the count also drops the wait, so the status comes from the count alone.
  EXPECT_EQ(s.jiiOtasukeParam.waitStartDate, 0);
  EXPECT_EQ(s.getOtasukeStatus(), GameState::OtasukeUsedUp);

  // The total is held at its maximum and not raised past it by another use.
  s.jiiOtasukeParam.totalUseCount = JiiOtasukeParam::MaximumTotalUseCount;
  s.useOtasuke();
  EXPECT_EQ(s.getTotalOtasukeCount(), JiiOtasukeParam::MaximumTotalUseCount);
}

TEST_F(GameStateTest, OtasukeClockSetBackRestartsTheWait) {
  struct Row {
    const char* what;
    // Each call has to notice the clock change by itself. Running them one after another would
    // prove little, because the first would already have repaired the start date for the others.
    int which;  // 0 status, 1 canUse, 2 value
  } rows[] = {{"status", 0}, {"canUse", 1}, {"value", 2}};
  for (const Row& row : rows) {
    // Every row starts with a fresh count and a new wait, so the previous row's use has no
    // influence.
    state().resetOtasukeCount();
    state().useOtasuke();
    const int64_t usedAt = now();
    // The wait now starts an hour in the future. Left alone it would last 3600 + 900 seconds;
    // restarted from the new time it lasts 900.
    setNow(usedAt - 3600);
    switch (row.which) {
      case 0:
        EXPECT_EQ(state().getOtasukeStatus(), GameState::OtasukeWaiting) << row.what;
        break;
      case 1:
        EXPECT_FALSE(state().canUseOtasuke()) << row.what;
        break;
      default:
        EXPECT_FLOAT_EQ(state().getOtasukeValue(), 0.0f) << row.what;
        break;
    }
    // These calls look like plain reads but write the start date when it lies ahead of the clock.
    EXPECT_EQ(state().jiiOtasukeParam.waitStartDate, now()) << row.what;
    advance(900);
    EXPECT_TRUE(state().canUseOtasuke()) << row.what;
  }
}

TEST_F(GameStateTest, OtasukeSurvivesHostileSavedDates) {
  // The latest possible date is handled as a start in the future and moved to the present.
  state().jiiOtasukeParam.waitStartDate = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(state().getOtasukeStatus(), GameState::OtasukeWaiting);
  EXPECT_EQ(state().jiiOtasukeParam.waitStartDate, now());
  // The current time minus this minimum does not fit in int64_t, so a plain subtraction would
  // overflow. The expected outcome is a wait long over.
  state().jiiOtasukeParam.waitStartDate = std::numeric_limits<int64_t>::min();
  EXPECT_TRUE(state().canUseOtasuke());
}

TEST_F(GameStateTest, ChangingTheAreaClearsSlotsMoldsAndFoodTimeOnly) {
  GameState& s = state();
  s.morvilStates = {MorvilState{4, 1102, 1102, 1, 1, 0.5f, 0.25f}};
  s.moldManagerProperties.molds = {MoldProperties{1, 0, 2, 3}};
  s.foodProperties = {120.0f, 2};
  s.dryerProperties = {1, 30.0f};

  // Setting the area that is already current is not a change and clears nothing.
  s.setSurveyAreaId(1);
  EXPECT_EQ(s.morvilStates.size(), 1u);
  EXPECT_EQ(s.moldManagerProperties.molds.size(), 1u);
  EXPECT_FLOAT_EQ(s.foodProperties.remainingTime, 120.0f);

  s.setSurveyAreaId(2);
  EXPECT_EQ(s.surveyAreaId, 2u);
  EXPECT_TRUE(s.morvilStates.empty());
  EXPECT_TRUE(s.moldManagerProperties.molds.empty());
  // Only the remaining time is reset. The other food value stays 2, and the dryer keeps both of
  // its values.
  EXPECT_EQ(s.foodProperties, (FoodProperties{0.0f, 2}));
  EXPECT_EQ(s.dryerProperties, (DryerProperties{1, 30.0f}));
}

TEST_F(GameStateTest, AreaRecordsMedalsAndTrophies) {
  GameState& s = state();
  // Creating returns null when the record exists, as area 1 does in a fresh state, so the result
  // needs a check before use.
  EXPECT_EQ(s.createSurveyAreaState(1), nullptr);
  SurveyAreaState* two = s.getSurveyAreaStateCreateIfNotExist(2);
  ASSERT_NE(two, nullptr);
  // The same pointer comes back: an existing record is returned and not replaced.
  EXPECT_EQ(s.getSurveyAreaStateCreateIfNotExist(2), two);
  EXPECT_TRUE(s.isThereNewSurveyArea());
  // Assigning the flags outright removes New as well, which is why no new area is found below.
  two->flags = SurveyAreaState::Medal | SurveyAreaState::Trophy;
  s.surveyAreaStates.at(1).flags = SurveyAreaState::Medal;
  EXPECT_FALSE(s.isThereNewSurveyArea());
  // Area 2 counts in both totals, so two medals and one trophy add up to 3.
  EXPECT_EQ(s.getNumberOfMedals(), 2u);
  EXPECT_EQ(s.getNumberOfTrophies(), 1u);
  EXPECT_EQ(s.getNumberOfMedalsAndTrophies(), 3u);
  // A plain lookup gives null for an area without a record.
  EXPECT_EQ(s.getSurveyAreaState(9), nullptr);
}

TEST_F(GameStateTest, CommonFlagsAndLastUpdate) {
  EXPECT_FALSE(state().isCommonFlagSet(130));
  state().setCommonFlag(130);
  EXPECT_TRUE(state().isCommonFlagSet(130));
  // Bit 130 lies in word 2, since 130 = 2 * 64 + 2, so three words are stored.
  EXPECT_EQ(state().commonFlags.words.size(), 3u);
  state().unsetCommonFlag(130);
  EXPECT_FALSE(state().isCommonFlagSet(130));
  advance(77);
  state().setLastUpdateDateToNow();
  EXPECT_EQ(state().lastUpdateDate, now());
}

}  // namespace
