#pragma once
// Test and desktop-host control of the Java stand-ins: the host activity's answers, the variants that
// lack methods, and the ordered log of every call the stand-in classes received.
// Without a JVM every setter does nothing and every query gives its neutral value.
//
// Log entries (names as below, arguments typed: strings, int32, int64, bool, double; maps as key-sorted
// pairs; the activity or a context as its class's simple name, an ad size as "BANNER"/"SMART_BANNER"):
//   getAppActivity()                      GetLangCode()   getVersionCode()   getDisplayDensity()
//   isConnected()   Sharable()            OpenMailer(subject, body)   SendScreenshot(path)
//   sendEvent(name, pairs)                InitializeBannerAd(size, unitId)   ShowBannerAd()
//   HideBannerAd()   IsBannerAdShown()    AdSize.getWidthInPixels(size, context)
//   AdSize.getHeightInPixels(size, context)
//   RewardedVideoAd.new(serial)  RewardedVideoAd.loadAd(serial, activity, unitId)
//   RewardedVideoAd.showAd(serial, activity)   (the rewarded video's polled queries are not logged)
//   mismatched:NAME()                     a method of MismatchedActivity ran (it never should)

#include "platform/java/CallLog.h"

#include <cstdint>
#include <string>

namespace javahost {

// Class paths of the stand-in classes.
inline constexpr const char* kAppActivityClass = "org/glimmerhollow/host/AppActivity";
// Has only the static getAppActivity: every instance method is missing.
inline constexpr const char* kBareActivityClass = "org/glimmerhollow/host/BareActivity";
// Has every method name with another signature: every lookup fails.
inline constexpr const char* kMismatchedActivityClass = "org/glimmerhollow/host/MismatchedActivity";
inline constexpr const char* kRewardedVideoAdClass = "org/glimmerhollow/host/RewardedVideoAd";
inline constexpr const char* kAdSizeClass = "com/google/android/gms/ads/AdSize";

// How the rewarded-video stand-in behaves from the next loadAd/showAd on.
struct RewardedScript {
  int32_t loadPolls = 1;  // isLoading() calls that still answer true after loadAd
  bool loadSucceeds = true;
  int64_t loadErrorCode = 0;
  int32_t showPolls = 1;  // isReady() calls that still answer true after showAd
  bool showSucceeds = true;
  int64_t showErrorCode = 0;
  bool rewarded = true;
};

class HostScript {
 public:
  // Default answers ("ja", version 10000000, density 2, connected, sharable, activity present, no
  // banner), ad sizes 320x50 / 720x100, default rewarded script, empty log, and the JNI helper's
  // activity class back to kAppActivityClass.
  static void reset();

  // getAppActivity gives null when not present.
  static void setActivityPresent(bool present);
  // Every instance method of the activity throws IllegalStateException after logging its call.
  static void setThrowing(bool throwing);
  static void setLangCode(const std::string& code);
  static void setVersionCode(int32_t code);
  static void setDisplayDensity(float density);
  static void setConnected(bool connected);
  static void setSharable(bool sharable);

  // Banner as the host sees it; setBannerShown changes it behind the game's back.
  static void setBannerShown(bool shown);
  static bool isBannerShown();
  // Size constant of the initialised banner ("BANNER", "SMART_BANNER"), "" before InitializeBannerAd.
  static std::string bannerSize();
  // Pixel size of "BANNER" or "SMART_BANNER"; false for another name or without a JVM.
  static bool setAdPixelSize(const std::string& sizeName, int32_t width, int32_t height);
  static void setRewardedScript(const RewardedScript& script);
  // Rewarded-video objects made since reset() that survive a full collection (-1 without a JVM).
  static int liveRewardedVideoAds();

  // Leak probe: weak references to every string and map handed to the activity's methods while
  // tracking; a native caller that forgot a local reference keeps them alive until its frame ends.
  static void trackArguments(bool track);
  // How many tracked arguments survive a full collection (-1 without a JVM).
  static int liveTrackedArguments();

  // Snapshot of the log, in call order.
  static standin::CallLog log();
  static void clearLog();
};

}  // namespace javahost
