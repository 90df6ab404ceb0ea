// The file formats fix each field's number (vtable slot 4 + 2n) and each struct's byte layout. The
// pack is compiled with the same schemas, so only these checks notice a field moved in a schema.

#include "common_generated.h"
#include "effect_list_generated.h"
#include "message_generated.h"
#include "morvil_generated.h"
#include "particle_generated.h"
#include "rank_generated.h"
#include "string_table_generated.h"
#include "survey_area_list_generated.h"
#include "survey_area_param_generated.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// A FlatBuffers vtable opens with two 16-bit entries, its own size and the table's size, so field
// 0 has its slot at byte 4 and each later field sits 2 bytes further on. Field 5, for instance,
// must have slot 4 + 2 * 5 = 14. The check runs while compiling, so a moved field stops the build,
// and the stringized names say which one.
#define FIELD_NUMBER(Table, SLOT, n) static_assert(Table::SLOT == 4 + 2 * (n), #Table " " #SLOT " is field " #n)

namespace Common = GameData::Common;
namespace Morvil = GameData::Morvil;
namespace Rank = GameData::DrRank;
namespace AreaList = GameData::SurveyAreaList;
namespace Area = GameData::SurveyAreaParam;
namespace Strings = GameData::StringTable;
namespace Message = GameData::Message;
namespace Particle = QFGLib::Particle;

// A field put in front of text would move VT_TEXT from 6 to 8, and files already written would
// then be read through the wrong slot.
FIELD_NUMBER(Common::LocalizedString, VT_CODE, 0);
FIELD_NUMBER(Common::LocalizedString, VT_TEXT, 1);
FIELD_NUMBER(GameData::MorvilIndexEntry, VT_ID, 0);
FIELD_NUMBER(GameData::MorvilIndexEntry, VT_NUMBER, 1);
// The two vectors are told apart only by their slots, so swapping them in the schema would make
// ids be read as weights.
FIELD_NUMBER(GameData::MorvilRateData, VT_IDS, 0);
FIELD_NUMBER(GameData::MorvilRateData, VT_WEIGHTS, 1);

FIELD_NUMBER(Morvil::Root, VT_ENTRIES, 0);
// Without explicit ids, FlatBuffers numbers fields in the order the schema declares them. A new
// field therefore belongs after mutationHint, whose slot is 4 + 2 * 12 = 28; put in anywhere
// earlier it shifts every slot behind it.
FIELD_NUMBER(Morvil::MorvilEntry, VT_ID, 0);
FIELD_NUMBER(Morvil::MorvilEntry, VT_KIND, 1);
FIELD_NUMBER(Morvil::MorvilEntry, VT_SOWSSPORES, 2);
FIELD_NUMBER(Morvil::MorvilEntry, VT_DRPOINTS, 3);
FIELD_NUMBER(Morvil::MorvilEntry, VT_NUTRIENTS, 4);
FIELD_NUMBER(Morvil::MorvilEntry, VT_RARITY, 5);
FIELD_NUMBER(Morvil::MorvilEntry, VT_ADULTSCALE, 6);
FIELD_NUMBER(Morvil::MorvilEntry, VT_THRESHOLD, 7);
FIELD_NUMBER(Morvil::MorvilEntry, VT_MUTATION, 8);
FIELD_NUMBER(Morvil::MorvilEntry, VT_NAME, 9);
FIELD_NUMBER(Morvil::MorvilEntry, VT_MEMO1, 10);
FIELD_NUMBER(Morvil::MorvilEntry, VT_MEMO2, 11);
FIELD_NUMBER(Morvil::MorvilEntry, VT_MUTATIONHINT, 12);
// All six stages share the type uint8_t, so the type checks further down would still pass if two
// of them changed places. These numbers are what pins their order.
FIELD_NUMBER(Morvil::SurveyThreshold, VT_STAGE1, 0);
FIELD_NUMBER(Morvil::SurveyThreshold, VT_STAGE2, 1);
FIELD_NUMBER(Morvil::SurveyThreshold, VT_STAGE3, 2);
FIELD_NUMBER(Morvil::SurveyThreshold, VT_STAGE4, 3);
FIELD_NUMBER(Morvil::SurveyThreshold, VT_STAGE5, 4);
FIELD_NUMBER(Morvil::SurveyThreshold, VT_STAGE6, 5);
FIELD_NUMBER(Morvil::Mutation, VT_TARGETID, 0);
FIELD_NUMBER(Morvil::Mutation, VT_SLOTKIND, 1);

