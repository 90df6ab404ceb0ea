// The exchanges with the service: what goes out, and what every kind of answer, hostile ones
// included, comes to. In every case the run ends with a clear code and the local game is untouched.

#include "tests/backup/BackupFixture.h"

#include <picojson.h>

#include <gtest/gtest.h>

namespace backuptest {
namespace {

// Text that parses to something other than an object gives an empty object, so the caller's
// comparison fails instead of get throwing on the wrong type.
picojson::object parsedObject(const std::string& text) {
  picojson::value value;
  EXPECT_EQ(picojson::parse(value, text), "") << text;
  return value.is<picojson::object>() ? value.get<picojson::object>() : picojson::object{};
}

// picojson keeps an object as a map, so comparing two of them ignores member order but fails on
// one member too many or too few.
picojson::object strings(std::initializer_list<std::pair<const char*, const char*>> members) {
  picojson::object out;
  for (const auto& [k, v] : members) out[k] = picojson::value(std::string(v));
  return out;
}

// One row of the tables below: the endpoint that misbehaves, how it does so, and the code the
// whole run must end with.
struct Case {
  const char* name;
  Endpoint endpoint;
  Hostile mode;
  int code;
};

// The member is pasted in as raw JSON, so a string has to bring its own quotes: manifestWith("5")
// gives {"VGS2StoreURLBase":5}, a number.
std::string manifestWith(const std::string& member) { return "{\"VGS2StoreURLBase\":" + member + "}"; }

// Both table runners go through the same steps for each case: clear the stores, make one endpoint
// misbehave, run to the end, restore the endpoint, then check. The shared name "Local" is set once
// before the loop, so a change made by an early case would show in all later ones too.
class BackupProtocolTest : public BackupFixture {
 protected:
  // A run on a game the test can recognise afterwards.
  void expectGameUntouched() { EXPECT_EQ(GameState::getInstance()->playerName, "Local"); }

  void runBackupCases(const std::vector<Case>& cases) {
    GameState::getInstance()->playerName = "Local";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // A case that succeeds leaves a time stamp, a restore code and the flag behind, and these
      // would change how the next run goes. Clearing the stores makes each case a first run.
      forgetStores();
      server_.setHostile(c.endpoint, c.mode);
      const BackupOutcome outcome = backup();
      // The next case may target another endpoint, so this one has to go back to normal or two
      // would misbehave at once.
      server_.setHostile(c.endpoint, {});
      EXPECT_EQ(outcome.code, c.code);
      // The flag must still be clear after a failure, so that the player can try again. The slow
      // cases do succeed, and there IsRestorable must turn false.
      EXPECT_EQ(manager()->IsRestorable(), c.code != BackupManager::Success) << "only a completed backup sets the flag";
      if (c.code != BackupManager::Success) {
        std::string id;
        std::string password;
        manager()->GetBackupedUserInfo(id, password);
        EXPECT_EQ(id, "") << "no restore code from a failed backup";
      }
      // Whatever code a case ends with, there has to be a message key to show for it.
      EXPECT_FALSE(BackupManager::ErrorMessageFromErrorCode(outcome.code).empty());
      expectGameUntouched();
    }
  }

  void runRestoreCases(const std::vector<Case>& cases) {
    // The stored code is the right one, so a run fails through the answer under test and not
    // through a wrong id or password.
    server_.putBackup("abc000777", "pw0000000777", "not used by these cases");
    GameState::getInstance()->playerName = "Local";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      forgetStores();
      server_.setHostile(c.endpoint, c.mode);
      const BackupOutcome outcome = restore("abc000777", "pw0000000777");
      server_.setHostile(c.endpoint, {});
      EXPECT_EQ(outcome.code, c.code);
      // No restore row expects Success, so unlike in the backup runner this holds without a
      // condition.
      EXPECT_TRUE(manager()->IsRestorable());
      expectGameUntouched();
    }
  }
};

