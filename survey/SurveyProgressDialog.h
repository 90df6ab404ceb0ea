#pragma once
// The investigation binder of one survey area: its survey percentage with one decimal, the rare
// creature kinds found and finished out of those listed, and whether the area's medal and trophy are
// earned. Closed by its close button or the back key; the result is always 0 and nothing is written.
// Main thread only.

#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>

class SurveyProgressDialog : public NewDialog, public create_func<SurveyProgressDialog> {
 public:
  using create_func<SurveyProgressDialog>::create;

  static constexpr const char* WindowPath = "gr/common/anim/Window/Window_progress.bin";
  static constexpr const char* ButtonSetPath = "gr/common/anim/Window/ButtonSet_Close.bin";
  static constexpr const char* ProgressNode = "progress";
  // Exported cells of the window: the medal and trophy pictures, not earned and earned.
  static constexpr uint32_t MedalCell = 0x6E402132;
  static constexpr uint32_t EarnedMedalCell = 0x7CDE7DD4;
  static constexpr uint32_t TrophyCell = 0x3CD9667F;
  static constexpr uint32_t EarnedTrophyCell = 0xFAFB752B;

  SurveyProgressDialog() = default;
  ~SurveyProgressDialog() override;

  // Builds the binder of the area (any id: an unlisted area shows 0/0 and 0.0); the base's result.
  virtual bool init(uint32_t surveyAreaId);

  // On the window's animation node "progress", when it has one.
  void setProgress(float percent);
  // The award looks from the area's saved record; no record, no change.
  void setIcons();
  // Each shows its earned picture when `earned`; otherwise nothing changes.
  void setMedalIcon(bool earned);
  void setTrophyIcon(bool earned);

  uint32_t getSurveyAreaId() const { return surveyAreaId; }

 private:
  uint32_t surveyAreaId = 0;
};
