#pragma once
// The banner announcing that a survey area has turned mysterious for the game day, for three seconds.

#include "dialogs/BannerNotification.h"

#include <cstdint>
#include <functional>
#include <string>

class BizarreNotification : public BannerNotification, public create_func<BizarreNotification> {
 public:
  using create_func<BizarreNotification>::create;

  static constexpr const char* BannerPath = "gr/survey/anim/button_survey/BizarreReport.bin";
  static constexpr float DisplaySeconds = 3.0f;
  static constexpr const char* TextKey = "TELOP_MYSTERIOUS";

  bool init(uint32_t surveyAreaId, std::function<void()> onClosed);
  // The queued form: the id in decimal digits within 32 bits; false otherwise.
  bool init(const std::string& surveyAreaIdText, std::function<void()> onClosed);

  uint32_t getSurveyAreaId() const { return surveyAreaId; }

 protected:
  void setContents() override;

 private:
  uint32_t surveyAreaId = 0;
};
