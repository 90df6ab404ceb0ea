// The backup and restore progress dialogs and the restore code entry, on a scene base, against the
// loopback service.

#include "backup/BackupDialog.h"
#include "backup/RestoreDialog.h"
#include "backup/RestoreInputDialog.h"
#include "data/DebugAidState.h"
#include "data/StringTableData.h"
#include "platform/engine/Label.h"
#include "tests/backup/BackupDialogFixture.h"
#include "tests/data/StateImages.h"

#include <gtest/gtest.h>

namespace backuptest {
namespace {

// Both run helpers hand back a dialog that carries one reference for the test. The dialogs leave
// the scene on their own, while the tests still read the result code and wait on the pointer, so
// each test must call release once when it is done.
class BackupDialogsTest : public BackupDialogFixture {
 protected:
  // Opens a backup dialog and runs its backup to the end; the dialog stays retained by the caller.
  BackupDialog* runBackupDialog() {
    // The reference from new goes to the autorelease pool and the scene holds its own; the extra
    // retain is the one the caller gives back.
    auto* dialog = new BackupDialog();
    EXPECT_TRUE(dialog->init(recorder(), BackupManager::DebugNone));
    dialog->autorelease();
    dialog->retain();
    scene->addChildAsModalDialog(dialog);
    // A result code of -1 means no result yet. finishRun starts the waiting worker, pumps frames
    // until the code changes and joins the worker.
    finishRun([dialog] { return dialog->getResultCode() != -1; });
    return dialog;
  }
  RestoreDialog* runRestoreDialog(const std::string& id, const std::string& password) {
    RestoreDialog* dialog = RestoreDialog::create(id, password);
    EXPECT_NE(dialog, nullptr);
    dialog->retain();
    scene->addChildAsModalDialog(dialog);
    // A restore that is refused at once already has its code here and has launched no worker, so
    // there is nothing to run.
    if (dialog->getResultCode() == -1) finishRun([dialog] { return dialog->getResultCode() != -1; });
    return dialog;
  }
  // The dialog has shown `messageId` with "(code)" and has left the scene.
  void expectFailureShown(NewDialog* dialog, const std::string& messageId, int code) {
    // The message opens while the dialog is still there, then the dialog goes, and only then is
    // the message answered. An ASSERT here leaves just this helper, not the test that called it.
    MessageDialog* message = openMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getMessageId(), messageId);
    // For code 503 the text must contain "(503)"; the brackets keep it from matching inside a
    // longer number.
    EXPECT_NE(textOf(message).find("(" + std::to_string(code) + ")"), std::string::npos) << textOf(message);
    frameUntilGone(dialog);
    answer(message, "button_close");
  }
};

TEST_F(BackupDialogsTest, ABackupThatSucceedsStoresAndShowsTheCodeAndOffersMail) {
  BackupDialog* dialog = runBackupDialog();
  EXPECT_EQ(dialog->getResultCode(), BackupManager::Success);
  // The progress reports reached the dialog in order: the last one is showing.
  EXPECT_EQ(dialog->getProgress(), 100);
  // The expected text is looked up by key, so the check holds whatever wording the table has.
  EXPECT_EQ(dialog->getMessageLabel()->getString(), StringTableData::getInstance()->getString("BACKUP_REGISTER_7"));
  MessageDialog* shown = openMessage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getMessageId(), "BACKUP_303");
  // The code is shown in groups but stored plain: abc000001 appears as abc.000.001, and the twelve
  // password characters appear as three groups of four.
  EXPECT_NE(textOf(shown).find("abc.000.001"), std::string::npos) << textOf(shown);
  EXPECT_NE(textOf(shown).find("pw00-0000-0002"), std::string::npos);
  std::string id;
  std::string password;
  // Read before any button is pressed, so a player who never answers the message still has the
  // code.
  manager()->GetBackupedUserInfo(id, password);
  EXPECT_EQ(id, "abc000001") << "stored before the player answers";
  frameUntilGone(dialog);
  EXPECT_EQ(results.size(), 1u) << "the result callback ran once the dialog had left";

  // The fixture's mailer records subject and body as a pair; second is the body.
  answer(shown, "button_mail");
  ASSERT_EQ(mails_.size(), 1u);
  EXPECT_NE(mails_[0].second.find("abc.000.001"), std::string::npos);
  dialog->release();
}

TEST_F(BackupDialogsTest, FailedRunsShowTheirCodesMessageAndStoreNothing) {
  struct Row {
    const char* name;
    Endpoint endpoint;
    Hostile mode;
    const char* storedTime;
    const char* messageId;
    int code;
  };
  // The first row fails on its stored time alone, with the service answering normally. In the
  // second, the HTTP status itself becomes the result code.
  const Row rows[] = {
      {"too soon", Endpoint::Time, {}, "2020-01-31T08:30:00+0900", "BACKUP_015", 1019},
      {"service down", Endpoint::Time, Hostile::answer(503), "", "BACKUP_000", 503},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Stamp and endpoint mode are both written for each row, so neither carries over from the row
    // before.
    kv()->setStringForKey(BackupManager::TIME_STAMP_KEY, row.storedTime);
    server_.setHostile(row.endpoint, row.mode);
    BackupDialog* dialog = runBackupDialog();
    EXPECT_EQ(dialog->getResultCode(), row.code);
    expectFailureShown(dialog, row.messageId, row.code);
    std::string id;
    std::string password;
    manager()->GetBackupedUserInfo(id, password);
    EXPECT_EQ(id, "");
    dialog->release();
  }
}

