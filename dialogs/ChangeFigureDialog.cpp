/*
 * Uses the same shared set-up as the favourite creature's dialog, but points it at GameState's
 * figureMorvil.
 */
#include "dialogs/ChangeFigureDialog.h"

#include "dialogs/MorvilChoice.h"

#include <utility>

ChangeFigureDialog::~ChangeFigureDialog() = default;

bool ChangeFigureDialog::init(uint32_t morvilId, uint32_t surveyAreaId, ResultCallback callback) {
  return morvilchoice::init(*this, MessageId, &GameState::figureMorvil, morvilId, surveyAreaId, std::move(callback));
}
