/*
 * Copies the pairs into a Java HashMap and passes it, with the event name, to the activity.
 * JniUtils::callActivityMethod() supplies the environment, activity and method, and clears an
 * exception thrown by the final call. The code here releases the references it makes itself.
 */
#include "services/AppsFlyerUtils.h"

#include "services/JniUtils.h"

namespace qfglib {

namespace {

// A new host hash map holding the pairs (later pairs replace earlier ones), as a local reference;
// null when the map class cannot be used.
jobject newHashMap(JNIEnv* env, const AppsFlyerUtils::Parameters& parameters) {
  jclass cls = env->FindClass("java/util/HashMap");
  if (JniUtils::clearException(env) || !cls) return nullptr;
  jobject map = nullptr;
  jmethodID init = env->GetMethodID(cls, "<init>", "()V");
  // A pending exception must be cleared before the next JNI lookup, so each step checks at once
  // and a failure turns the later ones off.
  if (JniUtils::clearException(env)) init = nullptr;
  jmethodID put =
      init ? env->GetMethodID(cls, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;") : nullptr;
  if (JniUtils::clearException(env)) put = nullptr;
  if (put) {
    map = env->NewObject(cls, init);
    if (JniUtils::clearException(env)) map = nullptr;
  }
  for (size_t i = 0; map && i < parameters.size(); ++i) {
    jstring key = env->NewStringUTF(parameters[i].first.c_str());
    jstring value = env->NewStringUTF(parameters[i].second.c_str());
    // Map.put returns the value it replaced: for (a, 1) then (a, 2) the second call returns "1", a
    // further local reference to release.
    jobject previous = env->CallObjectMethod(map, put, key, value);
    if (JniUtils::clearException(env)) previous = nullptr;
    if (previous) env->DeleteLocalRef(previous);
    // Released in each round, so a long list does not fill the local reference table.
    env->DeleteLocalRef(value);
    env->DeleteLocalRef(key);
  }
  env->DeleteLocalRef(cls);
  return map;
}

}  // namespace

void AppsFlyerUtils::sendEvent(const std::string& eventName, const Parameters& parameters) {
  JniUtils::callActivityMethod("sendEvent", "(Ljava/lang/String;Ljava/util/Map;)V", false,
                               [&](JNIEnv* env, jobject activity, jmethodID method) {
                                 jobject map = newHashMap(env, parameters);
                                 // Nothing has been created at this point, so there is nothing to
                                 // release.
                                 if (!map) return false;
                                 jstring name = env->NewStringUTF(eventName.c_str());
                                 env->CallVoidMethod(activity, method, name, map);
                                 env->DeleteLocalRef(name);
                                 env->DeleteLocalRef(map);
                                 return true;
                               });
}

jobject AppsFlyerUtils::get_app_activity() { return JniUtils::getAppActivity(); }

}  // namespace qfglib
