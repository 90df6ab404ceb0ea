// The interface string table and its placeholder rule.

#include "data/StringTableData.h"
#include "tests/data/DataTableTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StringTableDataTest = testsupport::DataTableTest;
using Args = std::vector<std::string>;

// Arguments are applied in index order, each to the text as the earlier ones left it. For "%{1}
// %{0}" with "%{1}" and "b", argument 0 gives "%{1} %{1}", then argument 1 replaces the first of
// the two, giving "b %{1}". The closing brace is part of the match, so "%{1}" is not found inside
// "%{10}".
TEST(PlaceholderTest, EachArgumentFillsTheFirstOccurrenceOfItsPlaceholder) {
  const struct {
    const char* text;
    Args arguments;
    const char* filled;
  } cases[] = {
      {"%{0}/%{1} %{0}", {"3", "5"}, "3/5 %{0}"},
      {"%{0} and %{1}", {"a", "b", "extra"}, "a and b"},  // extra arguments are ignored
      {"%{0} and %{1}", {"a"}, "a and %{1}"},             // missing ones leave the placeholder
      {"%{1}", {"%{1}", "x"}, "x"},                       // skipped index, then the first occurrence
      {"<%{0}>", {"%{1}", "deep"}, "<deep>"},             // argument 0 brings %{1}, filled by argument 1
      {"%{1} %{0}", {"%{1}", "b"}, "b %{1}"},             // the first %{1} of the text as changed so far
      {"%{10}%{1}", {"", "one"}, "%{10}one"},
      {"none", {"a"}, "none"},
      {"", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StringTableData::fillPlaceholders(c.text, c.arguments), c.filled) << c.text;
}

TEST_F(StringTableDataTest, TextOfAKeyInTheCurrentLanguage) {
  const auto* table = StringTableData::getInstance();
  EXPECT_EQ(table->getString("TEST_ARGS", {"3", "5"}), "3/5 %{0}");
  EXPECT_EQ(table->getString("MORVIL_UNIT"), "匹");
  EXPECT_EQ(table->getString("BUY_SURVEY_AREA_DR_RANK_CONDITION", {"3", "50"}), "ランク3と50ポイントが必要です");
  // The table pointer was fetched before the switch and still gives the new language, so the
  // language is looked up on each call.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhcn);
  EXPECT_EQ(table->getString("MORVIL_UNIT"), "只");
  EXPECT_EQ(table->getString("BUY_SURVEY_AREA_DR_RANK_CONDITION", {"3", "50"}), "需要等级3与50点");
}

TEST_F(StringTableDataTest, MissingKeyOrLanguageGivesEmptyText) {
  const auto* table = StringTableData::getInstance();
  EXPECT_EQ(table->getString("TEST_JA_ONLY"), "日本語だけ");
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  // There is no fallback to Japanese: a text absent from the current language comes back empty.
  EXPECT_EQ(table->getString("TEST_JA_ONLY"), "");
  EXPECT_EQ(table->getString("NO_SUCH_KEY"), "");
  // A lower-case spelling of a key used in the test above finds nothing.
  EXPECT_EQ(table->getString("morvil_unit"), "");
  EXPECT_EQ(table->getString(""), "");
}

}  // namespace
