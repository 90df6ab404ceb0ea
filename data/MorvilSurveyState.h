#pragma once
// Saved survey progress of one creature kind over all areas, kept in GameState by creature id: harvest
// count and the stage ladder 0 to 6 with its six survey bonuses.

#include <cstdint>

struct MorvilSurveyState {
  enum Flag : uint32_t {
    Viewed = 0x1,  // a ZVK creature was viewed in the collection book
    Description1Shown = 0x2,
    Description2Shown = 0x4,
    BonusKey = 0x8,
    BonusMemo1 = 0x10,
    BonusMemo2 = 0x20,
    BonusLicense = 0x40,
    BonusPoint = 0x80,  // the kind's Dr points were paid
    BonusHeart = 0x100,
  };
  using SurveyProgress = uint8_t;
  static constexpr SurveyProgress CompleteProgress = 6;

  // Zeros: the reading default of a short saved record.
  MorvilSurveyState() = default;
  // Progress 0 for a key creature, else 1. Reads the creature table.
  explicit MorvilSurveyState(uint32_t morvilId);

  // Counts one harvest (held at 4294967295) and climbs at most one stage; the step to stage 5 pays the
  // kind's Dr points into GameState and reports "dr_point". A saved progress above 6 counts as 6.
  void harvest();
  // count / threshold.stage6, at most 1; 1 when that threshold is 0 or the kind is unlisted.
  float getSurveyProgressRatio() const;

  bool hasFlag(Flag flag) const { return (flags & flag) != 0; }

  bool operator==(const MorvilSurveyState&) const = default;

  uint32_t id = 0;
  uint32_t flags = 0;
  uint32_t count = 0;
  SurveyProgress surveyProgress = 0;
};