TEST_F(BackupDialogsTest, ARestoreThatSucceedsTellsTwiceThenRebuildsTheScene) {
  GameState::getInstance()->playerName = "Backed";
  // The image is taken while the name is "Backed" and the name is changed afterwards. Finding
  // "Backed" again can then only come from the restored image.
  const stateimages::Bytes image = stateimages::saveImage(*GameState::getInstance());
  server_.putBackup("abc000777", "pw0000000777", std::string(image.begin(), image.end()));
  GameState::getInstance()->playerName = "Local";

  RestoreDialog* dialog = runRestoreDialog("abc000777", "pw0000000777");
  EXPECT_EQ(dialog->getResultCode(), BackupManager::Success);
  // The game state is already replaced when the result arrives, before either message is answered.
  EXPECT_EQ(GameState::getInstance()->playerName, "Backed");
  MessageDialog* first = openMessage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getMessageId(), "BACKUP_020");
  answer(first, "button_close");
  MessageDialog* second = openMessage();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getMessageId(), "BACKUP_400");
  // The rebuild waits for the second answer; reloading earlier would take the scene away under an
  // open message.
  EXPECT_EQ(room->reloads, 0);
  answer(second, "button_close");
  EXPECT_EQ(room->reloads, 1);
  dialog->release();
}

TEST_F(BackupDialogsTest, FailedRestoresShowTheirCodesMessage) {
  GameState::getInstance()->playerName = "Local";
  // The right password fetches this image, so the 2006 in the first row comes from the version
  // written into it and not from the lookup.
  const stateimages::Bytes newer = stateimages::withVersion(stateimages::saveImage(*GameState::getInstance()), 2, 0);
  server_.putBackup("abc000777", "pw0000000777", std::string(newer.begin(), newer.end()));
  const std::tuple<const char*, const char*, int> rows[] = {
      {"pw0000000777", "BACKUP_017_", 2006},
      {"wrong", "BACKUP_309", 1012},
  };
  for (const auto& [password, messageId, code] : rows) {
    SCOPED_TRACE(messageId);
    RestoreDialog* dialog = runRestoreDialog("abc000777", password);
    EXPECT_EQ(dialog->getResultCode(), code);
    expectFailureShown(dialog, messageId, code);
    EXPECT_EQ(room->reloads, 0);
    dialog->release();
  }
}

TEST_F(BackupDialogsTest, AResultBeforeTheWindowHasEnteredClosesTheDialogOnceOpen) {
  // Refused at once: this installation has restored already.
  kv()->setBoolForKey(BackupManager::RESTORED_OR_BACKUPED_KEY, true);
  // The flag set above decides the result without a worker, which the launch count of 0 confirms.
  RestoreDialog* restore = runRestoreDialog("abc000777", "pw0000000777");
  EXPECT_EQ(restore->getResultCode(), BackupManager::AlreadyRestoredOrBackedUp);
  EXPECT_EQ(launcher_.launched(), 0u);
  expectFailureShown(restore, "BACKUP_009", 1006);
  restore->release();

  // The image cannot be made.
  BackupDialog* backup = nullptr;
  {
    // The image is made during the run, so this object has to live until runBackupDialog returns.
    // Its destructor then removes the refusing block from the shared game state, which is why
    // backup is declared outside the braces.
    const UnpackableGame unpackable;
    backup = runBackupDialog();
  }
  EXPECT_EQ(backup->getResultCode(), BackupManager::ImageNotMade);
  expectFailureShown(backup, "BACKUP_000", 1001);
  backup->release();
}

class RestoreInputDialogTest : public BackupDialogFixture {
 protected:
  // The entry is not retained here, so a test must not touch the pointer once frameUntilGone has
  // returned.
  RestoreInputDialog* open() {
    RestoreInputDialog* entry = RestoreInputDialog::create();
    EXPECT_NE(entry, nullptr);
    if (!entry) return nullptr;
    scene->addChildAsModalDialog(entry);
    frameUntilOpen(entry);
    return entry;
  }
};

