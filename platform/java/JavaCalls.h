#pragma once
// Small JNI conveniences for the stand-ins' own control code (never for game code, which calls JNI
// directly): static calls by class path, string conversion, and a local-reference guard. Every
// function clears an exception it caused and gives nothing without a JVM.

#include <jni.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

namespace javahost {

// Deletes a local reference when it goes out of scope.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject obj) : env_(env), obj_(obj) {}
  ~LocalRef() {
    if (env_ && obj_) env_->DeleteLocalRef(obj_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  jobject get() const { return obj_; }
  explicit operator bool() const { return obj_ != nullptr; }

 private:
  JNIEnv* env_;
  jobject obj_;
};

// An argument of a static call; strings become Java strings for the call's duration, objects are
// passed as they are.
using JavaArg = std::variant<bool, int32_t, int64_t, float, std::string, jobject>;

// Calls the static method `name` with signature `sig` of class `classPath` ("a/b/C").
// The result's kind follows the signature's return type; an object result is a local reference that
// the caller deletes. Nullopt without a JVM, class or method, or when the method threw.
std::optional<jvalue> callStatic(const char* classPath, const char* name, const char* sig,
                                 std::initializer_list<JavaArg> args = {});

// UTF-8 text of a Java string ("" for null).
std::string toStdString(JNIEnv* env, jstring s);

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env);

}  // namespace javahost
