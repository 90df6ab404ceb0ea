// The settings dialog on a scene base: volumes, language, the backup and restore entries and the
// restore code labels.

#include "backup/BackupDialog.h"
#include "backup/BackupWiring.h"
#include "backup/PreferencesDialog.h"
#include "backup/RestoreInputDialog.h"
#include "data/LocalizeManager.h"
#include "data/PreferencesState.h"
#include "platform/engine/Label.h"
#include "tests/backup/BackupDialogFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <optional>

namespace backuptest {
namespace {

// Adds opening the settings and reading their widgets to the backup fixture. The tests change
// singletons that outlive them, which is why TearDown puts the reload factory, language and
// preferences back.
class PreferencesDialogTest : public BackupDialogFixture {
 protected:
  void TearDown() override {
    // A test's factory may capture its local variables by reference, so it must not stay
    // registered after the test.
    setPreferencesReloadSceneFactory({});
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    // The row without a stored block erases the preferences, and a failed ASSERT leaves the test
    // before they are added again. Later tests would then find none.
    if (!preferences()) GameState::getInstance()->addExtraState(std::make_unique<PreferencesState>());
    BackupDialogFixture::TearDown();
  }

  // Gives null, with a failure already recorded, when no settings dialog is on top, so callers
  // assert on the result before using it. Frames run until the dialog is open, so callers can tap
  // at once.
  PreferencesDialog* open(int type = PreferencesDialog::Settings) {
    EXPECT_TRUE(openPreferencesDialog(*scene, type, false));
    PreferencesDialog* dialog = top<PreferencesDialog>();
    EXPECT_NE(dialog, nullptr);
    if (dialog) frameUntilOpen(dialog);
    return dialog;
  }
  // Looked up anew at each use, because a test may erase the state and add another, which would
  // leave a kept pointer dangling. Null while there is none.
  static PreferencesState* preferences() {
    return static_cast<PreferencesState*>(GameState::getInstance()->getExtraState(PreferencesState::Tag).get());
  }
  // The indicator's animation: "normal" comes first in the file, then "volume_0" to "volume_8".
  static int shownLevel(const AnimationSpriteNode* indicator) { return indicator->getAnimationIndex() - 1; }
  static int widgetValue(const NewDialog* dialog, const std::string& name) {
    const auto widget = dialog->getUiTable().find(name);
    // A missing widget gives -1, which differs from the 0 and 1 of the radio buttons and
    // checkboxes. A wrong name therefore fails even where 0 is expected.
    return widget ? widget->getValue() : -1;
  }
};

// A volume from 0 to 1 is shown as a level from 0 to 8, rounded down, and a press stores level /
// 8. So 0.3 gives 2.4 and level 2, and plus makes it 3 and stores 0.375. At 0 and 8 a further
// press changes nothing.
TEST_F(PreferencesDialogTest, VolumeLevelsFromTheStoredBlockAndEveryPressStoresAgain) {
  struct Row {
    std::optional<float> stored;  // nullopt: no block
    const char* button;
    int levelBefore;
    int levelAfter;
    // Not read in the row without a block, where there is nowhere to store.
    float storedAfter;
  };
  const Row rows[] = {
      {0.5f, "button_bgm_plus", 4, 5, 0.625f},       {0.99f, "button_bgm_plus", 7, 8, 1.0f},
      {0.99f, "button_bgm_minus", 7, 6, 0.75f},      {1.0f, "button_bgm_plus", 8, 8, 1.0f},
      {0.0f, "button_bgm_minus", 0, 0, 0.0f},        {0.3f, "button_bgm_plus", 2, 3, 0.375f},
      {std::nullopt, "button_bgm_plus", 4, 5, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored ? std::to_string(*row.stored) : "no block");
    if (row.stored) {
      preferences()->bgmVolume = *row.stored;
      // Level 2, the same in every row, so a press on the music buttons that touched this value
      // would show. The later minus press takes it to level 1, stored as 0.125.
      preferences()->seVolume = 0.25f;
    } else {
      // Without the block the dialog starts from its default levels, and the buttons must still
      // move the level shown.
      GameState::getInstance()->extraStates.erase(PreferencesState::Tag);
    }
    PreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBgmLevel(), row.levelBefore);
    EXPECT_EQ(shownLevel(dialog->getBgmIndicator()), row.levelBefore);
    tapNode(dialog, row.button);
    EXPECT_EQ(dialog->getBgmLevel(), row.levelAfter);
    EXPECT_EQ(shownLevel(dialog->getBgmIndicator()), row.levelAfter);
    if (row.stored) {
      EXPECT_FLOAT_EQ(preferences()->bgmVolume, row.storedAfter);
      EXPECT_FLOAT_EQ(preferences()->seVolume, 0.25f) << "the other volume is stored as its level";
      tapNode(dialog, "button_se_minus");
      EXPECT_EQ(dialog->getSeLevel(), 1);
      EXPECT_FLOAT_EQ(preferences()->seVolume, 0.125f);
    } else {
      EXPECT_EQ(dialog->getSeLevel(), PreferencesDialog::DefaultSeVolume);
      // The next row writes through preferences(), so the state has to exist again by then.
      GameState::getInstance()->addExtraState(std::make_unique<PreferencesState>());
    }
    dialog->closeDialog();
    // The next row opens a dialog of the same type, so this one must have left the scene first.
    frameUntilGone(dialog);
  }
}

TEST_F(PreferencesDialogTest, ChoosingAnotherLanguageAppliesItAndReopensOnANewScene) {
  int reopened = 0;
  // Counts how often a new scene is asked for and supplies one, so that the reload has somewhere
  // to go.
  setPreferencesReloadSceneFactory([&reopened] {
    ++reopened;
    return createSceneOf<RebuildingScene>();
  });
  PreferencesDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getShownLanguage(), 0);
  EXPECT_EQ(widgetValue(dialog, "radio_lang_0"), 1);
  EXPECT_EQ(widgetValue(dialog, "radio_lang_2"), 0);
  // The chosen one still looks chosen once the window has entered ("normal", "off", "on").
  EXPECT_EQ(dialog->getUiTable().find("radio_lang_0")->getNode()->getAnimationIndex(), 2);