FIELD_NUMBER(Rank::Root, VT_RANKS, 0);
FIELD_NUMBER(Rank::Root, VT_ZVKINDEX, 1);
// The table's fields differ in kind, so a shifted slot here would have a number read as an offset
// or the other way round.
FIELD_NUMBER(Rank::RankEntry, VT_ZVKRATEBONUS, 0);
FIELD_NUMBER(Rank::RankEntry, VT_AWARDSTOADVANCE, 1);
FIELD_NUMBER(Rank::RankEntry, VT_ZVKRATEDATA, 2);
FIELD_NUMBER(Rank::RankEntry, VT_TITLE, 3);

FIELD_NUMBER(AreaList::Root, VT_ENTRIES, 0);
FIELD_NUMBER(AreaList::SurveyAreaEntry, VT_ID, 0);
FIELD_NUMBER(AreaList::SurveyAreaEntry, VT_REQUIREDDRRANK, 1);
FIELD_NUMBER(AreaList::SurveyAreaEntry, VT_PRICE, 2);
FIELD_NUMBER(AreaList::SurveyAreaEntry, VT_NAME, 3);
// Number 4 is not asserted, yet it still takes up a slot: mapPosition stands at 4 + 2 * 5 = 14,
// not at 12. Closing the gap in the schema would break this line.
FIELD_NUMBER(AreaList::SurveyAreaEntry, VT_MAPPOSITION, 5);

// The checks on this root start at number 1, so indexPrefix is at byte 6. Whatever holds number 0
// has to keep its place, or all five fields below move down by 2.
FIELD_NUMBER(Area::Root, VT_INDEXPREFIX, 1);
FIELD_NUMBER(Area::Root, VT_WEATHERS, 2);
FIELD_NUMBER(Area::Root, VT_LEVELS, 3);
FIELD_NUMBER(Area::Root, VT_SLOTS, 4);
FIELD_NUMBER(Area::Root, VT_INDEX, 5);
FIELD_NUMBER(Area::WeatherEntry, VT_NAME, 0);
FIELD_NUMBER(Area::WeatherEntry, VT_ARTWORKFILE, 1);
FIELD_NUMBER(Area::WeatherEntry, VT_ARTWORKANIMATION, 2);
FIELD_NUMBER(Area::LevelEntry, VT_ENVIRONMENTS, 0);
FIELD_NUMBER(Area::LevelEntry, VT_RARERATEDATA, 1);
FIELD_NUMBER(Area::LevelEntry, VT_LEVELUP, 2);
// Both slots can be absent from a given buffer, since FlatBuffers marks a field that was not
// written with a 0 in the vtable; the number stays reserved all the same.
FIELD_NUMBER(Area::LevelUp, VT_NUTRIENTSTONEXTLEVEL, 0);
FIELD_NUMBER(Area::LevelUp, VT_KEYMORVILID, 1);
FIELD_NUMBER(Area::SlotEntry, VT_NODENAME, 0);
FIELD_NUMBER(Area::SlotEntry, VT_GROUP, 1);
FIELD_NUMBER(Area::SlotEntry, VT_SLOTKIND, 2);
FIELD_NUMBER(Area::SlotEntry, VT_LOOKS, 3);
FIELD_NUMBER(Area::SlotWeather, VT_LABEL, 0);
FIELD_NUMBER(Area::SlotWeather, VT_COLOR, 1);

FIELD_NUMBER(Strings::Root, VT_ENTRIES, 0);
FIELD_NUMBER(Strings::StringEntry, VT_KEY, 0);
FIELD_NUMBER(Strings::StringEntry, VT_TEXTS, 1);

