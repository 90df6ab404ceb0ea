/*
 * Creates the embedded JVM at most once and publishes it. startJvm runs start under a once-flag;
 * start builds the option list and, on success, hands the VM to JniHelper before gRunning turns
 * true, so a caller that sees true can already get an environment.
 */
#include "platform/java/JavaVm.h"

#include "platform/java/JniHelper.h"

#include <jni.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#ifndef GLIMMER_JAVA_CLASSPATH
#define GLIMMER_JAVA_CLASSPATH ""
#endif

namespace javahost {

namespace {

std::once_flag gStartOnce;
std::atomic<bool> gRunning{false};

void start(const std::vector<std::string>& extraOptions) {
  const std::string classPath = "-Djava.class.path=" + standInClassPath();
  // -Xrs keeps the JVM off the process's shutdown signals; the small serial heap starts fast.
  std::vector<std::string> options = {classPath, "-Xrs", "-XX:+UseSerialGC", "-Xmx128m", "-XX:TieredStopAtLevel=1"};
  options.insert(options.end(), extraOptions.begin(), extraOptions.end());
  std::vector<JavaVMOption> jvmOptions;
  // JavaVMOption keeps bare pointers into the strings, so options must be complete before this
  // loop and outlive JNI_CreateJavaVM.
  for (auto& o : options) jvmOptions.push_back(JavaVMOption{o.data(), nullptr});
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  // An unknown option makes creation fail instead of being skipped, so a typo in extraOptions
  // shows up as false from startJvm.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK) {
    std::fprintf(stderr, "javahost: JNI_CreateJavaVM failed with %d (class path %s)\n", static_cast<int>(status),
                 standInClassPath().c_str());
    return;
  }
  engine::JniHelper::setJavaVM(vm);
  gRunning = true;
}

}  // namespace

std::string standInClassPath() {
  if (const char* fromEnv = std::getenv("GLIMMER_JAVA_CLASSPATH"); fromEnv && *fromEnv) return fromEnv;
  return GLIMMER_JAVA_CLASSPATH;
}

bool startJvm(const std::vector<std::string>& extraOptions) {
  // A failed start returns normally and so uses up the flag; concurrent callers wait here until
  // the first has finished.
  std::call_once(gStartOnce, start, extraOptions);
  return gRunning;
}

bool isJvmRunning() { return gRunning; }

}  // namespace javahost
