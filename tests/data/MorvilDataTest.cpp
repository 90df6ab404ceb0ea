// The creature table read from the sample pack.

#include "data/MorvilData.h"
#include "tests/data/DataTableTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using MorvilDataTest = testsupport::DataTableTest;

TEST_F(MorvilDataTest, EntriesAreFoundByBisectionAndOnlyForListedIds) {
  // The unlisted ids cover each way a search can miss: 0 and 0xFFFFFFFF at the ends of the range,
  // 150 and 1150 in gaps between listed ids, and 9003 just after the listed 9002. A miss must give
  // null, not the nearest entry.
  const struct {
    uint32_t id;
    bool listed;
  } cases[] = {
      {0, false},   {100, true},  {150, false}, {200, true},   {1101, true},         {1150, false},
      {1999, true}, {9001, true}, {9002, true}, {9003, false}, {0xFFFFFFFFu, false},
  };
  const auto* table = MorvilData::getInstance();
  for (const auto& c : cases) {
    const auto* entry = table->getMorvilEntry(c.id);
    ASSERT_EQ(entry != nullptr, c.listed) << c.id;
    if (entry) {
      // A non-null result is not enough: a search that stops on a neighbour would pass the check
      // above and fail here.
      EXPECT_EQ(entry->id(), c.id);
    }
  }
}

TEST_F(MorvilDataTest, KeyCreatureIsOneWithAFirstStageThreshold) {
  const auto* table = MorvilData::getInstance();
  // isKeyMorvil accepts null, so a lookup result can be passed straight in without a check.
  EXPECT_TRUE(MorvilData::isKeyMorvil(table->getMorvilEntry(1101)));
  EXPECT_FALSE(MorvilData::isKeyMorvil(table->getMorvilEntry(1102)));  // stage1 absent
  EXPECT_FALSE(MorvilData::isKeyMorvil(table->getMorvilEntry(1999)));  // no threshold at all
  EXPECT_FALSE(MorvilData::isKeyMorvil(nullptr));
}

TEST_F(MorvilDataTest, AbsentFieldsReadAsZeroOrNone) {
  const auto* plain = MorvilData::getInstance()->getMorvilEntry(1102);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->mutation(), nullptr);  // never mutates
  // An absent number reads as 0, so a caller cannot tell it from a stored 0; absent nested fields
  // read as null and must be tested before use.
  EXPECT_EQ(plain->kind(), 0);
  EXPECT_FALSE(plain->sowsSpores());
  EXPECT_EQ(plain->mutationHint(), nullptr);

  const auto* mutating = MorvilData::getInstance()->getMorvilEntry(1103);
  ASSERT_NE(mutating, nullptr);
  ASSERT_NE(mutating->mutation(), nullptr);
  EXPECT_EQ(mutating->mutation()->targetId(), 1104);
  EXPECT_EQ(mutating->mutation()->slotKind(), 1);
}

TEST_F(MorvilDataTest, NameInAMissingLanguageIsEmptyNotAnotherLanguage) {
  auto* languages = LocalizeManager::getInstance();
  const auto* jaOnly = MorvilData::getInstance()->getMorvilEntry(1999);
  ASSERT_NE(jaOnly, nullptr);
  // Shows that the entry does have a name, so the next result comes from the missing language and
  // not from a missing field.
  EXPECT_FALSE(languages->getLocalizedString(jaOnly->name(), "ja").empty());
  EXPECT_EQ(languages->getLocalizedString(jaOnly->name(), "zhtw"), "");
  EXPECT_EQ(languages->getLocalizedString(jaOnly->memo1(), "ja"), "");  // no memo at all

  languages->setLangType(LocalizeManager::LangType::Zhcn);
  EXPECT_EQ(languages->getLocalizedString(jaOnly->name(), ""), "");
  // A positive case under the same language setting: 1101 has a name in it, so the result for 1999
  // comes from that entry and not from the switch.
  const auto* named = MorvilData::getInstance()->getMorvilEntry(1101);
  EXPECT_EQ(languages->getLocalizedString(named->name(), ""), "钥匙菇");
}

TEST_F(MorvilDataTest, MissingFileReadsAsAnEmptyTable) {
  // The capture starts before construction because the constructor itself reports the file it
  // cannot open; the report must name the path.
  testing::internal::CaptureStderr();
  const MorvilData missing("gd/none.bin");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gd/none.bin"), std::string::npos);
  // Id 100 is listed in the sample pack, so null here comes from the missing file.
  EXPECT_EQ(missing.getMorvilEntry(100), nullptr);
}

}  // namespace