  // The list opens with the checkbox; a stray touch closes it again.
  tapNode(dialog, "checkbox_language_settings");
  EXPECT_EQ(widgetValue(dialog, "checkbox_language_settings"), 1);
  tapBackground();
  EXPECT_EQ(widgetValue(dialog, "checkbox_language_settings"), 0);

  // The language already shown only closes the list.
  tapNode(dialog, "checkbox_language_settings");
  tapNode(dialog, "radio_lang_0");
  EXPECT_EQ(widgetValue(dialog, "checkbox_language_settings"), 0);
  EXPECT_EQ(reopened, 0);

  // The counter was still 0 before this tap, so the single reload comes from choosing another
  // language. No frames run afterwards, which is why the scene is still being replaced.
  tapNode(dialog, "radio_lang_2");
  EXPECT_EQ(LocalizeManager::getInstance()->getLangType(), LocalizeManager::LangType::Zhtw);
  EXPECT_EQ(dialog->getShownLanguage(), 2);
  EXPECT_EQ(reopened, 1);
  EXPECT_TRUE(room->isReplacing());
}

// One settings dialog serves all three rows: answering no, answering yes where a restore is
// allowed, and answering yes where it is refused. Each row has to close the windows it opened, or
// the next tap would not reach the button.
TEST_F(PreferencesDialogTest, TheRestoreEntryAsksFirstAndOpensOnlyWhereARestoreIsAllowed) {
  PreferencesDialog* dialog = open(PreferencesDialog::RestoreEntry);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getBgmIndicator(), nullptr) << "the restore window has no volumes";
  tapBackground();  // nothing to close in this window

  struct Row {
    const char* answer;
    bool restorable;
    bool entryOpens;
    const char* refusal;
  };
  for (const Row& row : {Row{"button_no", true, false, nullptr}, Row{"button_yes", true, true, nullptr},
                         Row{"button_yes", false, false, "BACKUP_009"}}) {
    SCOPED_TRACE(std::string(row.answer) + (row.restorable ? " restorable" : " refused"));
    // The key says that a restore or backup has already happened, so it is the reverse of
    // restorable.
    kv()->setBoolForKey(BackupManager::RESTORED_OR_BACKUPED_KEY, !row.restorable);
    tapNode(dialog, "button_recovery");
    MessageDialog* question = openMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessageId(), "BACKUP_018");
    answer(question, row.answer);
    // Gives the answer a frame to open what follows before the top window is looked up.
    frame();
    RestoreInputDialog* entry = top<RestoreInputDialog>();
    EXPECT_EQ(entry != nullptr, row.entryOpens);
    if (entry) {
      frameUntilOpen(entry);
      tapNode(entry, "button_cancel");
      frameUntilGone(entry);
    }
    if (row.refusal) {
      MessageDialog* refusal = openMessage();
      ASSERT_NE(refusal, nullptr);
      EXPECT_EQ(refusal->getMessageId(), row.refusal);
      answer(refusal, "button_close");
    }
    EXPECT_EQ(dialog->getState(), NewDialog::Open) << "the settings stay open beneath";
  }
  // Asking, refusing and cancelling the entry must not launch anything.
  EXPECT_EQ(launcher_.launched(), 0u);
}

