#pragma once
// The cloud backup client: uploads the saved-game image to the backup service and gets back a restore
// code (a 9-character id and a 12-character password), and restores a game from a typed code.
//
// Threads: the starting calls, every storage read and write, every progress report, every completion
// and all use of the game state run on the main thread. Each run's network work runs on one detached
// worker thread (os::threadLauncher), which reads no storage and touches no game state; it hands
// every write, report and result back through the scheduler's run-on-main-thread queue, in order, and
// never waits for them. Each request waits on its own shared state (in an os::WorkerCondition, so a
// host stepping frames in lockstep sees the worker as waiting for the main thread); the HTTP client
// answers on the main thread.
//
// Storage: the account, its token and digest and the restore code live in the protected credential
// store (os::CredentialStore); the time stamps and the "restored or backed up" flag in the key-value
// store. Neither the token, the restore code nor any answer body is ever logged.
//
// The 0.5 s pause at the end of a run goes through os::sleepFor; tests install their own sleeper.

#include "platform/engine/Ref.h"
#include "platform/os/Threads.h"

#include <picojson.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class BackupManager : public engine::Ref {
 public:
  // Result codes of the runs and the exchanges. Below 1000: an HTTP status that was not expected;
  // 2000 + n: a downloaded image that failed the saved-game integrity check with reason n.
  enum Result : int32_t {
    Success = 1000,
    ImageNotMade = 1001,
    UploadNoAnswer = 1002,
    ApplyFailed = 1003,
    NoValidAccount = 1004,
    NoAnswer = 1005,
    AlreadyRestoredOrBackedUp = 1006,
    NotAnObject = 1009,
    BadMember = 1010,
    NoSuchBackup = 1012,
    EmptyTimeStamp = 1016,
    StoredTimeUnreadable = 1017,
    ServerTimeUnreadable = 1018,
    TooSoon = 1019,
    NotFinished = 1020,
    IntegrityFailureBase = 2000,
  };

  enum DebugFlag : int32_t { DebugNone = 0 };

  struct UploadParams {
    std::string target;                                   // absolute http(s) address the file goes to
    std::unordered_map<std::string, std::string> fields;  // form fields, sent in the map's order
  };

  // One request's meeting point between the waiting worker and the main-thread answer. Shared by both,
  // so an answer that comes after the worker stopped waiting still finds it alive.
  struct RequestState {
    std::mutex lock;
    os::WorkerCondition signal;
    bool done = false;
    int32_t status = 0;
    std::vector<uint8_t> body;  // kept only for a 200 answer within the cap
    size_t bodyLimit = 0;       // a larger 200 body counts as no answer
  };

  using ProgressCallback = std::function<void(int percent, std::string key)>;
  using BackupCompletion = std::function<void(int code, std::string id, std::string password, std::string date)>;
  using RestoreCompletion = std::function<void(int code)>;
  using Mailer = std::function<void(const std::string& subject, const std::string& body)>;

  static constexpr size_t CORRECT_USER_ID_SIZE = 9;
  static constexpr size_t CORRECT_PASSWORD_SIZE = 12;
  static constexpr const char* USER_ID_DELIMITER = ".";
  static constexpr const char* PASSWORD_DELIMITER = "-";

  // Protected store.
  static constexpr const char* USER_ID_KEY = "BackupManager_user_id_key_prod";
  static constexpr const char* TOKEN_KEY = "BackupManager_token_key_prod";
  static constexpr const char* USER_ID_AND_TOKEN_HASH_KEY = "BackupManager_user_id_and_token_hash_key_prod";
  static constexpr const char* BACKUPED_USER_ID_KEY = "BackupManager_backuped_user_key";
  static constexpr const char* BACKUPED_PASSWORD_KEY = "BackupManager_backuped_password";
  // Key-value store.
  static constexpr const char* TIME_STAMP_KEY = "BackupManager_time_stamp_key";
  static constexpr const char* LOCAL_TIME_STAMP_KEY = "BackupManager_local_time_stamp_key";
  static constexpr const char* RESTORED_OR_BACKUPED_KEY = "BackupManager_restored_or_backuped_key";

  // Service constants.
  static constexpr const char* StageSegment = "prod";
  static constexpr const char* AppName = "hollow";
  static constexpr const char* EnvironmentName = "prod";
  static constexpr const char* UploadBoundary = "---------------------------14737809831466499882746641449";
  static constexpr int UploadConnectTimeoutSeconds = 10;
  static constexpr int UploadReadTimeoutSeconds = 5;
  static constexpr int MinimumBackupIntervalMinutes = 60;
  static constexpr std::chrono::milliseconds CompletionPause{500};
  // Answers above these sizes fail their exchange as no answer (1005).
  static constexpr size_t JsonAnswerLimit = size_t{64} << 10;
  static constexpr size_t ImageAnswerLimit = size_t{16} << 20;

  // Never destroyed.
  static BackupManager* getInstance();

  // ---- runs (main thread)
  // Starts a backup; the progress callback is required, the completion optional. An image that cannot
  // be made is reported (1001) before this returns.
  void RegisterBackupData(ProgressCallback progress, BackupCompletion completion, DebugFlag flag);
  // Starts a restore with the typed code; 1006 before this returns when this installation has backed
  // up or restored already.
  void RestoreBackupData(const std::string& id, const std::string& password, ProgressCallback progress,
                         RestoreCompletion completion);

  // ---- stored restore code and dates (main thread)
  bool IsRestorable();
  void GetBackupedUserInfoForDisplay(std::string& id, std::string& password);
  std::string GetBackupCreationDateString();
  void SendBackupedUserInfoViaEMail();
  void SetBackupedUserInfo(const std::string& id, const std::string& password);
  void GetBackupedUserInfo(std::string& id, std::string& password);
  // Inserts the delimiters only when the id has 9 and the password 12 characters.
  static void ConvertBackupedUserInfoToDelimited(std::string& id, std::string& password);
  static std::string ErrorMessageFromErrorCode(int code);

  // ---- account (main thread)
  // 1000 with the stored id and token when all three entries are there and match; else 1004 with
  // both emptied. Entries found only in the key-value store move to the protected store first.
  int32_t LoadUserInfoFromUserDefaults(std::string& id, std::string& token);
  void SetUserInfoToUserDefaults(const std::string& id, const std::string& token);
  static std::string MakeHashTargetString(const std::string& id, const std::string& token);
  // SHA-1 as 40 lowercase hex digits; "" for "".
  static std::string CalcHash(const std::string& text);
  static bool IsHashMatched(const std::string& target, const std::string& digest);

  // 1000 when more than `minutes` whole minutes lie between the two time texts, 1019 when not, 1017
  // when the stored text does not parse, 1018 when the server's does not.
  static int32_t IsIntervalsElapsed(const std::string& stored, const std::string& server, int minutes);

  // ---- exchanges (worker thread)
  int32_t GetTimeStampFromServer(std::string& text);
  int32_t GetVGS2StoreURLBaseFromServer(std::string& base);
  int32_t GetUserInfoFromServer(const std::string& base, std::string& id, std::string& token);
  int32_t GetUploadParamsFromServer(const std::string& base, const std::string& token, UploadParams& params,
                                    std::string& password);
  int32_t GetDownloadURLFromServer(const std::string& base, const std::string& id, const std::string& password,
                                   std::string& url);
  int32_t UploadDataToServer(const UploadParams& params, const std::vector<uint8_t>& image);
  // GET; the status, or 1005 when there was no answer. The body is kept for a 200 within `limit`.
  int32_t SendRequestToVGS(const std::string& url, std::vector<uint8_t>& body, size_t limit = ImageAnswerLimit);
  enum class RequestType { GET, POST };
  int32_t SendRequestToVGS(RequestType type, const std::string& url, const std::vector<uint8_t>& requestBody,
                           std::vector<uint8_t>& body, size_t limit = JsonAnswerLimit);
  int32_t GetStringDataFromServer(RequestType type, const std::string& url,
                                  const std::unordered_map<std::string, std::string>& params, std::string& text);
  // 1009 for valid JSON that is not an object; 1000 otherwise (text that is not JSON gives no members).
  static int32_t GetVGSEntities(const std::string& text, std::map<std::string, picojson::value>& members);
  // GetStringDataFromServer, then GetVGSEntities on a 1000.
  int32_t GetVGSEntitiesFromServer(RequestType type, const std::string& url,
                                   const std::unordered_map<std::string, std::string>& params,
                                   std::map<std::string, picojson::value>& members);
  // Main thread: completes the request state the request carries.
  static void ResponseCallbackForVGS(engine::HttpClient* client, engine::HttpResponse* response);

  // The JSON object of string members, escaped by the JSON rules; "{}" for none.
  static std::string MakeJsonBody(const std::unordered_map<std::string, std::string>& params);
  // The multipart body of an upload.
  static std::string MakeMultipartBody(const UploadParams& params, const std::vector<uint8_t>& image);

  // ---- settings and seams
  // Addresses of the time endpoint and of the manifest; empty texts restore the deployment settings.
  void setServiceAddresses(const std::string& timeUrl, const std::string& manifestUrl);
  std::string getTimeUrl() const;
  std::string getManifestUrl() const;
  // How long a worker waits for one answer before it gives up (1005). The HTTP client always answers
  // within its own time-outs; this only guards against one that never does. Default 10 minutes.
  void setAnswerWaitLimit(std::chrono::milliseconds limit);
  // The mail composer; empty restores the device's.
  void setMailer(Mailer mailer);

  static std::string tm_to_time_string_for_display(const std::tm& time);
  static std::string get_local_time_string_from_utc_time_string(const std::string& text);

 private:
  BackupManager() = default;

  struct BackupRun;
  struct RestoreRun;

  static void post(std::function<void()> fn);
  // Sends and waits; the raw status (0 also when the wait limit ran out or a 200 body passed `limit`).
  int32_t exchange(RequestType type, const std::string& url, const std::vector<uint8_t>& requestBody,
                   const std::vector<std::string>& headers, std::vector<uint8_t>& body, size_t limit);
  static void NotifyProgress(const ProgressCallback& progress, int percent, const std::string& key);
  int32_t CreateBackupData(std::vector<uint8_t>& image);
  void RegisterBackupDataThread(BackupRun run);
  void RestoreBackupDataThread(RestoreRun run);
  void RestoreCallback(const RestoreCompletion& completion, int32_t code, const std::vector<uint8_t>& image);
  // Each schedules its write on the main thread, which commits it.
  void SaveUserInfo(const std::string& id, const std::string& token);
  void DiscardUserInfoFromUserDefaults();
  void SaveTimeStampToUserDefaults(const std::string& text);
  void SaveLocalTimeStampToUserDefaults(int64_t seconds);
  void SaveRestoredOrBackupedFlag(bool value);
  void SaveBackupedUserInfo(const std::string& id, const std::string& password);

  // Protected-store read with the one-time move of an old key-value copy.
  std::string readCredential(const char* key);
  std::chrono::milliseconds waitLimit() const;

  mutable std::mutex settingsLock_;  // guards the addresses and the wait limit
  std::string timeUrl_;
  std::string manifestUrl_;
  std::chrono::milliseconds waitLimit_{std::chrono::minutes(10)};
  Mailer mailer_;
};
