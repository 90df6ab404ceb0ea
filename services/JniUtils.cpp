/*
 * Finds the activity through the engine's helper and clears pending Java exceptions.
 */
#include "services/JniUtils.h"

jobject JniUtils::getAppActivity() { return engine::JniHelper::findActivity(); }

bool JniUtils::clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}