TEST_F(RestoreInputDialogTest, BoxesTakeThreeOrFourCharactersAndJoinInTheirOwnOrder) {
  RestoreInputDialog* entry = open();
  ASSERT_NE(entry, nullptr);
  // Three boxes of 3 characters make a 9-character id, and three of 4 make a 12-character
  // password.
  ASSERT_EQ(entry->getUserIdBoxes().size(), 3u);
  ASSERT_EQ(entry->getPasswordBoxes().size(), 3u);
  for (engine::EditBox* box : entry->getUserIdBoxes()) {
    EXPECT_EQ(box->getMaxLength(), 3);
    EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getFontSize(), 34);
    EXPECT_EQ(box->getReturnType(), engine::EditBox::KeyboardReturnType::DONE);
  }
  for (engine::EditBox* box : entry->getPasswordBoxes()) EXPECT_EQ(box->getMaxLength(), 4);
  // 0.8 of the 100 x 56 and 130 x 56 box pictures, centred on them.
  EXPECT_FLOAT_EQ(entry->getUserIdBoxes()[0]->getContentSize().width, 80.0f);
  // 0.8 * 130 = 104 wide, and the centre of the picture is at 130 / 2 = 65.
  EXPECT_FLOAT_EQ(entry->getPasswordBoxes()[0]->getContentSize().width, 104.0f);
  EXPECT_FLOAT_EQ(entry->getPasswordBoxes()[0]->getPosition().x, 65.0f);
  EXPECT_EQ(entry->getUserIdFromEditBoxes(), "");
  EXPECT_EQ(RestoreInputDialog::getFieldParams(static_cast<RestoreInputDialog::InputFieldType>(2)), nullptr);

  // Typed out of order, one box overlong.
  entry->getPasswordBoxes()[2]->type("ijkl");
  // The limit of 3 cuts this to "def". The join goes by box index, so the typing order does not
  // matter.
  entry->getUserIdBoxes()[1]->type("defXYZ");
  entry->getPasswordBoxes()[0]->type("abcd");
  entry->getUserIdBoxes()[2]->type("ghi");
  entry->getUserIdBoxes()[0]->type("abc");
  entry->getPasswordBoxes()[1]->type("efgh");
  EXPECT_EQ(entry->getUserIdFromEditBoxes(), "abcdefghi");
  EXPECT_EQ(entry->getPasswordFromEditBoxes(), "abcdefghijkl");

  // Deciding starts the restore of exactly that code and closes the entry.
  server_.putBackup("abcdefghi", "abcdefghijkl", "not a saved game");
  tapNode(entry, "button_decide");
  RestoreDialog* restore = top<RestoreDialog>();
  ASSERT_NE(restore, nullptr);
  // Retained before more frames run, because the restore dialog can finish and leave while the
  // entry is still closing.
  restore->retain();
  frameUntilGone(entry);
  finishRun([restore] { return restore->getResultCode() != -1; });
  // An unknown code would end in NoSuchBackup. Getting 2002 means the image was fetched and then
  // rejected as a saved game.
  EXPECT_EQ(restore->getResultCode(), 2002) << "the typed code found the stored image";
  restore->release();
}

TEST_F(RestoreInputDialogTest, EmptyBoxesStillStartARestoreAndCancelOrBackStartNothing) {
  RestoreInputDialog* entry = open();
  ASSERT_NE(entry, nullptr);
  tapNode(entry, "button_decide");
  RestoreDialog* restore = top<RestoreDialog>();
  ASSERT_NE(restore, nullptr);
  restore->retain();
  finishRun([restore] { return restore->getResultCode() != -1; });
  EXPECT_EQ(restore->getResultCode(), BackupManager::NoSuchBackup) << "the run, not the entry, finds the code wrong";
  const Recorded address = server_.requests().back();
  EXPECT_EQ(address.path, "/api/prod/download");
  EXPECT_NE(address.body.find("\"key\":\"\""), std::string::npos) << address.body;
  EXPECT_NE(address.body.find("\"pass\":\"\""), std::string::npos) << address.body;
  restore->release();
  // The failure message is closed first, so that the tap or back key in the loop meets only the
  // entry.
  MessageDialog* message = openMessage();
  ASSERT_NE(message, nullptr);
  answer(message, "button_close");

  for (const bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "back" : "cancel");
    entry = open();
    ASSERT_NE(entry, nullptr);
    if (byBack) {
      backKey();
    } else {
      tapNode(entry, "button_cancel");
    }
    frameUntilGone(entry);
    EXPECT_EQ(top<RestoreDialog>(), nullptr);
    // The count runs over the whole test, so it stays at 1 from the first decide.
    EXPECT_EQ(launcher_.launched(), 1u) << "only the first decide started a run";
  }
}

TEST_F(RestoreInputDialogTest, EditingHidesTheBannerAndReturnLetsTheSceneDecide) {
  RestoreInputDialog* entry = open();
  ASSERT_NE(entry, nullptr);
  scene->showBanner(true);
  ASSERT_NE(scene->getBannerStrip(), nullptr);
  entry->getPasswordBoxes()[1]->begin();
  EXPECT_EQ(scene->getBannerStrip(), nullptr);
  auto* aid = dynamic_cast<DebugAidState*>(GameState::getInstance()->getExtraState(DebugAidState::Tag).get());
  ASSERT_NE(aid, nullptr);
  // With this mode the scene shows the strip again when editing ends. The state belongs to the
  // GameState singleton, so the mode is put back at the end.
  aid->bannerMode = 1;
  entry->getPasswordBoxes()[1]->pressReturn();
  EXPECT_NE(scene->getBannerStrip(), nullptr);
  aid->bannerMode = 0;
}

}  // namespace
}  // namespace backuptest
