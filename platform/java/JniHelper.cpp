/*
 * Hands out a JNI environment for the calling thread and keeps one global reference to the host
 * activity. Both activity functions start from getEnv, which attaches the thread if needed;
 * getActivity asks findActivity for the current object and swaps the cached reference when it has
 * changed. Until setJavaVM has run, getEnv returns null and the activity functions do too.
 */
#include "platform/java/JniHelper.h"

#include "platform/java/JavaCalls.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {

std::atomic<JavaVM*> gVm{nullptr};
std::mutex gActivityMutex;
jobject gActivity = nullptr;  // guarded by gActivityMutex

std::string& activityClassName() {
  static std::string name = "org/glimmerhollow/host/AppActivity";
  return name;
}

// Detaches a thread the helper attached, when that thread ends.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment tAttachment;

}  // namespace

JavaVM* JniHelper::getJavaVM() { return gVm.load(); }

void JniHelper::setJavaVM(JavaVM* vm) { gVm.store(vm); }

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = gVm.load();
  if (!vm) return nullptr;
  void* env = nullptr;
  const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
  // Marks this thread for detaching at its end. Threads that were already attached return above at
  // JNI_OK, so their attachment is left alone.
  tAttachment.vm = vm;
  return attached;
}

const std::string& JniHelper::getActivityClassName() { return activityClassName(); }

void JniHelper::setActivityClassName(const std::string& className) { activityClassName() = className; }

jobject JniHelper::findActivity() {
  JNIEnv* env = getEnv();
  if (!env) return nullptr;
  jobject local = nullptr;
  const std::string& name = activityClassName();
  // The exception is cleared before the class is tested, because most JNI calls are not allowed
  // while one is pending.
  if (jclass cls = env->FindClass(name.c_str()); !javahost::clearException(env) && cls) {
    // The default name gives "()Lorg/glimmerhollow/host/AppActivity;", so the method must be
    // declared to return exactly that class.
    const std::string signature = "()L" + name + ";";
    jmethodID getter = env->GetStaticMethodID(cls, "getAppActivity", signature.c_str());
    if (!javahost::clearException(env) && getter) {
      local = env->CallStaticObjectMethod(cls, getter);
      if (javahost::clearException(env)) local = nullptr;
    }
    env->DeleteLocalRef(cls);
  }
  return local;
}

jobject JniHelper::getActivity() {
  JNIEnv* env = getEnv();
  if (!env) return nullptr;
  std::lock_guard<std::mutex> lock(gActivityMutex);
  jobject local = findActivity();
  // The same activity keeps its reference, so callers holding it stay valid.
  if (gActivity && !(local && env->IsSameObject(local, gActivity))) {
    env->DeleteGlobalRef(gActivity);
    gActivity = nullptr;
  }
  // A changed activity had its old reference deleted above, so it gets a new one here. The local
  // reference would not be valid on other threads.
  if (local && !gActivity) gActivity = env->NewGlobalRef(local);
  if (local) env->DeleteLocalRef(local);
  return gActivity;
}

}  // namespace engine
