/*
 * Keeps one pointer that starts at a do-nothing reporter and returns to it on null, so get can
 * dereference it without a check.
 */
#include "data/StateReporter.h"

namespace {

class SilentReporter final : public StateReporter {
 public:
  void sendAttributionEvent(const std::string&, const Pairs&) override {}
  void setUserProperty(const std::string&, const std::string&) override {}
};

SilentReporter silent;
StateReporter* installed = &silent;

}  // namespace

StateReporter& StateReporter::get() { return *installed; }

void StateReporter::install(StateReporter* reporter) { installed = reporter != nullptr ? reporter : &silent; }
