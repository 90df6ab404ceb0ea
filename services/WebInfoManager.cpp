/*
 * Downloads one small text file and splits it into infoKey and infoUrl. fetchLatestInfo() sends
 * the request and sets state to Fetching; responceCallback() sets it to Done and, on a 200, passes
 * the trimmed body to setInfoKeyAndUrl(). Readers must wait for Done and then look at both success
 * and infoKey, since success tells of the download and not of the content.
 */
#include "services/WebInfoManager.h"

#include "DeploymentSettings.h"
#include "data/LocalizeManager.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/HttpRequest.h"
#include "platform/engine/HttpResponse.h"
#include "platform/os/Rand.h"

#include <cctype>
#include <vector>

const char* const WebInfoManager::BaseUrl = GLIMMER_WEB_INFO_BASE_URL;

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The address is opened in the in-app web view and stored: only a secure web address is taken.
bool isHttpsAddress(const std::string& url) {
  static constexpr char kScheme[] = "https://";
  constexpr size_t kLength = sizeof(kScheme) - 1;
  if (url.size() <= kLength) return false;
  for (size_t i = 0; i < kLength; ++i) {
    // tolower expects a value in the unsigned char range, so a char that may be negative is
    // converted first.
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

}  // namespace

std::string WebInfoManager::getInfoSettingFileUrl() {
  // The random number varies the address between fetches, so a cache keyed by address is unlikely
  // to answer with an old file.
  return std::string(BaseUrl) + Bucket + HollowPrefix + Os + "_" + LocalizeManager::getInstance()->getLangCode() +
         ".txt?ignoreCache=" + std::to_string(os::rand());
}

void WebInfoManager::fetchLatestInfo() {
  if (state == Fetching) return;
  success = false;
  state = Fetching;
  auto* request = new engine::HttpRequest();
  request->setUrl(getInfoSettingFileUrl());
  request->setRequestType(engine::HttpRequest::Type::GET);
  request->setResponseCallback(this, &WebInfoManager::responceCallback);
  engine::HttpClient::getInstance()->send(request);
  request->release();
}

void WebInfoManager::responceCallback(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
  state = Done;
  if (!response || response->getResponseCode() != 200) {
    // infoKey and infoUrl keep what an earlier fetch left.
    success = false;
    return;
  }
  const std::vector<uint8_t>& body = response->getResponseData();
  setInfoKeyAndUrl(trimmed(std::string(body.begin(), body.end())));
  success = true;
}

void WebInfoManager::setInfoKeyAndUrl(const std::string& text) {
  // Starts with one piece and adds one per comma, so empty pieces count: "a," gives two, and an
  // address holding a comma makes three and is refused.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ',') {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(c);
    }
  }
  if (pieces.size() == 2 && !pieces[0].empty() && isHttpsAddress(pieces[1])) {
    infoKey = pieces[0];
    infoUrl = pieces[1];
  } else {
    infoKey.clear();
    infoUrl.clear();
  }
}
