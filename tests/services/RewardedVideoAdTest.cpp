// The rewarded video's preload rule on a stepped clock: at most one unforced request every 300 s.

#include "platform/os/Clock.h"
#include "services/RewardedVideoAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the load requests; answers nothing else.
class CountingImpl : public RewardedVideoAdImpl {
 public:
  // The list belongs to the fixture, so the requests can be read whatever happens to the
  // implementation.
  explicit CountingImpl(std::vector<std::string>* loads) : loads_(loads) {}
  void loadAd(const std::string& unitId) override { loads_->push_back(unitId); }
  void showAd() override {}
  bool isReady() override { return false; }
  bool isLoading() override { return false; }
  bool isRewarded() override { return false; }
  bool isLoadingAdSucceeded() override { return false; }
  int64_t getLastErrorCodeForLoadingAd() override { return 0; }
  bool isShowingAdSucceeded() override { return false; }
  int64_t getLastErrorCodeForShowingAd() override { return 0; }

 private:
  std::vector<std::string>* loads_;
};

// Large enough that setting the clock back by an hour still leaves a positive time.
constexpr int64_t kStart = 1'800'000'000'000'000;  // microseconds

class RewardedVideoAdTest : public ::testing::Test {
 protected:
  // The factory goes in before the video is made, so the video can only get the counting
  // implementation.
  void SetUp() override {
    RewardedVideoAd::setImplFactory([this] { return std::make_unique<CountingImpl>(&loads); });
    ad = std::make_unique<RewardedVideoAd>("unit-r");
  }
  // The video goes before the list it reports to, and the factory is cleared because it captures
  // this fixture.
  void TearDown() override {
    ad.reset();
    RewardedVideoAd::setImplFactory(nullptr);
  }

  // Sets the clock to `seconds` after construction (fractions to the microsecond) and preloads.
  size_t preloadAt(double seconds, bool force = false) {
    // Counted from kStart and not from the previous call; a negative value sets the clock back.
    clock.setMicros(kStart + static_cast<int64_t>(seconds * 1e6));
    ad->preloadAd(force);
    return loads.size();
  }

  // The order of these members matters: the installed clock refers to the one above it, and
  // destruction runs from the bottom up, so the video goes first and the clock last.
  os::ManualClock clock{kStart};
  os::ScopedClock installed{clock};
  std::vector<std::string> loads;
  std::unique_ptr<RewardedVideoAd> ad;
};

TEST_F(RewardedVideoAdTest, ConstructionCountsAsARequestAndLoadsNothing) {
  EXPECT_EQ(ad->getLastLoadRequestMicros(), kStart);
  EXPECT_TRUE(loads.empty());
}

TEST_F(RewardedVideoAdTest, AnUnforcedPreloadWaitsThreeHundredSecondsFromTheLastRequest) {
  EXPECT_EQ(preloadAt(299.999999), 0u);
  EXPECT_EQ(ad->getLastLoadRequestMicros(), kStart);  // a refused preload keeps the wait
  EXPECT_EQ(preloadAt(300), 1u);
  EXPECT_EQ(loads.back(), "unit-r");
  EXPECT_EQ(preloadAt(599), 1u);  // the wait restarted at 300 s
  EXPECT_EQ(preloadAt(600), 2u);
}

TEST_F(RewardedVideoAdTest, AForcedPreloadOrALoadAlwaysRequestsAndRestartsTheWait) {
  EXPECT_EQ(preloadAt(1, true), 1u);
  EXPECT_EQ(preloadAt(1, true), 2u);
  clock.setMicros(kStart + 10'000'000);
  ad->loadAd();
  EXPECT_EQ(loads.size(), 3u);
  // The plain load at 10 s restarted the wait: 309 is 299 s later and refused, 310 is 300 s later
  // and accepted.
  EXPECT_EQ(preloadAt(309), 3u);
  EXPECT_EQ(preloadAt(310), 4u);
}

TEST_F(RewardedVideoAdTest, AClockSetBackOnlyRestartsTheWait) {
  EXPECT_EQ(preloadAt(-3600), 0u);
  // The refused preload moved the last request back to the new time. Had it stayed at kStart, the
  // next unforced load would have been 3900 s away instead of 300.
  EXPECT_EQ(ad->getLastLoadRequestMicros(), kStart - 3'600'000'000);
  EXPECT_EQ(preloadAt(-3600 + 299), 0u);
  EXPECT_EQ(preloadAt(-3600 + 300), 1u);
}

}  // namespace
