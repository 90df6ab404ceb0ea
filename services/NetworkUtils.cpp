/*
 * Forwards both calls unchanged to HostActivity, so callers here need no JNI.
 */
#include "services/NetworkUtils.h"

#include "services/HostActivity.h"

bool NetworkUtils::isConnected() { return HostActivity::isConnected(); }

void NetworkUtils::openMailer(const std::string& subject, const std::string& body) {
  HostActivity::openMailer(subject, body);
}
