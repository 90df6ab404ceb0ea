// The rewarded video on the host's in-house class, on the embedded JVM.

#include "platform/java/HostScript.h"
#include "services/RewardedVideoAdAndroidImpl.h"
#include "tests/support/JvmTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using javahost::HostScript;
using standin::Call;

// Drives the native rewarded video against a scripted Java object. HostScript's rewarded script
// fixes how loading and showing turn out, the tests poll the native side for the outcome, and the
// host's log shows which object, activity and unit the calls carried. The polls move the script
// forward, so their number and order matter.
class RewardedVideoAdAndroidImplTest : public testsupport::JvmTest {};

TEST_F(RewardedVideoAdAndroidImplTest, LoadAndShowGoThroughTheHostObjectWithTheActivity) {
  // The leading 2 is the number of isLoading() polls that answer true before loading ends. The 1
  // in fourth place does the same for isReady() once the video is showing.
  HostScript::setRewardedScript({2, true, 0, 1, true, 0, true});
  RewardedVideoAdAndroidImpl ad;
  ASSERT_TRUE(ad.hasHostObject());
  EXPECT_FALSE(ad.isReady());
  ad.loadAd("unit-r");
  // These repeated polls are not redundant: each one uses up a step of the script, and the third
  // finds loading finished.
  EXPECT_TRUE(ad.isLoading());
  EXPECT_TRUE(ad.isLoading());
  EXPECT_FALSE(ad.isLoading());
  EXPECT_TRUE(ad.isLoadingAdSucceeded());
  EXPECT_TRUE(ad.isReady());
  ad.showAd();
  EXPECT_TRUE(ad.isReady());  // still showing
  EXPECT_FALSE(ad.isReady());
  EXPECT_TRUE(ad.isShowingAdSucceeded());
  EXPECT_TRUE(ad.isRewarded());

  const auto log = HostScript::log();
  const auto made = log.named("RewardedVideoAd.new");
  ASSERT_EQ(made.size(), 1u);
  // The number the host gave the object when it was made. Finding it in the later entries proves
  // that load and show went to that same object.
  const auto serial = made[0].args[0];
  EXPECT_EQ(
      log.named("RewardedVideoAd.loadAd"),
      (std::vector<Call>{{"RewardedVideoAd.loadAd", {serial, std::string("AppActivity"), std::string("unit-r")}}}));
  EXPECT_EQ(log.named("RewardedVideoAd.showAd"),
            (std::vector<Call>{{"RewardedVideoAd.showAd", {serial, std::string("AppActivity")}}}));
}

TEST_F(RewardedVideoAdAndroidImplTest, FailuresCarryTheNetworksCodes) {
  HostScript::setRewardedScript({0, false, 2, 0, true, 0, true});
  RewardedVideoAdAndroidImpl ad;
  ad.loadAd("u");
  EXPECT_FALSE(ad.isLoading());
  EXPECT_FALSE(ad.isLoadingAdSucceeded());
  EXPECT_EQ(ad.getLastErrorCodeForLoadingAd(), 2);

  // The same player is used again under a new script: this time loading succeeds and showing
  // fails.
  HostScript::setRewardedScript({0, true, 0, 0, false, int64_t{-1} << 40, true});
  ad.loadAd("u");
  ad.showAd();
  EXPECT_FALSE(ad.isReady());
  EXPECT_FALSE(ad.isShowingAdSucceeded());
  EXPECT_FALSE(ad.isRewarded());
  // The lower 32 bits of this value are all zero, so a code cut to 32 bits would read as 0, as if
  // there were no error.
  EXPECT_EQ(ad.getLastErrorCodeForShowingAd(), int64_t{-1} << 40);  // all 64 bits
}

TEST_F(RewardedVideoAdAndroidImplTest, WithoutActivityLoadsAndShowsDoNothing) {
  RewardedVideoAdAndroidImpl ad;
  // Taken away only after construction, so the case differs from a player that never got a host
  // object.
  HostScript::setActivityPresent(false);
  ad.loadAd("u");
  ad.showAd();
  EXPECT_FALSE(ad.isLoading());
  EXPECT_FALSE(ad.isReady());
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.loadAd"), 0u);
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.showAd"), 0u);
}

TEST_F(RewardedVideoAdAndroidImplTest, EachPlayerHoldsOneHostObjectUntilItIsDestroyed) {
  auto first = std::make_unique<RewardedVideoAdAndroidImpl>();
  auto second = std::make_unique<RewardedVideoAdAndroidImpl>();
  EXPECT_EQ(HostScript::liveRewardedVideoAds(), 2);
  first.reset();
  EXPECT_EQ(HostScript::liveRewardedVideoAds(), 1);
  second.reset();
  EXPECT_EQ(HostScript::liveRewardedVideoAds(), 0);
}

}  // namespace
