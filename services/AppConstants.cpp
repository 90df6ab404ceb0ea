/*
 * Takes its values from GLIMMER_ macros, which must be defined as strings at build time or this
 * file does not compile.
 */
#include "services/AppConstants.h"

#include "DeploymentSettings.h"

namespace AppConstants {

const char* const AdMobAppId = GLIMMER_ADMOB_APP_ID;
const char* const AdMobBannerUnitId = GLIMMER_ADMOB_BANNER_UNIT_ID;
const char* const AdMobRewardedVideoUnitId = GLIMMER_ADMOB_REWARDED_VIDEO_UNIT_ID;
const char* const BackupTimeUrl = GLIMMER_BACKUP_TIME_URL;
const char* const BackupManifestUrl = GLIMMER_BACKUP_MANIFEST_URL;

}  // namespace AppConstants