FIELD_NUMBER(Message::Root, VT_ENTRIES, 0);
FIELD_NUMBER(Message::MessageEntry, VT_TYPE, 0);
FIELD_NUMBER(Message::MessageEntry, VT_KEY, 1);
FIELD_NUMBER(Message::MessageEntry, VT_PAGES, 2);
FIELD_NUMBER(Message::PageEntry, VT_TOPIMAGE, 0);
FIELD_NUMBER(Message::PageEntry, VT_BOTTOMIMAGE, 1);
FIELD_NUMBER(Message::PageEntry, VT_TEXT, 2);

FIELD_NUMBER(GameData::Effect::EffectList, VT_ENTRIES, 0);
FIELD_NUMBER(GameData::Effect::EffectListEntry, VT_NAME, 0);
FIELD_NUMBER(GameData::Effect::EffectListEntry, VT_KIND, 1);
FIELD_NUMBER(GameData::Effect::EffectListEntry, VT_PATH, 2);
FIELD_NUMBER(GameData::Effect::EffectListEntry, VT_POSITION_TYPE, 3);

FIELD_NUMBER(Particle::ParticleEffectTexture, VT_FILE, 0);
FIELD_NUMBER(Particle::ParticleEffectTexture, VT_RECT, 1);
// The numbers run without a gap from 0 to 28, so the last slot is 4 + 2 * 28 = 60. Each _VAR field
// comes directly after the field it is named for. Gravity has no such partner, which is why the
// pairs start on even numbers before it and on odd ones after it.
FIELD_NUMBER(Particle::ParticleEffectData, VT_TEXTURE, 0);
FIELD_NUMBER(Particle::ParticleEffectData, VT_TOTAL_PARTICLES, 1);
FIELD_NUMBER(Particle::ParticleEffectData, VT_EMISSION_RATE, 2);
FIELD_NUMBER(Particle::ParticleEffectData, VT_DURATION, 3);
FIELD_NUMBER(Particle::ParticleEffectData, VT_LIFE, 4);
FIELD_NUMBER(Particle::ParticleEffectData, VT_LIFE_VAR, 5);
FIELD_NUMBER(Particle::ParticleEffectData, VT_POSITION, 6);
FIELD_NUMBER(Particle::ParticleEffectData, VT_POSITION_VAR, 7);
FIELD_NUMBER(Particle::ParticleEffectData, VT_SPEED, 8);
FIELD_NUMBER(Particle::ParticleEffectData, VT_SPEED_VAR, 9);
FIELD_NUMBER(Particle::ParticleEffectData, VT_ANGLE, 10);
FIELD_NUMBER(Particle::ParticleEffectData, VT_ANGLE_VAR, 11);
FIELD_NUMBER(Particle::ParticleEffectData, VT_START_SPIN, 12);
FIELD_NUMBER(Particle::ParticleEffectData, VT_START_SPIN_VAR, 13);
FIELD_NUMBER(Particle::ParticleEffectData, VT_END_SPIN, 14);
FIELD_NUMBER(Particle::ParticleEffectData, VT_END_SPIN_VAR, 15);
FIELD_NUMBER(Particle::ParticleEffectData, VT_GRAVITY, 16);
FIELD_NUMBER(Particle::ParticleEffectData, VT_TANGENTIAL_ACCEL, 17);
FIELD_NUMBER(Particle::ParticleEffectData, VT_TANGENTIAL_ACCEL_VAR, 18);
FIELD_NUMBER(Particle::ParticleEffectData, VT_START_SIZE, 19);
FIELD_NUMBER(Particle::ParticleEffectData, VT_START_SIZE_VAR, 20);
FIELD_NUMBER(Particle::ParticleEffectData, VT_END_SIZE, 21);
FIELD_NUMBER(Particle::ParticleEffectData, VT_END_SIZE_VAR, 22);
FIELD_NUMBER(Particle::ParticleEffectData, VT_START_COLOR, 23);
FIELD_NUMBER(Particle::ParticleEffectData, VT_START_COLOR_VAR, 24);
FIELD_NUMBER(Particle::ParticleEffectData, VT_END_COLOR, 25);
FIELD_NUMBER(Particle::ParticleEffectData, VT_END_COLOR_VAR, 26);
FIELD_NUMBER(Particle::ParticleEffectData, VT_ROTATION_IS_DIR, 27);
FIELD_NUMBER(Particle::ParticleEffectData, VT_BLEND_ADDITIVE, 28);

