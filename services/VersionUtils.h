#pragma once
// The app's version and the display density, asked of the host activity.

#include <cstdint>
#include <string>

class VersionUtils {
 public:
  // The app's version code; 0 without activity or method.
  static int32_t getVersionCode();
  // The version code c printed as c/10000000%100 "." c/100000%100 "." c/1000%100 "." c%1000
  // (10103005 gives "1.1.3.5"); "0.0.0.0" without activity or method.
  static std::string getVersionString();
  static std::string formatVersionCode(int32_t code);
  // `points` times the display density; 0 without activity, and a density of 0 without the method.
  static float pointsToPixels(float points);
};
