#include "platform/java/HostScript.h"

#include "platform/java/JavaCalls.h"
#include "platform/java/JniHelper.h"

#include <utility>
#include <vector>

namespace javahost {

namespace {

constexpr const char* kHostLogClass = "org/glimmerhollow/host/HostLog";

// Always targets kAppActivityClass, even while the JNI helper is pointed at another activity
// class. The C++ type of the value must match the signature: bool for Z, int32_t for I, float for
// F, std::string for a String.
void setOnActivity(const char* name, const char* sig, JavaArg value) {
  callStatic(kAppActivityClass, name, sig, {std::move(value)});
}

// JNI counts a null object as an instance of every class, so null passes this test for any class
// that can be found.
bool isInstance(JNIEnv* env, jobject obj, const char* classPath) {
  LocalRef cls(env, env->FindClass(classPath));
  if (clearException(env) || !cls) return false;
  return env->IsInstanceOf(obj, static_cast<jclass>(cls.get()));
}

// Unboxes a number or boolean with its xxxValue method.
jvalue unbox(JNIEnv* env, jobject obj, const char* method, const char* sig) {
  // Starts zeroed, so a failed method lookup yields 0 or false.
  jvalue v{};
  LocalRef cls(env, env->GetObjectClass(obj));
  jmethodID m = env->GetMethodID(static_cast<jclass>(cls.get()), method, sig);
  if (clearException(env) || !m) return v;
  // Index 2 is the return type, just after the empty parentheses: "()J" gives J.
  switch (sig[2]) {
    case 'Z':
      v.z = env->CallBooleanMethod(obj, m);
      break;
    case 'I':
      v.i = env->CallIntMethod(obj, m);
      break;
    case 'J':
      v.j = env->CallLongMethod(obj, m);
      break;
    default:
      v.d = env->CallDoubleMethod(obj, m);
      break;
  }
  clearException(env);
  return v;
}

// Null matches the String test first and becomes an empty string. Integer and Long must be tested
// before Number, their base class, or they would arrive as doubles. Number then covers the
// remaining numeric types, such as Float.
standin::Arg toArg(JNIEnv* env, jobject obj) {
  if (isInstance(env, obj, "java/lang/String")) return toStdString(env, static_cast<jstring>(obj));
  if (isInstance(env, obj, "java/lang/Boolean")) return unbox(env, obj, "booleanValue", "()Z").z == JNI_TRUE;
  if (isInstance(env, obj, "java/lang/Integer")) return int32_t{unbox(env, obj, "intValue", "()I").i};
  if (isInstance(env, obj, "java/lang/Long")) return int64_t{unbox(env, obj, "longValue", "()J").j};
  if (isInstance(env, obj, "java/lang/Number")) return unbox(env, obj, "doubleValue", "()D").d;
  standin::Pairs pairs;
  // Any other object is handed to Java, which returns its content as one array of alternating keys
  // and values.
  const auto flat = callStatic(kHostLogClass, "flatten", "(Ljava/lang/Object;)[Ljava/lang/String;", {obj});
  if (!flat || !flat->l) return pairs;
  LocalRef array(env, flat->l);
  const auto strings = static_cast<jobjectArray>(array.get());
  const jsize n = env->GetArrayLength(strings);
  // Four strings give pairs at 0 and 2. With an odd count the last string has no partner and is
  // ignored.
  for (jsize i = 0; i + 1 < n; i += 2) {
    LocalRef key(env, env->GetObjectArrayElement(strings, i));
    LocalRef value(env, env->GetObjectArrayElement(strings, i + 1));
    pairs.emplace_back(toStdString(env, static_cast<jstring>(key.get())),
                       toStdString(env, static_cast<jstring>(value.get())));
  }
  return pairs;
}

}  // namespace

void HostScript::reset() {
  // Tests may have switched the helper to another activity class, so it is put back as well.
  engine::JniHelper::setActivityClassName(kAppActivityClass);
  callStatic(kAppActivityClass, "reset", "()V");
  callStatic(kAdSizeClass, "resetSizes", "()V");
  callStatic(kRewardedVideoAdClass, "resetScript", "()V");
  // Comes last, so the log ends empty even if the resets above add entries.
  clearLog();
}

void HostScript::setActivityPresent(bool present) { setOnActivity("setPresent", "(Z)V", present); }
void HostScript::setThrowing(bool throwing) { setOnActivity("setThrowing", "(Z)V", throwing); }
void HostScript::setLangCode(const std::string& code) { setOnActivity("setLangCode", "(Ljava/lang/String;)V", code); }
void HostScript::setVersionCode(int32_t code) { setOnActivity("setVersionCode", "(I)V", code); }
void HostScript::setDisplayDensity(float density) { setOnActivity("setDisplayDensity", "(F)V", density); }
void HostScript::setConnected(bool connected) { setOnActivity("setConnected", "(Z)V", connected); }
void HostScript::setSharable(bool sharable) { setOnActivity("setSharable", "(Z)V", sharable); }
void HostScript::setBannerShown(bool shown) { setOnActivity("setBannerShown", "(Z)V", shown); }

bool HostScript::isBannerShown() {
  const auto v = callStatic(kAppActivityClass, "bannerShown", "()Z");
  return v && v->z == JNI_TRUE;
}

// A missing size string reads as empty, the same as a failed call.
std::string HostScript::bannerSize() {
  const auto v = callStatic(kAppActivityClass, "bannerSize", "()Ljava/lang/String;");
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!v || !env) return {};
  LocalRef s(env, v->l);
  return toStdString(env, static_cast<jstring>(s.get()));
}

