/*
 * Manages a request's lifetime by atomic reference count, copies its body and hands over its
 * callback.
 */
#include "platform/engine/HttpRequest.h"

#include <utility>

namespace engine {

void HttpRequest::retain() { references_.fetch_add(1, std::memory_order_relaxed); }

void HttpRequest::release() {
  // Acquire-release ordering makes other holders' earlier writes visible before the deletion.
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void HttpRequest::setRequestData(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Null data gives an empty body, whatever the size.
  data_.assign(bytes, bytes + (bytes ? size : 0));
}

void HttpRequest::setResponseCallback(Callback callback) { callback_ = std::move(callback); }

HttpRequest::Callback HttpRequest::takeResponseCallback() {
  Callback taken = std::move(callback_);
  callback_ = nullptr;
  return taken;
}

}  // namespace engine
