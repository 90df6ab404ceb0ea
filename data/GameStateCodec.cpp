// The saved-game body of GameState: packing, reading with the format's leniency, and the image.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/MsgpackFields.h"
#include "data/MsgpackReader.h"

namespace {

using msgfields::packRecord;
using Packer = GameState::Packer;

constexpr uint32_t kBodyElements = 29;
static_assert(MSGPACK_SBUFFER_INIT_SIZE == 8 * 1024);
// The deepest record nests five containers; anything far deeper is not a saved game.
constexpr uint32_t kMaximumDepth = 32;

// ---- packing

void pack(Packer& p, const SurveyAreaState& area) {
  p.pack_array(6);
  p.pack(area.id);
  p.pack(area.flags);
  p.pack(area.visits);
  p.pack(area.level);
  p.pack(area.nutrients);
  p.pack_map(static_cast<uint32_t>(area.morvilHarvestStates.size()));
  for (const auto& [id, record] : area.morvilHarvestStates) {
    p.pack(id);
    packRecord(p, record.flags, record.count);
  }
}

void pack(Packer& p, const MorvilSurveyState& s) { packRecord(p, s.id, s.flags, s.count, s.surveyProgress); }

void pack(Packer& p, const MorvilState& m) {
  packRecord(p, m.state, m.morvilId, m.baseMorvilId, m.variant, m.baseVariant, m.reserveToEarlyRatio, m.progress);
}

void pack(Packer& p, const MoldProperties& m) { packRecord(p, m.type, m.state, m.hitPoints, m.slotIndex); }

void pack(Packer& p, const MorvilParam& m) { packRecord(p, m.morvilId, m.surveyAreaId); }

void pack(Packer& p, const EventQueue::EventEntry& entry) { packRecord(p, entry.name, entry.arguments); }

// A list as an array of its entries.
template <typename Entry>
void packList(Packer& p, const std::vector<Entry>& list) {
  p.pack_array(static_cast<uint32_t>(list.size()));
  for (const Entry& entry : list) pack(p, entry);
}

void packWords(Packer& p, const BitFlag& flags) { packRecord(p, flags.words); }

template <typename Value>
void packMap(Packer& p, const std::map<uint32_t, Value>& map) {
  p.pack_map(static_cast<uint32_t>(map.size()));
  for (const auto& [key, value] : map) {
    p.pack(key);
    if constexpr (std::is_integral_v<Value>) {
      p.pack(value);
    } else {
      pack(p, value);
    }
  }
}

// ---- reading

using msgfields::Elements;
using msgfields::readRecord;

void readInto(MsgpackReader& r, SurveyAreaState::MorvilHarvestState& record) {
  readRecord(r, record.flags, record.count);
}

void readInto(MsgpackReader& r, MorvilSurveyState& survey);
void readEntry(MsgpackReader& r, SurveyAreaState& area, bool reset);

// An entry of a saved map. A reset entry held a previous record: it starts from a new one's values.
template <typename Value>
void readEntry(MsgpackReader& r, Value& value, bool reset) {
  if (reset) value = Value{};
  if constexpr (std::is_integral_v<Value>) {
    r.read(value);
  } else {
    readInto(r, value);
  }
}

// Replaces the map with the saved one; a repeated key reads into the same value again. Saved maps come in
// key order, so the entries the map held are walked alongside: one whose key recurs is read over in place,
// the others are erased, and new keys go in before the walk with a hint that costs no search.
template <typename Value>
void readMap(MsgpackReader& r, std::map<uint32_t, Value>& map) {
  const uint32_t size = r.enterMap();
  auto held = map.begin();  // entries held before: from here on, all with keys above every key read
  bool first = true;
  uint32_t last = 0;
  for (uint32_t i = 0; i < size; ++i) {
    uint32_t key = 0;
    r.read(key);
    if (first || key > last) {
      while (held != map.end() && held->first < key) held = map.erase(held);
      if (held != map.end() && held->first == key) {
        readEntry(r, held->second, true);
        ++held;
      } else {
        readEntry(r, map.emplace_hint(held, key, Value{})->second, false);
      }
      first = false;
      last = key;
    } else {
      // Below every held key: a key read already, or a new one.
      readEntry(r, map.try_emplace(key).first->second, false);
    }
  }
  r.leave();
  map.erase(held, map.end());
}

void readEntry(MsgpackReader& r, SurveyAreaState& area, bool reset) {
  if (reset) {
    // The harvest records stay to be read over.
    std::map<uint32_t, SurveyAreaState::MorvilHarvestState> harvests = std::move(area.morvilHarvestStates);
    area = SurveyAreaState();
    area.morvilHarvestStates = std::move(harvests);
  }
  Elements e(r);
  e.read(area.id);
  e.read(area.flags);
  e.read(area.visits);
  e.read(area.level);
  e.read(area.nutrients);
  if (!e.readWith([&](MsgpackReader& m) { readMap(m, area.morvilHarvestStates); }) && reset) {
    area.morvilHarvestStates.clear();
  }
  e.finish();
  // Levels count from 1: a level 0 would never gather nutrients nor level up.
  area.level = std::max<uint32_t>(area.level, 1);
}

void readInto(MsgpackReader& r, MorvilSurveyState& survey) {
  readRecord(r, survey.id, survey.flags, survey.count, survey.surveyProgress);
  // The ladder ends at 6; a larger saved stage counts as complete.
  survey.surveyProgress = std::min(survey.surveyProgress, MorvilSurveyState::CompleteProgress);
}

// Saved times and amounts that are not finite read as 0: NaN or infinity would stall the model.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }
float ratioOrZero(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void readInto(MsgpackReader& r, MorvilState& m) {
  readRecord(r, m.state, m.morvilId, m.baseMorvilId, m.variant, m.baseVariant, m.reserveToEarlyRatio, m.progress);
  m.reserveToEarlyRatio = ratioOrZero(m.reserveToEarlyRatio);
  m.progress = finiteOrZero(m.progress);
}

void readInto(MsgpackReader& r, MoldProperties& m) { readRecord(r, m.type, m.state, m.hitPoints, m.slotIndex); }

void readInto(MsgpackReader& r, MorvilParam& m) { readRecord(r, m.morvilId, m.surveyAreaId); }

void readInto(MsgpackReader& r, EventQueue::EventEntry& entry) { readRecord(r, entry.name, entry.arguments); }

// A list resized to the saved length; each entry read over a zero value.
template <typename Entry>
void readList(MsgpackReader& r, std::vector<Entry>& out) {
  const uint32_t size = r.enterArray();
  out.assign(size, Entry{});
  for (Entry& entry : out) readInto(r, entry);
  r.leave();
}

// A record whose one field is read by `read`.
template <typename Read>
void readWrapped(MsgpackReader& r, Read&& read) {
  Elements e(r);
  e.readWith(read);
  e.finish();
}

void readWords(MsgpackReader& r, BitFlag& flags) { readRecord(r, flags.words); }

}  // namespace

void GameState::msgpack_pack(Packer& p) const {
  p.pack_array(kBodyElements);
  p.pack(serializeCount);
  packMap(p, surveyAreaStates);
  packMap(p, morvilSurveyStates);
  p.pack(surveyAreaId);
  p.pack(drRank);
  p.pack(weather);
  p.pack(updateDayDate);
  p.pack(lastUpdateDate);
  packList(p, morvilStates);
  packRecord(p, foodProperties.remainingTime, foodProperties.foodIndex);
  packRecord(p, dryerProperties.dryState, dryerProperties.elapsedTime);
  p.pack_array(1);
  packList(p, moldManagerProperties.molds);
  p.pack(playerName);
  p.pack(reservedValue);
  p.pack(drPoint);
  packMap(p, zvkHarvestAreas);
  pack(p, figureMorvil);
  pack(p, favoriteMorvil);
  const JiiOtasukeParam& jii = jiiOtasukeParam;
  packRecord(p, jii.waitStartDate, jii.useCount, jii.lastUseDate, jii.totalUseCount);
  packWords(p, commonFlags);
  p.pack_array(1);
  packList(p, eventQueueData.entries);
  p.pack(moldSpawnCount);
  p.pack(replantModeCount);
  p.pack(firstOpenDate);
  packRecord(p, shelfParam.lastShelfIndex);
  packRecord(p, bizarreAreaParam.surveyAreaId, bizarreAreaParam.isDecided);
  p.pack_array(1);
  packWords(p, surveyReportParam.reportedDays);
  packRecord(p, reservedIds);
  const StatisticsData& stats = statisticsData;
  packRecord(p, stats.isEnabled, stats.bootCount, stats.dayCount, stats.isDayTwoEventSent);
}

// The maps of the state being replaced: a load reads over their entries instead of freeing them and
// allocating new ones.
struct GameState::HeldMaps {
  std::map<uint32_t, SurveyAreaState> surveyAreaStates;
  std::map<uint32_t, MorvilSurveyState> morvilSurveyStates;
  std::map<uint32_t, uint32_t> zvkHarvestAreas;
};

void GameState::readBody(MsgpackReader& r, HeldMaps& held) {
  Elements e(r);
  e.read(serializeCount);
  e.readWith([&](MsgpackReader& m) {
    readMap(m, held.surveyAreaStates);
    surveyAreaStates.swap(held.surveyAreaStates);
  });
  e.readWith([&](MsgpackReader& m) {
    readMap(m, held.morvilSurveyStates);
    morvilSurveyStates.swap(held.morvilSurveyStates);
  });
  e.read(surveyAreaId);
  e.read(drRank);
  e.read(weather);
  e.read(updateDayDate);
  e.read(lastUpdateDate);
  e.readWith([&](MsgpackReader& m) { readList(m, morvilStates); });
  e.readWith([&](MsgpackReader& m) {
    readRecord(m, foodProperties.remainingTime, foodProperties.foodIndex);
    foodProperties.remainingTime = finiteOrZero(foodProperties.remainingTime);
  });
  e.readWith([&](MsgpackReader& m) {
    readRecord(m, dryerProperties.dryState, dryerProperties.elapsedTime);
    dryerProperties.elapsedTime = finiteOrZero(dryerProperties.elapsedTime);
  });
  e.readWith([&](MsgpackReader& m) {
    readWrapped(m, [&](MsgpackReader& list) { readList(list, moldManagerProperties.molds); });
  });
  e.read(playerName);
  e.read(reservedValue);
  e.read(drPoint);
  e.readWith([&](MsgpackReader& m) {
    readMap(m, held.zvkHarvestAreas);
    zvkHarvestAreas.swap(held.zvkHarvestAreas);
  });
  e.readWith([&](MsgpackReader& m) { readInto(m, figureMorvil); });
  e.readWith([&](MsgpackReader& m) { readInto(m, favoriteMorvil); });
  e.readWith([&](MsgpackReader& m) {
    JiiOtasukeParam& jii = jiiOtasukeParam;
    readRecord(m, jii.waitStartDate, jii.useCount, jii.lastUseDate, jii.totalUseCount);
  });
  e.readWith([&](MsgpackReader& m) { readWords(m, commonFlags); });
  e.readWith(
      [&](MsgpackReader& m) { readWrapped(m, [&](MsgpackReader& list) { readList(list, eventQueueData.entries); }); });
  e.read(moldSpawnCount);
  e.read(replantModeCount);
  e.read(firstOpenDate);
  e.readWith([&](MsgpackReader& m) { readRecord(m, shelfParam.lastShelfIndex); });
  e.readWith([&](MsgpackReader& m) { readRecord(m, bizarreAreaParam.surveyAreaId, bizarreAreaParam.isDecided); });
  e.readWith([&](MsgpackReader& m) {
    readWrapped(m, [&](MsgpackReader& flags) { readWords(flags, surveyReportParam.reportedDays); });
  });
  e.readWith([&](MsgpackReader& m) { readRecord(m, reservedIds); });
  e.readWith([&](MsgpackReader& m) {
    StatisticsData& stats = statisticsData;
    readRecord(m, stats.isEnabled, stats.bootCount, stats.dayCount, stats.isDayTwoEventSent);
  });
  e.finish();
}

uint32_t GameState::serialize(std::unique_ptr<uint8_t[]>& image, size_t& size) {
  // Observers first: completing creatures in flight may queue presentations that must be saved too.
  for (size_t i = 0; i < observers.size(); ++i) {
    if (auto observer = observers[i].lock()) observer->stateWillSave(*this);
  }
  EventQueue::getInstance()->serialize(eventQueueData);
  serializeCount += 1;

  // Empty until the first write, which takes 8 KiB; it doubles whenever it is too small. Allocating
  // nothing here keeps every allocation inside the try.
  msgpack::sbuffer body(0);
  try {
    Packer packer(body);
    msgpack_pack(packer);
    for (auto& [tag, block] : extraStates) {
      packer.pack(tag);
      if (!block->serialize(packer)) return PackingFailed;
    }
  } catch (const std::exception&) {
    return PackingFailed;
  }
  if (body.size() > std::numeric_limits<uint32_t>::max()) return PackingFailed;

  const auto length = static_cast<uint32_t>(body.size());
  const GameStateHeader header(reinterpret_cast<const uint8_t*>(body.data()), length, serializeCount);
  std::unique_ptr<uint8_t[]> result(new (std::nothrow) uint8_t[GameStateHeader::Size + length]);
  if (!result) return NoMemory;
  const GameStateHeader::Bytes headerBytes = header.toBytes();
  std::memcpy(result.get(), headerBytes.data(), headerBytes.size());
  if (length != 0) std::memcpy(result.get() + GameStateHeader::Size, body.data(), length);
  image = std::move(result);
  size = GameStateHeader::Size + length;
  return Success;
}

uint64_t GameState::checkStateImageIntegrity(const uint8_t* image, size_t size) {
  return ::checkStateImageIntegrity(image, size);
}

uint32_t GameState::deserialize(const uint8_t* image, size_t size, const std::set<uint32_t>& skipTags) {
  HeldMaps held{std::move(surveyAreaStates), std::move(morvilSurveyStates), std::move(zvkHarvestAreas)};
  initialize();
  const uint64_t check = checkStateImageIntegrity(image, size);
  if (integrityReason(check) != integrity::Ok) return integrityReason(check);
  const uint32_t version = integrityVersion(check);

  // The image may come from the network and its digest has no key: every count is bounded by the body,
  // so hostile counts fail fast instead of allocating.
  const size_t length = size - GameStateHeader::Size;
  MsgpackReader reader(image + GameStateHeader::Size, length, {length, length / 2, kMaximumDepth});
  using Outcome = MsgpackReader::Outcome;
  // Malformed stream, wrong types, values out of range, limits hit, or no memory.
  const auto unreadable = [&] {
    initialize();
    return Unreadable;
  };

  bool blockFailed = false;
  try {
    const Outcome body = reader.readObject([&](MsgpackReader& r) { readBody(r, held); });
    if (body == Outcome::Incomplete) {
      initialize();
      return NoBody;
    }
    if (body == Outcome::Unreadable) return unreadable();

    while (reader.hasBytesLeft()) {
      uint32_t tag = 0;
      const Outcome tagRead = reader.readObject([&](MsgpackReader& r) { r.read(tag); });
      if (tagRead == Outcome::Incomplete) break;
      if (tagRead == Outcome::Unreadable) return unreadable();
      auto block = extraStates.find(tag);
      if (skipTags.count(tag) != 0 || block == extraStates.end()) {
        const Outcome dropped = reader.readObject([](MsgpackReader& r) { r.skip(); });
        if (dropped == Outcome::Incomplete) break;
        if (dropped == Outcome::Unreadable) return unreadable();
        continue;
      }
      if (!block->second->deserialize(reader)) {
        // Keep the body: a fresh state would overwrite both files at the next two saves.
        block->second->initialize();
        blockFailed = true;
        break;
      }
    }
  } catch (...) {
    return unreadable();
  }

  // The current area always has a record, even when the saved map lacks it.
  getSurveyAreaStateCreateIfNotExist(surveyAreaId);
  resetUpdateDayDateIfDateIsFuture();
  EventQueue::getInstance()->deserialize(eventQueueData);
  setFirstOpenDateIfNotSet();
  const uint8_t major = static_cast<uint8_t>(version);
  const uint8_t minor = static_cast<uint8_t>(version >> 8);
  // Images of format 1.15 and older come from players who send no statistics.
  if (major == 0 || (major == 1 && minor <= 15)) statisticsData.isEnabled = false;
  if (blockFailed) {
    bodyKept_ = true;
    return Unreadable;
  }
  applyExtraStates();
  return Success;
}

void GameState::applyExtraStates() {
  for (auto& [tag, block] : extraStates) block->apply();
}