bool HostScript::setAdPixelSize(const std::string& sizeName, int32_t width, int32_t height) {
  const auto v = callStatic(kAdSizeClass, "setPixelSize", "(Ljava/lang/String;II)Z", {sizeName, width, height});
  return v && v->z == JNI_TRUE;
}

// The values are matched to the signature by position alone, and JNI does not check them. A new or
// moved field must change this list, the signature and the Java method together.
void HostScript::setRewardedScript(const RewardedScript& s) {
  callStatic(kRewardedVideoAdClass, "script", "(IZJIZJZ)V",
             {s.loadPolls, s.loadSucceeds, s.loadErrorCode, s.showPolls, s.showSucceeds, s.showErrorCode, s.rewarded});
}

// Tells a failed query, -1, from a true count of 0.
int HostScript::liveRewardedVideoAds() {
  const auto v = callStatic(kRewardedVideoAdClass, "liveInstances", "()I");
  return v ? v->i : -1;
}

void HostScript::trackArguments(bool track) { setOnActivity("setTrackArguments", "(Z)V", track); }

int HostScript::liveTrackedArguments() {
  const auto v = callStatic(kAppActivityClass, "liveTrackedArguments", "()I");
  return v ? v->i : -1;
}

// Reads the size once, so entries added during the copy are left out. Each entry takes three calls
// by index, and if one fails the entries read so far are returned: a failure at index 3 of 5
// leaves the first three.
standin::CallLog HostScript::log() {
  standin::CallLog out;
  JNIEnv* env = engine::JniHelper::getEnv();
  const auto size = callStatic(kHostLogClass, "size", "()I");
  if (!env || !size) return out;
  for (int32_t i = 0; i < size->i; ++i) {
    const auto name = callStatic(kHostLogClass, "name", "(I)Ljava/lang/String;", {i});
    const auto args = callStatic(kHostLogClass, "args", "(I)[Ljava/lang/Object;", {i});
    const auto time = callStatic(kHostLogClass, "time", "(I)J", {i});
    if (!name || !args || !time) break;
    LocalRef nameRef(env, name->l);
    LocalRef argsRef(env, args->l);
    std::vector<standin::Arg> values;
    const auto array = static_cast<jobjectArray>(argsRef.get());
    // A null argument array counts as a call without arguments.
    const jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize j = 0; j < n; ++j) {
      LocalRef element(env, env->GetObjectArrayElement(array, j));
      values.push_back(toArg(env, element.get()));
    }
    // Passes on the time taken on the Java side. The two-argument record would stamp the moment of
    // this copy and spoil merging with other logs.
    out.record(toStdString(env, static_cast<jstring>(nameRef.get())), std::move(values), static_cast<int64_t>(time->j));
  }
  return out;
}

void HostScript::clearLog() { callStatic(kHostLogClass, "clear", "()V"); }

}  // namespace javahost
