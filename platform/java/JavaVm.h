#pragma once
// The process's one embedded JVM, running our Java stand-ins of the host app's side.

#include <string>

namespace javahost {

// Class path of the stand-in classes: $GLIMMER_JAVA_CLASSPATH when set, else the jar of this build.
std::string standInClassPath();

// Starts the JVM with the stand-in classes (once per process; a JVM cannot be started again in the
// same process) and hands it to engine::JniHelper. True when a JVM runs; later calls give the first
// call's answer. Failures are reported on stderr.
bool startJvm();
bool isJvmRunning();

}  // namespace javahost
