#pragma once
// Messaging of the SDK stand-in: a listener that receives messages and the registration token.

#include "platform/firebase/App.h"

#include <map>
#include <string>

namespace firebase::messaging {

struct Message {
  std::string from;
  std::string message_id;
  std::map<std::string, std::string> data;
};

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnMessage(const Message& message) = 0;
  virtual void OnTokenReceived(const char* token) = 0;
};

// Registers the listener (not owned; it must outlive the SDK's use of it). False without an app.
bool Initialize(const App& app, Listener* listener);

}  // namespace firebase::messaging