TEST_F(BackupProtocolTest, EveryJsonExchangeSendsItsMembersAndNoHeaderOfItsOwn) {
  GameState::getInstance()->playerName = "Local";
  const BackupOutcome made = backup();
  ASSERT_EQ(made.code, BackupManager::Success);
  // The backup has just set the flag that refuses a restore. Without this the restore would end
  // before sending anything.
  forgetStores();
  ASSERT_EQ(restore(made.id, made.password).code, BackupManager::Success);

  const std::vector<Recorded> requests = server_.requests();
  // The backup makes five requests, 0 to 4, and the restore four, 5 to 8. The count is asserted
  // because the lines below index into the list.
  ASSERT_EQ(requests.size(), 9u);
  EXPECT_EQ(requests[0].body, "");  // time
  EXPECT_EQ(requests[1].body, "");  // manifest
  EXPECT_EQ(parsedObject(requests[2].body), strings({{"app", "hollow"}, {"env", "prod"}}));
  // This body carries a uuid besides the common members, while the restore's address request below
  // identifies the backup by key and pass.
  EXPECT_EQ(parsedObject(requests[3].body), strings({{"app", "hollow"}, {"env", "prod"}, {"uuid", "uuid-0001"}}));
  EXPECT_EQ(requests[5].path, "/manifest/prod.json") << "a restore asks no time";
  EXPECT_EQ(requests[6].path, "/api/prod/create");
  // The key goes out in its plain stored form, without the dots shown to the player.
  EXPECT_EQ(parsedObject(requests[7].body),
            strings({{"app", "hollow"}, {"env", "prod"}, {"key", "abc000001"}, {"pass", "pw0000000002"}}));
  EXPECT_EQ(requests[8].method, "GET");
  for (const auto& logged : engine::HttpClient::getInstance()->getRequestLog()) {
    // The storage upload is the one request exempt from the rule that no headers are added.
    if (logged.url.find("/storage/upload") == std::string::npos) {
      EXPECT_TRUE(logged.headers.empty()) << logged.url;
    }
  }
}

TEST_F(BackupProtocolTest, JsonBodiesEscapeWhatJsonRequires) {
  EXPECT_EQ(BackupManager::MakeJsonBody({}), "{}");
  const std::string awkward = std::string("a\"b\\c/\x01\x1f\n\t\xe3\x81\x82", 12);
  // Member names need escaping as much as values, hence the quote in the second name. Comparing
  // the parsed result rather than the text leaves the choice of escape form open.
  const picojson::object back = parsedObject(BackupManager::MakeJsonBody({{"pass", awkward}, {"k\"", "v"}}));
  EXPECT_EQ(back.at("pass").get<std::string>(), awkward);
  EXPECT_EQ(back.at("k\"").get<std::string>(), "v");

  // A typed restore password of that kind reaches the service intact.
  server_.putBackup("abc000777", awkward, "x");
  // The stored "x" is no saved game, so the run's result is ignored; only the request body matters
  // here.
  restore("abc000777", awkward);
  for (const Recorded& r : server_.requests()) {
    if (r.path == "/api/prod/download") {
      EXPECT_EQ(parsedObject(r.body).at("pass").get<std::string>(), awkward);
    }
  }
}

