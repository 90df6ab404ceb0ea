/*
 * Runs the backup HTTP API on a loopback port with a thread of its own. Each request goes through
 * the handler set by route() to reply(), which records it and then either lets serve() answer or
 * misbehaves as the endpoint's Hostile mode says. The usual path is Create for a key and uuid,
 * Upload to trade the uuid for a password and form fields, Storage for the image, then DownloadUrl
 * and Download to fetch it. Accounts, backups and images sit in one State under mutex_. When a
 * folder is given, open() reads State before the server starts, and Create, Upload and Storage
 * write it back whole.
 */
#include "platform/backupservice/LoopbackBackupService.h"

#include "platform/os/AtomicFile.h"

#include <openssl/evp.h>
#include <picojson.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace backupservice {

namespace {

std::string json(const picojson::object& object) { return picojson::value(object).serialize(); }

// A JSON object, or false: text that is not JSON, not an object, or holds a number out of a double's
// range (which picojson throws for).
bool parseObject(const std::string& text, picojson::value& root) {
  try {
    return picojson::parse(root, text).empty() && root.is<picojson::object>();
  } catch (const std::exception&) {
    return false;
  }
}

// The request's JSON members as text; empty when the body is no object of strings.
std::map<std::string, std::string> members(const std::string& body) {
  std::map<std::string, std::string> out;
  picojson::value root;
  if (!parseObject(body, root)) return out;
  for (const auto& [name, value] : root.get<picojson::object>()) {
    // Members of other types are dropped one by one; the strings beside them are kept.
    if (value.is<std::string>()) out[name] = value.get<std::string>();
  }
  return out;
}

// Pads with zeros to the width: "abc", 6 and 12 give "abc000012". A number with more digits than
// the width is written in full.
std::string numbered(const char* prefix, int width, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%0*d", prefix, width, n);
  return text;
}

std::string hexOf(const unsigned char* bytes, size_t size) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += Hex[bytes[i] >> 4];
    out += Hex[bytes[i] & 0x0f];
  }
  return out;
}

// Reverses hexOf and takes only its lowercase digits: "2f" becomes 2 * 16 + 15 = 47. On false, out
// may hold the bytes decoded so far.
bool bytesOfHex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = nibble(hex[i]);
    const int low = nibble(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

// SHA-256 as 64 lowercase hex digits: how tokens and passwords are kept.
std::string digestOf(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "";
  return hexOf(digest, size);
}

// The length is tested as well as the digits, so shorter or longer hex text is refused.
bool isDigest(const std::string& text) {
  std::string bytes;
  return text.size() == 64 && bytesOfHex(text, bytes);
}

// A missing member and an empty one look the same to the caller; Upload uses count() where it must
// tell them apart.
std::string member(const std::map<std::string, std::string>& in, const char* name) {
  const auto it = in.find(name);
  return it == in.end() ? "" : it->second;
}

}  // namespace

// The store is read before the object exists, so no request can meet a half-filled state. A bad
// store gives null with the reason in error, while a missing one starts an empty service.
std::unique_ptr<LoopbackBackupService> LoopbackBackupService::open(const std::string& folder, std::string& error) {
  State state;
  const std::string path = (std::filesystem::path(folder) / StoreFileName).string();
  if (!readStore(path, state, error)) return nullptr;
  return std::unique_ptr<LoopbackBackupService>(new LoopbackBackupService(std::move(state), folder));
}

