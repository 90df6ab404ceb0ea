#pragma once
// Where the game state reports to analytics: attribution events and analytics user properties.
// Both live in layers above the data layer, so the application installs a reporter at start-up;
// until then reports go nowhere. Tests install a recording one. Main thread only.

#include <string>
#include <utility>
#include <vector>

class StateReporter {
 public:
  // Ordered (key, value) pairs of an attribution event.
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  virtual ~StateReporter() = default;
  virtual void sendAttributionEvent(const std::string& name, const Pairs& parameters) = 0;
  virtual void setUserProperty(const std::string& name, const std::string& value) = 0;

  // The installed reporter (never null; a silent one by default). The caller keeps ownership;
  // nullptr restores the silent one.
  static StateReporter& get();
  static void install(StateReporter* reporter);
};
