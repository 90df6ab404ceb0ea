#pragma once
// The factory base of nodes, dialogs and other reference-counted objects: T derives from create_func<T>
// and gets a static create(args...) that constructs T, runs its init(args...) and returns it
// autoreleased, or null (and nothing left behind) when init fails.

#include <new>
#include <utility>

template <typename T>
class create_func {
 public:
  template <typename... Args>
  static T* create(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
      delete object;
      return nullptr;
    }
    object->autorelease();
    return object;
  }
};
