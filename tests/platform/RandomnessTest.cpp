#include "platform/os/Browser.h"
#include "platform/os/Rand.h"
#include "platform/os/SeedSource.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SeedSourceTest, DeviceSeedsVary) {
  std::set<uint32_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(os::nextSeed());
  EXPECT_GT(seeds.size(), 1u);
}

TEST(SeedSourceTest, MissingDeviceFallsBackToTheLibraryDevice) {
  os::DeviceSeedSource missing("/nonexistent/random");
  std::set<uint32_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(missing.nextSeed());
  EXPECT_GT(seeds.size(), 1u);
}

TEST(SeedSourceTest, FixedSourcesRepeatAndScopeRestores) {
  os::FixedSeedSource counting(100);
  os::FixedSeedSource listed({7, 9});
  {
    os::ScopedSeedSource scoped(counting);
    EXPECT_EQ(os::nextSeed(), 100u);
    EXPECT_EQ(os::nextSeed(), 101u);
    {
      os::ScopedSeedSource inner(listed);
      EXPECT_EQ(os::nextSeed(), 7u);
      EXPECT_EQ(os::nextSeed(), 9u);
      EXPECT_EQ(os::nextSeed(), 7u);
    }
    EXPECT_EQ(os::nextSeed(), 102u);
  }
  EXPECT_EQ(counting.count(), 3u);
  EXPECT_EQ(listed.count(), 3u);
  EXPECT_NE(&os::seedSource(), &counting);
}

TEST(SeedSourceTest, PresentationSeedsOfACountingSourceLeaveItsCountAlone) {
  os::FixedSeedSource counting(100);
  os::FixedSeedSource listed({7, 9});
  os::ScopedSeedSource scoped(counting);
  EXPECT_EQ(os::nextPresentationSeed(), 100u + os::FixedSeedSource::PresentationOffset);
  EXPECT_EQ(os::nextPresentationSeed(), 101u + os::FixedSeedSource::PresentationOffset);
  EXPECT_EQ(os::nextSeed(), 100u);
  EXPECT_EQ(counting.count(), 1u);
  // Given seeds serve both, in turn.
  EXPECT_EQ(listed.nextPresentationSeed(), 7u);
  EXPECT_EQ(listed.nextSeed(), 9u);
  os::DeviceSeedSource device;
  std::set<uint32_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(static_cast<os::SeedSource&>(device).nextPresentationSeed());
  EXPECT_GT(seeds.size(), 1u);
}

TEST(RandTest, InjectedSourceIsUsedAndNeverGoesNegative) {
  int next = 5;
  {
    os::ScopedRand scoped([&] { return next; });
    EXPECT_EQ(os::rand(), 5);
    next = -3;
    EXPECT_EQ(os::rand(), 0);
  }
  for (int i = 0; i < 100; ++i) {
    const int v = os::rand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, RAND_MAX);
  }
}

TEST(BrowserTest, OpenedAddressesAreRecordedAndHandedToTheHandler) {
  os::clearOpenedURLs();
  EXPECT_TRUE(os::openURL("https://example.test/a"));
  std::vector<std::string> handled;
  os::setBrowserHandler([&](const std::string& url) {
    handled.push_back(url);
    return false;
  });
  EXPECT_FALSE(os::openURL("mailto:x"));
  os::setBrowserHandler({});
  EXPECT_EQ(os::openedURLs(), (std::vector<std::string>{"https://example.test/a", "mailto:x"}));
  EXPECT_EQ(handled, std::vector<std::string>{"mailto:x"});
  os::clearOpenedURLs();
  EXPECT_TRUE(os::openedURLs().empty());
}

}  // namespace
