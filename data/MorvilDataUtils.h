#pragma once
// Static helpers joining the creature, rank and area tables with the saved survey records: index
// labels, the collection book's filters and creature picture paths. No state.

#include <cstdint>
#include <string>
#include <vector>

class MorvilDataUtils {
 public:
  enum Filter : uint32_t {
    Browse = 0,
    Favorite = 1,  // needs the licence bonus
    Figure = 2,    // needs the heart bonus
  };
  // 0 the survey picture; any other value the collection book picture.
  using MorvilTextureType = uint32_t;
  static constexpr MorvilTextureType SurveyTexture = 0;
  static constexpr MorvilTextureType LibraryTexture = 1;

  // "ZVK-%02d" for a ZVK creature, else the area's label (which makes areaId the cached area);
  // "" when the creature is unlisted.
  static std::string getMorvilIndexName(uint32_t morvilId, uint32_t areaId);
  // The ids that pass, in input order.
  static std::vector<uint32_t> filterMorvilIds(const std::vector<uint32_t>& ids, Filter filter);
  // Empty without an area record; filters 1 and 2 also need a harvest record in that area.
  static std::vector<uint32_t> filterMorvilIdsWithSurveyAreaId(const std::vector<uint32_t>& ids, uint32_t areaId,
                                                               Filter filter);
  // "" for id 0 and ids below 100.
  static std::string getMorvilTexturePath(MorvilTextureType type, uint32_t morvilId, uint32_t areaId, int32_t variant);
  static std::string getNormalMorvilTextureSubPath(uint32_t areaId, int32_t variant);
  static std::string getDryMorvilTextureSubPath(uint32_t areaId);
  static std::string getRareMorvilTextureSubPath(uint32_t morvilId);
};
