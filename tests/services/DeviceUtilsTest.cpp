// Device utilities and the host activity interface against the Java stand-ins on a real JVM.

#include "platform/java/HostScript.h"
#include "services/AppConstants.h"
#include "services/HostActivity.h"
#include "services/JniUtils.h"
#include "services/NetworkUtils.h"
#include "services/VersionUtils.h"
#include "tests/services/HostCalls.h"
#include "tests/support/JvmTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using javahost::HostScript;
using standin::Call;

// Calls the device utilities and the host activity interface on a real JVM, where HostScript sets
// the host's answers and logs what it was asked. The first tests check that values pass through
// unchanged in both directions. The next ones take away the methods or the activity, or make the
// host throw, and run the table from HostCalls.h to see that each operation gives its neutral
// answer and leaves no Java exception pending. The rest cover the banner, the release of local
// references and the fixed settings.
class DeviceUtilsTest : public testsupport::JvmTest {};

TEST_F(DeviceUtilsTest, VersionStringTable) {
  // The last three digits are the fourth part, the two pairs before them the third and second, and
  // what remains the first. So 123456789 splits into 12, 34, 56 and 789, and 2000001 into 0, 20, 0
  // and 1.
  const std::pair<int32_t, const char*> rows[] = {
      {0, "0.0.0.0"}, {2000001, "0.20.0.1"}, {10103005, "1.1.3.5"}, {123456789, "12.34.56.789"}};
  for (const auto& [code, text] : rows) {
    EXPECT_EQ(VersionUtils::formatVersionCode(code), text) << code;
    // The same code now comes from the host, so the string is checked both as pure formatting and
    // through the Java call.
    HostScript::setVersionCode(code);
    EXPECT_EQ(VersionUtils::getVersionCode(), code);
    EXPECT_EQ(VersionUtils::getVersionString(), text) << code;
  }
}

TEST_F(DeviceUtilsTest, PointsToPixelsUsesTheDisplayDensity) {
  HostScript::setDisplayDensity(2.5f);
  EXPECT_FLOAT_EQ(VersionUtils::pointsToPixels(10), 25.0f);
  engine::JniHelper::setActivityClassName(javahost::kBareActivityClass);
  // A host without the method gives 0, not the 10 points unscaled.
  EXPECT_FLOAT_EQ(VersionUtils::pointsToPixels(10), 0.0f);
}

TEST_F(DeviceUtilsTest, HostAnswersReachTheCaller) {
  HostScript::setLangCode("zhcn");
  HostScript::setConnected(false);
  HostScript::setSharable(true);
  EXPECT_EQ(HostActivity::getLangCode(), "zhcn");
  EXPECT_FALSE(NetworkUtils::isConnected());
  HostScript::setConnected(true);
  EXPECT_TRUE(NetworkUtils::isConnected());
  EXPECT_TRUE(HostActivity::sharable());

  // The entries below are addressed by index, so the calls made so far have to go.
  HostScript::clearLog();
  NetworkUtils::openMailer("Subject", "本文 body");
  HostActivity::sendScreenshot("/data/hollow.png");
  const auto log = HostScript::log();
  // Two operations, each a fetch of the activity followed by the call itself: entries 0 and 2 are
  // fetches, 1 and 3 the calls.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.calls()[0], (Call{"getAppActivity", {}}));  // fetched anew for every call
  EXPECT_EQ(log.calls()[1], (Call{"OpenMailer", {std::string("Subject"), std::string("本文 body")}}));
  EXPECT_EQ(log.calls()[3], (Call{"SendScreenshot", {std::string("/data/hollow.png")}}));
}

TEST_F(DeviceUtilsTest, NeutralAnswersWhereTheHostLacksTheMethodsAndLaterCallsStillWork) {
  for (const char* variant : {javahost::kBareActivityClass, javahost::kMismatchedActivityClass}) {
    for (const auto& host : testhost::hostCalls()) {
      // Ad SDK methods don't belong to the activity, so swapping its class would not take them
      // away.
      if (!host.activityMethod) continue;
      engine::JniHelper::setActivityClassName(variant);
      EXPECT_EQ(host.call(), host.neutral) << variant << " " << host.name;
      EXPECT_FALSE(env()->ExceptionCheck()) << variant << " " << host.name << " left an exception pending";
      // The next lookup on a complete host must work: a pending NoSuchMethodError would break it.
      engine::JniHelper::setActivityClassName(javahost::kAppActivityClass);
      EXPECT_EQ(VersionUtils::getVersionString(), "1.0.0.0") << "after " << variant << " " << host.name;
    }
  }
  const auto log = HostScript::log();
  // rfind with position 0 matches only at the very start, so a result other than 0 means the name
  // lacks the prefix.
  for (const auto& call : log.calls()) EXPECT_NE(call.name.rfind("mismatched:", 0), 0u) << call.name;
}

