// The saved-game body of GameState: packing, reading with the format's leniency, and the image.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/MsgpackFields.h"
#include "data/MsgpackScan.h"

namespace {

using msgfields::asArray;
using msgfields::asMap;
using msgfields::packRecord;
using msgfields::read;
using msgfields::readRecord;
using msgfields::readWith;
using Packer = GameState::Packer;

constexpr uint32_t kBodyElements = 29;
static_assert(MSGPACK_SBUFFER_INIT_SIZE == 8 * 1024);
constexpr size_t kUnpackerBuffer = 64 * 1024;
// The deepest record nests five containers; anything far deeper is not a saved game.
constexpr size_t kMaximumDepth = 32;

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

void readInto(const msgpack::object& o, SurveyAreaState::MorvilHarvestState& record) {
  readRecord(o, record.flags, record.count);
}

void readInto(const msgpack::object& o, SurveyAreaState& area);
void readInto(const msgpack::object& o, MorvilSurveyState& survey);

// Replaces the map with the saved one; a repeated key reads into the same value again.
template <typename Value>
void readMap(const msgpack::object& o, std::map<uint32_t, Value>& out) {
  const auto& m = asMap(o);
  std::map<uint32_t, Value> result;
  for (uint32_t i = 0; i < m.size; ++i) {
    const uint32_t key = m.ptr[i].key.as<uint32_t>();
    // Saved maps come in key order: the end is the usual place, and a hint there costs no search.
    auto slot = result.end();
    if (result.empty() || std::prev(result.end())->first < key) {
      slot = result.emplace_hint(result.end(), key, Value{});
    } else {
      slot = result.try_emplace(key).first;
    }
    if constexpr (std::is_integral_v<Value>) {
      m.ptr[i].val.convert(slot->second);
    } else {
      readInto(m.ptr[i].val, slot->second);
    }
  }
  out.swap(result);
}

void readInto(const msgpack::object& o, SurveyAreaState& area) {
  const auto& a = asArray(o);
  read(a, 0, area.id);
  read(a, 1, area.flags);
  read(a, 2, area.visits);
  read(a, 3, area.level);
  read(a, 4, area.nutrients);
  readWith(a, 5, [&](const msgpack::object& e) { readMap(e, area.morvilHarvestStates); });
  // Levels count from 1: a level 0 would never gather nutrients nor level up.
  area.level = std::max<uint32_t>(area.level, 1);
}

void readInto(const msgpack::object& o, MorvilSurveyState& survey) {
  readRecord(o, survey.id, survey.flags, survey.count, survey.surveyProgress);
  // The ladder ends at 6; a larger saved stage counts as complete.
  survey.surveyProgress = std::min(survey.surveyProgress, MorvilSurveyState::CompleteProgress);
}

// Saved times and amounts that are not finite read as 0: NaN or infinity would stall the model.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }
float ratioOrZero(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void readInto(const msgpack::object& o, MorvilState& m) {
  readRecord(o, m.state, m.morvilId, m.baseMorvilId, m.variant, m.baseVariant, m.reserveToEarlyRatio, m.progress);
  m.reserveToEarlyRatio = ratioOrZero(m.reserveToEarlyRatio);
  m.progress = finiteOrZero(m.progress);
}

void readInto(const msgpack::object& o, MoldProperties& m) { readRecord(o, m.type, m.state, m.hitPoints, m.slotIndex); }

void readInto(const msgpack::object& o, MorvilParam& m) { readRecord(o, m.morvilId, m.surveyAreaId); }

void readInto(const msgpack::object& o, EventQueue::EventEntry& entry) { readRecord(o, entry.name, entry.arguments); }

// A list resized to the saved length; each entry read over a zero value.
template <typename Entry>
void readList(const msgpack::object& o, std::vector<Entry>& out) {
  const auto& a = asArray(o);
  out.assign(a.size, Entry{});
  for (uint32_t i = 0; i < a.size; ++i) {
    if constexpr (std::is_integral_v<Entry>) {
      a.ptr[i].convert(out[i]);
    } else {
      readInto(a.ptr[i], out[i]);
    }
  }
}

void readWords(const msgpack::object& o, BitFlag& flags) {
  readWith(asArray(o), 0, [&](const msgpack::object& e) { readList(e, flags.words); });
}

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

void GameState::readBody(const msgpack::object& body) {
  const auto& e = asArray(body);
  read(e, 0, serializeCount);
  readWith(e, 1, [&](const msgpack::object& o) { readMap(o, surveyAreaStates); });
  readWith(e, 2, [&](const msgpack::object& o) { readMap(o, morvilSurveyStates); });
  read(e, 3, surveyAreaId);
  read(e, 4, drRank);
  read(e, 5, weather);
  read(e, 6, updateDayDate);
  read(e, 7, lastUpdateDate);
  readWith(e, 8, [&](const msgpack::object& o) { readList(o, morvilStates); });
  readWith(e, 9, [&](const msgpack::object& o) {
    readRecord(o, foodProperties.remainingTime, foodProperties.foodIndex);
    foodProperties.remainingTime = finiteOrZero(foodProperties.remainingTime);
  });
  readWith(e, 10, [&](const msgpack::object& o) {
    readRecord(o, dryerProperties.dryState, dryerProperties.elapsedTime);
    dryerProperties.elapsedTime = finiteOrZero(dryerProperties.elapsedTime);
  });
  readWith(e, 11, [&](const msgpack::object& o) {
    readWith(asArray(o), 0, [&](const msgpack::object& list) { readList(list, moldManagerProperties.molds); });
  });
  read(e, 12, playerName);
  read(e, 13, reservedValue);
  read(e, 14, drPoint);
  readWith(e, 15, [&](const msgpack::object& o) { readMap(o, zvkHarvestAreas); });
  readWith(e, 16, [&](const msgpack::object& o) { readInto(o, figureMorvil); });
  readWith(e, 17, [&](const msgpack::object& o) { readInto(o, favoriteMorvil); });
  readWith(e, 18, [&](const msgpack::object& o) {
    JiiOtasukeParam& jii = jiiOtasukeParam;
    readRecord(o, jii.waitStartDate, jii.useCount, jii.lastUseDate, jii.totalUseCount);
  });
  readWith(e, 19, [&](const msgpack::object& o) { readWords(o, commonFlags); });
  readWith(e, 20, [&](const msgpack::object& o) {
    readWith(asArray(o), 0, [&](const msgpack::object& list) { readList(list, eventQueueData.entries); });
  });
  read(e, 21, moldSpawnCount);
  read(e, 22, replantModeCount);
  read(e, 23, firstOpenDate);
  readWith(e, 24, [&](const msgpack::object& o) { readRecord(o, shelfParam.lastShelfIndex); });
  readWith(e, 25,
           [&](const msgpack::object& o) { readRecord(o, bizarreAreaParam.surveyAreaId, bizarreAreaParam.isDecided); });
  readWith(e, 26, [&](const msgpack::object& o) {
    readWith(asArray(o), 0, [&](const msgpack::object& flags) { readWords(flags, surveyReportParam.reportedDays); });
  });
  readWith(e, 27, [&](const msgpack::object& o) { readRecord(o, reservedIds); });
  readWith(e, 28, [&](const msgpack::object& o) {
    StatisticsData& stats = statisticsData;
    readRecord(o, stats.isEnabled, stats.bootCount, stats.dayCount, stats.isDayTwoEventSent);
  });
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
  initialize();
  const uint64_t check = checkStateImageIntegrity(image, size);
  if (integrityReason(check) != integrity::Ok) return integrityReason(check);
  const uint32_t version = integrityVersion(check);

  // The image may come from the network and its digest has no key: every size the unpacker will
  // allocate for is bounded by the body, so hostile counts fail fast instead of allocating.
  const size_t length = size - GameStateHeader::Size;
  const msgpack::unpack_limit limit(length, length / 2, length, length, length, kMaximumDepth);

  // Objects that can never complete are cut off before the unpacker sees their headers.
  const size_t readable = msgscan::completePrefixLength(image + GameStateHeader::Size, length, limit);

  bool blockFailed = false;
  try {
    msgpack::unpacker unpacker(nullptr, nullptr, kUnpackerBuffer, limit);
    unpacker.reserve_buffer(readable);
    if (readable != 0) std::memcpy(unpacker.buffer(), image + GameStateHeader::Size, readable);
    unpacker.buffer_consumed(readable);

    msgpack::object_handle body;
    if (!unpacker.next(body)) return NoBody;
    readBody(body.get());

    msgpack::object_handle tagObject;
    while (unpacker.next(tagObject)) {
      const uint32_t tag = tagObject.get().as<uint32_t>();
      auto block = extraStates.find(tag);
      if (skipTags.count(tag) != 0 || block == extraStates.end()) {
        msgpack::object_handle dropped;
        if (!unpacker.next(dropped)) break;
        continue;
      }
      if (!block->second->deserialize(unpacker)) {
        // Keep the body: a fresh state would overwrite both files at the next two saves.
        block->second->initialize();
        blockFailed = true;
        break;
      }
    }
  } catch (...) {
    // Malformed stream, wrong types, values out of range, limits hit, or no memory.
    initialize();
    return Unreadable;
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
