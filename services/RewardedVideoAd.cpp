/*
 * Limits how often ads are requested and passes everything else to the platform implementation.
 * Each request goes through loadAd(), which restarts the wait. Without an implementation the
 * queries answer false or 0.
 */
#include "services/RewardedVideoAd.h"

#include "platform/os/Clock.h"
#include "services/RewardedVideoAdAndroidImpl.h"

namespace {

RewardedVideoAd::ImplFactory& implFactory() {
  static RewardedVideoAd::ImplFactory factory;
  return factory;
}

}  // namespace

// The wait starts at construction, so the first unforced preload goes out only after the full
// interval; call loadAd() or force it to load sooner.
RewardedVideoAd::RewardedVideoAd(const std::string& unitId) : unitId(unitId), lastLoadRequestMicros(os::nowMicros()) {
  const ImplFactory& factory = implFactory();
  impl = factory ? factory() : std::make_unique<RewardedVideoAdAndroidImpl>();
}

RewardedVideoAd::~RewardedVideoAd() = default;

void RewardedVideoAd::setImplFactory(ImplFactory factory) { implFactory() = std::move(factory); }

void RewardedVideoAd::preloadAd(bool force) {
  if (!force) {
    const int64_t now = os::nowMicros();
    const int64_t waited = now - lastLoadRequestMicros;
    // With a last request at 500 s and a clock now at 200 s, waited is -300 s. Restarting from 200
    // s avoids waiting until the clock reaches 800 s.
    if (waited < 0) {
      lastLoadRequestMicros = now;
      return;
    }
    // After 299 s nothing happens; at exactly 300 s the ad is loaded.
    if (waited < PreloadIntervalMicros) return;
  }
  loadAd();
}

void RewardedVideoAd::loadAd() {
  lastLoadRequestMicros = os::nowMicros();
  if (impl) impl->loadAd(unitId);
}

void RewardedVideoAd::showAd() {
  if (impl) impl->showAd();
}

bool RewardedVideoAd::isReady() const { return impl && impl->isReady(); }
bool RewardedVideoAd::isLoading() const { return impl && impl->isLoading(); }
bool RewardedVideoAd::isRewarded() const { return impl && impl->isRewarded(); }
bool RewardedVideoAd::isLoadingAdSucceeded() const { return impl && impl->isLoadingAdSucceeded(); }
int64_t RewardedVideoAd::getLastErrorCodeForLoadingAd() const {
  return impl ? impl->getLastErrorCodeForLoadingAd() : 0;
}
bool RewardedVideoAd::isShowingAdSucceeded() const { return impl && impl->isShowingAdSucceeded(); }
int64_t RewardedVideoAd::getLastErrorCodeForShowingAd() const {
  return impl ? impl->getLastErrorCodeForShowingAd() : 0;
}
