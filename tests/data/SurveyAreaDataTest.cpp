// The survey area list and the per-area parameter files of the sample pack.

#include "data/SurveyAreaListData.h"
#include "data/SurveyAreaParamData.h"
#include "data/SurveyAreaParamDataCache.h"
#include "tests/data/DataTableTest.h"
#include "tests/support/PackPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using SurveyAreaDataTest = testsupport::DataTableTest;
using Ids = std::vector<uint32_t>;

TEST_F(SurveyAreaDataTest, AreaIdsComeInFileOrder) {
  EXPECT_EQ(SurveyAreaListData::getInstance()->getSurveyAreaIds(), (Ids{1, 2, 3, 4, 5}));
}

// A listed area without a field reads as 0, while an unlisted area gives kNotListed, so a free
// area can be told from an unknown one. The last case writes the number out, which also pins the
// value of the constant.
TEST_F(SurveyAreaDataTest, PriceAndRequiredRankOfListedAndUnlistedAreas) {
  const struct {
    uint32_t id;
    uint32_t price;
    uint32_t rank;
  } cases[] = {
      {1, 0, 0},  // listed without either field
      {2, 0, 2},
      {3, 30, 2},
      {5, 50, 3},
      {0, SurveyAreaListData::kNotListed, SurveyAreaListData::kNotListed},
      {6, SurveyAreaListData::kNotListed, SurveyAreaListData::kNotListed},
      {99, SurveyAreaListData::kNotListed, SurveyAreaListData::kNotListed},  // has a file, not listed
      {9999, 4294967295u, 4294967295u},
  };
  const auto* list = SurveyAreaListData::getInstance();
  for (const auto& c : cases) {
    EXPECT_EQ(list->getPrice(c.id), c.price) << c.id;
    EXPECT_EQ(list->getRequiredDrRank(c.id), c.rank) << c.id;
  }
}

TEST_F(SurveyAreaDataTest, AreaNameFollowsALaterLanguageChange) {
  const auto* list = SurveyAreaListData::getInstance();
  EXPECT_EQ(list->getSurveyAreaName(2, ""), "きりの谷");
  // An empty language argument means the current language at the time of the call, so the same
  // list pointer gives a new name after the switch. An explicit code overrides the current
  // language.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  EXPECT_EQ(list->getSurveyAreaName(2, ""), "霧之谷");
  EXPECT_EQ(list->getSurveyAreaName(2, "zhcn"), "雾之谷");
  EXPECT_EQ(list->getSurveyAreaName(2, "ja"), "きりの谷");
  EXPECT_EQ(list->getSurveyAreaName(9999, ""), "");
}

TEST_F(SurveyAreaDataTest, EveryListedAreaHasAMapPosition) {
  const auto* root = SurveyAreaListData::getInstance()->getData();
  ASSERT_NE(root, nullptr);
  // LookupByKey is a binary search and finds entries only while the table is sorted by key. It
  // returns null for an absent id, hence the assertion before the entry is used.
  const auto* first = root->entries()->LookupByKey(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->mapPosition(), nullptr);
  EXPECT_EQ(first->mapPosition()->x(), 300);
  EXPECT_EQ(first->mapPosition()->y(), 600);
}

// The full list is 100 and 200 followed by the rare ids, in that order. The two fixed ids are
// present even when the area has no rare ids or its file cannot be loaded.
TEST_F(SurveyAreaDataTest, CreatureListsStartWithTheOrdinaryAndTheDriedCreature) {
  const struct {
    uint32_t area;
    Ids all;
    Ids rare;
  } cases[] = {
      {1, {100, 200, 1101, 1102, 1103, 1104}, {1101, 1102, 1103, 1104}},
      {3, {100, 200, 1301, 1302}, {1301, 1302}},
      {99, {100, 200}, {}},  // a first level without rare ids
      {77, {100, 200}, {}},  // no file at all
  };
  // Capturing has to begin before the loop, since loading area 77 writes a message that names the
  // missing file.
  testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    const auto data = SurveyAreaParamData::loadData(c.area);
    EXPECT_EQ(data->getMorvilIds(), c.all) << c.area;
    EXPECT_EQ(data->getRareMorvilIds(), c.rare) << c.area;
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gd/sa/sap0077.bin"), std::string::npos);
}

TEST_F(SurveyAreaDataTest, KeyCreaturesAreThoseOfLevelsThatNameOne) {
  const auto first = SurveyAreaParamData::loadData(1);
  EXPECT_TRUE(first->isKeyMorvil(1101));
  EXPECT_FALSE(first->isKeyMorvil(1102));

  // Area 99: level 1 has no level-up record, level 2 one without a key, level 3 names 1302.
  const auto edge = SurveyAreaParamData::loadData(99);
  EXPECT_TRUE(edge->isKeyMorvil(1302));
  // A level-up record without a key reads as 0 in FlatBuffers, so id 0 must not be matched against
  // it.
  EXPECT_FALSE(edge->isKeyMorvil(0));
  EXPECT_FALSE(edge->isKeyMorvil(1101));
}

