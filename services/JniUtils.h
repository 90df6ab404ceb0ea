#pragma once
// Reaching the host activity over JNI. Every call fetches the activity anew, looks its method up by
// name and signature, and releases what it made; a missing activity, class or method, or a Java
// exception, gives the caller's neutral value and leaves no exception pending.

#include "platform/java/JniHelper.h"

#include <jni.h>

#include <utility>

class JniUtils {
 public:
  // The host activity from the static "getAppActivity" of the host activity class, as a local
  // reference that the caller deletes; null without JVM, class, method or activity.
  static jobject getAppActivity();

  // Clears a pending Java exception; true when there was one.
  static bool clearException(JNIEnv* env);

  // Runs `call(env, activity, method)` when the activity has the instance method `name` with
  // signature `sig`, and gives its result, else (or when the call threw) `neutral`.
  template <typename R, typename Call>
  static R callActivityMethod(const char* name, const char* sig, R neutral, Call&& call) {
    JNIEnv* env = engine::JniHelper::getEnv();
    if (!env) return neutral;
    jobject activity = getAppActivity();
    if (!activity) return neutral;
    R result = std::move(neutral);
    jclass cls = env->GetObjectClass(activity);
    jmethodID method = env->GetMethodID(cls, name, sig);
    if (!clearException(env) && method) {
      R answer = call(env, activity, method);
      if (!clearException(env)) result = std::move(answer);
    }
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(activity);
    return result;
  }
};
