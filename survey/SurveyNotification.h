#pragma once
// The harvest report banner: a creature's survey picture and a line of text, for two seconds.

#include "dialogs/BannerNotification.h"

#include <cstdint>
#include <functional>
#include <string>

class SurveyNotification : public BannerNotification, public create_func<SurveyNotification> {
 public:
  using create_func<SurveyNotification>::create;

  static constexpr const char* BannerPath = "gr/survey/anim/button_survey/Report.bin";
  static constexpr float DisplaySeconds = 2.0f;

  bool init(uint32_t morvilId, uint32_t surveyAreaId, const std::string& text, std::function<void()> onClosed);
  // The queued form: both ids in decimal digits, each within 32 bits; false otherwise.
  bool init(const std::string& morvilIdText, const std::string& surveyAreaIdText, const std::string& text,
            std::function<void()> onClosed);

  uint32_t getMorvilId() const { return morvilId; }
  uint32_t getSurveyAreaId() const { return surveyAreaId; }
  const std::string& getText() const { return text; }

 protected:
  void setContents() override;

 private:
  uint32_t morvilId = 0;
  uint32_t surveyAreaId = 0;
  std::string text;
};
