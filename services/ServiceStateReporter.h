#pragma once
// The game state's reporter on the real services: attribution events through the host activity,
// user properties through the analytics SDK. The application installs one at start-up
// (StateReporter::install).

#include "data/StateReporter.h"

namespace qfglib {

class ServiceStateReporter final : public StateReporter {
 public:
  void sendAttributionEvent(const std::string& name, const Pairs& parameters) override;
  void setUserProperty(const std::string& name, const std::string& value) override;
};

}  // namespace qfglib
