/*
 * Wraps the activity's Java methods as plain C++ functions. Most go through
 * JniUtils::callActivityMethod(), which finds the method, clears exceptions and falls back to the
 * neutral value; small helpers cover the common signatures. Banner set-up and measurement also
 * need a constant from the ad library's AdSize class, fetched by adSizeConstant(). The measurement
 * calls methods on that constant and not on the activity, so it does its own lookup and clean-up.
 */
#include "services/HostActivity.h"

#include "services/JniUtils.h"

#include <initializer_list>
#include <vector>

namespace {

// Calls a void method whose arguments are all strings; the Java strings are released afterwards.
void callWithStrings(const char* name, const char* sig, std::initializer_list<const std::string*> texts) {
  // The boolean result is only there because callActivityMethod() needs a return type; it is
  // ignored.
  JniUtils::callActivityMethod(name, sig, false, [&](JNIEnv* env, jobject activity, jmethodID method) {
    std::vector<jvalue> args;
    for (const std::string* text : texts) {
      jvalue v{};
      v.l = env->NewStringUTF(text->c_str());
      args.push_back(v);
    }
    // JNI reads as many arguments as the signature declares, so `texts` must match `sig` in number
    // and order: two strings for the mailer, one for the screenshot path.
    env->CallVoidMethodA(activity, method, args.data());
    // JNI allows DeleteLocalRef while an exception is pending, so the strings are released even
    // when the Java method threw.
    for (const jvalue& v : args) env->DeleteLocalRef(v.l);
    return true;
  });
}

bool callBoolean(const char* name) {
  return JniUtils::callActivityMethod(name, "()Z", false, [](JNIEnv* env, jobject activity, jmethodID method) {
    // If the Java method throws, this value is discarded and callActivityMethod() returns false.
    return env->CallBooleanMethod(activity, method) == JNI_TRUE;
  });
}

void callVoid(const char* name) {
  JniUtils::callActivityMethod(name, "()V", false, [](JNIEnv* env, jobject activity, jmethodID method) {
    env->CallVoidMethod(activity, method);
    return true;
  });
}

constexpr const char* kAdSizeClass = "com/google/android/gms/ads/AdSize";
constexpr const char* kAdSizeType = "Lcom/google/android/gms/ads/AdSize;";

const char* fieldName(HostActivity::BannerSize size) {
  return size == HostActivity::BannerSize::Banner ? "BANNER" : "SMART_BANNER";
}

// The size constant as a local reference, or null.
jobject adSizeConstant(JNIEnv* env, HostActivity::BannerSize size) {
  jclass cls = env->FindClass(kAdSizeClass);
  // A missing class leaves an exception pending, which has to be cleared before further JNI calls.
  if (JniUtils::clearException(env) || !cls) return nullptr;
  jobject constant = nullptr;
  // The field is found by name and exact type, so both strings must agree with the ad library's
  // class.
  jfieldID field = env->GetStaticFieldID(cls, fieldName(size), kAdSizeType);
  if (!JniUtils::clearException(env) && field) {
    constant = env->GetStaticObjectField(cls, field);
    if (JniUtils::clearException(env)) constant = nullptr;
  }
  // Only the class reference is released here; the constant belongs to the caller, who deletes it.
  env->DeleteLocalRef(cls);
  return constant;
}

}  // namespace

std::string HostActivity::getLangCode() {
  // The neutral value fixes the result type of the template, so it has to be a std::string and not
  // a bare literal.
  return JniUtils::callActivityMethod("GetLangCode", "()Ljava/lang/String;", std::string("ja"),
                                      [](JNIEnv* env, jobject activity, jmethodID method) {
                                        auto code = static_cast<jstring>(env->CallObjectMethod(activity, method));
                                        // An exception stays pending here on purpose of the
                                        // caller's check: callActivityMethod() clears it and gives
                                        // the same "ja".
                                        if (!code || env->ExceptionCheck()) return std::string("ja");
                                        std::string out = "ja";
                                        // GetStringUTFChars may return null when memory runs out;
                                        // `out` then keeps "ja".
                                        if (const char* chars = env->GetStringUTFChars(code, nullptr)) {
                                          // Copied before the release, after which `chars` is no
                                          // longer valid.
                                          out = chars;
                                          env->ReleaseStringUTFChars(code, chars);
                                        }
                                        env->DeleteLocalRef(code);
                                        return out;
                                      });
}

