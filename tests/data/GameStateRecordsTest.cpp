/*
 * Pins down how single records progress, mostly without going through GameState::harvest. Each
 * ladder row presets a MorvilSurveyState, harvests it once per expected stage and compares the
 * record, the global points and the reports sent. The area tests do the same for SurveyAreaState,
 * whose flags and creature records depend on the sample pack's tables, and the last test fixes how
 * BitFlag grows. Points and reports live in the state and reporter of the fixture, so a record's
 * harvest has effects outside the record.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/BitFlag.h"
#include "data/MorvilSurveyState.h"
#include "data/SurveyAreaState.h"
#include "tests/data/StateTestSupport.h"

namespace {

using statetest::GameStateTest;

// Sample pack creatures: 1101 key (stages 3,4,5,6,7,8; 10 points), 1102 ordinary (stage2..6 = 1..5;
// 10 points), 100 ordinary (stage2 = 5), 1999 without thresholds, 9001 ZVK.
constexpr uint32_t kKey = 1101;
constexpr uint32_t kPlain = 1102;
constexpr uint32_t kSlow = 100;
constexpr uint32_t kNoThresholds = 1999;
constexpr uint32_t kZvk = 9001;
constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();

struct LadderRow {
  const char* what;
  uint32_t id;
  int presetProgress;  // -1: as constructed
  uint32_t presetCount;
  uint32_t presetFlags;
  // The length of this list is also the number of harvests made.
  std::vector<int> progressAfterEach;
  // Reaching stage 2 sets 0x10, stage 3 sets 0x20 and so on up to 0x100 for stage 6; 0x8 is the
  // key bonus. So 0x48 is the bonus plus stage 4.
  uint32_t flagsAfter;
  uint32_t countAfter;
  uint32_t pointsPaid;
  bool stepsTo5;  // the "dr_point" report goes out with the step, even for 0 points
};

class StageLadderTest : public GameStateTest, public ::testing::WithParamInterface<LadderRow> {};

TEST_P(StageLadderTest, ClimbsOneStagePerHarvestAndPaysPointsOnce) {
  const LadderRow& row = GetParam();
  MorvilSurveyState survey(row.id);
  // The constructor picks the first stage, 0 for a key kind and 1 for an ordinary one; -1 keeps
  // that choice.
  if (row.presetProgress >= 0) survey.surveyProgress = static_cast<uint8_t>(row.presetProgress);
  survey.count = row.presetCount;
  survey.flags = row.presetFlags;
  // A balance other than 0 shows that points are added to it and do not replace it.
  state().drPoint = 5;

  std::vector<int> progress;
  for (size_t i = 0; i < row.progressAfterEach.size(); ++i) {
    survey.harvest();
    progress.push_back(survey.surveyProgress);
  }
  EXPECT_EQ(progress, row.progressAfterEach);
  EXPECT_EQ(survey.flags, row.flagsAfter);
  EXPECT_EQ(survey.count, row.countAfter);
  EXPECT_EQ(state().drPoint, 5 + row.pointsPaid);

  // Stays empty for rows that do not step to stage 5, so an unexpected report fails the comparison
  // too.
  std::vector<statetest::Report> expected;
  if (row.stepsTo5) {
    expected.push_back({"dr_point",
                        {{"points_received", std::to_string(row.pointsPaid)},
                         {"chousachi", ""},
                         {"current_points", std::to_string(5 + row.pointsPaid)}}});
  }
  EXPECT_EQ(reporter_.reports, expected);
}

// For the key kind the third harvest meets threshold 3 and gives stage 1, the eighth meets 8 and
// gives stage 6, and the ninth only counts. With a count of 100 the record still climbs a single
// stage. At the maximum the count stays put; wrapping to 0 would put it below the thresholds and
// stop the climb.
INSTANTIATE_TEST_SUITE_P(
    Rows, StageLadderTest,
    ::testing::Values(
        // A key kind waits at stage 0 until stage1 is reached; that step sets only the key bonus.
        LadderRow{"key kind from the start", kKey, -1, 0, 0, {0, 0, 1, 2, 3, 4, 5, 6, 6}, 0x1F8, 9, 10, true},
        LadderRow{"key kind two harvests", kKey, -1, 0, 0, {0, 0}, 0, 2, 0, false},
        LadderRow{"plain kind starts at 1", kPlain, -1, 0, 0, {2, 3, 4, 5, 6, 6}, 0x1F0, 6, 10, true},
        LadderRow{"plain kind below stage2", kSlow, -1, 0, 0, {1, 1, 1, 1, 2}, 0x10, 5, 0, false},
        LadderRow{
            "zero thresholds climb every harvest", kNoThresholds, -1, 0, 0, {2, 3, 4, 5, 6, 6}, 0x1F0, 6, 0, true},
        LadderRow{"one step even far above", kPlain, 1, 100, 0, {2}, 0x10, 101, 0, false},
        LadderRow{"count held at the maximum", kPlain, 1, kMax, 0, {2, 3}, 0x30, kMax, 0, false},
        LadderRow{"points paid once at 4 to 5", kPlain, 4, 3, 0x70, {5, 6, 6, 6}, 0x1F0, 7, 10, true},
        // A key kind lacking its key bonus gets it with a later step, never without one.
        LadderRow{"key bonus added with a step", kKey, 3, 5, 0, {4}, 0x48, 6, 0, false},
        LadderRow{"key bonus not added without a step", kKey, 3, 0, 0, {3}, 0, 1, 0, false}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must
      // differ within the suite.
      std::string name = info.param.what;
      for (char& c : name) {
        // The cast matters because std::isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(GameStateTest, SurveyProgressRatioIsCountOverTheLastThreshold) {
  MorvilSurveyState key(kKey);  // stage6 = 8
  // 2 of 8 gives 0.25, and 20 of 8 is capped at 1. A last threshold of 0 counts as complete, which
  // avoids dividing by zero.
  key.count = 2;
  EXPECT_FLOAT_EQ(key.getSurveyProgressRatio(), 0.25f);
  key.count = 20;
  EXPECT_FLOAT_EQ(key.getSurveyProgressRatio(), 1.0f);
  MorvilSurveyState none(kNoThresholds);
  EXPECT_FLOAT_EQ(none.getSurveyProgressRatio(), 1.0f);
}

TEST_F(GameStateTest, NewAreaRecordsAreLockedWhenTheyHaveAPrice) {
  struct Row {
    uint32_t id;
    uint32_t flags;
  } rows[] = {{1, SurveyAreaState::New},                              // listed, price 0
              {3, SurveyAreaState::New | SurveyAreaState::Locked},    // listed, price 30
              {777, SurveyAreaState::New | SurveyAreaState::Locked},  // unlisted
              {0, SurveyAreaState::New | SurveyAreaState::Locked}};   // the reading default
  // Locked is left out only for the listed area with price 0; an id without a table entry is
  // treated like one with a price.
  for (const Row& row : rows) {
    const SurveyAreaState area(row.id);
    EXPECT_EQ(area.flags, row.flags) << row.id;
    EXPECT_EQ(area.visits, 0u);
    EXPECT_EQ(area.level, 1u);
    EXPECT_EQ(area.nutrients, 0u);
    EXPECT_TRUE(area.morvilHarvestStates.empty());
  }
}

TEST_F(GameStateTest, AreaHarvestTracksNewCreaturesButNotTheZvkSet) {
  SurveyAreaState area(1);
  // The result says whether the creature is new to this area. A ZVK or unlisted id gives false and
  // leaves no record behind.
  EXPECT_FALSE(area.harvest(kZvk));
  EXPECT_FALSE(area.harvest(123456));  // unlisted
  EXPECT_TRUE(area.morvilHarvestStates.empty());

  EXPECT_TRUE(area.harvest(kPlain));
  EXPECT_TRUE(area.isMorvilHarvested(kPlain));
  EXPECT_TRUE(area.isNewMorvil(kPlain));
  EXPECT_TRUE(area.isNewMorvilAvailable());
  // Identifying clears the new mark of an existing record. It must not create one, or kSlow would
  // count as harvested.
  area.identify(kPlain);
  area.identify(kSlow);  // no record: nothing
  EXPECT_FALSE(area.isMorvilHarvested(kSlow));
  // A repeated harvest raises the count to 2 but does not bring the new mark back.
  EXPECT_FALSE(area.harvest(kPlain));
  EXPECT_EQ(area.morvilHarvestStates.at(kPlain).count, 2u);
  EXPECT_FALSE(area.isNewMorvilAvailable());
}

TEST_F(GameStateTest, LevelMaximumFollowsTheAreaParameters) {
  SurveyAreaState area(1);  // three levels in the sample pack
  area.level = 2;
  EXPECT_FALSE(area.isLevelMaximum());
  area.level = 3;
  EXPECT_TRUE(area.isLevelMaximum());
}

TEST(BitFlagTest, GrowsOnWritesOnlyAndNeverShrinks) {
  BitFlag flags;
  EXPECT_FALSE(flags.test(200));
  EXPECT_TRUE(flags.words.empty());
  flags.set(200);
  // Bit 200 is bit 8 of word 3, since 200 = 3 * 64 + 8, so four words are needed. Testing it
  // beforehand answered false without growing.
  EXPECT_EQ(flags.words.size(), 4u);
  EXPECT_TRUE(flags.test(200));
  EXPECT_EQ(flags.words[3], uint64_t{1} << 8);
  flags.clear(200);
  EXPECT_EQ(flags.words.size(), 4u);
  flags.clear(400);  // clearing beyond the end grows too
  // 400 / 64 is 6, so word 6 must exist and the size becomes seven.
  EXPECT_EQ(flags.words.size(), 7u);
  // Bits 0 and 63 are the two ends of the first word and must not reach into the next.
  flags.set(0);
  flags.set(63);
  EXPECT_EQ(flags.words[0], 0x8000000000000001ull);
}

}  // namespace
