#pragma once
// The one persistent state of the game: every record that survives a restart, public for every layer
// to read and change, saved and restored as a whole. Main thread only, except the static
// checkStateImageIntegrity, which reads only the image it is given.
//
// "Now" comes from the os clock seam, local dates from its time-zone seam.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <msgpack.hpp>

#include "data/BitFlag.h"
#include "data/CommonFlag.h"
#include "data/EventQueue.h"
#include "data/GameStateParams.h"
#include "data/ModelRecords.h"
#include "data/MorvilNewFlagCache.h"
#include "data/MorvilSurveyState.h"
#include "data/MsgpackReader.h"
#include "data/SurveyAreaState.h"

class GameState {
 public:
  using Packer = msgpack::packer<msgpack::sbuffer>;

  // A save observer: told at the start of every save, before anything is packed.
  class IObserver {
   public:
    virtual ~IObserver() = default;
    virtual void stateWillSave(GameState& state) = 0;
  };

  // A tagged block appended to the saved game after the body.
  class IExtraState {
   public:
    virtual ~IExtraState() = default;
    // Four ASCII letters read as a little-endian number.
    virtual uint32_t tag() const = 0;
    // Back to the block's defaults.
    virtual void initialize() = 0;
    // Packs the block's one object; false on failure.
    virtual bool serialize(Packer& packer) = 0;
    // Reads the block's one object (with reader.readObject); false when there is none or it does not
    // convert.
    virtual bool deserialize(MsgpackReader& reader) = 0;
    // Hands the read values to where they take effect; called only once a whole image has been read,
    // so a rejected image changes nothing outside the state.
    virtual void apply() {}
  };

  // Result codes of serialize and deserialize (the integrity reasons are in GameStateHeader.h).
  enum Result : uint32_t {
    Success = 0,
    NoMemory = 1,
    NoBody = 10,
    Unreadable = 11,
    PackingFailed = 12,
  };

  // The first valid and last valid courier-report day index (days since 2019-06-01). A deployment
  // setting: the defaults are the shipped values.
  struct SurveyReportDayRange {
    int32_t first = 13;   // 2019-06-14
    int32_t last = 1733;  // 2024-02-28
  };

  static constexpr uint32_t CourierReportReward = 10;
  static constexpr int64_t DayStartOffsetSeconds = 4 * 60 * 60;
  static constexpr int64_t MinimumDayCountGapSeconds = 5 * 60 * 60;
  static constexpr int64_t DayTwoIndexCap = 100;
  static constexpr int64_t OtasukeWaitMicros = 900 * 1000000LL;
  static constexpr uint8_t OtasukeDailyLimit = 14;  // status 2 once useCount is above 13

  // Created on first use (constructor, then initialize), never destroyed.
  static GameState* getInstance();

  // Every member at its construction value: no area record, surveyAreaId 0, the two extra blocks,
  // firstOpenDate now and flag 40 set. Use getInstance; the game has one state.
  GameState();
  GameState(GameState&&) = default;
  GameState& operator=(GameState&&) = default;

  // Back to a fresh state: a newly constructed object moved in (observers emptied, extra blocks
  // replaced, cache emptied), area 1 without New, surveyAreaId 1, every block initialised.
  void initialize();

  // ---- areas
  SurveyAreaState* getSurveyAreaState(uint32_t areaId);
  const SurveyAreaState* getSurveyAreaState(uint32_t areaId) const;
  // Null, changing nothing, when the area has a record already.
  SurveyAreaState* createSurveyAreaState(uint32_t areaId);
  SurveyAreaState* getSurveyAreaStateCreateIfNotExist(uint32_t areaId);
  // On a change: slot creatures and molds emptied, remaining food time 0 (food index and dryer stay).
  void setSurveyAreaId(uint32_t areaId);
  bool isThereNewSurveyArea() const;
  uint32_t getNumberOfMedals() const;
  uint32_t getNumberOfTrophies() const;
  uint32_t getNumberOfMedalsAndTrophies() const;
  // Pays the area's price in Dr points and unlocks it; false, changing nothing, without enough points
  // or without a record. An unlocked record is charged too (its callers offer "Buy" only when locked).
  bool buySurveyArea(uint32_t areaId);

