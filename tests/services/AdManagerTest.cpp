// The ad manager and its banner against a recording banner implementation.

#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the fake host did, shared by every fake banner of a test.
struct FakeHost {
  // Calls in order, as text such as "initialize(0,A)". The two queries, isShown and
  // getAdSizeInPixels, leave no entry, so polling by the manager can't disturb a comparison.
  std::vector<std::string> calls;
  // Written by show() and read back by isShown(). A test may also set it directly, to act as a
  // host that hid the banner by itself.
  bool shown = false;
  int64_t size = 0;
  int created = 0;
  int destroyed = 0;
};

// Holds nothing but a reference to the test's FakeHost. The record therefore outlives the banner,
// and a test can still read the calls and the destroyed count after the manager has dropped or
// replaced it.
class FakeBannerImpl final : public BannerAdImpl {
 public:
  explicit FakeBannerImpl(FakeHost& host) : host_(host) { ++host_.created; }
  ~FakeBannerImpl() override { ++host_.destroyed; }
  void initialize(BannerAd::BannerType type, const std::string& unitId) override {
    host_.calls.push_back("initialize(" + std::to_string(type) + "," + unitId + ")");
  }
  void pause() override { host_.calls.push_back("pause"); }
  void resume() override { host_.calls.push_back("resume"); }
  void show(bool visible) override {
    host_.calls.push_back(visible ? "show" : "hide");
    host_.shown = visible;
  }
  bool isShown() override { return host_.shown; }
  int64_t getAdSizeInPixels() override { return host_.size; }

 private:
  FakeHost& host_;
};

class AdManagerTest : public ::testing::Test {
 protected:
  // The manager is one object for the whole process, so anything an earlier test left in it has to
  // go before this test's factory is installed.
  void SetUp() override {
    AdManager::getInstance()->reset();
    BannerAd::setImplFactory([this] { return std::make_unique<FakeBannerImpl>(host); });
  }
  // The reset comes first, while host still exists, because destroying a banner counts in
  // host.destroyed. The factory captures this fixture and must not outlive it.
  void TearDown() override {
    AdManager::getInstance()->reset();
    BannerAd::setImplFactory(nullptr);
  }

  AdManager& ads = *AdManager::getInstance();
  FakeHost host;
};

TEST_F(AdManagerTest, SameUnitKeepsOneBannerAndAnotherUnitReplacesIt) {
  ads.initialize("app");
  ads.showBannerAd("A", 10, 20);
  // The same unit at another place is no new request: no second banner is made, and the position
  // stays at 10, 20.
  ads.showBannerAd("A", 99, 99);
  EXPECT_EQ(host.created, 1);
  ASSERT_NE(ads.getBanner(), nullptr);
  EXPECT_EQ(ads.getBanner()->getX(), 10);
  EXPECT_EQ(ads.getBanner()->getY(), 20);
  // No "show" follows, although the banner is wanted visible: that wish waits for update().
  EXPECT_EQ(host.calls, (std::vector<std::string>{"initialize(0,A)"}));

  ads.showBannerAd("B", 0, 0);
  EXPECT_EQ(host.created, 2);
  EXPECT_EQ(host.destroyed, 1);
  EXPECT_EQ(ads.getBanner()->getUnitId(), "B");
  EXPECT_EQ(ads.getBanner()->getType(), BannerAd::BANNER);
  EXPECT_TRUE(ads.getBanner()->isWantedVisible());
}

TEST_F(AdManagerTest, VisibilityReachesTheHostOnlyAtUpdate) {
  ads.initialize("app");
  ads.showBannerAd("A", 0, 0);
  host.calls.clear();
  ads.update();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show"}));

  // Hidden and shown again before the next update: the host hears nothing.
  host.calls.clear();
  ads.hideBannerAd();
  ads.showBannerAd("A", 0, 0);
  ads.update();
  EXPECT_TRUE(host.calls.empty());

  // Hidden behind the game's back: the next update shows it again, and only once.
  host.shown = false;
  // The first update finds the banner wanted but not shown and sends "show". That call sets
  // host.shown again, so the second update has nothing to correct.
  ads.update();
  ads.update();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show"}));

  ads.hideBannerAd();
  ads.update();
  EXPECT_FALSE(host.shown);
}

TEST_F(AdManagerTest, SizePacksWidthLowAndHeightHigh) {
  // Height 50 in the upper 32 bits, width 320 in the lower: 50 * 4294967296 + 320 = 214748365120.
  // It is set before the first query, so the two zeros below come from the manager and not from an
  // empty host.
  host.size = (int64_t{50} << 32) + 320;
  EXPECT_EQ(ads.getBannerAdSizeInPixels(), 0) << "before initialize";
  ads.initialize("app");
  EXPECT_EQ(ads.getBannerAdSizeInPixels(), 0) << "without a banner";
  ads.showBannerAd("A", 0, 0);
  EXPECT_EQ(ads.getBannerAdSizeInPixels(), 50LL * (1LL << 32) + 320);
}

TEST_F(AdManagerTest, EveryCallBeforeInitializeIsIgnored) {
  ads.setRewardedVideo("R");
  ads.showBannerAd("A", 0, 0);
  ads.hideBannerAd();
  ads.update();
  ads.pause();
  ads.resume();
  EXPECT_EQ(host.created, 0);
  EXPECT_EQ(ads.getBanner(), nullptr);
  EXPECT_EQ(ads.rewarded_video(), nullptr);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(AdManagerTest, PauseAndResumeAreForwardedToTheBanner) {
  ads.initialize("app");
  ads.pause();  // no banner yet: nothing
  ads.showBannerAd("A", 0, 0);
  host.calls.clear();
  ads.pause();
  ads.resume();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(AdManagerTest, RewardedVideoIsReplacedAndLoadsNothing) {
  // A factory that returns null leaves the video without an implementation, and isReady() must
  // still answer false.
  RewardedVideoAd::setImplFactory([] { return nullptr; });
  ads.initialize("app");
  ads.setRewardedVideo("R1");
  ASSERT_NE(ads.rewarded_video(), nullptr);
  const RewardedVideoAd* first = ads.rewarded_video().get();
  ads.setRewardedVideo("R2");
  EXPECT_NE(ads.rewarded_video().get(), first);
  EXPECT_EQ(ads.rewarded_video()->getUnitId(), "R2");
  EXPECT_FALSE(ads.rewarded_video()->isReady());
  // The fixture clears only the banner factory, so this one has to be taken back here.
  RewardedVideoAd::setImplFactory(nullptr);
}

}  // namespace
