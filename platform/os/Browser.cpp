/*
 * Keeps one process-wide record of requested addresses plus an optional handler that decides the
 * result of openURL.
 */
#include "platform/os/Browser.h"

#include <utility>

namespace os {
namespace {

struct BrowserState {
  std::vector<std::string> opened;
  std::function<bool(const std::string&)> handler;
};

BrowserState& state() {
  static BrowserState s;
  return s;
}

}  // namespace

bool openURL(const std::string& url) {
  auto& s = state();
  // Recorded before the handler runs, so refused addresses are listed too.
  s.opened.push_back(url);
  return s.handler ? s.handler(url) : true;
}

const std::vector<std::string>& openedURLs() { return state().opened; }

void clearOpenedURLs() { state().opened.clear(); }

void setBrowserHandler(std::function<bool(const std::string&)> handler) { state().handler = std::move(handler); }

}  // namespace os