TEST_F(PreferencesDialogTest, TheBackupEntryWarnsAsksRunsAndRefreshesTheLabels) {
  PreferencesDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->getIdLabel(), nullptr);
  EXPECT_EQ(dialog->getIdLabel()->getString(), "");
  EXPECT_EQ(dialog->getDateLabel()->getString(), "") << "nothing stored: the date keeps its text";

  tapNode(dialog, "button_backup");
  MessageDialog* warning = openMessage();
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->getMessageId(), "BACKUP_003_007_x");
  backKey();  // however it closes, the question follows
  frameUntilGone(warning);
  MessageDialog* question = openMessage();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getMessageId(), "BACKUP_302");
  answer(question, "button_yes");
  BackupDialog* backup = top<BackupDialog>();
  ASSERT_NE(backup, nullptr);
  // The dialog can leave the scene while frames run, and the pointer is still read until
  // frameUntilGone returns. The extra reference keeps it alive and is given back by release below.
  backup->retain();
  // A result code of -1 means the run has not finished yet.
  finishRun([backup] { return backup->getResultCode() != -1; });
  MessageDialog* shown = openMessage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getMessageId(), "BACKUP_303");
  frameUntilGone(backup);
  backup->release();
  frame();
  // The codes are shown in groups: abc000001 as "abc.000.001" and pw0000000002 as
  // "pw00-0000-0002". These are the test server's numbers for a first account and the upload after
  // it. The labels are checked before the message is answered, so the refresh must not wait for
  // that.
  EXPECT_EQ(dialog->getIdLabel()->getString(), "abc.000.001");
  EXPECT_EQ(dialog->getPasswordLabel()->getString(), "pw00-0000-0002");
  EXPECT_EQ(dialog->getDateLabel()->getString(), "2020-05-10 12:00");
  answer(shown, "button_ok");

  // The mail entry sends the stored code.
  tapNode(dialog, "button_mail");
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(mails_.size(), 1u);
  EXPECT_NE(mails_[0].second.find("pw00-0000-0002"), std::string::npos);

  // The close button ends the dialog and hides itself as it leaves.
  tapAt(dialog->getCloseButton()->getParent()->convertToWorldSpace(dialog->getCloseButton()->getPosition()));
  // Just one frame, so the dialog is caught while it is leaving and can still be read.
  frame();
  EXPECT_EQ(dialog->getState(), NewDialog::Leaving);
  EXPECT_FALSE(dialog->getCloseButton()->isVisible());
}

TEST_F(PreferencesDialogTest, OnlyTheTwoTypesOpen) {
  // A refused type must also leave no dialog behind, which the look at the top window checks.
  EXPECT_FALSE(openPreferencesDialog(*scene, 2, false));
  EXPECT_FALSE(openPreferencesDialog(*scene, -1, false));
  EXPECT_EQ(top<PreferencesDialog>(), nullptr);
  EXPECT_EQ(PreferencesDialog::getAnimSpriteFilePathForType(PreferencesDialog::RestoreEntry),
            "gr/common/anim/Setup/Restore.bin");
}

}  // namespace
}  // namespace backuptest
