#pragma once
// The parameters of one survey area, "gd/sa/sap%04d.bin", read in place.

#include "data/DataFileBuffer.h"
#include "survey_area_param_generated.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SurveyAreaParamData {
 public:
  // The ordinary and the dried creature, listed in every area before its rare creatures.
  static constexpr uint32_t kNormalMorvilId = 100;
  static constexpr uint32_t kDryMorvilId = 200;

  // A new object holding the area's file; a missing file gives an object whose getData() is none
  // and whose lists are empty.
  static std::unique_ptr<SurveyAreaParamData> loadData(uint32_t areaId);

  // Reads the parameters at `path`.
  explicit SurveyAreaParamData(const std::string& path);

  // The root table; none when the file was missing.
  const GameData::SurveyAreaParam::Root* getData() const;

  // 100, 200, then the first level's rare creature ids in file order.
  std::vector<uint32_t> getMorvilIds() const;
  // The first level's rare creature ids in file order.
  std::vector<uint32_t> getRareMorvilIds() const;
  // Whether a level names the id as its key creature.
  bool isKeyMorvil(uint32_t id) const;
  // "%s-%02d" of the index prefix and the id's index number (at most 31 characters); "" when the id
  // has no index entry.
  std::string getMorvilIndexName(uint32_t id) const;
  // The number of levels.
  uint32_t getMaximumLevel() const;

 private:
  DataFileBuffer buffer_;
  std::vector<uint32_t> keyMorvilIds_;  // sorted, unique
};
