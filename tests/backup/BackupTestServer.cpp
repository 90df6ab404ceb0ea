/*
 * Plays the backup service for the tests over loopback HTTP, with accounts, backups and uploaded
 * images held in memory. The constructor registers the routes and starts the listening thread.
 * Every routed request goes through reply, which records it and picks the behaviour set for that
 * endpoint; serve works out the regular answer from the maps. A backup runs create, upload and
 * storage in that order, and a restore asks for the download URL before it fetches the object.
 * Test thread and handlers share the maps and settings under mutex_, which is not recursive, so no
 * locking method may be called while it is held.
 */
#include "tests/backup/BackupTestServer.h"

#include <picojson.h>

#include <chrono>
#include <cstdio>

namespace backuptest {

namespace {

std::string json(const picojson::object& object) { return picojson::value(object).serialize(); }

// The request's JSON members as text; empty when the body is no object of strings.
std::map<std::string, std::string> members(const std::string& body) {
  std::map<std::string, std::string> out;
  picojson::value root;
  // parse returns its error text, so a non-empty result means the body is not JSON. serve calls
  // this for every endpoint, so GET requests without a body end here too.
  if (!picojson::parse(root, body).empty() || !root.is<picojson::object>()) return out;
  for (const auto& [name, value] : root.get<picojson::object>()) {
    // Members of another type are dropped, so to serve they look the same as missing ones.
    if (value.is<std::string>()) out[name] = value.get<std::string>();
  }
  return out;
}

std::string numbered(const char* prefix, int width, int n) {
  char text[32];
  // The width is a minimum padded with zeros: ("abc", 6, 1) gives "abc000001".
  std::snprintf(text, sizeof text, "%s%0*d", prefix, width, n);
  return text;
}

}  // namespace

BackupTestServer::BackupTestServer() {
  // One request per connection, so an idle client connection does not keep a worker thread busy.
  server_.set_keep_alive_max_count(1);
  // Answers go out as written; Nagle's wait on a split head and body would dominate the timings.
  server_.set_tcp_nodelay(true);
  server_.set_payload_max_length(size_t{64} << 20);
  route(Endpoint::Time, "GET", "/api/time");
  route(Endpoint::Manifest, "GET", "/manifest/prod.json");
  route(Endpoint::Create, "POST", "/api/prod/create");
  route(Endpoint::Upload, "POST", "/api/prod/upload");
  route(Endpoint::Storage, "POST", "/storage/upload");
  route(Endpoint::DownloadUrl, "POST", "/api/prod/download");
  // httplib matches the path against this as a regular expression, so object names with further
  // slashes land here as well.
  route(Endpoint::Download, "GET", "/storage/objects/.*");
  // The system picks a free port. It is stored before the thread starts because handlers read it
  // through url() without a lock.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] {
    server_.listen_after_bind();
    // Listening blocks until the server stops. If it fails at once, is_running never turns true,
    // and this flag is what ends the wait below.
    listenEnded_ = true;
  });
  // A stop that came before the thread listened would leave it accepting for good.
  while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
}

BackupTestServer::~BackupTestServer() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Set under the mutex so that a Silent handler cannot test the flag, miss the notification and
    // then sleep on. Waking those handlers comes before the join, which would otherwise wait for
    // them for up to twenty seconds.
    stopped_ = true;
  }
  stopping_.notify_all();
  server_.stop();
  thread_.join();
}

std::string BackupTestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// The mode holds for every later request to the endpoint until another is set; one of kind None
// brings the regular answers back.
void BackupTestServer::setHostile(Endpoint endpoint, Hostile mode) {
  std::lock_guard<std::mutex> hold(mutex_);
  hostile_[endpoint] = std::move(mode);
}

void BackupTestServer::setTimeText(const std::string& text) {
  std::lock_guard<std::mutex> hold(mutex_);
  timeText_ = text;
}

void BackupTestServer::setUploadFields(std::map<std::string, std::string> fields, bool replace) {
  std::lock_guard<std::mutex> hold(mutex_);
  extraFields_ = std::move(fields);
  replaceFields_ = replace;
}

// Puts a finished backup in place without the upload steps. No account is made, so accounts() does
// not count it.
void BackupTestServer::putBackup(const std::string& id, const std::string& password, const std::string& image) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string object = "objects/" + id + "/" + password;
  objects_[object] = image;
  backups_[{id, password}] = object;
}

std::vector<Recorded> BackupTestServer::requests() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

std::vector<std::string> BackupTestServer::paths() const {
  std::vector<std::string> out;
  // requests() takes the lock and returns a copy; locking here as well would deadlock.
  for (const Recorded& r : requests()) out.push_back(r.method + " " + r.path);
  return out;
}

size_t BackupTestServer::accounts() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return accounts_.size();
}

std::optional<std::string> BackupTestServer::storedImage(const std::string& id, const std::string& password) const {
  std::lock_guard<std::mutex> hold(mutex_);
  const auto backup = backups_.find({id, password});
  if (backup == backups_.end()) return std::nullopt;
  const auto object = objects_.find(backup->second);
  // The Upload step enters the backup before its image arrives, so an announced image that was
  // never stored ends here.
  if (object == objects_.end()) return std::nullopt;
  return object->second;
}

void BackupTestServer::route(Endpoint endpoint, const char* method, const std::string& path) {
  auto handler = [this, endpoint](const httplib::Request& req, httplib::Response& res) { reply(endpoint, req, res); };
  if (std::string(method) == "GET") {
    server_.Get(path, handler);
  } else {
    server_.Post(path, handler);
  }
}

