/*
 * Passes the game state's reports on: attribution events to AppsFlyerUtils, user properties to
 * Firebase Analytics as C strings, which end at the first null character.
 */
#include "services/ServiceStateReporter.h"

#include "platform/firebase/Analytics.h"
#include "services/AppsFlyerUtils.h"

namespace qfglib {

void ServiceStateReporter::sendAttributionEvent(const std::string& name, const Pairs& parameters) {
  AppsFlyerUtils::sendEvent(name, parameters);
}

void ServiceStateReporter::setUserProperty(const std::string& name, const std::string& value) {
  firebase::analytics::SetUserProperty(name.c_str(), value.c_str());
}

}  // namespace qfglib
