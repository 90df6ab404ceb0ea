#pragma once
// The rewarded video of the ad manager: wraps the host's rewarded-video object and remembers when it
// last asked for an ad, so that an unforced preload asks at most once every 300 seconds. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/RewardedVideoAdImpl.h"

class RewardedVideoAd {
 public:
  static constexpr int64_t PreloadIntervalMicros = 300 * 1000000LL;

  // Stores the unit id, sets the last request time to now and makes the platform implementation.
  explicit RewardedVideoAd(const std::string& unitId);
  virtual ~RewardedVideoAd();
  RewardedVideoAd(const RewardedVideoAd&) = delete;
  RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

  // Unforced: nothing within 300 s of the last request; a clock set back only restarts the wait.
  void preloadAd(bool force);
  // Loads unconditionally (and restarts the wait).
  void loadAd();
  void showAd();
  bool isReady() const;
  bool isLoading() const;
  bool isRewarded() const;
  bool isLoadingAdSucceeded() const;
  int64_t getLastErrorCodeForLoadingAd() const;
  bool isShowingAdSucceeded() const;
  int64_t getLastErrorCodeForShowingAd() const;
  // A shown ad is no longer ready: that marks the end of the show.
  bool isFinished() const { return !isReady(); }

  const std::string& getUnitId() const { return unitId; }
  int64_t getLastLoadRequestMicros() const { return lastLoadRequestMicros; }

  // Seam for tests: how implementations are made (null restores the host's).
  using ImplFactory = std::function<std::unique_ptr<RewardedVideoAdImpl>()>;
  static void setImplFactory(ImplFactory factory);

 private:
  std::string unitId;
  int64_t lastLoadRequestMicros;
  std::unique_ptr<RewardedVideoAdImpl> impl;
};