#undef FIELD_NUMBER

// The formats also fix the width and signedness of every scalar field: a wider or narrower type reads
// other bytes of the same files.
#define FIELD_TYPE(Table, accessor, Type)                                                \
  static_assert(std::is_same_v<decltype(std::declval<const Table&>().accessor()), Type>, \
                #Table "::" #accessor " is " #Type)

// The comparison is exact: uint32_t and int32_t have the same width but still fail it. The
// accessor is only named inside decltype and never runs, so no buffer is needed.
FIELD_TYPE(GameData::MorvilIndexEntry, id, uint32_t);
FIELD_TYPE(GameData::MorvilIndexEntry, number, uint32_t);
// For a vector the element type sets the stride. If weights became a vector of uint32_t, two
// neighbouring 16-bit weights would be read as one number.
FIELD_TYPE(GameData::MorvilRateData, ids, const flatbuffers::Vector<uint32_t>*);
FIELD_TYPE(GameData::MorvilRateData, weights, const flatbuffers::Vector<uint16_t>*);

FIELD_TYPE(Morvil::MorvilEntry, id, uint32_t);
// The accessor has to return a plain int8_t. Declaring the field as an enum in the schema would
// keep the byte but change the returned type, and this line would fail.
FIELD_TYPE(Morvil::MorvilEntry, kind, int8_t);
FIELD_TYPE(Morvil::MorvilEntry, sowsSpores, bool);
FIELD_TYPE(Morvil::MorvilEntry, drPoints, uint16_t);
FIELD_TYPE(Morvil::MorvilEntry, nutrients, uint16_t);
FIELD_TYPE(Morvil::MorvilEntry, rarity, uint16_t);
FIELD_TYPE(Morvil::MorvilEntry, adultScale, float);
FIELD_TYPE(Morvil::SurveyThreshold, stage1, uint8_t);
FIELD_TYPE(Morvil::SurveyThreshold, stage2, uint8_t);
FIELD_TYPE(Morvil::SurveyThreshold, stage3, uint8_t);
FIELD_TYPE(Morvil::SurveyThreshold, stage4, uint8_t);
FIELD_TYPE(Morvil::SurveyThreshold, stage5, uint8_t);
FIELD_TYPE(Morvil::SurveyThreshold, stage6, uint8_t);
// Both fields are signed, unlike the uint32_t id of MorvilEntry, so a negative value stays
// negative when read.
FIELD_TYPE(Morvil::Mutation, targetId, int32_t);
FIELD_TYPE(Morvil::Mutation, slotKind, int32_t);

FIELD_TYPE(Rank::RankEntry, zvkRateBonus, int32_t);
FIELD_TYPE(Rank::RankEntry, awardsToAdvance, uint32_t);

FIELD_TYPE(AreaList::SurveyAreaEntry, id, uint32_t);
FIELD_TYPE(AreaList::SurveyAreaEntry, requiredDrRank, uint32_t);
FIELD_TYPE(AreaList::SurveyAreaEntry, price, uint32_t);
// MapPosition is a struct, which has no vtable; its member offsets are checked at run time in the
// test at the end.
FIELD_TYPE(AreaList::MapPosition, x, int32_t);
FIELD_TYPE(AreaList::MapPosition, y, int32_t);

FIELD_TYPE(Area::LevelUp, nutrientsToNextLevel, uint32_t);
// Optional is what FlatBuffers returns for a scalar whose default is null, so an absent key id can
// be told from a stored 0. With an ordinary default the accessor would return a bare uint32_t.
FIELD_TYPE(Area::LevelUp, keyMorvilId, flatbuffers::Optional<uint32_t>);
FIELD_TYPE(Area::SlotEntry, group, uint8_t);
FIELD_TYPE(Area::SlotEntry, slotKind, uint32_t);
FIELD_TYPE(Area::EnvParam, nutrition, float);
FIELD_TYPE(Area::EnvParam, rareRate, int32_t);
FIELD_TYPE(Area::EnvParam, zvkRate, int32_t);
FIELD_TYPE(Area::EnvParam, dryingStart, float);
FIELD_TYPE(Area::EnvParam, dryingInterval, float);
FIELD_TYPE(Area::EnvParam, moldRate, int32_t);
FIELD_TYPE(Area::EnvParam, weatherWeight, uint32_t);
FIELD_TYPE(Area::SlotColor, red, uint8_t);
FIELD_TYPE(Area::SlotColor, green, uint8_t);
FIELD_TYPE(Area::SlotColor, blue, uint8_t);

#undef FIELD_TYPE

// Reads a T from any byte offset. Copying with memcpy avoids the alignment and aliasing rules a
// cast pointer would break, and needs a trivially copyable T. Nothing checks the range, so the
// caller must keep offset + sizeof(T) within the object. FlatBuffers stores scalars little-endian
// and this reads in host order, so the expectations assume a little-endian host.
template <typename T>
T at(const void* bytes, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, sizeof value);
  return value;
}

