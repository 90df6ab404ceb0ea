/*
 * Takes a backup or a restore through three stages: the starting call copies stored data into a
 * run record, a worker performs the network steps one after another, and posted closures carry
 * writes, progress and the result back. A failed step ends the run early with its own code, which
 * reaches the completion after a short pause. A backup stores its time stamps, restore code and
 * flag only once the upload has succeeded. A restore applies its downloaded image in the final
 * closure and returns to the latest local save if that fails.
 */
#include "backup/BackupManager.h"

#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/StateFileManager.h"
#include "data/StringTableData.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/UserDefault.h"
#include "platform/os/Clock.h"
#include "platform/os/CredentialStore.h"
#include "platform/os/LocalTime.h"
#include "platform/os/Threads.h"
#include "services/AppConstants.h"
#include "services/NetworkUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

// What a backup worker starts with: copies made on the main thread.
struct BackupManager::BackupRun {
  // Server time of the last successful backup; empty when there was none, which skips the interval
  // check.
  std::string storedTime;
  // Empty together with the token when no valid account is stored; the worker then requests one.
  std::string id;
  std::string token;
  std::vector<uint8_t> image;
  ProgressCallback progress;
  BackupCompletion completion;
};

// Keeps this installation's own account apart from the typed restore code; only the typed pair
// goes into the request for the download address.
struct BackupManager::RestoreRun {
  std::string storedId;
  std::string storedToken;
  std::string id;        // typed
  std::string password;  // typed
  ProgressCallback progress;
  RestoreCompletion completion;
};

namespace {

engine::UserDefault* keyValues() { return engine::UserDefault::getInstance(); }
os::CredentialStore& credentials() { return os::CredentialStore::getInstance(); }

// strptime of the whole pattern into a zeroed record; the offset "%z" reads is not applied.
bool parseTimeText(const std::string& text, std::tm& out) {
  out = std::tm{};
  // strptime returns null on a mismatch, otherwise a pointer past the last character it used, so
  // text after the offset is accepted and ignored.
  return strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S%z", &out) != nullptr;
}

}  // namespace

BackupManager* BackupManager::getInstance() {
  // Workers and posted closures capture this pointer and may run late, so the object must not be
  // deleted.
  static BackupManager* instance = new BackupManager();
  return instance;
}

// ---- settings

void BackupManager::setServiceAddresses(const std::string& timeUrl, const std::string& manifestUrl) {
  std::lock_guard<std::mutex> hold(settingsLock_);
  timeUrl_ = timeUrl;
  manifestUrl_ = manifestUrl;
}

std::string BackupManager::getTimeUrl() const {
  // The result is copied while the lock is held, so a worker keeps a whole address even if the
  // setting changes meanwhile.
  std::lock_guard<std::mutex> hold(settingsLock_);
  return timeUrl_.empty() ? AppConstants::BackupTimeUrl : timeUrl_;
}

std::string BackupManager::getManifestUrl() const {
  std::lock_guard<std::mutex> hold(settingsLock_);
  return manifestUrl_.empty() ? AppConstants::BackupManifestUrl : manifestUrl_;
}

void BackupManager::setAnswerWaitLimit(std::chrono::milliseconds limit) {
  std::lock_guard<std::mutex> hold(settingsLock_);
  waitLimit_ = limit;
}

std::chrono::milliseconds BackupManager::waitLimit() const {
  std::lock_guard<std::mutex> hold(settingsLock_);
  return waitLimit_;
}

void BackupManager::setMailer(Mailer mailer) {
  std::lock_guard<std::mutex> hold(settingsLock_);
  mailer_ = std::move(mailer);
}

