#pragma once
// Survey progress of any area, loaded or not, from its parameters (through the one-area cache), the
// creature table and the creature survey records. An area's rare creatures are its first level's
// rare candidates.

#include <cstdint>

namespace SurveyAreaUtils {

uint32_t getNumberOfRareMorvils(uint32_t areaId);
// Rare creatures with a creature entry and at least one harvest.
uint32_t getNumberOfFoundRareMorvils(uint32_t areaId);
// Rare creatures with a creature entry whose survey is complete (stage 6).
uint32_t getNumberOfFinishedRareMorvils(uint32_t areaId);
// sum(min(count, stage6)) / sum(stage6) * 100 over the rare creatures with an entry; 0 when nothing
// is done.
float getSurveyProgress(uint32_t areaId);

}  // namespace SurveyAreaUtils
