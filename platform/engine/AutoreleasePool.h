#pragma once
// The pool of autoreleased objects; the director drains it at the very end of every frame.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  void addObject(Ref* object);
  // Releases every pooled object once (as often as it was added). Objects autoreleased while draining
  // stay in the pool for the next drain.
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  AutoreleasePool() = default;

  std::vector<Ref*> objects_;
};

}  // namespace engine
