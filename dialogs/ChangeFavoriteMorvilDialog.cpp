/*
 * Hands the whole set-up to morvilchoice::init, with a pointer to the GameState member this choice
 * concerns, favoriteMorvil.
 */
#include "dialogs/ChangeFavoriteMorvilDialog.h"

#include "dialogs/MorvilChoice.h"

#include <utility>

ChangeFavoriteMorvilDialog::~ChangeFavoriteMorvilDialog() = default;

bool ChangeFavoriteMorvilDialog::init(uint32_t morvilId, uint32_t surveyAreaId, ResultCallback callback) {
  return morvilchoice::init(*this, MessageId, &GameState::favoriteMorvil, morvilId, surveyAreaId, std::move(callback));
}
