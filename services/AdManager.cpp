/*
 * Drops calls until the manager is initialised, then forwards them to the ad objects it owns. A
 * banner shown here reaches the screen only through a later update(), so update() has to keep
 * running after show and hide alike.
 */
#include "services/AdManager.h"

AdManager* AdManager::getInstance() {
  static AdManager* instance = new AdManager();
  return instance;
}

void AdManager::initialize(const std::string& /*appId*/) { initialized = true; }

void AdManager::setRewardedVideo(const std::string& unitId) {
  if (!initialized) return;
  // The new one exists before the old one goes.
  auto next = std::make_unique<RewardedVideoAd>(unitId);
  rewardedVideo = std::move(next);
}

void AdManager::showBannerAd(const std::string& unitId, int32_t x, int32_t y) {
  if (!initialized) return;
  if (!banner || banner->getUnitId() != unitId) {
    // The BannerAd constructor already hands the unit id to its implementation. Wanted visibility
    // starts out false in a new banner, hence the show(true) below for both paths.
    auto next = std::make_unique<BannerAd>(BannerAd::BANNER, unitId, x, y);
    banner = std::move(next);
  }
  banner->show(true);
}

void AdManager::hideBannerAd() {
  if (initialized && banner) banner->show(false);
}

int64_t AdManager::getBannerAdSizeInPixels() const { return initialized && banner ? banner->getAdSizeInPixels() : 0; }

void AdManager::update() {
  if (initialized && banner) banner->update();
}

void AdManager::pause() {
  if (initialized && banner) banner->pause();
}

void AdManager::resume() {
  if (initialized && banner) banner->resume();
}

void AdManager::reset() {
  banner.reset();
  rewardedVideo.reset();
  initialized = false;
}
