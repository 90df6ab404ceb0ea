#pragma once
// The native start-up entry the engine's Java side calls (with its JNI environment) before launching
// finishes: it makes a new application delegate, stores it in the process-wide owner and deletes the
// delegate held before. The engine fixes the name; here the host calls it as a plain function.

#include <jni.h>

class GameApplication;

extern "C" void engine_android_app_init(JNIEnv* env);

// The delegate the process-wide owner holds (null before the first entry call).
GameApplication* currentGameApplication();
// Deletes the held delegate (tests and the host's orderly exit).
void releaseGameApplication();
