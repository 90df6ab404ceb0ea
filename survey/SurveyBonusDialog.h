#pragma once
// The six survey bonuses of one creature kind (key, memo 1, memo 2, licence, point, heart), each with
// the text of an obtained bonus or the number of harvests still missing. A snapshot taken when it is
// created; closed by its close button or the back key with result 0. A window shows the rows it has
// text nodes for. Main thread only.

#include "dialogs/NewDialog.h"

#include <cstdint>
#include <string>

class SurveyBonusDialog : public NewDialog {
 public:
  static constexpr const char* WindowPath = "gr/common/anim/Window/Window_bonus.bin";
  static constexpr const char* KeyWindowPath = "gr/common/anim/Window/Window_bonus_key.bin";

  struct Row {
    uint32_t flag;       // MorvilSurveyState bonus bit
    int thresholdField;  // 0 to 5: stage1 to stage6 of the creature's thresholds
    const char* node;
    const char* nameKey;
    const char* progressKey;
  };
  static const Row Rows[6];

  // Autoreleased, or null for a creature the table lacks (or short memory). The caller shows it.
  static SurveyBonusDialog* create(uint32_t creatureId, const ResultCallback& onResult);

  // The argument of a row's progress text: the obtained text when the flags hold the row's bit, else
  // "LEFT" + max(threshold - count, 0) + "MORVIL_UNIT" as the string table gives them.
  static std::string getProgressArgument(const Row& row, uint32_t flags, uint32_t count, int threshold);

  SurveyBonusDialog() = default;
  ~SurveyBonusDialog() override;

  // False for a creature the table lacks; otherwise the base's result. `onResult` gets 0 once the
  // dialog has left the scene.
  virtual bool init(uint32_t creatureId, const ResultCallback& onResult);
};
