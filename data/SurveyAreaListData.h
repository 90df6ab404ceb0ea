#pragma once
// The survey area list "gd/sl.bin", read in place.

#include "data/DataFileBuffer.h"
#include "survey_area_list_generated.h"

#include <cstdint>
#include <string>
#include <vector>

class SurveyAreaListData {
 public:
  // What getPrice and getRequiredDrRank give for an id the list does not hold.
  static constexpr uint32_t kNotListed = 0xFFFFFFFFu;

  // The list of the packaged "gd/sl.bin", loaded on the first call and never destroyed.
  static SurveyAreaListData* getInstance();

  // Reads the list at `path` (a missing file reads as an empty list).
  explicit SurveyAreaListData(const std::string& path);

  // The root table, for callers that walk the entries (ascending id) themselves; none when missing.
  const GameData::SurveyAreaList::Root* getData() const;

  // Every entry's id in file order.
  std::vector<uint32_t> getSurveyAreaIds() const;
  // The area's name in `code` ("" = the current language); "" when the id is not listed.
  std::string getSurveyAreaName(uint32_t id, const std::string& code) const;
  // 0 when the entry has no price; kNotListed when the id is not listed.
  uint32_t getPrice(uint32_t id) const;
  // 0 when the entry has no required rank; kNotListed when the id is not listed.
  uint32_t getRequiredDrRank(uint32_t id) const;

 private:
  const GameData::SurveyAreaList::SurveyAreaEntry* findEntry(uint32_t id) const;

  DataFileBuffer buffer_;
};
