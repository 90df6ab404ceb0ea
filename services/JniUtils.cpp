#include "services/JniUtils.h"

#include <string>

jobject JniUtils::getAppActivity() {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env) return nullptr;
  const std::string& className = engine::JniHelper::getActivityClassName();
  jclass cls = env->FindClass(className.c_str());
  if (clearException(env) || !cls) return nullptr;
  const std::string signature = "()L" + className + ";";
  jobject activity = nullptr;
  jmethodID getter = env->GetStaticMethodID(cls, "getAppActivity", signature.c_str());
  if (!clearException(env) && getter) {
    activity = env->CallStaticObjectMethod(cls, getter);
    if (clearException(env)) activity = nullptr;
  }
  env->DeleteLocalRef(cls);
  return activity;
}

bool JniUtils::clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}
