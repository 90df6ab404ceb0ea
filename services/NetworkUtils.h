#pragma once
// Network state and the mail composer, asked of the host activity.

#include <string>

class NetworkUtils {
 public:
  // Whether the device has a usable network; false without activity or method.
  static bool isConnected();
  // Opens the mail composer with the subject and body; nothing without activity or method.
  static void openMailer(const std::string& subject, const std::string& body);
};