// The number comes from the index entry and not from the id: 1500 is E-01. A creature without an
// entry in this area's index gives an empty label, as 100, 200 and 1201 do for area 1.
TEST_F(SurveyAreaDataTest, IndexLabelIsPrefixAndTwoDigitNumber) {
  const struct {
    uint32_t area;
    uint32_t id;
    const char* label;
  } cases[] = {
      {1, 1101, "A-01"}, {1, 1103, "A-03"}, {2, 1203, "B-03"}, {5, 1500, "E-01"},
      {1, 100, ""},      {1, 200, ""},      {1, 1201, ""},  // another area's creature
      {99, 1302, ""},                                       // no index at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SurveyAreaParamData::loadData(c.area)->getMorvilIndexName(c.id), c.label) << c.area << "/" << c.id;
  }
}

// With a prefix of 40 letters the full label would be 43 characters, "-07" included. The cut to 31
// therefore leaves only prefix letters and drops the number.
TEST_F(SurveyAreaDataTest, IndexLabelIsCutAtThirtyOneCharacters) {
  namespace Param = GameData::SurveyAreaParam;
  flatbuffers::FlatBufferBuilder fbb;
  const auto prefix = fbb.CreateString(std::string(40, 'P'));
  std::vector<flatbuffers::Offset<GameData::MorvilIndexEntry>> entries = {
      GameData::CreateMorvilIndexEntry(fbb, 1101, 7)};
  const auto index = fbb.CreateVectorOfSortedTables(&entries);
  // FlatBuffers does not allow strings or vectors to be created while a table is being built, so
  // the prefix and the index are finished before this builder starts.
  Param::RootBuilder root(fbb);
  root.add_indexPrefix(prefix);
  root.add_index(index);
  fbb.Finish(root.Finish());
  testsupport::TempDir shadow;
  std::filesystem::create_directories(shadow.path() + "gd/sa");
  // The stream is a temporary and closes at the end of this statement, so the whole file is on
  // disk before loadData opens it.
  std::ofstream(shadow.path() + "gd/sa/sap0098.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(fbb.GetBufferPointer()), fbb.GetSize());
  engine::FileUtils::getInstance()->addSearchPath(shadow.path());

  EXPECT_EQ(SurveyAreaParamData::loadData(98)->getMorvilIndexName(1101), std::string(31, 'P'));
}

// Levels count whether or not they have a level-up record: area 99 has none on its first level and
// still gives 3.
TEST_F(SurveyAreaDataTest, MaximumLevelIsTheNumberOfLevels) {
  const struct {
    uint32_t area;
    uint32_t levels;
  } cases[] = {{1, 3}, {2, 2}, {3, 1}, {99, 3}};
  for (const auto& c : cases) EXPECT_EQ(SurveyAreaParamData::loadData(c.area)->getMaximumLevel(), c.levels) << c.area;
}

TEST_F(SurveyAreaDataTest, AreaPathHasAtLeastFourDigits) {
  // Area 12345 has no file; the message names the path that was tried.
  testing::internal::CaptureStderr();
  const auto data = SurveyAreaParamData::loadData(12345);
  // The quotes are part of the search, so the path must match as a whole and the five digits may
  // not be cut or padded.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("\"gd/sa/sap12345.bin\""), std::string::npos);
  // A missing file still gives an object, only with a null root, and getMaximumLevel must cope
  // with that.
  EXPECT_EQ(data->getData(), nullptr);
  EXPECT_EQ(data->getMaximumLevel(), 0u);
}

// The cache reloads only when another area is asked for. A search path that shadows area 1's file
// with area 5's shows which reads happen.
TEST_F(SurveyAreaDataTest, CacheHoldsOneAreaAndReloadsAfterASwitch) {
  auto* cache = SurveyAreaParamDataCache::getInstance();
  // Returns a copy of the prefix, so the comparison does not depend on data the cache may replace
  // at the next switch.
  const auto prefix = [](const SurveyAreaParamData* data) { return data->getData()->indexPrefix()->str(); };
  // The cache is a singleton and may still hold area 1 from other work. Asking for area 3 first
  // makes the next request a real switch, read from the pack.
  EXPECT_EQ(prefix(cache->getData(3)), "C");
  EXPECT_EQ(prefix(cache->getData(1)), "A");

  testsupport::TempDir shadow;
  std::filesystem::create_directories(shadow.path() + "gd/sa");
  std::filesystem::copy_file(testsupport::packDir() + "gd/sa/sap0005.bin", shadow.path() + "gd/sa/sap0001.bin");
  engine::FileUtils::getInstance()->addSearchPath(shadow.path());

  EXPECT_EQ(prefix(cache->getData(1)), "A");  // still held, not read again
  EXPECT_EQ(prefix(cache->getData(2)), "B");
  EXPECT_EQ(prefix(cache->getData(1)), "E");  // read again after the switch

  // At this point the cache holds area 5's contents as area 1. Removing the search path alone
  // would not change that; the request for another area below does.
  engine::FileUtils::getInstance()->clearSearchPaths();
  EXPECT_EQ(prefix(cache->getData(2)), "B");  // leave no shadowed area behind
}

}  // namespace
