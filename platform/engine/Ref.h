#pragma once
// Intrusive reference counting for engine objects (main thread only).
// A new object starts with one reference. `release` to zero deletes it at once. `autorelease` hands that
// reference to the autorelease pool, which releases it at the very end of the current frame.
// Factories follow one pattern: new (std::nothrow), init(...), autorelease; null when init fails.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; deletes the object when none is left.
  void release();
  // Adds the object to the current autorelease pool (one release at frame end). Returns this.
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }
  // Objects made and not yet deleted, over the whole process.
  static size_t liveCount();
  // 1, 2, 3, ... in the order objects are made: unlike an address, never the number of another object.
  uint64_t getSerial() const { return serial_; }

 protected:
  Ref();

 private:
  unsigned referenceCount_ = 1;
  uint64_t serial_;
};

// Constructs T, runs init(args...), autoreleases. Null when allocation or init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (object && object->init(std::forward<Args>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Retains a new value before releasing the old one (either may be null).
template <typename T>
void assignRetained(T*& field, T* value) {
  if (field == value) return;
  if (value) value->retain();
  if (field) field->release();
  field = value;
}

}  // namespace engine
