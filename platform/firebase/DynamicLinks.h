#pragma once
// Dynamic links of the SDK stand-in: a listener and the fetch of a pending link.

#include "platform/firebase/App.h"

#include <string>

namespace firebase::dynamic_links {

struct DynamicLink {
  std::string url;
};

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnDynamicLinkReceived(const DynamicLink* link) = 0;
};

// Registers the listener (not owned). False without an app.
bool Initialize(const App& app, Listener* listener);

// Asks for a pending link; the stand-in hands a scripted one (FirebaseControl::setPendingLink) to
// the listener at once.
void Fetch();

}  // namespace firebase::dynamic_links
