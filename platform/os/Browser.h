#pragma once
// The system browser. Here every request is recorded for tests and the host; a host may install a
// handler that really opens the address. Main thread.

#include <functional>
#include <string>
#include <vector>

namespace os {

// Records the address and hands it to the installed handler; true unless the handler refuses.
bool openURL(const std::string& url);

// Addresses opened so far, oldest first.
const std::vector<std::string>& openedURLs();
void clearOpenedURLs();

// An empty function restores the default (record only, always true).
void setBrowserHandler(std::function<bool(const std::string&)> handler);

}  // namespace os
