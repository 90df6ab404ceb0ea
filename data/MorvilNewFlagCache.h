#pragma once
// One cached boolean per survey area (ZvkSurveyAreaId for the ZVK set): whether a harvested creature
// not yet viewed in the collection book exists there. Recomputed only when marked dirty, set directly
// by a harvest, never saved; GameState::initialize empties it.

#include <cstdint>
#include <map>
#include <vector>

class GameState;

// A cached boolean, recomputed on the next read while dirty.
class NewCache {
 public:
  virtual ~NewCache() = default;
  // Sets value to true when the answer is yes; leaves it false otherwise.
  virtual void updateCache(const GameState& state) = 0;

  // When dirty: value false, updateCache, clean. Then the value.
  bool read(const GameState& state);

  bool isDirty = true;
  bool value = false;
};

class MorvilNewFlagCache {
 public:
  class MorvilNewCache final : public NewCache {
   public:
    // For the ZVK set the member ids are taken once, from the rank table.
    explicit MorvilNewCache(uint32_t areaId);
    void updateCache(const GameState& state) override;

    uint32_t surveyAreaId;
    std::vector<uint32_t> zvkIds;
  };

  // The area's entry, created dirty when missing.
  MorvilNewCache& getSurveyAreaCache(uint32_t areaId);
  bool isNewMorvilAvailableIn(const GameState& state, uint32_t areaId);
  // value true and clean: a harvest just made a new creature available there.
  void setNewMorvilFlag(uint32_t areaId);
  void setDirtyFlag(uint32_t areaId);

 private:
  std::map<uint32_t, MorvilNewCache> entries_;
};