  // ---- creature kinds
  // Bits of harvest: 1 first harvest of the kind, 4 its survey was incomplete before, 2 (with 4) the
  // harvest completed it, 8 the stage changed.
  enum HarvestBit : uint32_t {
    HarvestFirst = 1,
    HarvestCompleted = 2,
    HarvestWasIncomplete = 4,
    HarvestStageChanged = 8,
  };
  uint32_t harvest(uint32_t morvilId);
  MorvilSurveyState* getMorvilSurveyState(uint32_t morvilId);
  const MorvilSurveyState* getMorvilSurveyState(uint32_t morvilId) const;
  bool isMorvilHarvested(uint32_t areaId, uint32_t morvilId) const;
  bool isNewMorvil(uint32_t areaId, uint32_t morvilId) const;
  bool isZvkHarvested() const;
  // The cached new-creature flag of an area; ZvkSurveyAreaId stands for the ZVK set.
  bool isNewMorvilAvailableIn(uint32_t areaId);
  void setNewMorvilCacheDirty(uint32_t areaId);
  uint32_t getNumberOfHarvestsAll() const;  // modulo 2^32
  uint32_t getNumberOfFoundMorvils() const;

  // ---- player name: 0 valid, 1 too short, 2 too long (ASCII weighs 0.666, other characters 1.0;
  // valid from 1.5 to 6.0)
  enum NameEligibility : uint32_t { NameValid = 0, NameTooShort = 1, NameTooLong = 2 };
  static uint32_t checkPlayerNameEligibility(const std::string& name);
  static bool isEligibleForPlayerName(const std::string& name);
  // Stores a valid name; false and nothing changes for an invalid one.
  bool setPlayerName(const std::string& name);
  std::string getPlayerName() const { return playerName; }

  // ---- common flags
  bool isCommonFlagSet(flagtype::CommonFlag flag) const { return commonFlags.test(flag); }
  void setCommonFlag(flagtype::CommonFlag flag) { commonFlags.set(flag); }
  void unsetCommonFlag(flagtype::CommonFlag flag) { commonFlags.clear(flag); }

  // ---- the grandpa's help; a clock set back before waitStartDate restarts the wait now
  enum OtasukeStatus : uint32_t { OtasukeUsable = 0, OtasukeWaiting = 1, OtasukeUsedUp = 2 };
  uint32_t getOtasukeStatus();
  bool canUseOtasuke();
  // Progress of the wait, 0 to 1, in whole seconds.
  float getOtasukeValue();
  void useOtasuke();
  void resetOtasukeCount();
  void fillOtasukeCount();
  uint8_t getOtasukeCount() const { return jiiOtasukeParam.useCount; }
  int32_t getTotalOtasukeCount() const { return jiiOtasukeParam.totalUseCount; }

  void setLastUpdateDateToNow();

  // ---- observers and extra blocks
  // Observers are held weakly, never removed one by one; expired ones are skipped, and dropped when
  // another is added. Not to be called from stateWillSave.
  void addObserver(std::weak_ptr<IObserver> observer);
  // Stored under its tag; a block whose tag is present already is dropped.
  void addExtraState(std::unique_ptr<IExtraState> block);
  // The owner of the block with that tag, or noExtraState (always empty).
  const std::unique_ptr<IExtraState>& getExtraState(uint32_t tag) const;

  // ---- game days (a game day starts at 04:00 local time), courier report and statistics
  static boost::gregorian::date getDateFromTimePoint(std::chrono::system_clock::time_point timePoint);
  // Days from 2019-06-01 to the time's game-day date; -1 outside the courier-report range.
  static int32_t getDayIndex(std::chrono::system_clock::time_point timePoint);
  static bool isDayIndexValid(int64_t index);
  static int32_t getCurrentReportIndex();
  // True when today has no valid index; else the report bit of today.
  bool hasReported() const;
  // Pays 10 Dr points for the day and sets its bit; false, changing nothing, outside the range.
  bool sendSurveyReport(int32_t index);
  bool isSurveyReportUnlocked() const { return drRank > 1; }
  void setFirstOpenDateIfNotSet();
  void resetUpdateDayDateIfDateIsFuture();
  void incrementBootCount();
  void incrementDayCountIfSatisfied();
  void sendDayTwoEventIfNecessary(std::chrono::system_clock::time_point now);
  // Days from the date of firstOpenDate to the time's date, at most 100.
  int64_t getDayIndexForDayTwoEvent(std::chrono::system_clock::time_point timePoint) const;

