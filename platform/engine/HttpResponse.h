#pragma once
// The answer to one request, handed to its callback on the main thread; valid during the callback only.

#include "platform/engine/HttpRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class HttpResponse {
 public:
  // HTTP status of the answer; the client's no-answer status (0 unless set otherwise) when there was no
  // complete answer: refused, reset, timed out, unknown host, bad address, body over the cap.
  long getResponseCode() const { return code_; }
  // True when a complete answer with a 2xx status arrived.
  bool isSucceed() const { return succeed_; }
  // Body bytes as received (any status; whole in memory).
  const std::vector<uint8_t>& getResponseData() const { return data_; }
  // What went wrong when there was no answer; empty otherwise. Never holds request or answer bodies.
  const std::string& getErrorBuffer() const { return error_; }
  HttpRequest* getHttpRequest() const { return request_; }
  void* getUserData() const { return request_->getUserData(); }

 private:
  friend class HttpClient;
  explicit HttpResponse(HttpRequest* request) : request_(request) {}

  HttpRequest* request_;
  long code_ = 0;
  bool succeed_ = false;
  std::vector<uint8_t> data_;
  std::string error_;
};

}  // namespace engine
