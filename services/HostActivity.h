#pragma once
// The host activity's methods as the native core calls them: names and signatures bind, the class
// paths are the host's. Each gives its neutral value (0, false, "ja", nothing) when the activity or
// the method is missing; see JniUtils for the calling rules.

#include <cstdint>
#include <string>

class HostActivity {
 public:
  // The ad network's banner size constants ("BANNER", "SMART_BANNER" of its AdSize class).
  enum class BannerSize { Banner, SmartBanner };

  // "GetLangCode": "ja", "zhtw" or "zhcn" as the host answers; "ja" when missing.
  static std::string getLangCode();
  // "getVersionCode": the app's version code; 0 when missing.
  static int32_t getVersionCode();
  // "getDisplayDensity": pixels per point; 0 when missing.
  static float getDisplayDensity();
  // "isConnected": a network is usable; false when missing.
  static bool isConnected();
  // "OpenMailer": opens the mail composer.
  static void openMailer(const std::string& subject, const std::string& body);
  // "Sharable": the device can share a picture; false when missing.
  static bool sharable();
  // "SendScreenshot": opens the share sheet for the PNG file at `path`.
  static void sendScreenshot(const std::string& path);

  // "InitializeBannerAd" with the size constant and the ad unit id.
  static void initializeBannerAd(BannerSize size, const std::string& unitId);
  // "ShowBannerAd" / "HideBannerAd".
  static void showBannerAd();
  static void hideBannerAd();
  // "IsBannerAdShown"; false when missing.
  static bool isBannerAdShown();
  // The size constant measured with the activity as context: width in the low 32 bits, height in the
  // high 32 bits; 0 without activity, class, field or methods.
  static uint64_t getAdSizeInPixels(BannerSize size);
};