bool LoopbackBackupService::readStore(const std::string& path, State& state, std::string& error) {
  std::error_code ec;
  // No store yet: state keeps its defaults and the first write creates the file.
  if (!std::filesystem::exists(path, ec)) return true;
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("not a readable file");
  // Tested before reading, so an oversized file is never loaded into memory.
  if (size > MaxStoreBytes) return fail("larger than " + std::to_string(MaxStoreBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return fail("cannot be read");
  picojson::value root;
  if (!parseObject(text, root)) return fail("not a JSON object");
  const picojson::object& top = root.get<picojson::object>();
  // The pointers lead into root, so they hold only as long as root does.
  auto field = [&](const char* name) -> const picojson::value* {
    const auto it = top.find(name);
    return it == top.end() ? nullptr : &it->second;
  };
  const picojson::value* serial = field("serial");
  const picojson::value* accounts = field("accounts");
  const picojson::value* backups = field("backups");
  if (!serial || !serial->is<int64_t>() || serial->get<int64_t>() < 0 || serial->get<int64_t>() > 999999) {
    return fail("no serial from 0 to 999999");
  }
  if (!accounts || !accounts->is<picojson::object>() || !backups || !backups->is<picojson::array>()) {
    return fail("no accounts or no backups");
  }
  // From here state is filled piece by piece; after a later failure it is partly filled, and
  // open() drops it.
  state.serial = static_cast<int>(serial->get<int64_t>());
  for (const auto& [key, digest] : accounts->get<picojson::object>()) {
    if (key.empty() || !digest.is<std::string>() || !isDigest(digest.get<std::string>())) {
      return fail("an account without a key or a token digest");
    }
    state.accounts[key] = digest.get<std::string>();
  }
  for (const picojson::value& entry : backups->get<picojson::array>()) {
    // A part stays null when it is missing or not a string, or when the entry is no object, so the
    // one test below covers all these cases.
    const picojson::value* parts[3] = {};
    if (entry.is<picojson::object>()) {
      const picojson::object& backup = entry.get<picojson::object>();
      const char* names[3] = {"key", "pass", "image"};
      for (int i = 0; i < 3; ++i) {
        const auto it = backup.find(names[i]);
        if (it != backup.end() && it->second.is<std::string>()) parts[i] = &it->second;
      }
    }
    std::string image;
    // The null tests must come first, as the later terms read through the pointers. Zero hex
    // digits decode to an empty image, which is accepted.
    if (!parts[0] || !parts[1] || !parts[2] || parts[0]->get<std::string>().empty() ||
        !isDigest(parts[1]->get<std::string>()) || !bytesOfHex(parts[2]->get<std::string>(), image)) {
      return fail("a backup without a key, a password digest or an image");
    }
    const std::string& key = parts[0]->get<std::string>();
    const std::string& pass = parts[1]->get<std::string>();
    // Served under a name made of the digest: the password itself is not known any more.
    const std::string object = "objects/" + key + "/" + pass;
    state.objects[object] = std::move(image);
    // The pair of key and password digest is what DownloadUrl looks up, so a backup read from disk
    // is found by the same password as before.
    state.backups[{key, pass}] = object;
  }
  return true;
}

// Expects mutex_ to be held by the caller, as serve() does; locking it here as well would
// deadlock, since std::mutex can't be taken twice by one thread.
bool LoopbackBackupService::writeStore() const {
  // Without a folder the service lives in memory only, and that counts as success.
  if (folder_.empty()) return true;
  picojson::object accounts;
  for (const auto& [key, digest] : state_.accounts) accounts[key] = picojson::value(digest);
  picojson::array backups;
  for (const auto& [code, object] : state_.backups) {
    const auto image = state_.objects.find(object);
    // Such a slot is gone after a reopen, but the serial that made it is saved, so its password
    // isn't given out again.
    if (image == state_.objects.end()) continue;  // a slot whose upload has not come
    backups.emplace_back(picojson::object{
        {"key", picojson::value(code.first)},
        {"pass", picojson::value(code.second)},
        {"image",
         picojson::value(hexOf(reinterpret_cast<const unsigned char*>(image->second.data()), image->second.size()))}});
  }
  const std::string text = json({{"serial", picojson::value(static_cast<int64_t>(state_.serial))},
                                 {"accounts", picojson::value(accounts)},
                                 {"backups", picojson::value(backups)}});
  // Replaces the whole file in one go, readable and writable by its owner alone, so a write that
  // fails midway leaves the earlier store in place.
  return os::writeFileAtomically((std::filesystem::path(folder_) / StoreFileName).string(), text.data(), text.size(),
                                 0600);
}

LoopbackBackupService::LoopbackBackupService() : LoopbackBackupService(State{}, "") {}

LoopbackBackupService::LoopbackBackupService(State state, std::string folder)
    : state_(std::move(state)), folder_(std::move(folder)) {
  // One request per connection, so no idle connection stays open between calls.
  server_.set_keep_alive_max_count(1);
  // Answers go out as written; Nagle's wait on a split head and body would dominate the timings.
  server_.set_tcp_nodelay(true);
  // 64 << 20 is 67108864 bytes, the largest request body taken.
  server_.set_payload_max_length(size_t{64} << 20);
  // The routes are set before the thread starts, so the first request already finds them.
  route(Endpoint::Time, "GET", "/api/time");
  route(Endpoint::Manifest, "GET", "/manifest/prod.json");
  route(Endpoint::Create, "POST", "/api/prod/create");
  route(Endpoint::Upload, "POST", "/api/prod/upload");
  route(Endpoint::Storage, "POST", "/storage/upload");
  route(Endpoint::DownloadUrl, "POST", "/api/prod/download");
  // A pattern, as object names hold slashes of their own.
  route(Endpoint::Download, "GET", "/storage/objects/.*");
  // Binding happens here and not on the thread, so port_ is known to url() before any request is
  // served. The system picks a free port.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] {
    server_.listen_after_bind();
    // Lets the wait below end when listening fails at once and is_running() never turns true.
    listenEnded_ = true;
  });
  // A stop that came before the thread listened would leave it accepting for good.
  while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
}

