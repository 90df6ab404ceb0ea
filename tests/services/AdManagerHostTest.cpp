// The ad manager's banner and rewarded video through the host activity stand-in on a real JVM.

#include "platform/java/HostScript.h"
#include "services/AdManager.h"
#include "tests/support/JvmTest.h"

#include <gtest/gtest.h>

namespace {

using javahost::HostScript;

class AdManagerHostTest : public testsupport::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // One AdManager serves the whole process, so it is reset before and after each test, both
    // times within the base fixture's set-up and tear-down.
    AdManager::getInstance()->reset();
  }
  void TearDown() override {
    AdManager::getInstance()->reset();
    JvmTest::TearDown();
  }
  AdManager& ads = *AdManager::getInstance();
};

TEST_F(AdManagerHostTest, BannerIsInitialisedShownAndMeasuredThroughTheActivity) {
  ads.initialize("app");
  ads.showBannerAd("unit-A", 0, 0);
  EXPECT_EQ(HostScript::bannerSize(), "BANNER");
  EXPECT_FALSE(HostScript::isBannerShown()) << "only recorded until the update";
  ads.update();
  EXPECT_TRUE(HostScript::isBannerShown());
  // The height sits in the upper 32 bits and the width in the lower: 50 * 4294967296 + 320 =
  // 214748365120.
  EXPECT_EQ(ads.getBannerAdSizeInPixels(), (int64_t{50} << 32) + 320);
  EXPECT_EQ(HostScript::log().count("InitializeBannerAd"), 1u);
  EXPECT_EQ(HostScript::log().count("ShowBannerAd"), 1u);

  ads.hideBannerAd();
  ads.update();
  EXPECT_FALSE(HostScript::isBannerShown());
}

TEST_F(AdManagerHostTest, WithoutActivityUpdateKeepsTryingHarmlessly) {
  HostScript::setActivityPresent(false);
  ads.initialize("app");
  ads.showBannerAd("unit-A", 0, 0);
  // Repeated updates with a banner still requested must neither show it on the host nor make up a
  // size.
  for (int i = 0; i < 3; ++i) ads.update();
  EXPECT_EQ(ads.getBannerAdSizeInPixels(), 0);
  EXPECT_EQ(HostScript::log().count("ShowBannerAd"), 0u);
  EXPECT_FALSE(HostScript::isBannerShown());
}

TEST_F(AdManagerHostTest, RewardedVideoMakesOneHostObjectAndLoadsThroughIt) {
  ads.initialize("app");
  ads.setRewardedVideo("unit-R");
  // The host object is made by setRewardedVideo() itself, with no update() in between, and loading
  // is left to the separate loadAd() call.
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.new"), 1u);
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.loadAd"), 0u);
  ads.rewarded_video()->loadAd();
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.loadAd"), 1u);
}

}  // namespace
