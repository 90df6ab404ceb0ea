// The key-creature dialog: its label hides the name until the first harvest, the harvest count of
// the first stage, ids without an entry, and the dialog factory's string form.

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilDataUtils.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/KeyMorvilDialog.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testdialogs::DialogFixture;

// The sample pack's key creature: first stage at 3 harvests, named "钥匙菇" in simplified Chinese.
constexpr uint32_t kKeyMorvil = 1101;
// An entry without a threshold table.
constexpr uint32_t kNoThreshold = 1999;

// Game state and language belong to singletons that outlive a test. The fixture sets both before
// each test, so the expected sentences can be written out in Chinese, and puts them back
// afterwards for whatever runs next in the process.
class KeyMorvilDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GameState::getInstance()->initialize();
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhcn);
  }
  void TearDown() override {
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    GameState::getInstance()->initialize();
    DialogFixture::TearDown();
  }

  // Expects the message to fit on one page. A failed EXPECT doesn't end the function, so the
  // second look at the page list keeps an empty one from being indexed.
  static std::string text(const KeyMorvilDialog* dialog) {
    EXPECT_EQ(dialog->getPages().size(), 1u);
    return dialog->getPages().empty() ? "" : dialog->getPages()[0].text;
  }
};

TEST_F(KeyMorvilDialogTest, TheNameStaysHiddenUntilTheFirstHarvest) {
  GameState* state = GameState::getInstance();
  // Taken for the survey area in the game state instead of being written out, so the expected text
  // follows the area the state holds.
  const std::string indexLabel = MorvilDataUtils::getMorvilIndexName(kKeyMorvil, state->surveyAreaId);
  ASSERT_FALSE(indexLabel.empty());

  KeyMorvilDialog* never = KeyMorvilDialog::create(kKeyMorvil, recorder());
  ASSERT_NE(never, nullptr);
  // The sentence is built from the first stage's count, 3, and the label, which is the index name
  // as long as nothing has been harvested.
  EXPECT_EQ(text(never), "收获3只" + indexLabel + "就能打开锁。");

  // A record with no harvest yet still hides the name.
  state->morvilSurveyStates[kKeyMorvil].count = 0;
  EXPECT_EQ(KeyMorvilDialog::getMorvilLabel(kKeyMorvil), indexLabel);

  // One harvest is enough to show the name, although the first stage needs 3. The sentence below
  // still says 3: it gives the threshold, not what remains.
  state->morvilSurveyStates[kKeyMorvil].count = 1;
  KeyMorvilDialog* harvested = KeyMorvilDialog::create(kKeyMorvil, recorder());
  ASSERT_NE(harvested, nullptr);
  EXPECT_EQ(text(harvested), "收获3只钥匙菇就能打开锁。");

  // The label is looked up in the current language on each call, so the switch takes effect
  // without a new set-up.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  EXPECT_EQ(KeyMorvilDialog::getMorvilLabel(kKeyMorvil), "鑰匙菇");
}

TEST_F(KeyMorvilDialogTest, TheCountIsTheFirstStagesThreshold) {
  EXPECT_EQ(KeyMorvilDialog::getHarvestCount(kKeyMorvil), "3");
  // A missing threshold table gives the digit 0, so the sentence still has a number in it.
  EXPECT_EQ(KeyMorvilDialog::getHarvestCount(kNoThreshold), "0");
  KeyMorvilDialog* dialog = KeyMorvilDialog::create(kNoThreshold, recorder());
  ASSERT_NE(dialog, nullptr) << "an entry without thresholds still shows";
  EXPECT_NE(text(dialog).find("收获0只"), std::string::npos);
}

TEST_F(KeyMorvilDialogTest, CloseAndBackReportZeroAndChangeNothing) {
  // Both ways of closing must report the same result, so a caller can't tell them apart.
  for (const bool useBackKey : {false, true}) {
    results.clear();
    KeyMorvilDialog* dialog = KeyMorvilDialog::create(kKeyMorvil, recorder());
    ASSERT_TRUE(DialogUtils::showAsModal(dialog));
    EXPECT_NE(dialog->getUiTable().find("button_close"), nullptr);
    EXPECT_EQ(dialog->getUiTable().find("button_yes"), nullptr);
    frameUntilOpen(dialog);
    if (useBackKey) {
      backKey();
    } else {
      tapNode(dialog, "button_close");
    }
    frameUntilGone(dialog);
    EXPECT_EQ(results, std::vector<int>{0}) << "back " << useBackKey;
  }
  // A null record shows that the dialog only read the state. Looking the id up with operator[] on
  // the survey map, as the first test does, would insert a record and spoil this check.
  EXPECT_EQ(GameState::getInstance()->getMorvilSurveyState(kKeyMorvil), nullptr);
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(KeyMorvilDialogTest, AnIdWithoutAnEntryMakesNoDialog) {
  // 1100 lies just below the key creature's 1101, so a lookup that took the nearest entry would be
  // noticed.
  for (const uint32_t id : {0u, 1100u, 99999u}) {
    EXPECT_EQ(KeyMorvilDialog::create(id, recorder()), nullptr) << id;
    EXPECT_EQ(KeyMorvilDialog::getMorvilLabel(id), "") << id;
  }
  // The null from create can go straight into showAsModal, which then returns false and leaves the
  // modal layer empty.
  EXPECT_FALSE(DialogUtils::showAsModal(KeyMorvilDialog::create(99999, recorder())));
  EXPECT_TRUE(scene->isModalLayerEmpty());
  // Half a second of frames, so that a late callback would show up in the results.
  frame(30);
  EXPECT_TRUE(results.empty());
}

TEST_F(KeyMorvilDialogTest, TheFactoryReadsTheIdAsDecimalDigits) {
  // The leading zero must not switch the base: read as octal, 01101 would be 577 instead of 1101.
  for (const std::string id : {"1101", "01101"}) {
    auto* dialog = dynamic_cast<KeyMorvilDialog*>(DialogFactory::createDialog({"KeyMorvil", id}, recorder()));
    ASSERT_NE(dialog, nullptr) << id;
    EXPECT_EQ(text(dialog), "收获3只" + KeyMorvilDialog::getMorvilLabel(kKeyMorvil) + "就能打开锁。");
  }
  // 4294968397 is 1101 plus 2^32: no wrap-around onto the key creature.
  const std::vector<std::string> rejected{"", "abc", "-1", "+1101", " 1101", "1101 ", "1101x", "0x44d", "4294968397"};
  // The whole string has to be digits that fit the id's range. Signs, spaces on either side,
  // trailing letters and a hex prefix each refuse it, instead of the readable part being taken.
  for (const auto& id : rejected) {
    EXPECT_EQ(DialogFactory::createDialog({"KeyMorvil", id}, recorder()), nullptr) << '"' << id << '"';
  }
  // The id may also be absent altogether; the factory must not read past the end of the list.
  EXPECT_EQ(DialogFactory::createDialog({"KeyMorvil"}, recorder()), nullptr);
}

}  // namespace
