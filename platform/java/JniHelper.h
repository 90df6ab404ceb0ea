#pragma once
// The engine's JNI support: the calling thread's environment and the host activity.
// Without a running JVM (a process that never started one) every function gives null, and callers
// give their neutral answer, as on a host that lacks the class.

#include <jni.h>

#include <string>

namespace engine {

class JniHelper {
 public:
  // The process's JVM, or null. Set once by whoever starts the JVM.
  static JavaVM* getJavaVM();
  static void setJavaVM(JavaVM* vm);

  // The calling thread's environment; a thread not yet known to the JVM is attached on first use and
  // detached when it ends. Null without a JVM.
  static JNIEnv* getEnv();

  // Class path of the host activity, "org/glimmerhollow/host/AppActivity" unless set otherwise.
  static const std::string& getActivityClassName();
  static void setActivityClassName(const std::string& className);

  // The host activity from the class's static "getAppActivity", as a new local reference that the
  // caller deletes. Null without JVM, class, method or activity; a failed lookup leaves no exception
  // pending.
  static jobject findActivity();

  // The host activity from the class's static "getAppActivity" (asked on every call), as a global
  // reference owned by the helper: the same reference while the host gives the same activity, valid
  // until a call finds another activity or none. Null without JVM, class, method or activity; a
  // failed lookup leaves no exception pending.
  static jobject getActivity();
};

}  // namespace engine
