#include "scenes/AppEntry.h"

#include "platform/engine/Application.h"
#include "scenes/GameApplication.h"

#include <memory>

namespace {

std::unique_ptr<GameApplication>& delegateOwner() {
  static std::unique_ptr<GameApplication> owner;
  return owner;
}

}  // namespace

extern "C" void engine_android_app_init(JNIEnv* /*env*/) {
  engine::androidLog(engine::LogPriority::DEBUG, "main", "engine_android_app_init");
  // The new delegate exists before the old one goes; the engine's base keeps the newest registered.
  delegateOwner() = std::make_unique<GameApplication>();
}

GameApplication* currentGameApplication() { return delegateOwner().get(); }

void releaseGameApplication() { delegateOwner().reset(); }
