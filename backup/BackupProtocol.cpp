// The exchanges with the backup service. Everything here but ResponseCallbackForVGS and
// ErrorMessageFromErrorCode runs on a run's worker thread.

#include "backup/BackupManager.h"

#include "platform/engine/HttpClient.h"
#include "platform/engine/HttpRequest.h"
#include "platform/engine/HttpResponse.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <utility>

namespace {

using Params = std::unordered_map<std::string, std::string>;

void appendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// A string member; false when it is missing or of another type.
bool stringMember(const std::map<std::string, picojson::value>& members, const char* name, std::string& out) {
  const auto it = members.find(name);
  if (it == members.end() || !it->second.is<std::string>()) return false;
  out = it->second.get<std::string>();
  return true;
}

// Addresses handed out by the server are followed only over http and https.
bool isWebAddress(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    const std::string p(prefix);
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// Form field names are pasted between quotes on a header line of the upload.
bool isSafeFieldName(const std::string& name) { return name.find_first_of("\"\r\n") == std::string::npos; }

std::vector<uint8_t> toBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::string BackupManager::MakeJsonBody(const Params& params) {
  std::string body = "{";
  bool first = true;
  for (const auto& [key, value] : params) {
    if (!first) body += ',';
    first = false;
    appendJsonString(body, key);
    body += ':';
    appendJsonString(body, value);
  }
  body += '}';
  return body;
}

std::string BackupManager::MakeMultipartBody(const UploadParams& params, const std::vector<uint8_t>& image) {
  const std::string delimiter = std::string("--") + UploadBoundary + "\r\n";
  std::string body = "\r\n" + delimiter;
  for (const auto& [key, value] : params.fields) {
    body += "Content-Disposition: form-data; name=\"" + key + "\"\r\n\r\n" + value + "\r\n" + delimiter;
  }
  body += "Content-Disposition: form-data; name=\"file\"; filename=\"backup.bin\"\r\n";
  body += "Content-Type: application/octet-stream\r\n\r\n";
  body.append(image.begin(), image.end());
  body += std::string("\r\n--") + UploadBoundary + "--\r\n";
  return body;
}

void BackupManager::ResponseCallbackForVGS(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
  auto* state = static_cast<RequestState*>(response->getUserData());
  if (!state) return;
  const long code = response->getResponseCode();
  std::lock_guard<std::mutex> hold(state->lock);
  const std::vector<uint8_t>& data = response->getResponseData();
  if (code == 200 && data.size() > state->bodyLimit) {
    state->status = 0;  // over the cap: as if nothing had come
  } else {
    state->status = static_cast<int32_t>(code);
    if (code == 200) state->body = data;
  }
  state->done = true;
  state->signal.notifyAll();
}

int32_t BackupManager::SendRequestToVGS(const std::string& url, std::vector<uint8_t>& body, size_t limit) {
  return SendRequestToVGS(RequestType::GET, url, {}, body, limit);
}

int32_t BackupManager::SendRequestToVGS(RequestType type, const std::string& url,
                                        const std::vector<uint8_t>& requestBody, std::vector<uint8_t>& body,
                                        size_t limit) {
  const int32_t status = exchange(type, url, requestBody, {}, body, limit);
  return status < 1 ? NoAnswer : status;
}

int32_t BackupManager::exchange(RequestType type, const std::string& url, const std::vector<uint8_t>& requestBody,
                                const std::vector<std::string>& headers, std::vector<uint8_t>& body, size_t limit) {
  body.clear();
  auto state = std::make_shared<RequestState>();
  state->bodyLimit = limit;

  auto* request = new engine::HttpRequest();
  request->setUrl(url);
  request->setRequestType(type == RequestType::POST ? engine::HttpRequest::Type::POST : engine::HttpRequest::Type::GET);
  if (type == RequestType::POST) request->setRequestData(requestBody.data(), requestBody.size());
  request->setHeaders(headers);
  request->setUserData(state.get());
  // The callback's copy keeps the state alive until the answer has been handled on the main thread,
  // even when this worker has stopped waiting.
  request->setResponseCallback([state](engine::HttpClient* client, engine::HttpResponse* response) {
    ResponseCallbackForVGS(client, response);
  });
  engine::HttpClient::getInstance()->send(request);
  // The client holds its own reference until the answer; the count is atomic, so dropping ours here
  // is safe while the main thread delivers.
  request->release();

  std::unique_lock<std::mutex> hold(state->lock);
  if (!state->signal.waitFor(hold, waitLimit(), [&] { return state->done; })) return 0;
  body = std::move(state->body);
  return state->status;
}

int32_t BackupManager::GetStringDataFromServer(RequestType type, const std::string& url, const Params& params,
                                               std::string& text) {
  text.clear();
  std::vector<uint8_t> answer;
  const int32_t status = SendRequestToVGS(type, url, toBytes(MakeJsonBody(params)), answer, JsonAnswerLimit);
  if (status == 200) {
    text.assign(answer.begin(), answer.end());
    return Success;
  }
  if (status == 401) DiscardUserInfoFromUserDefaults();
  return status;
}

int32_t BackupManager::GetVGSEntities(const std::string& text, std::map<std::string, picojson::value>& members) {
  members.clear();
  picojson::value root;
  // picojson bounds nesting (100 levels) and reports deeper text as an error, like any other; a number
  // out of a double's range it throws for, which counts as text that is not JSON too.
  std::string error;
  try {
    error = picojson::parse(root, text);
  } catch (const std::exception&) {
    return Success;
  }
  if (!error.empty()) return Success;
  if (!root.is<picojson::object>()) return NotAnObject;
  for (const auto& [name, value] : root.get<picojson::object>()) members.emplace(name, value);
  return Success;
}

int32_t BackupManager::GetVGSEntitiesFromServer(RequestType type, const std::string& url, const Params& params,
                                                std::map<std::string, picojson::value>& members) {
  members.clear();
  std::string text;
  const int32_t result = GetStringDataFromServer(type, url, params, text);
  return result == Success ? GetVGSEntities(text, members) : result;
}

int32_t BackupManager::GetTimeStampFromServer(std::string& text) {
  const int32_t result = GetStringDataFromServer(RequestType::GET, getTimeUrl(), {}, text);
  if (result != Success) text.clear();
  return result;
}

int32_t BackupManager::GetVGS2StoreURLBaseFromServer(std::string& base) {
  base.clear();
  std::map<std::string, picojson::value> members;
  const int32_t result = GetVGSEntitiesFromServer(RequestType::GET, getManifestUrl(), {}, members);
  if (result != Success) return result;
  if (!stringMember(members, "VGS2StoreURLBase", base) || !isWebAddress(base)) {
    base.clear();
    return BadMember;
  }
  return Success;
}

int32_t BackupManager::GetUserInfoFromServer(const std::string& base, std::string& id, std::string& token) {
  id.clear();
  token.clear();
  std::map<std::string, picojson::value> members;
  const int32_t result = GetVGSEntitiesFromServer(RequestType::POST, base + StageSegment + "/create",
                                                  {{"app", AppName}, {"env", EnvironmentName}}, members);
  if (result != Success) return result;
  // An empty id would be shown to the player as a restore code that names nothing.
  if (!stringMember(members, "key", id) || !stringMember(members, "uuid", token) || id.empty()) {
    id.clear();
    token.clear();
    return BadMember;
  }
  return Success;
}

int32_t BackupManager::GetUploadParamsFromServer(const std::string& base, const std::string& token,
                                                 UploadParams& params, std::string& password) {
  std::map<std::string, picojson::value> members;
  const int32_t result =
      GetVGSEntitiesFromServer(RequestType::POST, base + StageSegment + "/upload",
                               {{"app", AppName}, {"env", EnvironmentName}, {"uuid", token}}, members);
  if (result != Success) return result;
  if (!stringMember(members, "pass", password) || password.empty()) return BadMember;
  if (!stringMember(members, "target", params.target) || !isWebAddress(params.target)) return BadMember;
  const auto fields = members.find("params");
  if (fields == members.end() || !fields->second.is<picojson::object>()) return BadMember;
  params.fields.clear();
  for (const auto& [name, value] : fields->second.get<picojson::object>()) {
    if (!value.is<std::string>() || !isSafeFieldName(name)) {
      params.fields.clear();
      return BadMember;
    }
    params.fields.emplace(name, value.get<std::string>());
  }
  return Success;
}

int32_t BackupManager::GetDownloadURLFromServer(const std::string& base, const std::string& id,
                                                const std::string& password, std::string& url) {
  url.clear();
  std::map<std::string, picojson::value> members;
  const int32_t result =
      GetVGSEntitiesFromServer(RequestType::POST, base + StageSegment + "/download",
                               {{"app", AppName}, {"env", EnvironmentName}, {"key", id}, {"pass", password}}, members);
  if (result == 404) return NoSuchBackup;
  if (result != Success) return result;
  if (!stringMember(members, "url", url) || !isWebAddress(url)) {
    url.clear();
    return BadMember;
  }
  return Success;
}

int32_t BackupManager::UploadDataToServer(const UploadParams& params, const std::vector<uint8_t>& image) {
  engine::HttpClient* client = engine::HttpClient::getInstance();
  client->setTimeoutForConnect(UploadConnectTimeoutSeconds);
  client->setTimeoutForRead(UploadReadTimeoutSeconds);
  std::vector<uint8_t> answer;
  const std::string header = std::string("Content-Type: multipart/form-data; boundary=") + UploadBoundary;
  const int32_t status =
      exchange(RequestType::POST, params.target, toBytes(MakeMultipartBody(params, image)), {header}, answer, 0);
  if (status == 204) return Success;
  // No answer at all is the upload's own failure; other statuses, negative ones included, stand.
  if (status == 0) return UploadNoAnswer;
  return status;
}

std::string BackupManager::ErrorMessageFromErrorCode(int code) {
  static const std::map<int, std::string> VGS_ERROR_TO_STRING = {
      {1003, "BACKUP_022_"}, {1005, "BACKUP_000"}, {1006, "BACKUP_009"}, {1007, "BACKUP_000"}, {1008, "BACKUP_000"},
      {1009, "BACKUP_000"},  {1010, "BACKUP_000"}, {1011, "BACKUP_309"}, {1012, "BACKUP_309"}, {1013, "BACKUP_309"},
      {1014, "BACKUP_310"},  {1018, "BACKUP_000"}, {1019, "BACKUP_015"}, {1020, "BACKUP_000"}, {2006, "BACKUP_017_"},
  };
  if (const auto it = VGS_ERROR_TO_STRING.find(code); it != VGS_ERROR_TO_STRING.end()) return it->second;
  if (code >= 100 && code <= 999) return "BACKUP_000";
  if (code >= 2000 && code <= 2998) return "BACKUP_022_";
  return "BACKUP_000";
}
