#pragma once
// Asks whether the creature tapped in the collection book becomes the favourite creature of the licence card. "Yes"
// stores it with the book page's area in the game state; "no" and the back key change nothing. The result is always 0:
// a caller learns the choice from the game state.

#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>

class ChangeFavoriteMorvilDialog : public NewDialog, public create_func<ChangeFavoriteMorvilDialog> {
 public:
  using create_func<ChangeFavoriteMorvilDialog>::create;

  static constexpr const char* MessageId = "CHANGE_FAVORITE";

  ChangeFavoriteMorvilDialog() = default;
  ~ChangeFavoriteMorvilDialog() override;

  // False, for the caller to destroy the dialog, when the base's set-up fails.
  virtual bool init(uint32_t morvilId, uint32_t surveyAreaId, ResultCallback callback);
};