// Structs are stored inline and found by offset alone, so a reordered member would be misread
// without any error. The members of each struct get different values to make a swap show.
TEST(SchemaLayoutTest, StructsKeepTheirByteLayout) {
  const Area::EnvParam env(1.5f, 2, 3, 4.5f, 5.5f, 6, 7u);
  // Seven members of 4 bytes give 28 with no padding. The size is asserted first so that no read
  // below can run past the end.
  ASSERT_EQ(sizeof env, 28u);
  EXPECT_EQ(at<float>(&env, 0), 1.5f);
  EXPECT_EQ(at<int32_t>(&env, 4), 2);
  EXPECT_EQ(at<int32_t>(&env, 8), 3);
  EXPECT_EQ(at<float>(&env, 12), 4.5f);
  EXPECT_EQ(at<float>(&env, 16), 5.5f);
  EXPECT_EQ(at<int32_t>(&env, 20), 6);
  EXPECT_EQ(at<uint32_t>(&env, 24), 7u);

  // The negative x also shows that the sign survives storage.
  const AreaList::MapPosition position(-3, 9);
  ASSERT_EQ(sizeof position, 8u);
  EXPECT_EQ(at<int32_t>(&position, 0), -3);
  EXPECT_EQ(at<int32_t>(&position, 4), 9);

  const Area::SlotColor color(10, 20, 30);
  // Three single bytes need no padding, so the size is 3 and not 4.
  ASSERT_EQ(sizeof color, 3u);
  EXPECT_EQ(at<uint8_t>(&color, 0), 10);
  EXPECT_EQ(at<uint8_t>(&color, 1), 20);
  EXPECT_EQ(at<uint8_t>(&color, 2), 30);

  const Particle::EffectRect rect(1, 2, 3, 4);
  ASSERT_EQ(sizeof rect, 16u);
  EXPECT_EQ(at<float>(&rect, 0), 1.0f);
  // The third float starts at 2 * 4 = 8.
  EXPECT_EQ(at<float>(&rect, 8), 3.0f);
  const Particle::EffectColor rgba(0.1f, 0.2f, 0.3f, 0.4f);
  ASSERT_EQ(sizeof rgba, 16u);
  // Exact equality works because the same float literal is stored and copied back, with no
  // arithmetic between.
  EXPECT_EQ(at<float>(&rgba, 0), 0.1f);
  EXPECT_EQ(at<float>(&rgba, 12), 0.4f);
  ASSERT_EQ(sizeof(Particle::EffectPoint), 8u);
}

}  // namespace