  // The courier-report range in force for every GameState (process-wide setting).
  static SurveyReportDayRange getSurveyReportDayRange();
  static void setSurveyReportDayRange(SurveyReportDayRange range);

  // ---- saving and loading
  // The whole image (header and body) in a new buffer; 0, 1 (no memory) or 12 (packing failed, or a
  // block's serialize returned false). Observers are told and serializeCount raised in every case.
  uint32_t serialize(std::unique_ptr<uint8_t[]>& image, size_t& size);
  // Resets, checks the image, then reads the body and the extra blocks (skipping those in skipTags and
  // unknown tags). 0; an integrity reason (2, 4, 5, 6, 8, 9); 10 no complete body; 11 unreadable,
  // with a fresh state. When an extra block fails to read, the result is 11 too, but the body stays
  // applied, the failed block keeps its defaults and the queued events are handed back
  // (lastLoadKeptBody tells this case apart). The blocks are applied only on 0.
  uint32_t deserialize(const uint8_t* image, size_t size, const std::set<uint32_t>& skipTags);
  // Whether the last deserialize ended on a failed extra block with the body kept.
  bool lastLoadKeptBody() const { return bodyKept_; }
  // Applies every extra block (sound volumes, language); for a kept body that stays loaded.
  void applyExtraStates();
  // Writes the 29-element body array.
  void msgpack_pack(Packer& packer) const;
  // See checkStateImageIntegrity in GameStateHeader.h: the reason is in the low 32 bits.
  static uint64_t checkStateImageIntegrity(const uint8_t* image, size_t size);

  // ---- members in declaration order (saved element number in brackets)
  uint64_t serializeCount = 0;                                   // [1]
  uint32_t surveyAreaId = 0;                                     // [4]
  uint32_t drRank = 1;                                           // [5]
  uint32_t drPoint = 0;                                          // [15]
  std::map<uint32_t, SurveyAreaState> surveyAreaStates;          // [2]
  std::map<uint32_t, MorvilSurveyState> morvilSurveyStates;      // [3]
  std::vector<MorvilState> morvilStates;                         // [9]
  std::vector<std::weak_ptr<IObserver>> observers;               // not saved
  uint32_t weather = 0;                                          // [6]
  int64_t updateDayDate = 0;                                     // [7]
  FoodProperties foodProperties;                                 // [10]
  DryerProperties dryerProperties;                               // [11]
  MoldManagerProperties moldManagerProperties;                   // [12]
  int64_t lastUpdateDate = 0;                                    // [8]
  std::string playerName;                                        // [13]
  uint32_t reservedValue = 0;                                    // [14]
  MorvilParam favoriteMorvil;                                    // [18]
  MorvilParam figureMorvil;                                      // [17]
  JiiOtasukeParam jiiOtasukeParam;                               // [19]
  std::map<uint32_t, uint32_t> zvkHarvestAreas;                  // [16]
  BitFlag commonFlags;                                           // [20]
  uint32_t moldSpawnCount = 0;                                   // [22]
  uint32_t replantModeCount = 0;                                 // [23]
  EventQueue::EventQueueSerializedData eventQueueData;           // [21]
  int64_t firstOpenDate = 0;                                     // [24]
  ShelfParam shelfParam;                                         // [25]
  BizarreAreaParam bizarreAreaParam;                             // [26]
  SurveyReportParam surveyReportParam;                           // [27]
  std::set<uint32_t> reservedIds;                                // [28]
  StatisticsData statisticsData;                                 // [29], without lastDayCountDate
  std::map<uint32_t, std::unique_ptr<IExtraState>> extraStates;  // after the body
  std::unique_ptr<IExtraState> noExtraState;                     // not saved, always empty
  MorvilNewFlagCache morvilNewFlagCache;                         // not saved

 private:
  int64_t otasukeElapsedMicros();
  struct HeldMaps;
  void readBody(MsgpackReader& reader, HeldMaps& held);

  bool bodyKept_ = false;  // not saved
};
