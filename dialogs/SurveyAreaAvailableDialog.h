#pragma once
// Tells the player a new survey area can be visited: the small message window with the area's name and
// one close button; the result is always 0. Main thread only.

#include "dialogs/NewDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class SurveyAreaAvailableDialog : public NewDialog {
 public:
  using StringIterator = std::vector<std::string>::const_iterator;

  static constexpr const char* WindowPath = "gr/common/anim/Window/Window_small.bin";
  static constexpr const char* ButtonSetPath = "gr/common/anim/Window/ButtonSet_Close.bin";
  static constexpr const char* MessageId = "SURVEY_AREA_AVAILABLE";

  // Construct, init, autorelease; null when init fails.
  static SurveyAreaAvailableDialog* create(uint32_t surveyAreaId, const ResultCallback& onClosed);
  // The dialog factory's creator: exactly one argument, an unsigned decimal id that fits in 32 bits;
  // null otherwise.
  static engine::Node* createFromStringArgs(StringIterator first, StringIterator end, const ResultCallback& onClosed);

  virtual bool init(uint32_t surveyAreaId, const ResultCallback& onClosed);
};