// Takes mutex_ itself, so the caller must have released it. The answer is returned by value and
// can be sent without the lock.
BackupTestServer::Answer BackupTestServer::serve(Endpoint endpoint, const httplib::Request& req) {
  std::lock_guard<std::mutex> hold(mutex_);
  const auto in = members(req.body);
  switch (endpoint) {
    case Endpoint::Time:
      return {200, timeText_, "text/plain"};
    case Endpoint::Manifest:
      return {200, json({{"VGS2StoreURLBase", picojson::value(url("/api/"))}})};
    case Endpoint::Create: {
      if (in.count("app") == 0 || in.at("app") != "hollow" || in.count("env") == 0 || in.at("env") != "prod") {
        return {400, "{}"};
      }
      // Accounts and passwords share this counter: a first account gets abc000001, and an upload
      // right after it gets pw0000000002.
      ++serial_;
      const std::string key = numbered("abc", 6, serial_);
      const std::string uuid = numbered("uuid-", 4, serial_);
      accounts_[key] = uuid;
      return {200, json({{"key", picojson::value(key)}, {"uuid", picojson::value(uuid)}})};
    }
    case Endpoint::Upload: {
      std::string key;
      // accounts_ is keyed by the account key, but the request names the uuid, so the values are
      // searched. A missing or unknown uuid leaves key empty and gives 401.
      for (const auto& [k, uuid] : accounts_) {
        if (in.count("uuid") != 0 && in.at("uuid") == uuid) key = k;
      }
      if (key.empty()) return {401, "{}"};
      ++serial_;
      const std::string pass = numbered("pw", 10, serial_);
      const std::string object = "objects/" + key + "/" + pass;
      backups_[{key, pass}] = object;
      picojson::object fields;
      if (!replaceFields_) fields["key"] = picojson::value(object);
      // Written after the server's own "key", so an extra field of that name overrides it.
      for (const auto& [k, v] : extraFields_) fields[k] = picojson::value(v);
      return {200, json({{"pass", picojson::value(pass)},
                         {"target", picojson::value(url("/storage/upload"))},
                         {"params", picojson::value(fields)}})};
    }
    case Endpoint::Storage: {
      if (!req.has_file("file")) return {400, ""};
      // httplib keeps plain form fields beside the files, so "key" is read with the file calls.
      const std::string object = req.has_file("key") ? req.get_file_value("key").content : "objects/unnamed";
      objects_[object] = req.get_file_value("file").content;
      return {204, "", "text/plain"};
    }
    case Endpoint::DownloadUrl: {
      const auto backup = backups_.find({in.count("key") ? in.at("key") : "", in.count("pass") ? in.at("pass") : ""});
      if (backup == backups_.end() || objects_.count(backup->second) == 0) return {404, "{}"};
      return {200, json({{"url", picojson::value(url("/storage/" + backup->second))}})};
    }
    case Endpoint::Download: {
      // Cuts the route prefix: "/storage/objects/abc000001/pw0000000002" becomes
      // "objects/abc000001/pw0000000002", the name used in objects_.
      const auto object = objects_.find(req.path.substr(std::string("/storage/").size()));
      if (object == objects_.end()) return {404, ""};
      return {200, object->second, "application/octet-stream"};
    }
  }
  return {500, ""};
}

void BackupTestServer::reply(Endpoint endpoint, const httplib::Request& req, httplib::Response& res) {
  Hostile mode;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Recorded before the mode is looked up, so requests that get a hostile answer are listed too.
    Recorded record{req.method, req.path, {req.headers.begin(), req.headers.end()}, req.body, {}};
    for (const auto& [name, part] : req.files) record.parts[name] = part.content;
    requests_.push_back(std::move(record));
    if (const auto it = hostile_.find(endpoint); it != hostile_.end()) mode = it->second;
  }
  switch (mode.kind) {
    case Hostile::None: {
      Answer answer = serve(endpoint, req);
      res.status = answer.status;
      res.set_content(answer.body, answer.type.c_str());
      return;
    }
    case Hostile::Answer:
      res.status = mode.status;
      res.set_content(mode.body, "application/json");
      return;
    case Hostile::CutOff:
      // Announces 1000 bytes, sends three and returns false, which makes httplib drop the
      // connection in the middle of the body.
      res.set_content_provider(1000, "application/json",
                               [](size_t, size_t, httplib::DataSink& sink) { return sink.write("{\"a", 3) && false; });
      return;
    case Hostile::Silent: {
      std::unique_lock<std::mutex> hold(mutex_);
      // The wait releases mutex_, so other requests go on meanwhile. It ends early when the
      // destructor sets stopped_.
      stopping_.wait_for(hold, std::chrono::seconds(20), [&] { return stopped_; });
      res.status = 503;
      return;
    }
    case Hostile::Slow: {
      Answer answer = serve(endpoint, req);
      res.status = answer.status;
      // Sends one byte per call; httplib calls again with the offset moved on. For "{}" offsets 0
      // and 1 each send a byte and offset 2 ends the body. The lambda owns the text because it
      // runs after reply has returned.
      res.set_chunked_content_provider(answer.type.c_str(),
                                       [text = std::move(answer.body)](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= text.size()) {
                                           sink.done();
                                           return true;
                                         }
                                         return sink.write(text.data() + offset, 1);
                                       });
      return;
    }
    case Hostile::Huge:
      res.set_content_provider(mode.size, "application/json",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 static const std::string chunk(size_t{64} << 10, ' ');
                                 (void)offset;
                                 // length is what is still to be sent, so the last write is
                                 // shortened: a size of 100000 goes out as 65536 and then 34464
                                 // bytes, all from one shared chunk.
                                 return sink.write(chunk.data(), std::min(length, chunk.size()));
                               });
      return;
  }
}

}  // namespace backuptest
