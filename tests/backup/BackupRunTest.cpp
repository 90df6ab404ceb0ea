// Backup and restore runs end to end against the loopback service.

#include "tests/backup/BackupFixture.h"
#include "tests/data/StateImages.h"
#include "tests/support/TempDir.h"

#include "data/GameStateHeader.h"
#include "data/StringTableData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace backuptest {
namespace {

using Progress = std::vector<std::string>;

// Entries have the form the callbacks build, percent, a space, then the text key. The 30 entry
// appears only when the run creates an account, so a backup with a valid stored account reports
// five steps instead of these six.
const Progress kFirstBackup = {"5 BACKUP_REGISTER_1",  "20 BACKUP_REGISTER_2", "30 BACKUP_REGISTER_3",
                               "40 BACKUP_REGISTER_4", "50 BACKUP_REGISTER_5", "100 BACKUP_REGISTER_7"};
const Progress kFreshRestore = {"5 BACKUP_RESTORE_1",  "30 BACKUP_RESTORE_2", "40 BACKUP_RESTORE_3",
                                "50 BACKUP_RESTORE_4", "80 BACKUP_RESTORE_5", "90 BACKUP_RESTORE_6",
                                "100 BACKUP_RESTORE_7"};

// Builds from the iterator range, not from a C string, so zero bytes inside an image are kept.
std::string text(const stateimages::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class BackupRunTest : public BackupFixture {
 protected:
  // Matches whole "METHOD path" entries over everything the service has logged so far. Tests that
  // run several backups therefore take a count beforehand and compare the difference.
  size_t count(const std::string& request) const {
    // The local copy supplies both iterators, so begin and end belong to the same vector.
    const auto paths = server_.paths();
    return static_cast<size_t>(std::count(paths.begin(), paths.end(), request));
  }
  // The local game, as the next launch would load it.
  static std::string reloadedPlayerName() {
    // The name has to come from the saved files. Without the load, the singleton would simply hand
    // back what a restore had left in memory.
    GameState::getInstance()->initialize();
    StateFileManager::getInstance()->loadLatestState();
    return GameState::getInstance()->playerName;
  }
};

TEST_F(BackupRunTest, FirstBackupCreatesAnAccountUploadsTheImageAndStoresEverythingBeforeTheResult) {
  GameState::getInstance()->playerName = "Aki";
  // Captured by reference in the completion, so it must outlive the run; finishRun below waits for
  // that completion before the test goes on.
  bool storedFirst = false;
  auto outcome = std::make_shared<BackupOutcome>();
  manager()->RegisterBackupData(
      [outcome](int percent, std::string key) { outcome->progress.push_back(std::to_string(percent) + " " + key); },
      [&, outcome](int code, std::string id, std::string password, std::string date) {
        std::string storedId;
        std::string storedPassword;
        // Read inside the completion on purpose. The same checks after the run could not tell
        // whether the values were stored before or after the result was delivered.
        manager()->GetBackupedUserInfo(storedId, storedPassword);
        storedFirst = storedId == id && storedPassword == password && !manager()->IsRestorable() &&
                      !kv()->getStringForKey(BackupManager::TIME_STAMP_KEY).empty() &&
                      !kv()->getStringForKey(BackupManager::LOCAL_TIME_STAMP_KEY).empty();
        *outcome = {code, id, password, date, outcome->progress};
      },
      BackupManager::DebugNone);
  EXPECT_EQ(outcome->progress, Progress{}) << "even the first report goes through the queue";
  // The code stays -1 until the completion assigns the whole outcome, so any other value means the
  // run has ended. The completion passes the collected progress back in, otherwise that assignment
  // would drop it.
  finishRun([outcome] { return outcome->code != -1; });

  EXPECT_EQ(outcome->code, BackupManager::Success);
  EXPECT_EQ(outcome->progress, kFirstBackup);
  // Account ids and passwords draw on one running number: creating the account took 1, and the
  // upload took 2 for the password.
  EXPECT_EQ(outcome->id, "abc000001");
  EXPECT_EQ(outcome->password, "pw0000000002");
  // The date follows the local clock's stamp, not the service's time, which is in January here.
  EXPECT_EQ(outcome->date, "2020-05-10 12:00");
  EXPECT_TRUE(storedFirst) << "the restore code, the stamps and the flag are written before the completion";
  // The time request comes first because the interval check can end the run before anything is
  // created or uploaded. The image itself goes out last, to the storage address.
  EXPECT_EQ(server_.paths(),
            (std::vector<std::string>{"GET /api/time", "GET /manifest/prod.json", "POST /api/prod/create",
                                      "POST /api/prod/upload", "POST /storage/upload"}));
  // One worker carries all five exchanges.
  EXPECT_EQ(launcher_.launched(), 1u);
  EXPECT_EQ(pauses_, (std::vector<std::chrono::microseconds>{BackupManager::CompletionPause}));

  EXPECT_EQ(credential(BackupManager::USER_ID_KEY), "abc000001");
  EXPECT_EQ(credential(BackupManager::TOKEN_KEY), "uuid-0001");
  EXPECT_EQ(credential(BackupManager::USER_ID_AND_TOKEN_HASH_KEY), BackupManager::CalcHash("abc000001:uuid-0001"));
  EXPECT_EQ(kv()->getStringForKey(BackupManager::USER_ID_KEY), "") << "credentials never reach the key-value store";
  // The service's time is kept as the text it sent, while the local stamp is decimal seconds. The
  // interval check uses the first, and the displayed date prefers the second.
  EXPECT_EQ(kv()->getStringForKey(BackupManager::TIME_STAMP_KEY), "2020-01-31T09:05:00+0900");
  EXPECT_EQ(kv()->getStringForKey(BackupManager::LOCAL_TIME_STAMP_KEY), std::to_string(kStartSeconds));

  // What the service holds is a sound image of the game.
  const auto stored = server_.storedImage("abc000001", "pw0000000002");
  // Fatal on failure, because the next line dereferences the optional.
  ASSERT_TRUE(stored.has_value());
  const auto* bytes = reinterpret_cast<const uint8_t*>(stored->data());
  EXPECT_EQ(integrityReason(GameState::checkStateImageIntegrity(bytes, stored->size())), integrity::Ok);

  // Survives a restart of both stores.
  credentials().reload();
  // Dropping the in-memory values makes the reads below depend on what was really written out.
  kv()->reload();
  std::string id;
  std::string password;
  manager()->GetBackupedUserInfoForDisplay(id, password);
  EXPECT_EQ(id, "abc.000.001");
  EXPECT_EQ(password, "pw00-0000-0002");
}

TEST_F(BackupRunTest, TheUploadIsOneMultipartBodyByteForByte) {
  server_.setUploadFields({{"policy", "p=1"}, {"x-meta", "two words"}}, false);
  ASSERT_EQ(backup().code, BackupManager::Success);

  std::vector<engine::HttpClient::LoggedRequest> uploads;
  // The log holds the requests of the whole run, so the storage upload is picked out by its
  // address.
  for (const auto& r : engine::HttpClient::getInstance()->getRequestLog()) {
    if (r.url == server_.url("/storage/upload")) uploads.push_back(r);
  }
  ASSERT_EQ(uploads.size(), 1u);
  // The header carries the bare boundary; in the body each delimiter puts two more dashes in front
  // of it, and the closing one adds two behind.
  const std::string boundary = "---------------------------14737809831466499882746641449";
  EXPECT_EQ(uploads[0].headers, std::vector<std::string>{"Content-Type: multipart/form-data; boundary=" + boundary});
  const std::string body(uploads[0].body.begin(), uploads[0].body.end());
  const std::string image = *server_.storedImage("abc000001", "pw0000000002");
  // The expected ending is built from the image the service stored, which ties what it parsed to
  // the bytes that were sent. The file part has to be the last one.
  const std::string tail =
      "Content-Disposition: form-data; name=\"file\"; filename=\"backup.bin\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      image + "\r\n--" + boundary + "--\r\n";
  // Keeps the subtraction below from wrapping around: with a body shorter than the tail, substr
  // would get a huge offset and throw.
  ASSERT_GT(body.size(), tail.size());
  // The 6 is CR LF, two dashes and the closing CR LF around the boundary. The body starts with a
  // line break even before its first delimiter.
  EXPECT_EQ(body.substr(0, boundary.size() + 6), "\r\n--" + boundary + "\r\n");
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
  // Every field arrived as its own part.
  const Recorded storage = server_.requests().back();
  // The last request of the run is the storage upload. Checking parsed parts, not raw text, leaves
  // the order of the fields open.
  EXPECT_EQ(storage.parts.at("key"), "objects/abc000001/pw0000000002");
  EXPECT_EQ(storage.parts.at("policy"), "p=1");
  EXPECT_EQ(storage.parts.at("x-meta"), "two words");
}

TEST_F(BackupRunTest, MultipartBodiesWithNoneAndOneField) {
  const std::string b = "---------------------------14737809831466499882746641449";
  const std::string file =
      "Content-Disposition: form-data; name=\"file\"; filename=\"backup.bin\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\nIMG\r\n--" +
      b + "--\r\n";
  const std::vector<uint8_t> image = {'I', 'M', 'G'};
  // With no fields the opening delimiter leads straight into the file part. The "t" of the first
  // argument does not show up in the body.
  EXPECT_EQ(BackupManager::MakeMultipartBody({"t", {}}, image), "\r\n--" + b + "\r\n" + file);
  const std::string one = BackupManager::MakeMultipartBody({"t", {{"key", "uploads/abc"}}}, image);
  EXPECT_EQ(one, "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nuploads/abc\r\n--" + b +
                     "\r\n" + file);
  // With a 56-character boundary, each delimiter line takes 62 bytes including its line breaks,
  // the key part 57, and the file part with the closing delimiter 177: 62 + 57 + 62 + 177 = 358.
  EXPECT_EQ(one.size(), 358u);
}

TEST_F(BackupRunTest, MinimumIntervalBetweenBackups) {
  struct Row {
    const char* stored;
    const char* server;
    int code;
  };
  // More than 60 whole minutes must lie between the stamps. From 09:05:59 to 10:06:58 is 60
  // minutes 59 seconds, which counts as 60 and is too soon; cutting the seconds off each stamp
  // first would give 61 and let it through. An unreadable stored stamp does not block a backup,
  // but an unreadable service time does.
  const Row rows[] = {
      {"2020-01-31T09:05:00+0900", "2020-01-31T10:04:00+0900", BackupManager::TooSoon},  // 59 minutes
      {"2020-01-31T09:05:00+0900", "2020-01-31T10:05:00+0900", BackupManager::TooSoon},  // 60
      {"2020-01-31T09:05:00+0900", "2020-01-31T10:06:00+0900", BackupManager::Success},  // 61
      {"2020-01-31T09:05:00+0900", "2020-01-31T10:06:00+0000", BackupManager::Success},  // offsets not applied
      {"2020-01-31T09:05:59+0900", "2020-01-31T10:06:58+0900", BackupManager::TooSoon},  // whole minutes
      {"not a time", "2020-01-31T10:04:00+0900", BackupManager::Success},                // stored unreadable
      {"2020-01-31T09:05:00+0900", "2020-01-31T10:04:00.5+0900", BackupManager::ServerTimeUnreadable},
      {"2020-01-31T09:05:00+0900", "", BackupManager::ServerTimeUnreadable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.stored) + " -> " + row.server);
    // Set again for each row, since a successful run replaces the stamp with the service's time.
    kv()->setStringForKey(BackupManager::TIME_STAMP_KEY, row.stored);
    server_.setTimeText(row.server);
    const size_t uploadsBefore = count("POST /storage/upload");
    const BackupOutcome outcome = backup();
    EXPECT_EQ(outcome.code, row.code);
    EXPECT_EQ(count("POST /storage/upload") - uploadsBefore, row.code == BackupManager::Success ? 1u : 0u);
    if (row.code != BackupManager::Success) {
      EXPECT_EQ(kv()->getStringForKey(BackupManager::TIME_STAMP_KEY), row.stored) << "a failed run writes no stamp";
    }
  }
  EXPECT_EQ(BackupManager::IsIntervalsElapsed("2020-01-31T09:05:00+0900", "x", 60),
            BackupManager::ServerTimeUnreadable);
  // With both times unreadable the stored one is reported. The run takes that result as permission
  // to go on, as the "not a time" row shows.
  EXPECT_EQ(BackupManager::IsIntervalsElapsed("x", "x", 60), BackupManager::StoredTimeUnreadable);
}

TEST_F(BackupRunTest, AStoredAccountCountsOnlyWhenItsDigestMatches) {
  // Puts abc000001 with its token on the service, so the rows can return to an account the service
  // knows.
  ASSERT_EQ(backup().code, BackupManager::Success);
  ASSERT_EQ(server_.accounts(), 1u);
  struct Row {
    const char* name;
    const char* key;
    const char* value;
    bool newAccount;
  };
  const Row rows[] = {
      {"untouched", nullptr, nullptr, false},
      {"id changed", BackupManager::USER_ID_KEY, "abc000009", true},
      {"token changed", BackupManager::TOKEN_KEY, "uuid-9999", true},
      {"digest changed", BackupManager::USER_ID_AND_TOKEN_HASH_KEY, "0000000000000000000000000000000000000000", true},
      {"digest empty", BackupManager::USER_ID_AND_TOKEN_HASH_KEY, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts each row from the first account again, because rows that create a new account
    // overwrite the stored one.
    manager()->SetUserInfoToUserDefaults("abc000001", "uuid-0001");
    if (row.key) credentials().set(row.key, row.value);
    // The stamp left by the previous success could otherwise end this run as too soon, before the
    // account matters.
    kv()->deleteValueForKey(BackupManager::TIME_STAMP_KEY);
    const size_t creates = count("POST /api/prod/create");
    const BackupOutcome outcome = backup();
    EXPECT_EQ(outcome.code, BackupManager::Success);
    EXPECT_EQ(count("POST /api/prod/create") - creates, row.newAccount ? 1u : 0u);
    EXPECT_EQ(outcome.progress.size(), row.newAccount ? 6u : 5u) << "the 30 step only with a new account";
  }
}

TEST_F(BackupRunTest, A401OnAnyExchangeInvalidatesTheAccountAndTheNextRunMakesANewOne) {
  ASSERT_EQ(backup().id, "abc000001");
  for (const Endpoint endpoint : {Endpoint::Time, Endpoint::Manifest, Endpoint::Upload}) {
    // The 401 of the previous round emptied the digest, so the account has to be made valid again
    // before the next endpoint is tried.
    manager()->SetUserInfoToUserDefaults("abc000001", "uuid-0001");
    // Manifest and Upload are reached only after the interval check passes, so no earlier stamp
    // may stand in the way.
    kv()->deleteValueForKey(BackupManager::TIME_STAMP_KEY);
    server_.setHostile(endpoint, Hostile::answer(401, "{}"));
    // The HTTP status itself becomes the result code of the run.
    EXPECT_EQ(backup().code, 401);
    EXPECT_EQ(credential(BackupManager::USER_ID_AND_TOKEN_HASH_KEY), "");
    EXPECT_EQ(credential(BackupManager::USER_ID_KEY), "abc000001") << "only the digest goes";
    server_.setHostile(endpoint, {});
  }
  // The last round left an empty digest and no stamp, so this run passes the interval check, finds
  // no valid account and goes through the creation step.
  const BackupOutcome next = backup();
  EXPECT_EQ(next.code, BackupManager::Success);
  EXPECT_EQ(next.progress, kFirstBackup);
  EXPECT_NE(next.id, "abc000001");
  std::string id;
  std::string password;
  manager()->GetBackupedUserInfo(id, password);
  EXPECT_EQ(id, next.id);
}

TEST_F(BackupRunTest, OldKeyValueCredentialsMoveToTheProtectedStoreOnce) {
  ASSERT_EQ(backup().code, BackupManager::Success);
  const std::string digest = *credential(BackupManager::USER_ID_AND_TOKEN_HASH_KEY);
  // As an earlier installation left them.
  for (const char* key :
       {BackupManager::USER_ID_KEY, BackupManager::TOKEN_KEY, BackupManager::USER_ID_AND_TOKEN_HASH_KEY}) {
    // Copy first, then remove: the value is read from the very store that is being emptied.
    kv()->setStringForKey(key, *credential(key));
    credentials().remove(key);
  }
  credentials().commit();
  kv()->deleteValueForKey(BackupManager::TIME_STAMP_KEY);

  const size_t creates = count("POST /api/prod/create");
  EXPECT_EQ(backup().code, BackupManager::Success);
  EXPECT_EQ(count("POST /api/prod/create"), creates) << "the moved account is used";
  credentials().reload();
  EXPECT_EQ(credential(BackupManager::USER_ID_AND_TOKEN_HASH_KEY), digest);
  kv()->reload();
  for (const char* key :
       {BackupManager::USER_ID_KEY, BackupManager::TOKEN_KEY, BackupManager::USER_ID_AND_TOKEN_HASH_KEY}) {
    // The default tells a removed key from one that holds an empty string, which a plain read
    // could not.
    EXPECT_EQ(kv()->getStringForKey(key, "absent"), "absent") << key;
  }

  // An emptied digest stays empty even when a stale key-value copy is around.
  credentials().set(BackupManager::USER_ID_AND_TOKEN_HASH_KEY, "");
  // Present but empty is different from missing: only missing credentials are taken over from the
  // key-value store. Otherwise this old copy would bring back an account that a 401 had
  // invalidated.
  kv()->setStringForKey(BackupManager::USER_ID_AND_TOKEN_HASH_KEY, digest);
  std::string id;
  std::string token;
  EXPECT_EQ(manager()->LoadUserInfoFromUserDefaults(id, token), BackupManager::NoValidAccount);
  EXPECT_EQ(id, "");
  EXPECT_EQ(credential(BackupManager::USER_ID_AND_TOKEN_HASH_KEY), "");
}

TEST_F(BackupRunTest, RoundTripToASecondInstallationAppliesSavesAndOutranksTheLocalFiles) {
  GameState* state = GameState::getInstance();
  state->playerName = "Aki";
  state->drRank = 5;
  const BackupOutcome made = backup();
  ASSERT_EQ(made.code, BackupManager::Success);

  // Another installation whose own saves count far higher than the backed-up game.
  forgetStores();
  // Both installations share the one GameState object, so it is reset here to play the second one.
  state->initialize();
  state->playerName = "Other";
  // A restored game that kept its own low count could lose to this save at the next launch, and
  // the reload below would then give "Other".
  state->serializeCount = 500;
  ASSERT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  ASSERT_TRUE(manager()->IsRestorable());
  // Moves the clock away from the time of the backup, so the lastUpdateDate check can tell the
  // time of the restore from a date carried in the image.
  clock_.advanceSeconds(3600);

  const BackupOutcome restored = restore(made.id, made.password);
  EXPECT_EQ(restored.code, BackupManager::Success);
  EXPECT_EQ(restored.progress, kFreshRestore);
  EXPECT_EQ(state->playerName, "Aki");
  EXPECT_EQ(state->drRank, 5u);
  EXPECT_EQ(state->lastUpdateDate, kStartSeconds + 3600) << "the last update is now";
  EXPECT_FALSE(manager()->IsRestorable());
  EXPECT_EQ(server_.paths().back(), "GET /storage/objects/abc000001/pw0000000002");
  EXPECT_EQ(reloadedPlayerName(), "Aki") << "the next launch loads the restored game";

  // A second restore is refused at once, without a worker or a request.
  const size_t requests = server_.requests().size();
  auto code = std::make_shared<int>(-1);
  manager()->RestoreBackupData(
      made.id, made.password, [](int, std::string) {}, [code](int c) { *code = c; });
  // Checked without running the worker or a frame, so the refusal must reach the completion inside
  // the call itself.
  EXPECT_EQ(*code, BackupManager::AlreadyRestoredOrBackedUp);
  EXPECT_EQ(launcher_.pending(), 0u);
  // Gives queued work a chance to run before the request count is compared.
  frame();
  EXPECT_EQ(server_.requests().size(), requests);
}

TEST_F(BackupRunTest, AServiceKeptInAFolderRestoresInALaterProcessAndKeepsOnlyDigestsThere) {
  testsupport::TempDir folder;
  std::string error;
  auto first = backupservice::LoopbackBackupService::open(folder.path(), error);
  ASSERT_TRUE(first) << error;
  manager()->setServiceAddresses(first->timeUrl(), first->manifestUrl());
  GameState* state = GameState::getInstance();
  state->playerName = "Aki";
  const BackupOutcome made = backup();
  ASSERT_EQ(made.code, BackupManager::Success);
  // Ends the first service before its file is read and the folder is opened again.
  first.reset();

  std::ifstream in(folder.path() + backupservice::LoopbackBackupService::StoreFileName);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string store((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(store.find(made.id), std::string::npos);
  EXPECT_EQ(store.find(made.password), std::string::npos) << "the password only as its digest";
  EXPECT_EQ(store.find("uuid-0001"), std::string::npos) << "the token only as its digest";

  // Another process of the service, and another installation.
  auto second = backupservice::LoopbackBackupService::open(folder.path(), error);
  ASSERT_TRUE(second) << error;
  // The manager still holds the first service's addresses, so it must be pointed at the new one.
  manager()->setServiceAddresses(second->timeUrl(), second->manifestUrl());
  forgetStores();
  state->initialize();
  state->playerName = "Other";
  EXPECT_EQ(second->storedImage(made.id, "pw0000009999"), std::nullopt);
  const BackupOutcome restored = restore(made.id, made.password);
  EXPECT_EQ(restored.code, BackupManager::Success);
  EXPECT_EQ(state->playerName, "Aki");
  // The first process used 1 for the id and 2 for the password. The restoring installation has no
  // account of its own and gets 3, so the number is kept in the folder too.
  EXPECT_EQ(credential(BackupManager::USER_ID_KEY), "abc000003") << "the numbering goes on from the first process";
}

TEST_F(BackupRunTest, AFolderWhoseStoreCannotBeReadIsRefused) {
  // An acceptable password digest, so that in the last row only the image can be the reason for
  // the refusal.
  const std::string digest(64, 'a');
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"not JSON", "{\"serial\":"},
      {"an array", "[]"},
      {"no serial", R"({"accounts":{},"backups":[]})"},
      {"a token in clear", R"({"serial":1,"accounts":{"abc000001":"uuid-0001"},"backups":[]})"},
      {"a password in clear",
       R"({"serial":2,"accounts":{},"backups":[{"key":"abc000001","pass":"pw0000000002","image":"00"}]})"},
      {"an image not in hex",
       R"({"serial":2,"accounts":{},"backups":[{"key":"abc000001","pass":")" + digest + R"(","image":"0g"}]})"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::TempDir folder;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // open reads it.
    std::ofstream(folder.path() + backupservice::LoopbackBackupService::StoreFileName) << row.text;
    std::string error;
    EXPECT_EQ(backupservice::LoopbackBackupService::open(folder.path(), error), nullptr);
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the file's full path.
    EXPECT_EQ(error.rfind(folder.path() + backupservice::LoopbackBackupService::StoreFileName + ": ", 0), 0u) << error;
  }
}

TEST_F(BackupRunTest, RestoreFailuresLeaveTheGameAndAllowAnotherTry) {
  stateimages::Bytes good;
  {
    GameState::getInstance()->playerName = "Backed";
    good = stateimages::saveImage(*GameState::getInstance());
  }
  // Each change works on a fresh copy, so one row's damage never carries into the next.
  auto mutated = [&](const std::function<void(stateimages::Bytes&)>& change) {
    stateimages::Bytes image = good;
    change(image);
    return text(image);
  };
  struct Row {
    const char* name;
    std::string image;
    int code;
  };
  // Each image breaks one thing and has its own code. An added byte is reported as a length error,
  // not a digest error. The garbage body is wrapped soundly, so it fails only when applied. The
  // oversized answer has no valid magic either, yet gives NoAnswer, so the size limit acts before
  // the image is examined.
  const std::vector<Row> rows = {
      {"short", text(stateimages::Bytes(good.begin(), good.begin() + 40)), 2002},
      {"magic", mutated([](auto& i) { i[0] = 'X'; }), 2004},
      {"crc", mutated([](auto& i) { i[statehdr::CrcOffset] ^= 0xff; }), 2005},
      {"version", text(stateimages::withVersion(good, 2, 0)), 2006},
      {"length", mutated([](auto& i) { i.push_back(0); }), 2008},
      {"digest", mutated([](auto& i) { i.back() ^= 0xff; }), 2009},
      {"garbage body", text(stateimages::wrapBody("\xc1\xc1\xc1\xc1")), BackupManager::ApplyFailed},
      {"over the cap", std::string(BackupManager::ImageAnswerLimit + 1, 'x'), BackupManager::NoAnswer},
  };
  // Making the good image left "Backed" in the game; a distinct local name shows whether a failed
  // restore changed anything.
  GameState::getInstance()->initialize();
  GameState::getInstance()->playerName = "Local";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server_.putBackup("abc000777", "pw0000000777", row.image);
    const BackupOutcome outcome = restore("abc000777", "pw0000000777");
    EXPECT_EQ(outcome.code, row.code);
    EXPECT_EQ(GameState::getInstance()->playerName, "Local");
    EXPECT_TRUE(manager()->IsRestorable()) << "nothing was restored, so restoring stays open";
  }
  EXPECT_EQ(restore("abc000777", "wrong").code, BackupManager::NoSuchBackup);
  EXPECT_TRUE(manager()->IsRestorable());

  // After nine failures, the same code with a sound image must still restore.
  server_.putBackup("abc000777", "pw0000000777", text(good));
  EXPECT_EQ(restore("abc000777", "pw0000000777").code, BackupManager::Success);
  EXPECT_EQ(GameState::getInstance()->playerName, "Backed");
}

TEST_F(BackupRunTest, AnImageThatCannotBeMadeEndsTheRunBeforeAnyWorker) {
  const UnpackableGame unpackable;
  int code = -1;
  manager()->RegisterBackupData([](int, std::string) {},
                                [&](int c, std::string, std::string, std::string) { code = c; },
                                BackupManager::DebugNone);
  // The completion has run by the time the call returns, which is also why the callback may
  // capture a local by reference.
  EXPECT_EQ(code, BackupManager::ImageNotMade);
  EXPECT_EQ(launcher_.pending(), 0u);
}

TEST_F(BackupRunTest, RestoreCodeDisplayDateAndMail) {
  struct Delimit {
    const char* id;
    const char* password;
    const char* shownId;
    const char* shownPassword;
  };
  // Separators go in only when the id has 9 characters and the password 12. If either length is
  // off, both stay as they are: the 8-character id also leaves its 12-character password plain.
  for (const Delimit& row : {Delimit{"abcdefghi", "abcdefghijkl", "abc.def.ghi", "abcd-efgh-ijkl"},
                             Delimit{"abcdefgh", "abcdefghijkl", "abcdefgh", "abcdefghijkl"},
                             Delimit{"abcdefghi", "abcdefghijk", "abcdefghi", "abcdefghijk"}}) {
    std::string id = row.id;
    std::string password = row.password;
    BackupManager::ConvertBackupedUserInfoToDelimited(id, password);
    EXPECT_EQ(id, row.shownId);
    EXPECT_EQ(password, row.shownPassword);
  }

  struct Date {
    const char* local;
    const char* server;
    const char* shown;
  };
  // A readable local stamp wins and is shown nine hours ahead of UTC: 1589079600 is 03:00 UTC on
  // 2020-05-10, shown as 12:00. Otherwise the service's stamp is shown as written, down to the
  // minute. Trailing text or a month of 13 makes that stamp unreadable, leaving the placeholder.
  for (const Date& row :
       {Date{"", "", "<no data>"}, Date{"0", "", "1970-01-01 09:00"},
        Date{"abc", "2020-01-31T09:05:00+0900", "2020-01-31 09:05"}, Date{"1589079600", "garbage", "2020-05-10 12:00"},
        Date{"", "2020-01-31T09:05:00+0900\nx", "<no data>"}, Date{"", "2020-13-31T09:05:00", "<no data>"}}) {
    SCOPED_TRACE(std::string(row.local) + " / " + row.server);
    kv()->setStringForKey(BackupManager::LOCAL_TIME_STAMP_KEY, row.local);
    kv()->setStringForKey(BackupManager::TIME_STAMP_KEY, row.server);
    EXPECT_EQ(manager()->GetBackupCreationDateString(), row.shown);
  }

  // No mail without a whole restore code.
  manager()->SetBackupedUserInfo("abcdefghi", "");
  manager()->SendBackupedUserInfoViaEMail();
  EXPECT_TRUE(mails_.empty());
  manager()->SetBackupedUserInfo("abcdefghi", "abcdefghijkl");
  manager()->SendBackupedUserInfoViaEMail();
  ASSERT_EQ(mails_.size(), 1u);
  const StringTableData* texts = StringTableData::getInstance();
  EXPECT_EQ(mails_[0].first, texts->getString("BACKUP_MAIL_SUBJECT"));
  // The code was stored plain, but the mail carries the delimited form. The stamps of the last
  // date row are still set, so the date in this body is the placeholder.
  EXPECT_EQ(mails_[0].second, texts->getString("BACKUP_MAIL_BODY", {"abc.def.ghi", "abcd-efgh-ijkl",
                                                                    manager()->GetBackupCreationDateString()}));
  // The comparison above builds its expectation from the same string table, so it alone would not
  // notice a text that leaves the password out.
  EXPECT_NE(mails_[0].second.find("abcd-efgh-ijkl"), std::string::npos);
}

TEST_F(BackupRunTest, DigestOfTheAccount) {
  // This is the well-known SHA-1 of "abc", in lowercase hex.
  EXPECT_EQ(BackupManager::CalcHash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(BackupManager::CalcHash("abcdefghi:tok"), "cb54bad86333feebfba1fe977e4ba4bea64e8d9f");
  // Empty input gives an empty result, not the SHA-1 of nothing. Matching must still refuse the
  // empty pair, or an emptied digest could pass as valid.
  EXPECT_EQ(BackupManager::CalcHash(""), "");
  EXPECT_FALSE(BackupManager::IsHashMatched("", ""));
  EXPECT_TRUE(BackupManager::IsHashMatched("abc", "a9993e364706816aba3e25717850c26c9cd0d89d"));
  // The comparison is case-sensitive, so an uppercase copy of the right digest does not match.
  EXPECT_FALSE(BackupManager::IsHashMatched("abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"));
}

}  // namespace
}  // namespace backuptest
