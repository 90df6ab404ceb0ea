#pragma once
// The process's one embedded JVM, running our Java stand-ins of the host app's side.

#include <string>
#include <vector>

namespace javahost {

// Class path of the stand-in classes: $GLIMMER_JAVA_CLASSPATH when set, else the jar of this build.
std::string standInClassPath();

// Starts the JVM with the stand-in classes (once per process; a JVM cannot be started again in the
// same process) and hands it to engine::JniHelper. `extraOptions` are JVM options such as
// "-Xcheck:jni". True when a JVM runs; later calls give the first call's answer (and ignore their
// options). Failures are reported on stderr.
bool startJvm(const std::vector<std::string>& extraOptions = {});
bool isJvmRunning();

}  // namespace javahost
