#pragma once
// The creature table "gd/mv.bin", read in place.

#include "data/DataFileBuffer.h"
#include "morvil_generated.h"

#include <array>
#include <cstdint>
#include <string>

class MorvilData {
 public:
  // The table of the packaged "gd/mv.bin", loaded on the first call and never destroyed.
  static MorvilData* getInstance();

  // Reads the table at `path` (a missing file reads as an empty table).
  explicit MorvilData(const std::string& path);

  // The entry with that id (bisection), or none.
  const GameData::Morvil::MorvilEntry* getMorvilEntry(uint32_t id) const;

  // A key creature is one whose first stage threshold is not 0; none and an entry without a threshold
  // are not.
  static bool isKeyMorvil(const GameData::Morvil::MorvilEntry* entry);
  // The six survey stage thresholds (stage1 .. stage6); all 0 for no entry or an entry without them.
  static std::array<uint8_t, 6> getSurveyThresholds(const GameData::Morvil::MorvilEntry* entry);

 private:
  DataFileBuffer buffer_;
};
