#pragma once
// Saved progress of one survey area, kept in GameState by area id, with a harvest record per creature
// kind harvested there.

#include <cstdint>
#include <map>

struct SurveyAreaState {
  enum Flag : uint32_t {
    Medal = 1,
    Trophy = 2,
    Locked = 4,  // has a price in Dr points and was not paid for yet
    New = 8,     // available and its survey screen not yet entered
  };
  // The survey screen counts entries while visits is at most this, so it stops one above.
  static constexpr uint32_t MaximumCountedVisits = 9999999;

  struct MorvilHarvestState {
    static constexpr uint32_t NewFlag = 1;  // not yet viewed in the collection book for this area
    uint32_t flags = NewFlag;
    uint32_t count = 0;

    bool operator==(const MorvilHarvestState&) const = default;
  };

  // Flags New, plus Locked when the area list gives a price other than 0 (an unlisted id is locked).
  // Reads the area list.
  explicit SurveyAreaState(uint32_t areaId = 0);

  // Counts one harvest here. False, changing nothing, for an unlisted creature or a ZVK member;
  // otherwise whether the creature's record still carries its new bit.
  bool harvest(uint32_t morvilId);
  bool isNewMorvil(uint32_t morvilId) const;
  // Clears the creature's new bit; nothing without a record.
  void identify(uint32_t morvilId);
  bool isMorvilHarvested(uint32_t morvilId) const { return morvilHarvestStates.count(morvilId) != 0; }
  bool isNewMorvilAvailable() const;
  // level equals the number of levels in the area's parameter data (switches the cached area).
  bool isLevelMaximum() const;

  bool hasFlag(Flag flag) const { return (flags & flag) != 0; }

  bool operator==(const SurveyAreaState&) const = default;

  uint32_t id = 0;
  uint32_t flags = 0;
  uint32_t visits = 0;
  uint32_t level = 1;
  uint32_t nutrients = 0;
  std::map<uint32_t, MorvilHarvestState> morvilHarvestStates;
};
