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
#include "tests/support/StdoutTee.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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
    printed_.start();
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
  // Fails the test on the JVM's JNI warnings among what it printed.
  void checkJniWarnings() {
    const std::string text = printed_.stop();
    for (const char* warning : {"WARNING: JNI", "WARNING in native method"}) {
      EXPECT_EQ(text.find(warning), std::string::npos)
          << "the JVM reported JNI misuse (its warnings are printed above)";
    }
  }

  JNIEnv* env_ = nullptr;
  StdoutTee printed_;
};

}  // namespace testsupport