LoopbackBackupService::~LoopbackBackupService() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Set under the lock so a Silent handler can't miss it between testing the flag and going to
    // sleep. Without the wake-up, the join could wait out that handler's 20 seconds.
    stopped_ = true;
  }
  stopping_.notify_all();
  server_.stop();
  thread_.join();
}

std::string LoopbackBackupService::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Replaces the endpoint's earlier mode and counts from the next request on; one already being
// answered works on its own copy.
void LoopbackBackupService::setHostile(Endpoint endpoint, Hostile mode) {
  std::lock_guard<std::mutex> hold(mutex_);
  hostile_[endpoint] = std::move(mode);
}

void LoopbackBackupService::setTimeText(const std::string& text) {
  std::lock_guard<std::mutex> hold(mutex_);
  timeText_ = text;
}

// With replace, the fields stand alone; otherwise they are added to the object key that Upload
// hands out.
void LoopbackBackupService::setUploadFields(std::map<std::string, std::string> fields, bool replace) {
  std::lock_guard<std::mutex> hold(mutex_);
  extraFields_ = std::move(fields);
  replaceFields_ = replace;
}

// Puts a finished backup in place without the Create and Upload steps. It changes memory only; the
// store gets it with the next request that writes.
void LoopbackBackupService::putBackup(const std::string& id, const std::string& password, const std::string& image) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string object = "objects/" + id + "/" + password;
  state_.objects[object] = image;
  state_.backups[{id, digestOf(password)}] = object;
}

std::vector<Recorded> LoopbackBackupService::requests() const {
  // Handler threads add to the list, so callers get a copy made under the lock.
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

std::vector<std::pair<std::string, std::string>> LoopbackBackupService::requestLines(size_t from) const {
  std::lock_guard<std::mutex> hold(mutex_);
  std::vector<std::pair<std::string, std::string>> lines;
  // A start at or past the end gives an empty list.
  for (size_t i = from; i < requests_.size(); ++i) lines.emplace_back(requests_[i].method, requests_[i].path);
  return lines;
}

std::vector<std::string> LoopbackBackupService::paths() const {
  std::vector<std::string> out;
  // Takes no lock itself, because requests() does and a second one would deadlock.
  for (const Recorded& r : requests()) out.push_back(r.method + " " + r.path);
  return out;
}

size_t LoopbackBackupService::accounts() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return state_.accounts.size();
}

std::optional<std::string> LoopbackBackupService::storedImage(const std::string& id,
                                                              const std::string& password) const {
  std::lock_guard<std::mutex> hold(mutex_);
  const auto backup = state_.backups.find({id, digestOf(password)});
  // An unknown code and a slot still waiting for its image both give nullopt.
  if (backup == state_.backups.end()) return std::nullopt;
  const auto object = state_.objects.find(backup->second);
  if (object == state_.objects.end()) return std::nullopt;
  return object->second;
}

void LoopbackBackupService::route(Endpoint endpoint, const char* method, const std::string& path) {
  auto handler = [this, endpoint](const httplib::Request& req, httplib::Response& res) { reply(endpoint, req, res); };
  if (std::string(method) == "GET") {
    server_.Get(path, handler);
  } else {
    server_.Post(path, handler);
  }
}

