#pragma once
// Every host-activity operation of the device utilities with its neutral answer, printed, for table tests.

#include "services/HostActivity.h"
#include "services/NetworkUtils.h"
#include "services/VersionUtils.h"

#include <functional>
#include <string>
#include <vector>

namespace testhost {

struct HostCall {
  const char* name;
  std::function<std::string()> call;  // the answer, printed
  std::string neutral;
  bool activityMethod = true;  // false: a method of the ad SDK, measured with the activity as context
};

inline std::vector<HostCall> hostCalls() {
  using H = HostActivity;
  return {
      {"GetLangCode", [] { return H::getLangCode(); }, "ja"},
      {"getVersionCode", [] { return std::to_string(VersionUtils::getVersionCode()); }, "0"},
      {"getVersionString", [] { return VersionUtils::getVersionString(); }, "0.0.0.0"},
      {"pointsToPixels", [] { return std::to_string(VersionUtils::pointsToPixels(10)); }, std::to_string(0.0f)},
      {"isConnected", [] { return std::to_string(NetworkUtils::isConnected()); }, "0"},
      {"OpenMailer", [] { return NetworkUtils::openMailer("s", "b"), std::string(); }, ""},
      {"Sharable", [] { return std::to_string(H::sharable()); }, "0"},
      {"SendScreenshot", [] { return H::sendScreenshot("/tmp/x.png"), std::string(); }, ""},
      {"InitializeBannerAd", [] { return H::initializeBannerAd(H::BannerSize::Banner, "u"), std::string(); }, ""},
      {"ShowBannerAd", [] { return H::showBannerAd(), std::string(); }, ""},
      {"HideBannerAd", [] { return H::hideBannerAd(), std::string(); }, ""},
      {"IsBannerAdShown", [] { return std::to_string(H::isBannerAdShown()); }, "0"},
      {"getAdSizeInPixels", [] { return std::to_string(H::getAdSizeInPixels(H::BannerSize::Banner)); }, "0", false},
  };
}

}  // namespace testhost
