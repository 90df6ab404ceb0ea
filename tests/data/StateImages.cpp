/*
 * Turns game states into saved-image bytes and takes such images apart again, so that single
 * pieces can be changed. An image is a header of fixed size followed by a msgpack body: wrapBody
 * computes the header for a body, splitImage skips it and cuts the body into elements and tail,
 * and Body::bytes joins those for wrapBody. goldenImages takes one GameState through three stages
 * in turn. buildLateGame also fills the EventQueue singleton, so both leave global state changed.
 */
#include "tests/data/StateImages.h"

#include <cstring>
#include <stdexcept>

#include "data/EventQueue.h"
#include "data/GameStateHeader.h"

namespace stateimages {

Bytes saveImage(GameState& state) {
  std::unique_ptr<uint8_t[]> image;
  size_t size = 0;
  // Throws instead of returning empty bytes, so a failed save cannot pass for an image.
  if (state.serialize(image, size) != 0) throw std::runtime_error("serialize failed");
  return Bytes(image.get(), image.get() + size);
}

std::vector<std::pair<std::string, Bytes>> goldenImages(GameState& state) {
  std::vector<std::pair<std::string, Bytes>> images;
  state.initialize();
  images.emplace_back("fresh.bin", saveImage(state));
  // initialize runs only once, so each image builds on the one before. Whatever buildLateGame does
  // not assign is carried over from these harvests into late.bin.
  state.harvest(1102);
  state.harvest(9001);
  images.emplace_back("early.bin", saveImage(state));
  buildLateGame(state);
  images.emplace_back("late.bin", saveImage(state));
  return images;
}

Bytes wrapBody(const std::string& body, uint64_t serializeCount) {
  const auto* data = reinterpret_cast<const uint8_t*>(body.data());
  const GameStateHeader header(data, static_cast<uint32_t>(body.size()), serializeCount);
  const GameStateHeader::Bytes head = header.toBytes();
  Bytes image(head.size() + body.size());
  std::memcpy(image.data(), head.data(), head.size());
  // An empty body is allowed and gives an image of the header alone.
  if (!body.empty()) std::memcpy(image.data() + head.size(), data, body.size());
  return image;
}

// Works on its own copy of the image, which must hold at least a whole header. The body bytes stay
// as they are.
Bytes withVersion(Bytes image, uint8_t major, uint8_t minor) {
  GameStateHeader header = GameStateHeader::fromBytes(image.data());
  header.version[0] = major;
  header.version[1] = minor;
  // Has to follow both version writes, or the header would keep the CRC of the old version.
  header.updateHeaderCrc();
  const GameStateHeader::Bytes head = header.toBytes();
  std::memcpy(image.data(), head.data(), head.size());
  return image;
}

std::string packed(const std::function<void(GameState::Packer&)>& write) {
  msgpack::sbuffer buffer;
  GameState::Packer packer(buffer);
  write(packer);
  // Built from pointer and length, because msgpack bytes may contain zeros.
  return std::string(buffer.data(), buffer.size());
}

std::string Body::bytes() const {
  // Always array 16, as the game writes its body, whatever the count.
  const size_t n = elements.size();
  // 0xDC is followed by the count, high byte first: 300 elements give DC 01 2C. Two bytes hold
  // counts up to 65535.
  std::string out = {'\xDC', static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n & 0xFF)};
  for (const auto& e : elements) out += e;
  return out + tail;
}

Body splitImage(const Bytes& image) {
  // Slices the raw bytes, so every element keeps the exact form it was written in.
  const char* body = reinterpret_cast<const char*>(image.data()) + GameStateHeader::Size;
  const size_t length = image.size() - GameStateHeader::Size;
  size_t offset = 0;
  uint32_t count = 0;
  // Reads the first body byte unconditionally, so the image must be longer than its header.
  const auto lead = static_cast<uint8_t>(body[0]);
  // Accepts array 16 and the short form, which keeps the count in the low four bits of the lead
  // byte: 0x93 means three elements. Any other lead byte throws, array 32 included.
  if (lead == 0xDC) {
    count = static_cast<uint8_t>(body[1]) << 8 | static_cast<uint8_t>(body[2]);
    offset = 3;
  } else if ((lead & 0xF0) == 0x90) {
    count = lead & 0x0F;
    offset = 1;
  } else {
    throw std::runtime_error("body is not an array");
  }
  Body result;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t start = offset;
    // Only the offset matters here: unpack moves it past one whole element, nested contents
    // included, and the decoded object is dropped. Truncated data makes it throw.
    msgpack::unpack(body, length, offset);
    result.elements.emplace_back(body + start, offset - start);
  }
  result.tail.assign(body + offset, length - offset);
  return result;
}

