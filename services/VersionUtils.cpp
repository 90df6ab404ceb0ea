/*
 * Turns the host activity's version code into dotted text and scales points by its display
 * density.
 */
#include "services/VersionUtils.h"

#include "services/HostActivity.h"

int32_t VersionUtils::getVersionCode() { return HostActivity::getVersionCode(); }

std::string VersionUtils::getVersionString() { return formatVersionCode(getVersionCode()); }

std::string VersionUtils::formatVersionCode(int32_t code) {
  return std::to_string(code / 10000000 % 100) + "." + std::to_string(code / 100000 % 100) + "." +
         std::to_string(code / 1000 % 100) + "." + std::to_string(code % 1000);
}

float VersionUtils::pointsToPixels(float points) { return points * HostActivity::getDisplayDensity(); }
