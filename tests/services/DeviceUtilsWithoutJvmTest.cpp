// A process without a JVM: every host-activity operation gives its neutral answer.

#include "tests/services/HostCalls.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceUtilsWithoutJvmTest, EveryOperationIsNeutral) {
  for (const auto& host : testhost::hostCalls()) EXPECT_EQ(host.call(), host.neutral) << host.name;
}

}  // namespace
