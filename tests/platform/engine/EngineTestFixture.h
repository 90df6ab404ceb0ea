#pragma once
// A clean director per test: the reference phone's frame (1080 × 1920) with the design resolution the
// game picks for it (640 × 1137.7778, fixed width). Everything is torn down after the test.

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Director* director() const { return engine::Director::getInstance(); }
  engine::GLView* view() const { return director()->getOpenGLView(); }
  // Runs `scene` as the first scene and steps one frame so it is running.
  void runScene(engine::Scene* scene);
  void frames(int count, float dt = 1.0f / 60.0f);

  // Shared log for probes; outlives the scenes, which exit in TearDown.
  std::vector<std::string> probeLog;
};

// Appends "<name>:<event>" to a shared log on every life-cycle step, update and deletion.
// A probe scene schedules its update in init; a probe node can schedule in its own onEnter.
template <typename Base>
class Probe : public Base {
 public:
  static Probe* create(const std::string& name, std::vector<std::string>* log) {
    return engine::createAutoreleased<Probe>(name, log);
  }
  bool init(const std::string& name, std::vector<std::string>* log) {
    name_ = name;
    log_ = log;
    if (!Base::init()) return false;
    if constexpr (std::is_base_of_v<engine::Scene, Base>) this->scheduleUpdate();
    return true;
  }
  ~Probe() override { log_->push_back(name_ + ":deleted"); }

  void onEnter() override {
    Base::onEnter();
    log_->push_back(name_ + ":enter");
    if (scheduleOnEnter != INT32_MIN) this->scheduleUpdateWithPriority(scheduleOnEnter);
  }
  void onEnterTransitionDidFinish() override {
    Base::onEnterTransitionDidFinish();
    log_->push_back(name_ + ":enterDone");
  }
  void onExitTransitionDidStart() override {
    Base::onExitTransitionDidStart();
    log_->push_back(name_ + ":exitStart");
  }
  void onExit() override {
    Base::onExit();
    log_->push_back(name_ + ":exit");
  }
  void update(float) override {
    log_->push_back(name_ + ":update");
    if (onUpdate) {
      auto fn = onUpdate;
      fn(this);
    }
  }

  // When set, update() calls this after logging.
  std::function<void(Probe*)> onUpdate;
  // Priority at which onEnter schedules the update; INT32_MIN: it does not.
  int scheduleOnEnter = INT32_MIN;

 private:
  std::string name_;
  std::vector<std::string>* log_ = nullptr;
};

using ProbeNode = Probe<engine::Node>;
using ProbeScene = Probe<engine::Scene>;

}  // namespace enginetest
