#pragma once
// Holds the parameters of one survey area at a time.

#include "data/SurveyAreaParamData.h"

#include <cstdint>
#include <memory>

class SurveyAreaParamDataCache {
 public:
  // The cache, created empty on first use and never destroyed.
  static SurveyAreaParamDataCache* getInstance();

  // The held data when it belongs to `areaId`; otherwise the held area is destroyed first and
  // `areaId` is loaded. The result stays valid only until the next call for another area.
  const SurveyAreaParamData* getData(uint32_t areaId);

 private:
  SurveyAreaParamDataCache() = default;

  uint32_t areaId_ = 0;
  std::unique_ptr<SurveyAreaParamData> data_;
};
