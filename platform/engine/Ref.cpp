/*
 * Keeps the object counters and the pool that postpones a release: autorelease only queues the
 * pointer, and the reference is dropped when clear drains the queue.
 */
#include "platform/engine/Ref.h"

#include "platform/engine/AutoreleasePool.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<size_t> live{0};
std::atomic<uint64_t> made{0};
}  // namespace

// fetch_add returns the value before the addition, so the first object gets serial 1.
Ref::Ref() : serial_(made.fetch_add(1, std::memory_order_relaxed) + 1) { live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { live.fetch_sub(1, std::memory_order_relaxed); }

size_t Ref::liveCount() { return live.load(std::memory_order_relaxed); }

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain on a deleted object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release on a deleted object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
  static AutoreleasePool* pool = new AutoreleasePool();
  return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
  std::vector<Ref*> draining;
  // A release can run destructors that autorelease more objects. After the swap these land in the
  // emptied objects_, not in the vector being walked, and wait for the next clear.
  draining.swap(objects_);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
