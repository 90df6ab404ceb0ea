#pragma once
// Platform interface of a rewarded video: one ad object of the ad network on the host side.

#include <cstdint>
#include <string>

class RewardedVideoAdImpl {
 public:
  virtual ~RewardedVideoAdImpl() = default;

  // Starts loading an ad of the unit.
  virtual void loadAd(const std::string& unitId) = 0;
  // Shows the loaded ad.
  virtual void showAd() = 0;
  // An ad is loaded and not yet finished showing.
  virtual bool isReady() = 0;
  virtual bool isLoading() = 0;
  // The last show earned the reward.
  virtual bool isRewarded() = 0;
  virtual bool isLoadingAdSucceeded() = 0;
  // The ad network's code of the last load failure.
  virtual int64_t getLastErrorCodeForLoadingAd() = 0;
  virtual bool isShowingAdSucceeded() = 0;
  // The ad network's code of the last show failure.
  virtual int64_t getLastErrorCodeForShowingAd() = 0;
};
