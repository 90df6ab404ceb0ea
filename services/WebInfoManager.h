#pragma once
// The operator's news without an app update: fetches the per-language web information file once in the
// background and parses it into a notice key and a page address, which the title screen reads once the
// state is done. Main thread; the answer arrives on the main thread.

#include "platform/engine/Ref.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class WebInfoManager : public engine::Ref, public create_func<WebInfoManager> {
 public:
  enum State : int32_t { Idle = 0, Fetching = 1, Done = 2 };

  // Base address of the file storage service (a deployment setting), ending with "/".
  static const char* const BaseUrl;
  static constexpr const char* Bucket = "mrvqz-info";
  static constexpr const char* HollowPrefix = "/hollow/hollow_";
  static constexpr const char* Os = "and";

  WebInfoManager() = default;
  bool init() { return true; }

  // Unless a fetch is running: clears success, state fetching, GET of the file; the pending request
  // keeps this object alive until its answer.
  void fetchLatestInfo();
  // BaseUrl Bucket HollowPrefix Os "_" <language code> ".txt?ignoreCache=" <pseudo-random number>.
  static std::string getInfoSettingFileUrl();
  // State done; on 200 the trimmed body is parsed and success set, otherwise success cleared.
  void responceCallback(engine::HttpClient* client, engine::HttpResponse* response);
  // "key,url" with exactly two pieces, a non-empty key and an https address (scheme in any case, something
  // after it) sets both; anything else clears both ("no information").
  void setInfoKeyAndUrl(const std::string& text);

  State state = Idle;
  bool success = false;
  std::string infoKey;
  std::string infoUrl;
};