void BackupManager::post(std::function<void()> fn) {
  engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

void BackupManager::NotifyProgress(const ProgressCallback& progress, int percent, const std::string& key) {
  // The closure owns copies, because the caller's arguments may be gone by the time it runs.
  if (progress) post([progress, percent, key] { progress(percent, key); });
}

// ---- backup

int32_t BackupManager::CreateBackupData(std::vector<uint8_t>& image) {
  std::unique_ptr<uint8_t[]> buffer;
  size_t size = 0;
  if (GameState::getInstance()->serialize(buffer, size) != GameState::Success) return ImageNotMade;
  // The worker gets its own copy of the bytes, so play that continues during the upload cannot
  // alter the image.
  image.assign(buffer.get(), buffer.get() + size);
  return Success;
}

void BackupManager::RegisterBackupData(ProgressCallback progress, BackupCompletion completion, DebugFlag /*flag*/) {
  NotifyProgress(progress, 5, "BACKUP_REGISTER_1");
  BackupRun run;
  run.storedTime = keyValues()->getStringForKey(TIME_STAMP_KEY);
  // The returned code can be ignored: without a valid account both texts come back empty, and that
  // is what the worker tests.
  LoadUserInfoFromUserDefaults(run.id, run.token);
  if (CreateBackupData(run.image) != Success) {
    if (completion) completion(ImageNotMade, "", "", "");
    return;
  }
  // Copied before the move below, since a task that fails to launch takes the completion inside it
  // along.
  const BackupCompletion fallback = completion;
  run.progress = std::move(progress);
  run.completion = std::move(completion);
  // The lambda is mutable so that the run can be moved out of it; the task can therefore do its
  // work only once.
  auto task = [this, run = std::move(run)]() mutable { RegisterBackupDataThread(std::move(run)); };
  if (!os::threadLauncher().launchDetached(std::move(task)) && fallback) {
    post([fallback] { fallback(NotFinished, "", "", ""); });
  }
}

void BackupManager::RegisterBackupDataThread(BackupRun run) {
  std::string password;
  std::string date;
  NotifyProgress(run.progress, 20, "BACKUP_REGISTER_2");
  // The steps sit in a lambda so that each early return still reaches the pause and the completion
  // below.
  const int32_t result = [&]() -> int32_t {
    std::string serverTime;
    int32_t step = GetTimeStampFromServer(serverTime);
    if (step != Success) return step;
    if (!run.storedTime.empty()) {
      step = IsIntervalsElapsed(run.storedTime, serverTime, MinimumBackupIntervalMinutes);
      // An unreadable stored time is let through, or one damaged text would block later backups.
      // TooSoon (1019) and ServerTimeUnreadable (1018) end the run.
      if (step != Success && step != StoredTimeUnreadable) return step;
    }
    std::string base;
    if ((step = GetVGS2StoreURLBaseFromServer(base)) != Success) return step;
    if (run.id.empty() || run.token.empty()) {
      NotifyProgress(run.progress, 30, "BACKUP_REGISTER_3");
      if ((step = GetUserInfoFromServer(base, run.id, run.token)) != Success) return step;
      // Saved before the upload, so a failure further on does not lose the new account and the
      // next run can use it again.
      SaveUserInfo(run.id, run.token);
    }
    NotifyProgress(run.progress, 40, "BACKUP_REGISTER_4");
    UploadParams params;
    // The password is handed out before the image is sent, but it is stored only after the upload
    // succeeded.
    if ((step = GetUploadParamsFromServer(base, run.token, params, password)) != Success) return step;
    NotifyProgress(run.progress, 50, "BACKUP_REGISTER_5");
    if ((step = UploadDataToServer(params, run.image)) != Success) return step;

    NotifyProgress(run.progress, 100, "BACKUP_REGISTER_7");
    // The next interval check compares two server times, so a wrong device clock does not shift
    // it. The device time stored below serves only for display.
    SaveTimeStampToUserDefaults(serverTime);
    const int64_t now = os::nowSeconds();
    SaveLocalTimeStampToUserDefaults(now);
    if (const auto local = os::toLocalTime(now)) date = tm_to_time_string_for_display(*local);
    // The code is stored with the stamps, before the pause: a process ended in between keeps it.
    SaveBackupedUserInfo(run.id, password);
    // From here on IsRestorable is false, so this installation can no longer start a restore.
    SaveRestoredOrBackupedFlag(true);
    return Success;
  }();
  // Failed runs pause as well. Writes posted above do not wait for this.
  os::sleepFor(CompletionPause);
  // The callbacks go back with the last closure, so they are released on the main thread.
  post([result, id = std::move(run.id), password = std::move(password), date = std::move(date),
        progress = std::move(run.progress), completion = std::move(run.completion)] {
    // The id and password may be filled although the code is not Success, for example after a
    // failed upload, so a receiver must check the code first.
    if (completion) completion(result, id, password, date);
  });
}

// ---- restore

void BackupManager::RestoreBackupData(const std::string& id, const std::string& password, ProgressCallback progress,
                                      RestoreCompletion completion) {
  NotifyProgress(progress, 5, "BACKUP_RESTORE_1");
  // The flag is set by a finished backup or an applied restore. A failed run leaves it alone, so
  // the user can try again.
  if (!IsRestorable()) {
    if (completion) completion(AlreadyRestoredOrBackedUp);
    return;
  }
  RestoreRun run;
  LoadUserInfoFromUserDefaults(run.storedId, run.storedToken);
  run.id = id;
  run.password = password;
  // A failed apply comes back to this save.
  StateFileManager::getInstance()->saveState();
  // Kept for a failed launch, as in RegisterBackupData.
  const RestoreCompletion fallback = completion;
  run.progress = std::move(progress);
  run.completion = std::move(completion);
  auto task = [this, run = std::move(run)]() mutable { RestoreBackupDataThread(std::move(run)); };
  if (!os::threadLauncher().launchDetached(std::move(task)) && fallback) {
    post([fallback] { fallback(NotFinished); });
  }
}

void BackupManager::RestoreBackupDataThread(RestoreRun run) {
  std::vector<uint8_t> image;
  const int32_t result = [&]() -> int32_t {
    std::string base;
    int32_t step = GetVGS2StoreURLBaseFromServer(base);
    if (step != Success) return step;
    if (run.storedId.empty() || run.storedToken.empty()) {
      NotifyProgress(run.progress, 30, "BACKUP_RESTORE_2");
      // Without an account the restore ends here, even though the request for the download address
      // carries only the typed id and password.
      if ((step = GetUserInfoFromServer(base, run.storedId, run.storedToken)) != Success) return step;
      SaveUserInfo(run.storedId, run.storedToken);
    }
    NotifyProgress(run.progress, 40, "BACKUP_RESTORE_3");
    std::string url;
    if ((step = GetDownloadURLFromServer(base, run.id, run.password, url)) != Success) return step;
    NotifyProgress(run.progress, 50, "BACKUP_RESTORE_4");
    // This overload returns the raw HTTP status, so it is compared with 200 and not with Success.
    // A 404 becomes the result of the run as it is.
    if ((step = SendRequestToVGS(url, image, ImageAnswerLimit)) != 200) {
      image.clear();
      return step;
    }
    NotifyProgress(run.progress, 80, "BACKUP_RESTORE_5");
    NotifyProgress(run.progress, 90, "BACKUP_RESTORE_6");
    // Only the low half is the reason; the high half carries the version of a sound image.
    const uint32_t reason = integrityReason(GameState::checkStateImageIntegrity(image.data(), image.size()));
    if (reason != integrity::Ok) {
      image.clear();
      // The offset keeps integrity reasons apart from the other codes: reason 3 is reported as
      // 2003.
      return IntegrityFailureBase + static_cast<int32_t>(reason);
    }
    NotifyProgress(run.progress, 100, "BACKUP_RESTORE_7");
    return Success;
  }();
  os::sleepFor(CompletionPause);
  post([this, result, image = std::move(image), progress = std::move(run.progress),
        completion = std::move(run.completion)] { RestoreCallback(completion, result, image); });
}

void BackupManager::RestoreCallback(const RestoreCompletion& completion, int32_t code,
                                    const std::vector<uint8_t>& image) {
  if (code == Success) {
    GameState* state = GameState::getInstance();
    // Here 0 means success, unlike the 1000 used by this class.
    if (state->deserialize(image.data(), image.size(), {}) != 0) {
      // Replaces whatever the failed attempt left in memory with the save written when the restore
      // was started.
      StateFileManager::getInstance()->loadLatestState();
      code = ApplyFailed;
    } else {
      state->setLastUpdateDateToNow();
      // The next save must outrank both local files, or a restart would load the game from before.
      state->serializeCount =
          std::max(state->serializeCount, StateFileManager::getInstance()->getHighestSerializeCountOnDisk());
      StateFileManager::getInstance()->saveState();
      // Only a restore that took effect locks restoring out.
      keyValues()->setBoolForKey(RESTORED_OR_BACKUPED_KEY, true);
      keyValues()->flush();
    }
  }
  // Called last, so the receiver finds the game state, the save and the flag already settled.
  if (completion) completion(code);
}

// ---- interval and dates

int32_t BackupManager::IsIntervalsElapsed(const std::string& stored, const std::string& server, int minutes) {
  std::tm storedTime{};
  if (!parseTimeText(stored, storedTime)) return StoredTimeUnreadable;
  // Both texts take the same local-time conversion with their offsets left out, so the difference
  // is meaningful only when both carry the same offset.
  const auto storedSeconds = os::fromLocalTime(storedTime);
  if (!storedSeconds) return StoredTimeUnreadable;
  std::tm serverTime{};
  if (!parseTimeText(server, serverTime)) return ServerTimeUnreadable;
  const auto serverSeconds = os::fromLocalTime(serverTime);
  if (!serverSeconds) return ServerTimeUnreadable;
  // Division drops the seconds and the comparison is strict. With a limit of 60, 3659 seconds give
  // 60 and TooSoon, while 3660 give 61 and Success. A server time before the stored one also gives
  // TooSoon.
  const int64_t elapsedMinutes = (*serverSeconds - *storedSeconds) / 60;
  return elapsedMinutes > minutes ? Success : TooSoon;
}

std::string BackupManager::tm_to_time_string_for_display(const std::tm& time) {
  char text[64];
  // tm counts years from 1900 and months from 0, so a tm_year of 100 and a tm_mon of 0 print as
  // 2000-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                time.tm_hour, time.tm_min);
  return text;
}

std::string BackupManager::get_local_time_string_from_utc_time_string(const std::string& text) {
  // The text must be "YYYY-MM-DDTHH:MM:SS" followed by anything but a line break. Matched by hand:
  // a regular expression's ".*" recurses per character and a long stored text would exhaust the stack.
  static constexpr const char* Shape = "dddd-dd-ddTdd:dd:dd";
  const size_t prefix = std::char_traits<char>::length(Shape);
  if (text.size() < prefix) return "";
  for (size_t i = 0; i < prefix; ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    // A 'd' in Shape accepts one digit; any other character must match itself.
    if (Shape[i] == 'd' ? !digit : text[i] != Shape[i]) return "";
  }
  if (text.find_first_of("\r\n", prefix) != std::string::npos) return "";
  // A fixed zone name replaces the rest of the text, so only the first 19 characters reach the
  // displayed result.
  const std::string stamp = text.substr(0, prefix) + "GMT";
  std::tm time{};
  const char* end = strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%S%Z", &time);
  // The shape test checks digits, not ranges: a month of 13 passes it and is refused here.
  if (end == nullptr || *end != '\0') return "";
  return tm_to_time_string_for_display(time);
}

std::string BackupManager::GetBackupCreationDateString() {
  std::string result;
  const std::string local = keyValues()->getStringForKey(LOCAL_TIME_STAMP_KEY);
  if (!local.empty()) {
    char* end = nullptr;
    const long long seconds = std::strtoll(local.c_str(), &end, 10);
    // An unmoved end pointer means that no number was read; the result then stays empty.
    if (end != local.c_str()) {
      if (const auto time = os::toLocalTime(seconds)) result = tm_to_time_string_for_display(*time);
    }
  }
  // The server's stamp stands in when the local one is missing, is not a number or cannot be
  // converted.
  if (result.empty()) {
    const std::string server = keyValues()->getStringForKey(TIME_STAMP_KEY);
    if (!server.empty()) result = get_local_time_string_from_utc_time_string(server);
  }
  return result.empty() ? "<no data>" : result;
}

// ---- restore code

bool BackupManager::IsRestorable() { return !keyValues()->getBoolForKey(RESTORED_OR_BACKUPED_KEY, false); }

void BackupManager::SetBackupedUserInfo(const std::string& id, const std::string& password) {
  credentials().set(BACKUPED_USER_ID_KEY, id);
  credentials().set(BACKUPED_PASSWORD_KEY, password);
  // One commit covers both entries, as the id and password are of use only together.
  credentials().commit();
}

void BackupManager::GetBackupedUserInfo(std::string& id, std::string& password) {
  id = readCredential(BACKUPED_USER_ID_KEY);
  password = readCredential(BACKUPED_PASSWORD_KEY);
  // Half a code cannot restore anything, so it reads as no code at all.
  if (id.empty() || password.empty()) {
    id.clear();
    password.clear();
  }
}

void BackupManager::ConvertBackupedUserInfoToDelimited(std::string& id, std::string& password) {
  // Other lengths stay as they are. A converted pair has 11 and 14 characters, so converting it
  // again changes nothing.
  if (id.size() != CORRECT_USER_ID_SIZE || password.size() != CORRECT_PASSWORD_SIZE) return;
  id = id.substr(0, 3) + USER_ID_DELIMITER + id.substr(3, 3) + USER_ID_DELIMITER + id.substr(6, 3);
  // An id of 123456789 becomes 123.456.789, and a password of abcdefghijkl becomes abcd-efgh-ijkl.
  password =
      password.substr(0, 4) + PASSWORD_DELIMITER + password.substr(4, 4) + PASSWORD_DELIMITER + password.substr(8, 4);
}

void BackupManager::GetBackupedUserInfoForDisplay(std::string& id, std::string& password) {
  GetBackupedUserInfo(id, password);
  if (!id.empty() && !password.empty()) ConvertBackupedUserInfoToDelimited(id, password);
}

void BackupManager::SendBackupedUserInfoViaEMail() {
  std::string id;
  std::string password;
  GetBackupedUserInfo(id, password);
  // No mail is composed without a complete code.
  if (id.empty() || password.empty()) return;
  ConvertBackupedUserInfoToDelimited(id, password);
  const std::string date = GetBackupCreationDateString();
  const StringTableData* texts = StringTableData::getInstance();
  const std::string subject = texts->getString("BACKUP_MAIL_SUBJECT");
  const std::string body = texts->getString("BACKUP_MAIL_BODY", {id, password, date});
  Mailer mailer;
  {
    // The mailer is copied under the lock and called outside it; a mailer that called setMailer
    // would otherwise wait on a mutex its own thread holds.
    std::lock_guard<std::mutex> hold(settingsLock_);
    mailer = mailer_;
  }
  if (mailer) {
    mailer(subject, body);
  } else {
    NetworkUtils::openMailer(subject, body);
  }
}

// ---- account

std::string BackupManager::readCredential(const char* key) {
  // A present entry wins even when its text is empty; the key-value copy is then not consulted.
  if (const auto value = credentials().get(key)) return *value;
  // An entry of an earlier installation moves over once; the old copy goes only after the sealed write.
  const std::string old = keyValues()->getStringForKey(key);
  if (old.empty()) return "";
  credentials().set(key, old);
  if (credentials().commit()) {
    keyValues()->deleteValueForKey(key);
    keyValues()->flush();
  }
  // The caller gets the value even if the commit failed; the old copy is then still in place.
  return old;
}

std::string BackupManager::MakeHashTargetString(const std::string& id, const std::string& token) {
  // Writing and checking the digest must both use this form. Changing it would make accounts
  // already stored fail their check.
  return id + ":" + token;
}

std::string BackupManager::CalcHash(const std::string& text) {
  if (text.empty()) return "";
  const GameStateHeader::Digest digest =
      GameStateHeader::getSha1Hash(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  static constexpr char Hex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (const uint8_t byte : digest) {
    // The high half of the byte comes first: 0xa7 adds "a", then "7".
    hex += Hex[byte >> 4];
    hex += Hex[byte & 0x0f];
  }
  return hex;
}

bool BackupManager::IsHashMatched(const std::string& target, const std::string& digest) {
  // CalcHash gives an empty text for an empty target, so without the first test an empty target
  // would match an empty digest.
  return !digest.empty() && CalcHash(target) == digest;
}

int32_t BackupManager::LoadUserInfoFromUserDefaults(std::string& id, std::string& token) {
  id = readCredential(USER_ID_KEY);
  token = readCredential(TOKEN_KEY);
  const std::string digest = readCredential(USER_ID_AND_TOKEN_HASH_KEY);
  // The digest ties the id to its token, so a pair of which one half was lost or replaced is
  // refused.
  if (!id.empty() && !token.empty() && !digest.empty() && IsHashMatched(MakeHashTargetString(id, token), digest)) {
    return Success;
  }
  id.clear();
  token.clear();
  return NoValidAccount;
}

void BackupManager::SetUserInfoToUserDefaults(const std::string& id, const std::string& token) {
  credentials().set(USER_ID_KEY, id);
  credentials().set(TOKEN_KEY, token);
  // Must be computed from the same pair that is stored above, or the next load returns
  // NoValidAccount.
  credentials().set(USER_ID_AND_TOKEN_HASH_KEY, CalcHash(MakeHashTargetString(id, token)));
  credentials().commit();
}

// ---- writes scheduled from a worker

void BackupManager::SaveUserInfo(const std::string& id, const std::string& token) {
  post([this, id, token] { SetUserInfoToUserDefaults(id, token); });
}

void BackupManager::DiscardUserInfoFromUserDefaults() {
  post([] {
    // Emptying the digest is enough, because LoadUserInfoFromUserDefaults refuses a pair without
    // one. The id and token entries are left as they are.
    credentials().set(USER_ID_AND_TOKEN_HASH_KEY, "");
    credentials().commit();
  });
}

void BackupManager::SaveTimeStampToUserDefaults(const std::string& text) {
  post([text] {
    keyValues()->setStringForKey(TIME_STAMP_KEY, text);
    keyValues()->flush();
  });
}

void BackupManager::SaveLocalTimeStampToUserDefaults(int64_t seconds) {
  post([seconds] {
    // Stored as decimal text, which GetBackupCreationDateString reads back with strtoll.
    keyValues()->setStringForKey(LOCAL_TIME_STAMP_KEY, std::to_string(seconds));
    keyValues()->flush();
  });
}

void BackupManager::SaveRestoredOrBackupedFlag(bool value) {
  post([value] {
    keyValues()->setBoolForKey(RESTORED_OR_BACKUPED_KEY, value);
    keyValues()->flush();
  });
}

void BackupManager::SaveBackupedUserInfo(const std::string& id, const std::string& password) {
  // The worker posts this ahead of its completion, so SendBackupedUserInfoViaEMail already finds
  // the code when a dialog offers to mail it.
  post([this, id, password] { SetBackupedUserInfo(id, password); });
}
