#pragma once
// Attribution events: handed to the host activity's "sendEvent" with a host hash map of the pairs.

#include <jni.h>

#include <string>
#include <utility>
#include <vector>

namespace qfglib {

class AppsFlyerUtils {
 public:
  // Ordered (key, value) pairs; a repeated key keeps its last value.
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  // Nothing without a host activity (or its "sendEvent"); an empty list still sends an empty map.
  // Every local reference made is released before returning.
  static void sendEvent(const std::string& eventName, const Parameters& parameters);

  // The host activity as a local reference the caller deletes (JniUtils::getAppActivity).
  static jobject get_app_activity();
};

}  // namespace qfglib