void buildLateGame(GameState& s) {
  EventQueue* queue = EventQueue::getInstance();
  queue->registerEventType("CreateDialog", [](EventQueue&, const std::vector<std::string>&) { return true; });
  for (uint32_t area = 1; area <= 60; ++area) {
    SurveyAreaState record(area);
    record.flags = area % 3 == 0 ? SurveyAreaState::Medal | SurveyAreaState::Trophy : SurveyAreaState::Medal;
    record.visits = 1000 + area;
    record.level = 1 + area % 9;
    record.nutrients = 12345 * area;
    for (uint32_t kind = 0; kind < 40; ++kind) {
      // Each area has its own block of 100 ids and uses 40 of them, so no id repeats: area 1 has
      // 1100 to 1139, area 60 has 7000 to 7039.
      record.morvilHarvestStates[1000 + area * 100 + kind] = {kind % 2, 70000 + kind};
    }
    s.surveyAreaStates[area] = record;
  }
  for (uint32_t kind = 0; kind < 400; ++kind) {
    MorvilSurveyState survey;
    survey.id = 1000 + kind;
    survey.flags = 0x1F8;
    survey.count = 100000 + kind;
    survey.surveyProgress = 6;
    s.morvilSurveyStates[survey.id] = survey;
  }
  // This list is appended to, unlike the maps above, which are assigned by key, so older entries
  // must go first.
  s.morvilStates.clear();
  for (int32_t slot = 0; slot < 50; ++slot) {
    s.morvilStates.push_back(
        {slot % 16, 1100 + slot, 1100 + slot, slot % 4, -slot, 0.25f * static_cast<float>(slot % 5), 0.5f});
  }
  s.moldManagerProperties.molds = {{0, 0, 2, 3}, {1, 1, 1, 17}, {2, 2, 0, 0}};
  s.foodProperties = {1234.5f, 3};
  s.dryerProperties = {1, 77.25f};
  s.surveyAreaId = 42;
  s.drRank = 17;
  // Above 2147483647, so the value survives only if it is kept unsigned.
  s.drPoint = 3000000000u;
  s.weather = 1;
  s.updateDayDate = 1589000000;
  s.lastUpdateDate = 1589000100;
  s.playerName = "\xE3\x81\x82\xE3\x81\x84 Morel";
  s.reservedValue = 7;
  s.favoriteMorvil = {1203, 2};
  s.figureMorvil = {1104, 1};
  s.jiiOtasukeParam = {-5, 3, -1234567890123LL, 99999};
  for (uint32_t id = 9001; id <= 9002; ++id) s.zvkHarvestAreas[id] = id - 8990;
  for (uint32_t flag : {1u, 2u, 17u, 40u, 63u, 64u, 130u}) s.setCommonFlag(flag);
  s.moldSpawnCount = 321;
  s.replantModeCount = 4294967295u;
  s.shelfParam.lastShelfIndex = -3;
  s.bizarreAreaParam = {5, true};
  for (uint32_t day = 13; day < 400; day += 3) s.surveyReportParam.reportedDays.set(day);
  s.reservedIds = {3, 9, 4000000000u};
  s.statisticsData = {0, true, 500, 120, true};
  // Resets the queue so that events from earlier work do not mix with the twenty added below.
  queue->deserialize({});
  for (int i = 0; i < 20; ++i) {
    queue->enqueue("CreateDialog", {"Award", "Medal", std::to_string(i)}, true);
  }
}

}  // namespace stateimages
