#pragma once
// Fixture for tests that run native code against the embedded JVM and the Java stand-ins.
// One JVM per process, started by the first such test and kept; every test starts from the stand-ins'
// default answers with an empty log. The JVM's checks of JNI use (-Xcheck:jni) only print warnings;
// the fixture reads what the test printed and fails it on any such warning (local references beyond a
// frame's capacity, calls made with an exception pending, ...). Register such tests with ENVIRONMENT
// ${GLIMMER_JVM_TEST_ENVIRONMENT} and ${GLIMMER_JVM_TEST_SOURCES} among their sources.

#include "platform/java/HostScript.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniHelper.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <string>

namespace testsupport {

class JvmTest : public WritableFolderTest {
 protected:
  // -Xcheck:jni: the JVM checks every JNI call's arguments and reports misuse.
  static void SetUpTestSuite() { javahost::startJvm({"-Xcheck:jni"}); }

  void SetUp() override {
    WritableFolderTest::SetUp();
    ASSERT_TRUE(javahost::isJvmRunning()) << "no JVM; class path " << javahost::standInClassPath();
    javahost::HostScript::reset();
    env_ = engine::JniHelper::getEnv();
    ASSERT_NE(env_, nullptr);
    std::fflush(stdout);
    printed_ = std::tmpfile();
    savedStdout_ = printed_ ? ::dup(STDOUT_FILENO) : -1;
    if (savedStdout_ >= 0) ::dup2(::fileno(printed_), STDOUT_FILENO);
  }

  void TearDown() override {
    checkJniWarnings();
    if (env_) {
      EXPECT_FALSE(env_->ExceptionCheck()) << "a test left a Java exception pending";
      env_->ExceptionClear();
      javahost::HostScript::reset();
    }
    WritableFolderTest::TearDown();
  }

  JNIEnv* env() const { return env_; }

 private:
  // Puts the test's output back on stdout and fails on the JVM's JNI warnings in it.
  void checkJniWarnings() {
    if (!printed_) return;
    std::fflush(stdout);
    if (savedStdout_ >= 0) {
      ::dup2(savedStdout_, STDOUT_FILENO);
      ::close(savedStdout_);
      savedStdout_ = -1;
    }
    std::string text;
    std::rewind(printed_);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, printed_)) > 0;) text.append(buf, n);
    std::fclose(printed_);
    printed_ = nullptr;
    std::fwrite(text.data(), 1, text.size(), stdout);
    for (const char* warning : {"WARNING: JNI", "WARNING in native method"}) {
      EXPECT_EQ(text.find(warning), std::string::npos) << "the JVM reported JNI misuse:\n" << text;
    }
  }

  JNIEnv* env_ = nullptr;
  std::FILE* printed_ = nullptr;
  int savedStdout_ = -1;
};

}  // namespace testsupport
