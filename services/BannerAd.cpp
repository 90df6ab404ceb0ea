/*
 * Keeps the wanted visibility apart from the host's state and reconciles the two in update(). The
 * platform calls go through an implementation chosen once, in the constructor.
 */
#include "services/BannerAd.h"

#include "services/HostActivity.h"

namespace {

// A function-local static is constructed on first use, so the factory can be set during static
// initialisation too.
BannerAd::ImplFactory& implFactory() {
  static BannerAd::ImplFactory factory;
  return factory;
}

HostActivity::BannerSize hostSize(BannerAd::BannerType type) {
  return type == BannerAd::BANNER ? HostActivity::BannerSize::Banner : HostActivity::BannerSize::SmartBanner;
}

}  // namespace

BannerAd::BannerAd(BannerType type, const std::string& unitId, int32_t x, int32_t y)
    : type(type), x(x), y(y), unitId(unitId) {
  const ImplFactory& factory = implFactory();
  // A factory may return null; the banner then stays inert, which is why the other methods test
  // impl.
  impl = factory ? factory() : std::make_unique<BannerAdAndroidImpl>();
  if (impl) impl->initialize(type, unitId);
}

BannerAd::~BannerAd() = default;

void BannerAd::setImplFactory(ImplFactory factory) { implFactory() = std::move(factory); }

void BannerAd::show(bool visible) {
  if (impl) wantedVisible = visible;
}

void BannerAd::update() {
  // The host is asked each time, so a show or hide that did not take effect is requested again at
  // the next update.
  if (impl && impl->isShown() != wantedVisible) impl->show(wantedVisible);
}

void BannerAd::pause() {
  if (impl) impl->pause();
}

void BannerAd::resume() {
  if (impl) impl->resume();
}

int64_t BannerAd::getAdSizeInPixels() const { return impl ? impl->getAdSizeInPixels() : 0; }

void BannerAdAndroidImpl::initialize(BannerAd::BannerType type, const std::string& unitId) {
  // Kept because getAdSizeInPixels() must measure the same size constant.
  type_ = type;
  HostActivity::initializeBannerAd(hostSize(type), unitId);
}

void BannerAdAndroidImpl::show(bool visible) {
  if (visible) {
    HostActivity::showBannerAd();
  } else {
    HostActivity::hideBannerAd();
  }
}

bool BannerAdAndroidImpl::isShown() { return HostActivity::isBannerAdShown(); }

int64_t BannerAdAndroidImpl::getAdSizeInPixels() {
  return static_cast<int64_t>(HostActivity::getAdSizeInPixels(hostSize(type_)));
}
