#pragma once
// The application's fixed settings. The ad identifiers are deployment settings, kept with their
// current values in cmake/DeploymentSettings.cmake.

namespace AppConstants {

// Ad network application id of this app (38 characters).
extern const char* const AdMobAppId;
// Ad unit ids of the banner and of the rewarded videos (38 characters each).
extern const char* const AdMobBannerUnitId;
extern const char* const AdMobRewardedVideoUnitId;

// The backup service's time endpoint and manifest (https).
extern const char* const BackupTimeUrl;
extern const char* const BackupManifestUrl;

// Key-value store keys of the web information notice last shown: its key and its page address.
inline constexpr const char* UserDefaultKey_WebInfoKey = "WebInfoKey";
inline constexpr const char* UserDefaultKey_WebInfoUrl = "WebInfoUrl";

}  // namespace AppConstants
