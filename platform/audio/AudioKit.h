#pragma once
// Audio kit stand-in: start-up and the per-frame calls. The kit decodes nothing and mixes nothing; it
// keeps the objects the game makes (banks, sounds, mixers) with their state and records every call
// that changes something, in order (AudioKitControl::log()).

#include <jni.h>

namespace audio {

// Starts the kit with the Android environment and activity (either may be null here). False when the
// kit was told to fail (AudioKitControl::setInitFails); a second init while running is true.
bool init(JNIEnv* env, jobject activity);
bool isInitialized();

// Runs the kit's work; the game calls it regularly.
void update();
// The app goes to the background / comes back.
void suspend();
void resume();
bool isSuspended();

// Stops the kit. Objects still alive stay readable for tests until AudioKitControl::reset().
void shutdown();

}  // namespace audio
