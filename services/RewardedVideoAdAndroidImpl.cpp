/*
 * Forwards the calls of the rewarded-video interface to one Java object, created in the
 * constructor and held in ad_ until the destructor. Calls that need the activity go through
 * withActivity, queries through callBoolean or callLong; these look the method up by name and
 * signature on every call, so nothing but ad_ is kept between calls. Java exceptions are cleared
 * on the spot, because most JNI functions must not be called while one is pending. A failed step
 * therefore ends in a skipped call, false or 0.
 */
#include "services/RewardedVideoAdAndroidImpl.h"

#include "services/JniUtils.h"

namespace {

// The method `name`/`sig` of the object's class, or null (no exception left pending).
jmethodID methodOf(JNIEnv* env, jobject obj, const char* name, const char* sig) {
  jclass cls = env->GetObjectClass(obj);
  jmethodID method = env->GetMethodID(cls, name, sig);
  // GetMethodID throws NoSuchMethodError for an unknown method; clearing it here lets the callers
  // go on with a plain null check.
  if (JniUtils::clearException(env)) method = nullptr;
  env->DeleteLocalRef(cls);
  return method;
}

}  // namespace

RewardedVideoAdAndroidImpl::RewardedVideoAdAndroidImpl() {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env) return;
  jclass cls = env->FindClass(kClassPath);
  if (JniUtils::clearException(env) || !cls) return;
  jmethodID init = env->GetMethodID(cls, "<init>", "()V");
  if (!JniUtils::clearException(env) && init) {
    jobject local = env->NewObject(cls, init);
    if (!JniUtils::clearException(env) && local) {
      // A local reference ends at the latest when the native call returns to Java, so the object
      // is kept by a global one.
      ad_ = env->NewGlobalRef(local);
      env->DeleteLocalRef(local);
    }
  }
  env->DeleteLocalRef(cls);
}

RewardedVideoAdAndroidImpl::~RewardedVideoAdAndroidImpl() {
  if (!ad_) return;
  if (JNIEnv* env = engine::JniHelper::getEnv()) env->DeleteGlobalRef(ad_);
}

template <typename Call>
void RewardedVideoAdAndroidImpl::withActivity(const char* name, const char* sig, Call&& call) {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env || !ad_) return;
  jobject activity = JniUtils::getAppActivity();
  if (!activity) return;
  if (jmethodID method = methodOf(env, ad_, name, sig)) {
    call(env, activity, method);
    JniUtils::clearException(env);
  }
  env->DeleteLocalRef(activity);
}

void RewardedVideoAdAndroidImpl::loadAd(const std::string& unitId) {
  withActivity("loadAd", "(Landroid/app/Activity;Ljava/lang/String;)V",
               [&](JNIEnv* env, jobject activity, jmethodID method) {
                 jstring unit = env->NewStringUTF(unitId.c_str());
                 env->CallVoidMethod(ad_, method, activity, unit);
                 JniUtils::clearException(env);
                 env->DeleteLocalRef(unit);
               });
}

void RewardedVideoAdAndroidImpl::showAd() {
  withActivity("showAd", "(Landroid/app/Activity;)V",
               [&](JNIEnv* env, jobject activity, jmethodID method) { env->CallVoidMethod(ad_, method, activity); });
}

bool RewardedVideoAdAndroidImpl::callBoolean(const char* name) {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env || !ad_) return false;
  jmethodID method = methodOf(env, ad_, name, "()Z");
  if (!method) return false;
  const bool answer = env->CallBooleanMethod(ad_, method) == JNI_TRUE;
  // clearException stands first so that it runs even when the answer is false; a value read after
  // a throw means nothing and becomes false.
  return !JniUtils::clearException(env) && answer;
}

int64_t RewardedVideoAdAndroidImpl::callLong(const char* name) {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env || !ad_) return 0;
  jmethodID method = methodOf(env, ad_, name, "()J");
  if (!method) return 0;
  const int64_t answer = env->CallLongMethod(ad_, method);
  // A 0 can be the host's own answer or stand for a missing object, a missing method or an
  // exception; callers can't tell these apart.
  return JniUtils::clearException(env) ? 0 : answer;
}

// The strings in these queries are Java method names looked up at run time: one that doesn't match
// still compiles but answers false or 0.
bool RewardedVideoAdAndroidImpl::isReady() { return callBoolean("isReady"); }
bool RewardedVideoAdAndroidImpl::isLoading() { return callBoolean("isLoading"); }
bool RewardedVideoAdAndroidImpl::isRewarded() { return callBoolean("isRewarded"); }
bool RewardedVideoAdAndroidImpl::isLoadingAdSucceeded() { return callBoolean("isLoadingAdSucceeded"); }
int64_t RewardedVideoAdAndroidImpl::getLastErrorCodeForLoadingAd() { return callLong("getLastErrorCodeForLoadingAd"); }
bool RewardedVideoAdAndroidImpl::isShowingAdSucceeded() { return callBoolean("isShowingAdSucceeded"); }
int64_t RewardedVideoAdAndroidImpl::getLastErrorCodeForShowingAd() { return callLong("getLastErrorCodeForShowingAd"); }
