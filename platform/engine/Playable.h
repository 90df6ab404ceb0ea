#pragma once
// Something that can be started and stopped (emitters, one-shot effects); callers find it by a
// run-time cast.

namespace engine {

class Playable {
 public:
  virtual ~Playable() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
};

}  // namespace engine