LoopbackBackupService::Answer LoopbackBackupService::serve(Endpoint endpoint, const httplib::Request& req) {
  // Held for the whole answer, file write included, so changes to State come one after another.
  // Helpers called from here, such as url() and writeStore(), must not lock.
  std::lock_guard<std::mutex> hold(mutex_);
  const auto in = members(req.body);
  switch (endpoint) {
    case Endpoint::Time:
      return {200, timeText_, "text/plain"};
    case Endpoint::Manifest:
      return {200, json({{"VGS2StoreURLBase", picojson::value(url("/api/"))}})};
    case Endpoint::Create: {
      if (member(in, "app") != "hollow" || member(in, "env") != "prod") return {400, "{}"};
      // Create and Upload share this counter: a first Create gives abc000001 and uuid-0001, and an
      // Upload after it gives pw0000000002.
      ++state_.serial;
      const std::string key = numbered("abc", 6, state_.serial);
      const std::string uuid = numbered("uuid-", 4, state_.serial);
      // Only the digest is kept; the uuid itself leaves in this answer and can't be read back from
      // the state.
      state_.accounts[key] = digestOf(uuid);
      if (!writeStore()) return {500, "{}"};
      return {200, json({{"key", picojson::value(key)}, {"uuid", picojson::value(uuid)}})};
    }
    case Endpoint::Upload: {
      std::string key;
      if (in.count("uuid") != 0) {
        const std::string token = digestOf(in.at("uuid"));
        // Accounts are keyed by key, not by token, so finding the owner of a uuid means going
        // through them.
        for (const auto& [k, digest] : state_.accounts) {
          if (digest == token) key = k;
        }
      }
      if (key.empty()) return {401, "{}"};
      ++state_.serial;
      const std::string pass = numbered("pw", 10, state_.serial);
      const std::string object = "objects/" + key + "/" + pass;
      // The slot exists before its image does, and DownloadUrl answers 404 for it until Storage
      // has filled the object.
      state_.backups[{key, digestOf(pass)}] = object;
      if (!writeStore()) return {500, "{}"};
      picojson::object fields;
      if (!replaceFields_) fields["key"] = picojson::value(object);
      // Added last, so an extra field named "key" overrides the object name set above.
      for (const auto& [k, v] : extraFields_) fields[k] = picojson::value(v);
      return {200, json({{"pass", picojson::value(pass)},
                         {"target", picojson::value(url("/storage/upload"))},
                         {"params", picojson::value(fields)}})};
    }
    case Endpoint::Storage: {
      if (!req.has_file("file")) return {400, ""};
      // The "key" form field ties the image to its slot; it is the object name Upload returned.
      // Uploads without it share one name, and the latest replaces the one before.
      const std::string object = req.has_file("key") ? req.get_file_value("key").content : "objects/unnamed";
      // An object no backup points to can be downloaded but is not saved, since writeStore goes by
      // the backups.
      state_.objects[object] = req.get_file_value("file").content;
      if (!writeStore()) return {500, ""};
      return {204, "", "text/plain"};
    }
    case Endpoint::DownloadUrl: {
      const auto backup = state_.backups.find({member(in, "key"), digestOf(member(in, "pass"))});
      if (backup == state_.backups.end() || state_.objects.count(backup->second) == 0) return {404, "{}"};
      // Object names start with "objects/", so the address falls under the Download route.
      return {200, json({{"url", picojson::value(url("/storage/" + backup->second))}})};
    }
    case Endpoint::Download: {
      // Cuts the route's prefix: "/storage/objects/k/p" leaves "objects/k/p", the name used as the
      // map key.
      const auto object = state_.objects.find(req.path.substr(std::string("/storage/").size()));
      if (object == state_.objects.end()) return {404, ""};
      return {200, object->second, "application/octet-stream"};
    }
  }
  return {500, ""};
}

void LoopbackBackupService::reply(Endpoint endpoint, const httplib::Request& req, httplib::Response& res) {
  // The mode is copied in a short locked block that ends before the switch, because serve() takes
  // the same mutex. Recording comes first, so requests that get a bad answer are listed too.
  Hostile mode;
  {
    std::lock_guard<std::mutex> hold(mutex_);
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
      // Promises 1000 bytes, sends 3 and returns false, which ends the transfer in the middle of
      // the body.
      res.set_content_provider(1000, "application/json",
                               [](size_t, size_t, httplib::DataSink& sink) { return sink.write("{\"a", 3) && false; });
      return;
    case Hostile::Silent: {
      std::unique_lock<std::mutex> hold(mutex_);
      // Waiting releases the mutex, so other requests go on meanwhile. The 503 comes after 20
      // seconds, or sooner when the service stops.
      stopping_.wait_for(hold, std::chrono::seconds(20), [&] { return stopped_; });
      res.status = 503;
      return;
    }
    case Hostile::Slow: {
      // The request takes full effect at once; only the delivery of its answer is slow.
      Answer answer = serve(endpoint, req);
      res.status = answer.status;
      // The text moves into the lambda because the provider runs after this function has returned
      // and answer is gone.
      res.set_chunked_content_provider(answer.type.c_str(),
                                       [text = std::move(answer.body)](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= text.size()) {
                                           sink.done();
                                           return true;
                                         }
                                         // One byte a call: offset counts what was sent, so a body
                                         // of 5 bytes takes 5 writes and a sixth call to finish.
                                         return sink.write(text.data() + offset, 1);
                                       });
      return;
    }
    case Hostile::Huge:
      res.set_content_provider(mode.size, "application/json",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 static const std::string chunk(size_t{64} << 10, ' ');
                                 (void)offset;
                                 // Sends spaces from one shared 64 KiB block, so the body is never
                                 // held whole. The last piece is cut to what remains: a size of
                                 // 100000 goes out as 65536 and 34464.
                                 return sink.write(chunk.data(), std::min(length, chunk.size()));
                               });
      return;
  }
}

}  // namespace backupservice
