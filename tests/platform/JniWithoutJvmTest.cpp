// A process that never starts a JVM: the JNI helper answers null everywhere, as on a host without the class.

#include "platform/java/JavaVm.h"
#include "platform/java/JniHelper.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(JniWithoutJvmTest, HelperGivesNullOnEveryThread) {
  EXPECT_FALSE(javahost::isJvmRunning());
  EXPECT_EQ(engine::JniHelper::getJavaVM(), nullptr);
  EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);
  EXPECT_EQ(engine::JniHelper::getActivity(), nullptr);
  JNIEnv* workerEnv = reinterpret_cast<JNIEnv*>(1);
  std::thread([&] { workerEnv = engine::JniHelper::getEnv(); }).join();
  EXPECT_EQ(workerEnv, nullptr);
  EXPECT_EQ(engine::JniHelper::getActivityClassName(), "org/glimmerhollow/host/AppActivity");
}

}  // namespace
