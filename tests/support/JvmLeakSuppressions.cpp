// Linked into test programs that start the JVM: the JVM (libjvm and the JDK's own native libraries)
// keeps some of its memory until the process ends. Only allocations made from those libraries are
// excused; every other leak is still reported.

extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:/lib/jvm/\n"; }
