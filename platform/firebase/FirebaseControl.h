#pragma once
// Test and host control of the SDK stand-in: the failure switch, deliveries to the listeners, the log.
//
// Log entries, in call order (typed arguments):
//   App::Create(envGiven, activityGiven, ok)      analytics::Initialize()
//   analytics::LogEvent(name, [paramName, value]...)   one shape for every form: the values keep their
//                                                 types (string, int32, int64, double)
//   analytics::SetUserProperty(name, value)
//   messaging::Initialize()   dynamic_links::Initialize()   dynamic_links::Fetch()

#include "platform/firebase/DynamicLinks.h"
#include "platform/firebase/Messaging.h"
#include "platform/java/CallLog.h"

#include <string>

namespace firebase {

class FirebaseControl {
 public:
  // Back to a process that made no app: apps freed, listeners dropped, log cleared, switches off.
  static void reset();

  static void setCreateFails(bool fails);
  static bool analyticsInitialized();

  // Calls the registered listener, if any; false when none is registered.
  static bool deliverMessage(const messaging::Message& message);
  static bool deliverToken(const std::string& token);
  // The next dynamic_links::Fetch hands this link to the listener (once).
  static void setPendingLink(const std::string& url);

  static const standin::CallLog& log();
  static void clearLog();
};

}  // namespace firebase
