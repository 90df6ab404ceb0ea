// A process without a JVM: every host-activity operation gives its neutral answer.

#include "services/RewardedVideoAdAndroidImpl.h"
#include "tests/services/HostCalls.h"

#include <gtest/gtest.h>

namespace {

// Runs without any JVM and expects the host operations and the rewarded video to fall back to
// neutral answers.
TEST(DeviceUtilsWithoutJvmTest, EveryOperationIsNeutral) {
  for (const auto& host : testhost::hostCalls()) EXPECT_EQ(host.call(), host.neutral) << host.name;
}

TEST(DeviceUtilsWithoutJvmTest, RewardedVideoHasNoHostObject) {
  RewardedVideoAdAndroidImpl ad;
  EXPECT_FALSE(ad.hasHostObject());
  // With no host object behind it, a load or show request must return quietly and leave every
  // state false and both error codes 0.
  ad.loadAd("u");
  ad.showAd();
  EXPECT_FALSE(ad.isReady() || ad.isLoading() || ad.isRewarded() || ad.isLoadingAdSucceeded() ||
               ad.isShowingAdSucceeded());
  EXPECT_EQ(ad.getLastErrorCodeForLoadingAd(), 0);
  EXPECT_EQ(ad.getLastErrorCodeForShowingAd(), 0);
}

}  // namespace
