#pragma once
// The benchmarks' full area: every slot in a mixed state (sprouts, adults, sowers and mutating kinds,
// dried) around three molds.

#include "data/GameState.h"
#include "model/Morvil.h"
#include "model/MorvilSlot.h"
#include "model/MorvilStates.h"
#include "model/SurveyArea.h"

namespace benchmix {

inline void fillMixedSlots(SurveyArea& area) {
  using namespace GameObject;
  GameState::getInstance()->foodProperties = {43200.0f, 3};
  area.setCurrentLevelParam();
  int molds = 0;
  for (const auto& slot : area.getSlots()) molds += slot->getMorvilState() == kStateMold ? 1 : 0;
  for (; molds < 3; ++molds) area.spawnMold();
  const int32_t kinds[] = {1101, 1102, 1103, 1201, 1202, 100};
  for (size_t i = 0; i < area.getSlots().size(); ++i) {
    MorvilSlot& slot = *area.getSlots()[i];
    if (slot.getMorvilState() == kStateMold) continue;
    const int32_t id = kinds[i % 6];
    const int32_t state = i % 5 == 0 ? kStateEarly : i % 5 == 1 ? kStateReserved : i % 5 == 4 ? kStateDry : kStateAdult;
    slot.getMorvil()->loadMorvilState({state, id, id, 1, 1, 0.5f, 0.2f});
  }
}

}  // namespace benchmix
