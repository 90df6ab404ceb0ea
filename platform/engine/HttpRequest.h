#pragma once
// One HTTP request: address, method, body, header lines, answer callback and opaque user data.
// Reference counted with an atomic count, so the sender may release it on any thread; it starts with
// one reference (the creator's). The client holds its own reference from send() until the answer has
// been delivered on the main thread. Do not change a request after sending it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest {
 public:
  enum class Type { GET, POST };
  using Callback = std::function<void(HttpClient*, HttpResponse*)>;

  HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  void retain();
  // Drops one reference; deletes the request when none is left.
  void release();
  unsigned getReferenceCount() const { return references_.load(std::memory_order_acquire); }

  void setUrl(const std::string& url) { url_ = url; }
  const std::string& getUrl() const { return url_; }
  void setRequestType(Type type) { type_ = type; }
  Type getRequestType() const { return type_; }

  // Body bytes, sent with a POST only; any bytes (NUL included).
  void setRequestData(const void* data, size_t size);
  const std::vector<uint8_t>& getRequestData() const { return data_; }

  // Header lines, each "Name: value"; none by default.
  void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
  const std::vector<std::string>& getHeaders() const { return headers_; }

  // Called once on the main thread with the answer; destroyed on the main thread right after, so a
  // capture that holds an engine object may release it there.
  void setResponseCallback(Callback callback);
  // Calls target->method(client, response). The target is retained now (call this on the main thread)
  // and released on the main thread after the answer, so a pending request keeps it alive.
  template <typename T>
  void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
    target->retain();
    std::shared_ptr<T> hold(target, [](T* t) { t->release(); });
    setResponseCallback(
        [hold, method](HttpClient* client, HttpResponse* response) { (hold.get()->*method)(client, response); });
  }
  const Callback& getResponseCallback() const { return callback_; }

  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  const std::string& getTag() const { return tag_; }

 private:
  friend class HttpClient;

  ~HttpRequest() = default;
  // Moves the callback out, to be destroyed on the main thread after delivery.
  Callback takeResponseCallback();

  std::atomic<unsigned> references_{1};
  std::string url_;
  Type type_ = Type::GET;
  std::vector<uint8_t> data_;
  std::vector<std::string> headers_;
  Callback callback_;
  void* userData_ = nullptr;
  std::string tag_;
};

}  // namespace engine
