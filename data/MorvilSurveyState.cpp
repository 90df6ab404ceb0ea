/*
 * Advances one creature's survey ladder with each harvest and derives the ratio shown for it. A
 * climb sets the matching bonus flag, and one particular step also changes the shared GameState
 * and sends a report.
 */
#include "data/MorvilSurveyState.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/StateReporter.h"

namespace {

constexpr uint32_t kStagePaysPoints = 4;  // the step 4 -> 5

}  // namespace

MorvilSurveyState::MorvilSurveyState(uint32_t morvilId) : id(morvilId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  // Key creatures must earn the first stage; others start past it, since their first threshold is
  // 0.
  surveyProgress = entry != nullptr && MorvilData::isKeyMorvil(entry) ? 0 : 1;
}

void MorvilSurveyState::harvest() {
  if (count != std::numeric_limits<uint32_t>::max()) {
    count += 1;
  }
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(id);
  if (entry == nullptr) {
    return;
  }
  const uint32_t progress = std::min<uint32_t>(surveyProgress, CompleteProgress);
  if (progress < CompleteProgress) {
    // The current progress indexes the threshold of the next stage: at progress 2 the count must
    // reach stage3.
    if (count < MorvilData::getSurveyThresholds(entry)[progress]) {
      return;
    }
    surveyProgress = static_cast<SurveyProgress>(progress + 1);
    // The bonus flags are consecutive bits in stage order, so progress 0 sets 0x8, BonusKey, and
    // progress 4 sets 0x80, BonusPoint. Reordering them breaks this shift.
    flags |= BonusKey << progress;
    if (progress == kStagePaysPoints) {
      GameState& state = *GameState::getInstance();
      const uint32_t points = entry->drPoints();
      state.drPoint += points;
      StateReporter::get().sendAttributionEvent("dr_point", {{"points_received", std::to_string(points)},
                                                             {"chousachi", ""},
                                                             {"current_points", std::to_string(state.drPoint)}});
    }
    if (progress == 0) {
      return;
    }
  }
  // Reached after a later climb or with the ladder complete, so a key creature whose record lacks
  // the key flag regains it here.
  if (MorvilData::isKeyMorvil(entry)) {
    flags |= BonusKey;
  }
}

float MorvilSurveyState::getSurveyProgressRatio() const {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(id);
  const uint8_t last = entry != nullptr ? MorvilData::getSurveyThresholds(entry)[5] : 0;
  if (last == 0) {
    return 1.0f;
  }
  return std::min(1.0f, static_cast<float>(count) / static_cast<float>(last));
}
