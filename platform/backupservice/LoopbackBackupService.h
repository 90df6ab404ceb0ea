#pragma once
// A stand-in for the remote backup service on an ephemeral 127.0.0.1 port (cpp-httplib): time, manifest,
// account creation, upload slot, the storage that takes the multipart upload and serves the stored
// images, and the download address. Accounts and slots are numbered by one serial (key "abc000001",
// token "uuid-0001", then password "pw0000000002"), so the same requests always get the same answers.
// It records every request and can turn hostile per endpoint. Every wait inside it is bounded, and it
// stops with the object.
//
// Opened on a folder, it keeps the serial, the accounts and the finished backups in the folder's store
// file: read when it opens, rewritten before each answer that changed them, so a later process serves
// the same backups. Tokens and passwords are kept there as SHA-256 digests only.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace backupservice {

enum class Endpoint { Time, Manifest, Create, Upload, Storage, DownloadUrl, Download };

struct Hostile {
  enum Kind {
    None,    // the service's own answer
    Answer,  // `status` with `body`
    CutOff,  // a 200 head, then the connection closes mid-body
    Silent,  // accepts and says nothing (until the server stops, at most 20 s)
    Slow,    // the service's own answer, one byte at a time
    Huge,    // a 200 body of `size` bytes
  };
  Kind kind = None;
  int status = 200;
  std::string body;
  size_t size = 0;

  static Hostile answer(int status, std::string body = "") { return {Answer, status, std::move(body), 0}; }
  static Hostile of(Kind kind, size_t size = 0) { return {kind, 200, "", size}; }
};

struct Recorded {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> headers;
  std::string body;  // raw; empty for a multipart upload, whose parts are in `parts`
  std::map<std::string, std::string> parts;
};

class LoopbackBackupService {
 public:
  static constexpr const char* StoreFileName = "backup-service.json";
  // The largest store file read.
  static constexpr size_t MaxStoreBytes = size_t{256} << 20;

  // Kept in memory only.
  LoopbackBackupService();
  // Kept in `folder` (an existing one); nullptr, with `error` saying why, when its store file cannot be
  // read. A folder without one starts empty.
  static std::unique_ptr<LoopbackBackupService> open(const std::string& folder, std::string& error);
  ~LoopbackBackupService();
  LoopbackBackupService(const LoopbackBackupService&) = delete;
  LoopbackBackupService& operator=(const LoopbackBackupService&) = delete;

  std::string url(const std::string& path) const;
  std::string timeUrl() const { return url("/api/time"); }
  std::string manifestUrl() const { return url("/manifest/prod.json"); }

  void setHostile(Endpoint endpoint, Hostile mode);
  void setTimeText(const std::string& text);
  // Form fields the upload slot hands out besides the object name ("key"); replaced wholesale when
  // `replace` is set (then no "key" is sent and the file lands under "objects/<pass>").
  void setUploadFields(std::map<std::string, std::string> fields, bool replace);
  // Stores an image under a restore code the download address will know (not written to the folder).
  void putBackup(const std::string& id, const std::string& password, const std::string& image);

  std::vector<Recorded> requests() const;
  // Method and path of each request from the `from`th on, in order of arrival.
  std::vector<std::pair<std::string, std::string>> requestLines(size_t from) const;
  // Paths in order of arrival.
  std::vector<std::string> paths() const;
  size_t accounts() const;
  // The image stored under a restore code; nullopt when none.
  std::optional<std::string> storedImage(const std::string& id, const std::string& password) const;

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string type = "application/json";
  };
  // What the service knows: by account key the token's digest; by key and password digest the
  // object name; by object name the image.
  struct State {
    int serial = 0;
    std::map<std::string, std::string> accounts;
    std::map<std::pair<std::string, std::string>, std::string> backups;
    std::map<std::string, std::string> objects;
  };

  LoopbackBackupService(State state, std::string folder);
  static bool readStore(const std::string& path, State& state, std::string& error);
  // Under mutex_: rewrites the store file (when there is a folder); false when that failed.
  bool writeStore() const;

  void route(Endpoint endpoint, const char* method, const std::string& path);
  Answer serve(Endpoint endpoint, const httplib::Request& req);
  void reply(Endpoint endpoint, const httplib::Request& req, httplib::Response& res);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};

  mutable std::mutex mutex_;  // guards everything below
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<Endpoint, Hostile> hostile_;
  std::string timeText_ = "2020-01-31T09:05:00+0900";
  std::map<std::string, std::string> extraFields_;
  bool replaceFields_ = false;
  State state_;
  std::string folder_;  // "" when kept in memory only
  std::vector<Recorded> requests_;
};

}  // namespace backupservice
