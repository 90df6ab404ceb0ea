#pragma once
// A shared handle that keeps an engine object retained while any copy lives, for closures that may
// outlive the moment they were made. Make and drop copies on the main thread only.

#include <memory>

template <typename T>
std::shared_ptr<T> retainedRef(T* object) {
  object->retain();
  return std::shared_ptr<T>(object, [](T* o) { o->release(); });
}