TEST_F(DeviceUtilsTest, NeutralAnswersWithoutActivityOrWhenTheHostThrows) {
  for (bool throwing : {false, true}) {
    // One flag drives both cases: the first pass has no activity and a host that doesn't throw,
    // the second has an activity whose methods throw.
    HostScript::setActivityPresent(throwing);
    HostScript::setThrowing(throwing);
    HostScript::clearLog();
    for (const auto& host : testhost::hostCalls()) {
      if (throwing && !host.activityMethod) continue;
      EXPECT_EQ(host.call(), host.neutral) << host.name << (throwing ? " (throwing)" : " (no activity)");
      EXPECT_FALSE(env()->ExceptionCheck()) << host.name;
    }
    if (!throwing) {
      // Equal counts mean that every entry is a fetch of the activity: without one, no other host
      // method was reached.
      EXPECT_EQ(HostScript::log().count("getAppActivity"), HostScript::log().size());
    }
  }
  // Here the class itself can't be found, which in JNI also raises an exception that has to be
  // cleared.
  engine::JniHelper::setActivityClassName("org/glimmerhollow/host/NoSuchActivity");
  EXPECT_EQ(JniUtils::getAppActivity(), nullptr);
  EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(DeviceUtilsTest, BannerGoesThroughTheActivityWithTheAdSizeConstants) {
  HostScript::setAdPixelSize("BANNER", 320, 50);
  // Width and height differ from the plain banner's, so mixing up the two sizes would show.
  // Packed, this one is 150 * 4294967296 + 1080 = 644245095480.
  HostScript::setAdPixelSize("SMART_BANNER", 1080, 150);
  EXPECT_EQ(HostActivity::getAdSizeInPixels(HostActivity::BannerSize::Banner), (uint64_t{50} << 32) + 320);
  EXPECT_EQ(HostActivity::getAdSizeInPixels(HostActivity::BannerSize::SmartBanner), (uint64_t{150} << 32) + 1080);

  HostActivity::initializeBannerAd(HostActivity::BannerSize::SmartBanner, AppConstants::AdMobBannerUnitId);
  EXPECT_EQ(HostScript::bannerSize(), "SMART_BANNER");
  // Initializing alone doesn't show the banner.
  EXPECT_FALSE(HostActivity::isBannerAdShown());
  HostActivity::showBannerAd();
  EXPECT_TRUE(HostActivity::isBannerAdShown());
  HostActivity::hideBannerAd();
  // Asked of the host script directly, which confirms the hiding without relying on the native
  // query.
  EXPECT_FALSE(HostScript::isBannerShown());

  const auto init = HostScript::log().named("InitializeBannerAd");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0],
            (Call{"InitializeBannerAd", {std::string("SMART_BANNER"), std::string(AppConstants::AdMobBannerUnitId)}}));
  const auto width = HostScript::log().named("AdSize.getWidthInPixels");
  ASSERT_FALSE(width.empty());
  EXPECT_EQ(width[0].args[1], standin::Arg(std::string("AppActivity")));  // measured with the activity
}

TEST_F(DeviceUtilsTest, StringsHandedToTheHostAreReleased) {
  // Local references made below belong to this frame. One that a call fails to release would keep
  // its Java string alive until the pop.
  ASSERT_EQ(env()->PushLocalFrame(16), 0);
  HostScript::trackArguments(true);
  for (int i = 0; i < 1000; ++i) {
    // A new subject in each round makes a new Java string each time, so leaks would add up.
    NetworkUtils::openMailer("subject " + std::to_string(i), "body");
    HostActivity::sendScreenshot("/data/hollow.png");
    HostActivity::initializeBannerAd(HostActivity::BannerSize::Banner, "unit");
  }
  EXPECT_EQ(HostScript::liveTrackedArguments(), 0);
  env()->PopLocalFrame(nullptr);
  EXPECT_EQ(HostScript::log().count("OpenMailer"), 1000u);
}

TEST(AppConstantsTest, FixedSettings) {
  for (const char* id :
       {AppConstants::AdMobAppId, AppConstants::AdMobBannerUnitId, AppConstants::AdMobRewardedVideoUnitId}) {
    // Only the length and the prefix are checked, so another id of the same form passes as well.
    EXPECT_EQ(std::strlen(id), 38u) << id;
    EXPECT_EQ(std::string(id).rfind("ca-app-pub-", 0), 0u) << id;
  }
  EXPECT_STREQ(AppConstants::UserDefaultKey_WebInfoKey, "WebInfoKey");
  EXPECT_STREQ(AppConstants::UserDefaultKey_WebInfoUrl, "WebInfoUrl");
}

}  // namespace
