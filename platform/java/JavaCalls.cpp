/*
 * Calls static Java methods by class path, name and JNI signature. callStatic finds the class and
 * method, packs the arguments, calls by return type and gives an empty optional if a step fails or
 * Java throws. Exceptions are cleared at each stage, because most JNI functions must not be called
 * while one is pending.
 */
#include "platform/java/JavaCalls.h"

#include "platform/java/JniHelper.h"

#include <cstring>
#include <vector>

namespace javahost {

bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

std::string toStdString(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) {
    clearException(env);
    return {};
  }
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

// A void method that succeeds returns a zeroed jvalue, so test the optional itself for success. A
// returned object is a local reference that the caller must release.
std::optional<jvalue> callStatic(const char* classPath, const char* name, const char* sig,
                                 std::initializer_list<JavaArg> args) {
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env) return std::nullopt;
  LocalRef cls(env, env->FindClass(classPath));
  if (clearException(env) || !cls) return std::nullopt;
  jmethodID method = env->GetStaticMethodID(static_cast<jclass>(cls.get()), name, sig);
  if (clearException(env) || !method) return std::nullopt;

  std::vector<jvalue> values;
  std::vector<jobject> made;
  // A variant holds one alternative, so exactly one of these tests matches and fills its field of
  // the jvalue union.
  for (const JavaArg& arg : args) {
    jvalue v{};
    if (const auto* b = std::get_if<bool>(&arg)) v.z = *b ? JNI_TRUE : JNI_FALSE;
    if (const auto* i = std::get_if<int32_t>(&arg)) v.i = *i;
    if (const auto* j = std::get_if<int64_t>(&arg)) v.j = *j;
    if (const auto* f = std::get_if<float>(&arg)) v.f = *f;
    // Strings made here are remembered for release below, while a jobject argument stays the
    // caller's.
    if (const auto* s = std::get_if<std::string>(&arg)) made.push_back(v.l = env->NewStringUTF(s->c_str()));
    if (const auto* o = std::get_if<jobject>(&arg)) v.l = *o;
    values.push_back(v);
  }
  // The return type follows the closing parenthesis: "(I)J" selects the long call.
  const char* ret = std::strchr(sig, ')');
  jclass c = static_cast<jclass>(cls.get());
  jvalue result{};
  switch (ret ? ret[1] : 'V') {
    case 'Z':
      result.z = env->CallStaticBooleanMethodA(c, method, values.data());
      break;
    case 'I':
      result.i = env->CallStaticIntMethodA(c, method, values.data());
      break;
    case 'J':
      result.j = env->CallStaticLongMethodA(c, method, values.data());
      break;
    case 'F':
      result.f = env->CallStaticFloatMethodA(c, method, values.data());
      break;
    case 'L':
    case '[':
      result.l = env->CallStaticObjectMethodA(c, method, values.data());
      break;
    default:
      env->CallStaticVoidMethodA(c, method, values.data());
      break;
  }
  // Released before the exception check, so the early return frees them too. JNI allows
  // DeleteLocalRef while an exception is pending.
  for (jobject o : made) env->DeleteLocalRef(o);
  if (clearException(env)) return std::nullopt;
  return result;
}

}  // namespace javahost
