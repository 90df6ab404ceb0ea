/*
 * Keeps the last requested area's parameters, so repeated calls for one area load once; the
 * pointer handed out still belongs to the cache.
 */
#include "data/SurveyAreaParamDataCache.h"

SurveyAreaParamDataCache* SurveyAreaParamDataCache::getInstance() {
  static SurveyAreaParamDataCache* instance = new SurveyAreaParamDataCache();
  return instance;
}

const SurveyAreaParamData* SurveyAreaParamDataCache::getData(uint32_t areaId) {
  if (data_ && areaId_ == areaId) return data_.get();
  // Two areas are never held together.
  data_.reset();
  data_ = SurveyAreaParamData::loadData(areaId);
  areaId_ = areaId;
  return data_.get();
}
