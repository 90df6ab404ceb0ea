#pragma once
// Analytics/messaging/links SDK stand-in: the app object every service is initialised with.

#include <jni.h>

namespace firebase {

// Options of the app; the game uses the defaults.
struct AppOptions {};

class App {
 public:
  // Creates the app with the Android environment and activity (either may be null here). Null when
  // the stand-in is told to fail (FirebaseControl::setCreateFails); the game then skips every service.
  // The app is owned by the SDK and lives until FirebaseControl::reset().
  static App* Create(const AppOptions& options, JNIEnv* env, jobject activity);

  App(const App&) = delete;
  App& operator=(const App&) = delete;

 private:
  friend struct SdkState;
  App() = default;
};

}  // namespace firebase
