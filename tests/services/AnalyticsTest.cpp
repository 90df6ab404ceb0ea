// Analytics events named after creatures and areas, on the sample pack's tables.

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "platform/firebase/FirebaseControl.h"
#include "services/AnalyticsUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using firebase::FirebaseControl;
using qfglib::AnalyticsUtils;
using standin::Call;

Call logEvent(std::vector<standin::Arg> args) { return Call{"analytics::LogEvent", std::move(args)}; }

class AnalyticsTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    FirebaseControl::reset();
    savedZvk_ = GameState::getInstance()->zvkHarvestAreas;
    savedLang_ = LocalizeManager::getInstance()->getLangType();
  }
  void TearDown() override {
    GameState::getInstance()->zvkHarvestAreas = savedZvk_;
    LocalizeManager::getInstance()->setLangType(savedLang_);
    FirebaseControl::reset();
    WritableFolderTest::TearDown();
  }

  // The one event sent since the last call, or none.
  std::optional<Call> sent() {
    // A copy, because the log is emptied on the next line. Emptying it on every call lets one test
    // check several events in turn.
    const auto calls = FirebaseControl::log().calls();
    FirebaseControl::clearLog();
    // Not fatal: with two or more events the test is marked failed, and the last one is still
    // returned for comparison.
    EXPECT_LE(calls.size(), 1u);
    if (calls.empty()) return std::nullopt;
    return calls.back();
  }

 private:
  std::map<uint32_t, uint32_t> savedZvk_;
  LocalizeManager::LangType savedLang_{};
};

TEST_F(AnalyticsTest, HarvestEventsByCreature) {
  // Two keys, hence "kinds" 2 in the 9001 row. The mapped values 1 and 3 play no part in that
  // number.
  GameState::getInstance()->zvkHarvestAreas = {{9001, 1}, {9002, 3}};
  const std::string s = "morvil_name";
  struct Row {
    unsigned int id;
    std::optional<Call> event;
  };
  // The suffix is the id's remainder by 100: 1101 gives (1), 1203 gives (3), and 1500 leaves 0 and
  // gets none.
  const Row rows[] = {
      {100, logEvent({std::string("harvest_normal")})},  // has a name, still sent without one
      {1500, logEvent({std::string("harvest_rare"), s, std::string("ホシタケ")})},  // multiple of 100: no suffix
      {1101, logEvent({std::string("harvest_rare"), s, std::string("カギタケ(1)")})},
      {1203, logEvent({std::string("harvest_mutant"), s, std::string("キラタケ(3)")})},
      {9001,
       logEvent({std::string("harvest_zvk"), s, std::string("マボロシタケ(1)"), std::string("kinds"), int32_t{2}})},
      {4242, std::nullopt},  // no entry
  };
  for (const Row& row : rows) {
    AnalyticsUtils::sendHarvestEvent(row.id);
    // For 4242 the expected value is an empty optional, so the row passes only if nothing at all
    // was logged.
    EXPECT_EQ(sent(), row.event) << row.id;
  }
}

TEST_F(AnalyticsTest, NamesAreJapaneseWhateverTheLanguage) {
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  AnalyticsUtils::sendMorvilEvent("share_maikin", 1203);
  EXPECT_EQ(sent(), logEvent({std::string("share_maikin"), std::string("morvil_name"), std::string("キラタケ(3)")}));
  AnalyticsUtils::sendSurveyAreaEvent("share_medal", 1);
  EXPECT_EQ(sent(), logEvent({std::string("share_medal"), std::string("sa_name"), std::string("はじまりの森")}));
  AnalyticsUtils::sendShareLicenseEvent(1500, 2);
  EXPECT_EQ(sent(), logEvent({std::string("share_license"), std::string("morvil_name"), std::string("ホシタケ"),
                              std::string("sa_name"), std::string("きりの谷")}));
}

TEST_F(AnalyticsTest, UnknownCreaturesSendNothingAndUnlistedAreasAnEmptyName) {
  AnalyticsUtils::sendMorvilEvent("share_maikin", 4242);
  AnalyticsUtils::sendShareLicenseEvent(4242, 1);
  // One check covers both calls above, since either of them would have left an entry in the log.
  EXPECT_EQ(sent(), std::nullopt);
  AnalyticsUtils::sendSurveyAreaEvent("share_trophy", 777777);
  EXPECT_EQ(sent(), logEvent({std::string("share_trophy"), std::string("sa_name"), std::string()}));
}

}  // namespace