int32_t HostActivity::getVersionCode() {
  return JniUtils::callActivityMethod("getVersionCode", "()I", int32_t{0},
                                      [](JNIEnv* env, jobject activity, jmethodID method) {
                                        return static_cast<int32_t>(env->CallIntMethod(activity, method));
                                      });
}

float HostActivity::getDisplayDensity() {
  return JniUtils::callActivityMethod("getDisplayDensity", "()F", 0.0f,
                                      [](JNIEnv* env, jobject activity, jmethodID method) {
                                        return static_cast<float>(env->CallFloatMethod(activity, method));
                                      });
}

bool HostActivity::isConnected() { return callBoolean("isConnected"); }

void HostActivity::openMailer(const std::string& subject, const std::string& body) {
  callWithStrings("OpenMailer", "(Ljava/lang/String;Ljava/lang/String;)V", {&subject, &body});
}

bool HostActivity::sharable() { return callBoolean("Sharable"); }

void HostActivity::sendScreenshot(const std::string& path) {
  callWithStrings("SendScreenshot", "(Ljava/lang/String;)V", {&path});
}

void HostActivity::initializeBannerAd(BannerSize size, const std::string& unitId) {
  JniUtils::callActivityMethod("InitializeBannerAd", "(Lcom/google/android/gms/ads/AdSize;Ljava/lang/String;)V", false,
                               [&](JNIEnv* env, jobject activity, jmethodID method) {
                                 jobject constant = adSizeConstant(env, size);
                                 // Without the size constant the Java method is not called at all.
                                 if (!constant) return false;
                                 jstring unit = env->NewStringUTF(unitId.c_str());
                                 env->CallVoidMethod(activity, method, constant, unit);
                                 env->DeleteLocalRef(unit);
                                 env->DeleteLocalRef(constant);
                                 return true;
                               });
}

void HostActivity::showBannerAd() { callVoid("ShowBannerAd"); }

void HostActivity::hideBannerAd() { callVoid("HideBannerAd"); }

bool HostActivity::isBannerAdShown() { return callBoolean("IsBannerAdShown"); }

uint64_t HostActivity::getAdSizeInPixels(BannerSize size) {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env) return 0;
  // A local reference owned by this function, so every path after the null check runs down to the
  // release at the end.
  jobject activity = JniUtils::getAppActivity();
  if (!activity) return 0;
  uint64_t result = 0;
  jobject constant = adSizeConstant(env, size);
  // With no constant, cls stays null and the result remains 0.
  jclass cls = constant ? env->GetObjectClass(constant) : nullptr;
  if (cls) {
    const char* sig = "(Landroid/content/Context;)I";
    jmethodID width = env->GetMethodID(cls, "getWidthInPixels", sig);
    if (JniUtils::clearException(env)) width = nullptr;
    // Skipped when the width method was not found, since both are needed for a result.
    jmethodID height = width ? env->GetMethodID(cls, "getHeightInPixels", sig) : nullptr;
    if (JniUtils::clearException(env)) height = nullptr;
    if (width && height) {
      // Going through uint32_t keeps a negative Java int from sign-extending into the height half.
      const auto w = static_cast<uint32_t>(env->CallIntMethod(constant, width, activity));
      if (!JniUtils::clearException(env)) {
        const auto h = static_cast<uint32_t>(env->CallIntMethod(constant, height, activity));
        // Height is widened first because shifting a 32-bit value by 32 is undefined. A size of
        // 320 by 50 gives 50 * 4294967296 + 320 = 214748365120. The result is set only after both
        // calls succeed, so a half-measured size is never returned.
        if (!JniUtils::clearException(env)) result = uint64_t{h} << 32 | w;
      }
    }
    env->DeleteLocalRef(cls);
  }
  if (constant) env->DeleteLocalRef(constant);
  env->DeleteLocalRef(activity);
  return result;
}