// The rows follow the order of a backup: time, manifest, create, upload slot, storage. Each case
// lets the steps before its endpoint succeed, so its code shows how that one step fails.
TEST_F(BackupProtocolTest, BackupAnswersOfEveryKind) {
  // Deeper than any parser stack should go, yet under the answer cap.
  const std::string deep(60000, '[');
  // An unwanted HTTP status becomes the code itself, even a 204 or, from storage, a 200. A closed
  // connection or an answer over the limit counts as no answer, and the first oversized row is
  // just one byte over. Where a create answer is well formed but its key is useless, the JSON
  // checks pass and the 401 comes from a later request. A slow answer is no failure.
  runBackupCases({
      {"time 401", Endpoint::Time, Hostile::answer(401), 401},
      {"time 404", Endpoint::Time, Hostile::answer(404), 404},
      {"time 500", Endpoint::Time, Hostile::answer(500), 500},
      {"time 503", Endpoint::Time, Hostile::answer(503), 503},
      {"time 204", Endpoint::Time, Hostile::answer(204), 204},
      {"time socket closed", Endpoint::Time, Hostile::of(Hostile::CutOff), BackupManager::NoAnswer},
      {"time slow", Endpoint::Time, Hostile::of(Hostile::Slow), BackupManager::Success},
      {"time too long", Endpoint::Time, Hostile::of(Hostile::Huge, BackupManager::JsonAnswerLimit + 1),
       BackupManager::NoAnswer},
      {"time 200 MiB", Endpoint::Time, Hostile::of(Hostile::Huge, size_t{200} << 20), BackupManager::NoAnswer},
      {"manifest not json", Endpoint::Manifest, Hostile::answer(200, "<html>"), BackupManager::BadMember},
      {"manifest array", Endpoint::Manifest, Hostile::answer(200, "[1,2]"), BackupManager::NotAnObject},
      {"manifest number", Endpoint::Manifest, Hostile::answer(200, "7"), BackupManager::NotAnObject},
      {"manifest string", Endpoint::Manifest, Hostile::answer(200, "\"s\""), BackupManager::NotAnObject},
      {"manifest member missing", Endpoint::Manifest, Hostile::answer(200, "{}"), BackupManager::BadMember},
      {"manifest member a number", Endpoint::Manifest, Hostile::answer(200, manifestWith("5")),
       BackupManager::BadMember},
      {"manifest base file:", Endpoint::Manifest, Hostile::answer(200, manifestWith("\"file:///etc/\"")),
       BackupManager::BadMember},
      {"manifest nested deep", Endpoint::Manifest, Hostile::answer(200, deep), BackupManager::BadMember},
      {"manifest number out of range", Endpoint::Manifest, Hostile::answer(200, manifestWith("1e400")),
       BackupManager::BadMember},
      {"create number out of range", Endpoint::Create, Hostile::answer(200, R"({"key":"abcdefghi","n":-1e999})"),
       BackupManager::BadMember},
      {"manifest slow", Endpoint::Manifest, Hostile::of(Hostile::Slow), BackupManager::Success},
      {"manifest socket closed", Endpoint::Manifest, Hostile::of(Hostile::CutOff), BackupManager::NoAnswer},
      {"create 404", Endpoint::Create, Hostile::answer(404), 404},
      {"create empty key", Endpoint::Create, Hostile::answer(200, R"({"key":"","uuid":"u"})"),
       BackupManager::BadMember},
      {"create key a number", Endpoint::Create, Hostile::answer(200, R"({"key":5,"uuid":"u"})"),
       BackupManager::BadMember},
      {"create uuid missing", Endpoint::Create, Hostile::answer(200, R"({"key":"abcdefghi"})"),
       BackupManager::BadMember},
      {"create 10000-character key", Endpoint::Create,
       Hostile::answer(200, "{\"key\":\"" + std::string(10000, 'k') + "\",\"uuid\":\"unknown\"}"), 401},
      {"create control characters", Endpoint::Create, Hostile::answer(200, R"({"key":"a\u0000\u001b[2Jb","uuid":"u"})"),
       401},
      {"slot params a number", Endpoint::Upload,
       Hostile::answer(200, R"({"pass":"abcdefghijkl","target":"http://127.0.0.1:1/","params":{"a":"b","n":1}})"),
       BackupManager::BadMember},
      {"slot params missing", Endpoint::Upload, Hostile::answer(200, R"({"pass":"abcdefghijkl","target":"http://x/"})"),
       BackupManager::BadMember},
      {"slot empty pass", Endpoint::Upload,
       Hostile::answer(200, R"({"pass":"","target":"http://127.0.0.1:1/","params":{}})"), BackupManager::BadMember},
      {"slot target file:", Endpoint::Upload,
       Hostile::answer(200, R"({"pass":"abcdefghijkl","target":"file:///tmp/x","params":{}})"),
       BackupManager::BadMember},
      {"slot target ftp:", Endpoint::Upload,
       Hostile::answer(200, R"({"pass":"abcdefghijkl","target":"ftp://127.0.0.1/","params":{}})"),
       BackupManager::BadMember},
      {"slot field name breaking the form", Endpoint::Upload,
       Hostile::answer(200, R"({"pass":"abcdefghijkl","target":"http://127.0.0.1:1/","params":{"a\"\r\nX":"v"}})"),
       BackupManager::BadMember},
      {"slot 503", Endpoint::Upload, Hostile::answer(503), 503},
      {"upload answered 200", Endpoint::Storage, Hostile::answer(200), 200},
      {"upload 500", Endpoint::Storage, Hostile::answer(500), 500},
      {"upload socket closed", Endpoint::Storage, Hostile::of(Hostile::CutOff), BackupManager::UploadNoAnswer},
  });
}

TEST_F(BackupProtocolTest, RestoreAnswersOfEveryKind) {
  // A 404 for the address means there is no such backup, while a 404 for the download itself stays
  // 404. The last row delays the download but delivers it whole, so the stored text reaches the
  // image check and ends in 2002.
  runRestoreCases({
      {"manifest 503", Endpoint::Manifest, Hostile::answer(503), 503},
      {"address 404", Endpoint::DownloadUrl, Hostile::answer(404), BackupManager::NoSuchBackup},
      {"address 401", Endpoint::DownloadUrl, Hostile::answer(401), 401},
      {"address url missing", Endpoint::DownloadUrl, Hostile::answer(200, "{}"), BackupManager::BadMember},
      {"address url a number", Endpoint::DownloadUrl, Hostile::answer(200, R"({"url":1})"), BackupManager::BadMember},
      {"address url file:", Endpoint::DownloadUrl, Hostile::answer(200, R"({"url":"file:///etc/passwd"})"),
       BackupManager::BadMember},
      {"address url javascript:", Endpoint::DownloadUrl, Hostile::answer(200, R"j({"url":"javascript:alert(1)"})j"),
       BackupManager::BadMember},
      {"download 404", Endpoint::Download, Hostile::answer(404), 404},
      {"download 503", Endpoint::Download, Hostile::answer(503), 503},
      {"download socket closed", Endpoint::Download, Hostile::of(Hostile::CutOff), BackupManager::NoAnswer},
      {"download 200 MiB", Endpoint::Download, Hostile::of(Hostile::Huge, size_t{200} << 20), BackupManager::NoAnswer},
      {"download not a saved game", Endpoint::Download, Hostile::of(Hostile::Slow), 2002},
  });
}

TEST_F(BackupProtocolTest, AServerThatNeverAnswersEndsInNoAnswerWithinTheTimeOut) {
  // The fixture allows 60 seconds for a read, so both limits are cut to 1 second here; TearDown
  // sets them back.
  engine::HttpClient::getInstance()->setTimeoutForConnect(1);
  engine::HttpClient::getInstance()->setTimeoutForRead(1);
  server_.setHostile(Endpoint::Time, Hostile::of(Hostile::Silent));
  // Measured on the real steady clock, because the fixture's own clock moves only when stepped.
  // Ten seconds leaves ample room above the one-second limits.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(backup().code, BackupManager::NoAnswer);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(BackupProtocolTest, AClientThatNeverCallsBackEndsInNoAnswerAndItsLateAnswerHarmsNothing) {
  // The worker gives up after 20 ms. TearDown puts the limit back to ten minutes, since the
  // manager is shared by all tests.
  manager()->setAnswerWaitLimit(std::chrono::milliseconds(20));
  // The callback holds its own share of the outcome, so it can still be written to whenever the
  // call comes.
  auto outcome = std::make_shared<BackupOutcome>();
  // Called directly because backup() would pump frames while the worker waits, and so deliver the
  // answer.
  manager()->RegisterBackupData([](int, std::string) {},
                                [outcome](int code, std::string, std::string, std::string) { outcome->code = code; },
                                BackupManager::DebugNone);
  // No frame runs while the worker waits, so the answer cannot reach it in time.
  std::thread worker = launcher_.runNextOnThread();
  // Joining before any frame runs proves that the worker ends by its own limit. The result it
  // queued arrives only with the frames pumped next.
  worker.join();
  ASSERT_TRUE(pumpUntil([outcome] { return outcome->code != -1; }));
  EXPECT_EQ(outcome->code, BackupManager::NoAnswer);
  // The request is still open although the run is over. Waiting for it to finish makes sure the
  // late answer really arrives within this test.
  ASSERT_TRUE(pumpUntil([] { return engine::HttpClient::getInstance()->getInFlightCount() == 0; }));
  frame(2);  // the late answer is delivered to a request state nobody waits on
}

TEST_F(BackupProtocolTest, MessageKeysOfTheResultCodes) {
  // Several rows sit at the edges of a span: 2000 and 2998 give BACKUP_022_, 2999 falls back to
  // BACKUP_000, and 2006 has a key of its own in between. Plain HTTP statuses, -1 and 99 also get
  // the general key, so an unlisted code still has a message.
  const std::pair<int, const char*> rows[] = {
      {1003, "BACKUP_022_"}, {1005, "BACKUP_000"}, {1006, "BACKUP_009"}, {1007, "BACKUP_000"},  {1008, "BACKUP_000"},
      {1009, "BACKUP_000"},  {1010, "BACKUP_000"}, {1011, "BACKUP_309"}, {1012, "BACKUP_309"},  {1013, "BACKUP_309"},
      {1014, "BACKUP_310"},  {1018, "BACKUP_000"}, {1019, "BACKUP_015"}, {1020, "BACKUP_000"},  {2006, "BACKUP_017_"},
      {100, "BACKUP_000"},   {404, "BACKUP_000"},  {999, "BACKUP_000"},  {2000, "BACKUP_022_"}, {2003, "BACKUP_022_"},
      {2998, "BACKUP_022_"}, {2999, "BACKUP_000"}, {99, "BACKUP_000"},   {-1, "BACKUP_000"},    {1000, "BACKUP_000"},
      {1001, "BACKUP_000"},  {1002, "BACKUP_000"}, {1004, "BACKUP_000"}, {1015, "BACKUP_000"},  {1017, "BACKUP_000"},
  };
  // The code is printed on failure, since many rows share one key and the key alone would not tell
  // which row broke.
  for (const auto& [code, key] : rows) EXPECT_EQ(BackupManager::ErrorMessageFromErrorCode(code), key) << code;
}

}  // namespace
}  // namespace backuptest
