// The rank table read from the sample pack.

#include "data/DrRankData.h"
#include "tests/data/DataTableTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using DrRankDataTest = testsupport::DataTableTest;

// Has to match the number of ranks in the sample pack; the cases at and beyond the end are built
// from it.
constexpr uint32_t kRankCount = 5;

// The entry is rank - 1, held to the last one: rank 1 reads entry 0, and rank 10 would read entry
// 9 but gets entry 4.
TEST_F(DrRankDataTest, RankTitleClampsToTheLastEntryInUnsignedArithmetic) {
  const struct {
    uint32_t rank;
    const char* title;
  } cases[] = {
      {1, "見習い研究員"},
      {2, "研究員"},
      {kRankCount, "名誉研究員"},
      {0, "名誉研究員"},  // 0 - 1 wraps to the largest value
      {kRankCount + 5, "名誉研究員"},
      {0xFFFFFFFFu, "名誉研究員"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrRankData::getInstance()->getRankTitle(c.rank), c.title) << c.rank;
}

// The same instance is asked after each switch, so a title kept from an earlier language would
// fail.
TEST_F(DrRankDataTest, RankTitleFollowsTheLanguage) {
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  EXPECT_EQ(DrRankData::getInstance()->getRankTitle(1), "見習研究員");
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhcn);
  EXPECT_EQ(DrRankData::getInstance()->getRankTitle(1), "见习研究员");
}

// Id 9099 shows that the number comes from the table and not from the id, and that two digits are
// only a minimum.
TEST_F(DrRankDataTest, IndexNamePrintsAtLeastTwoDigits) {
  const struct {
    uint32_t id;
    const char* label;
  } cases[] = {
      {9001, "ZVK-01"},  {9002, "ZVK-02"},
      {9099, "ZVK-123"}, {1101, ""},  // a creature of the table, not of the ZVK index
      {0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DrRankData::getInstance()->getMorvilIndexName(c.id), c.label) << c.id;
}

TEST_F(DrRankDataTest, ZvkIdsAreACopyOfTheFirstRanksCandidates) {
  EXPECT_EQ(DrRankData::getInstance()->getZvkIds(), (std::vector<uint32_t>{9001, 9002}));
}

// The pack always has ranks; a table without any must not index entry -1.
TEST_F(DrRankDataTest, TableWithoutRanksGivesEmptyResults) {
  flatbuffers::FlatBufferBuilder fbb;
  fbb.Finish(GameData::DrRank::CreateRoot(
      fbb, fbb.CreateVector(std::vector<flatbuffers::Offset<GameData::DrRank::RankEntry>>{})));
  testsupport::TempDir dir;
  const std::string path = dir.path() + "rk.bin";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the table reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(fbb.GetBufferPointer()), fbb.GetSize());

  const DrRankData empty(path);
  EXPECT_EQ(empty.getRankTitle(0), "");
  EXPECT_EQ(empty.getRankTitle(1), "");
  EXPECT_TRUE(empty.getZvkIds().empty());
}

TEST_F(DrRankDataTest, MissingFileGivesEmptyResults) {
  // Keeps the output about the missing file out of the test log; its text is not checked.
  testing::internal::CaptureStderr();
  const DrRankData missing("gd/none.bin");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(missing.getRankTitle(1), "");
  EXPECT_EQ(missing.getMorvilIndexName(9001), "");
  EXPECT_TRUE(missing.getZvkIds().empty());
}

}  // namespace
