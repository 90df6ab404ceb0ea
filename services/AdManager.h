#pragma once
// The game's one entry point to advertising: at most one banner and one rewarded video. Banner
// visibility is only recorded; update() (every 0.1 s, scheduled by the application start-up) makes
// the host agree. Until initialize(), every operation but rewarded_video() does nothing. Main thread.

#include "services/BannerAd.h"
#include "services/RewardedVideoAd.h"

#include <cstdint>
#include <memory>
#include <string>

class AdManager {
 public:
  static constexpr const char* UpdateScheduleKey = "AdManager";
  static constexpr float UpdateInterval = 0.1f;

  // Created on first use, never destroyed.
  static AdManager* getInstance();

  // Marks the manager initialised; the application id is not otherwise used.
  void initialize(const std::string& appId);
  bool isInitialized() const { return initialized; }
  // A new rewarded video for the unit id replaces the previous one; nothing is loaded.
  void setRewardedVideo(const std::string& unitId);
  // The same unit id only wants the banner visible (x and y ignored); another id replaces the banner
  // with a new standard one at that pixel position.
  void showBannerAd(const std::string& unitId, int32_t x, int32_t y);
  void hideBannerAd();
  // Width in the low 32 bits, height in the high 32 bits; 0 before initialize or without a banner.
  int64_t getBannerAdSizeInPixels() const;
  void update();
  void pause();
  void resume();

  // May be empty (before setRewardedVideo).
  const std::unique_ptr<RewardedVideoAd>& rewarded_video() const { return rewardedVideo; }
  // Null before the first showBannerAd.
  const BannerAd* getBanner() const { return banner.get(); }

  // Tests: back to a manager that was never initialised.
  void reset();

 private:
  AdManager() = default;

  bool initialized = false;
  std::unique_ptr<BannerAd> banner;
  std::unique_ptr<RewardedVideoAd> rewardedVideo;
};
