/*
 * Checks how a GameState is written as a msgpack image and read back: exact bytes, tolerance for
 * shorter or longer bodies, error codes, and the side effects of a load. The usual path saves the
 * fixture's state, splits the image into body elements and a tail of tagged blocks, swaps a piece,
 * rebuilds the image and loads it into the same state. The language manager, sound target and
 * event queue outlive a single test, so they have to be put in a known condition around it. Row
 * names count elements from 1, while indexes into elements count from 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/DebugAidState.h"
#include "data/GameStateHeader.h"
#include "data/LocalizeManager.h"
#include "data/PreferencesState.h"
#include "tests/data/StateImages.h"
#include "tests/data/StateTestSupport.h"

namespace {

using namespace stateimages;
using statetest::GameStateTest;

// Both setters append to one list, so a test can check the order of the calls as well as their
// values. std::to_string writes six decimals, which is why 0.25f is recorded as "bgm 0.250000".
struct RecordingVolumes final : PreferencesState::SoundVolumeTarget {
  void setBgmVolume(float v) override { calls.push_back("bgm " + std::to_string(v)); }
  void setSeVolume(float v) override { calls.push_back("se " + std::to_string(v)); }
  std::vector<std::string> calls;
};

// Puts one space between bytes and none at the ends, to match the expected strings exactly. Empty
// input gives an empty string.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Reading each byte as unsigned char keeps both indexes within the 16 digits: 0xDC gives 13 and
  // 12, so "DC". With a signed char the shifted value could be negative and index before the
  // table.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The image must hold at least GameStateHeader::Size bytes. On a shorter one the unsigned
// subtraction would wrap round to a huge length.
std::string bodyOf(const Bytes& image) {
  return std::string(reinterpret_cast<const char*>(image.data()) + GameStateHeader::Size,
                     image.size() - GameStateHeader::Size);
}

// Starts each test with the Device language and a recording sound target, so whatever a load does
// to either of them can be seen.
class CodecTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    PreferencesState::setSoundVolumeTarget(&volumes_);
  }
  void TearDown() override {
    // The target is a raw pointer to a member of this fixture, so it is cleared while the fixture
    // still exists. Left in place, a load in some later test could call into a destroyed object.
    PreferencesState::setSoundVolumeTarget(nullptr);
    // The language manager is a singleton, so a test that ends on Zhtw would otherwise pass that
    // setting on to the next one.
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    GameStateTest::TearDown();
  }

  // Returns the codec's result code, with 0 for success. The empty last argument means that no
  // block tags are skipped.
  uint32_t load(const Bytes& image) { return state().deserialize(image.data(), image.size(), {}); }
  PreferencesState& prefs() {
    // The cast holds because the block is looked up by the tag of the very type it is cast to. The
    // state keeps ownership, and the block must be registered, since the result is dereferenced
    // unchecked.
    return *static_cast<PreferencesState*>(state().getExtraState(PreferencesState::Tag).get());
  }
  DebugAidState& debug() { return *static_cast<DebugAidState*>(state().getExtraState(DebugAidState::Tag).get()); }
  // A fresh state's body, element by element.
  Body freshBody() { return splitImage(saveImage(state())); }
  // Samples three defaults instead of comparing the whole state: no points, the single starting
  // area and rank 1.
  bool looksFresh() { return state().drPoint == 0 && state().surveyAreaStates.size() == 1 && state().drRank == 1; }

  RecordingVolumes volumes_;
};

// Pins the whole body of a new state. DC 00 1D opens an array of 29 elements, and after it come
// two pairs of tag and block, DebugAidState before PreferencesState. A changed default, field
// order or integer width shows up here as a difference in the bytes.
TEST_F(CodecTest, FreshBodyGoldenBytes) {
  const Bytes image = saveImage(state());
  // CE marks a 32-bit unsigned integer, and 0x5EB76E30 is 1589079600 seconds. It fills both
  // element 8 and element 24, the last update and the first open date.
  const std::string t = "CE 5E B7 6E 30";  // construction time, 2020-05-10 03:00 UTC
  const std::string expected = "DC 00 1D 01 81 01 96 01 00 00 01 00 80 80 01 01 00 00 " + t +
                               " 90 92 CA 00 00 00 00 00 92 00 CA 00 00 00 00 91 90 A0 00 00 80"
                               " 92 00 00 92 00 00 94 00 00 00 00 91 91 CF 00 00 01 00 00 00 00 00"
                               " 91 90 00 00 " +
                               t +
                               " 91 00 92 00 C2 91 91 90 91 90 94 C3 00 00 C2"
                               " CE 53 41 42 44 95 01 FF FF FF C2"
                               " CE 53 46 52 50 93 CA 3F 00 00 00 CA 3F 00 00 00 00";
  EXPECT_EQ(hex(bodyOf(image)), expected);
  const GameStateHeader header = GameStateHeader::fromBytes(image.data());
  // The count goes up as part of saving, so the first image of a new state already carries 1.
  EXPECT_EQ(header.serializeCount, 1u);
  // Writing 64 as a plain number pins the header length separately from GameStateHeader::Size,
  // which bodyOf uses.
  EXPECT_EQ(header.bodyLength, image.size() - 64);
}

// Neighbouring members get different values, so a swapped pair produces wrong bytes. The values
// also cross msgpack's size classes: 4 takes a single byte, 300 becomes CD 01 2C and -200 becomes
// D1 FF 38.
TEST_F(CodecTest, EachMemberLandsInItsElement) {
  GameState& s = state();
  s.surveyAreaId = 2;
  s.drRank = 3;
  s.weather = 4;
  s.updateDayDate = -5;
  s.lastUpdateDate = 6;
  s.playerName = "abc";
  s.reservedValue = 14;
  s.drPoint = 300;
  s.figureMorvil = {17, 1};
  s.favoriteMorvil = {18, 2};
  s.moldSpawnCount = 22;
  s.replantModeCount = 23;
  s.firstOpenDate = -24;
  s.shelfParam.lastShelfIndex = -25;
  // The leading 999 has no place in the image: element 29 is an array of four that starts with C2,
  // the false that follows it.
  s.statisticsData = {999, false, 29, 70000, true};
  s.foodProperties = {120.0f, 2};  // integral floats stay float 32
  s.dryerProperties = {1, -1.0f};
  SurveyAreaState area(1);
  area.flags = SurveyAreaState::Medal | SurveyAreaState::Trophy;
  area.visits = 10000000;
  area.level = 2;
  area.morvilHarvestStates[1102] = {0, 7};
  s.surveyAreaStates = {{1, area}};
  s.morvilSurveyStates[1102] = MorvilSurveyState(1102);
  s.morvilSurveyStates[1102].flags = 0x81;
  s.morvilSurveyStates[1102].count = 70000;
  s.morvilSurveyStates[1102].surveyProgress = 5;
  s.morvilStates = {{3, 1102, 1101, -1, 2, 0.5f, 1.0f}};
  s.moldManagerProperties.molds = {{1, -2, 300, 5}};
  s.zvkHarvestAreas = {{9001, 3}};
  s.jiiOtasukeParam = {-200, 3, 1589079600, 100000000};
  EventQueue::getInstance()->registerEventType("lv", [](EventQueue&, const auto&) { return true; });
  EventQueue::getInstance()->enqueue("lv", {"3", "x"}, true);
  // freshBody saves the state as it stands at the call, so this body holds the values set above
  // and not the defaults.
  const Body body = freshBody();
  struct Row {
    size_t element;  // 1-based, as the format numbers them
    std::string bytes;
  } rows[] = {{4, "02"},
              {5, "03"},
              {6, "04"},
              {7, "FB"},
              {8, "06"},
              {13, "A3 61 62 63"},
              {14, "0E"},
              {15, "CD 01 2C"},
              {17, "92 11 01"},
              {18, "92 12 02"},
              {10, "92 CA 42 F0 00 00 02"},
              {11, "92 01 CA BF 80 00 00"},
              {22, "16"},
              {23, "17"},
              {24, "E8"},
              {25, "91 E7"},
              {29, "94 C2 1D CE 00 01 11 70 C3"},
              {2, "81 01 96 01 03 CE 00 98 96 80 02 00 81 CD 04 4E 92 00 07"},
              {3, "81 CD 04 4E 94 CD 04 4E CC 81 CE 00 01 11 70 05"},
              {9, "91 97 03 CD 04 4E CD 04 4D FF 02 CA 3F 00 00 00 CA 3F 80 00 00"},
              {12, "91 91 94 01 FE CD 01 2C 05"},
              {16, "81 CD 23 29 03"},
              {19, "94 D1 FF 38 03 CE 5E B7 6E 30 CE 05 F5 E1 00"},
              {21, "91 91 92 A2 6C 76 92 A1 33 A1 78"}};
  // This has to stop the test on failure, because the loop below indexes up to element 29 without
  // a check of its own.
  ASSERT_EQ(body.elements.size(), 29u);
  for (const Row& row : rows) EXPECT_EQ(hex(body.elements[row.element - 1]), row.bytes) << "element " << row.element;
}

// Leaves out serializeCount and the event queue, which the round-trip test checks separately.
// Statistics are compared field by field because lastDayCountDate is not saved, so comparing the
// whole struct would also compare a value that the image cannot restore.
void expectSameSaved(const GameState& a, const GameState& b) {
  EXPECT_EQ(a.surveyAreaStates, b.surveyAreaStates);
  EXPECT_EQ(a.morvilSurveyStates, b.morvilSurveyStates);
  EXPECT_EQ(a.surveyAreaId, b.surveyAreaId);
  EXPECT_EQ(a.drRank, b.drRank);
  EXPECT_EQ(a.weather, b.weather);
  EXPECT_EQ(a.updateDayDate, b.updateDayDate);
  EXPECT_EQ(a.lastUpdateDate, b.lastUpdateDate);
  EXPECT_EQ(a.morvilStates, b.morvilStates);
  EXPECT_EQ(a.foodProperties, b.foodProperties);
  EXPECT_EQ(a.dryerProperties, b.dryerProperties);
  EXPECT_EQ(a.moldManagerProperties, b.moldManagerProperties);
  EXPECT_EQ(a.playerName, b.playerName);
  EXPECT_EQ(a.reservedValue, b.reservedValue);
  EXPECT_EQ(a.drPoint, b.drPoint);
  EXPECT_EQ(a.zvkHarvestAreas, b.zvkHarvestAreas);
  EXPECT_EQ(a.figureMorvil, b.figureMorvil);
  EXPECT_EQ(a.favoriteMorvil, b.favoriteMorvil);
  EXPECT_EQ(a.jiiOtasukeParam, b.jiiOtasukeParam);
  EXPECT_EQ(a.commonFlags, b.commonFlags);
  EXPECT_EQ(a.moldSpawnCount, b.moldSpawnCount);
  EXPECT_EQ(a.replantModeCount, b.replantModeCount);
  EXPECT_EQ(a.firstOpenDate, b.firstOpenDate);
  EXPECT_EQ(a.shelfParam, b.shelfParam);
  EXPECT_EQ(a.bizarreAreaParam, b.bizarreAreaParam);
  EXPECT_EQ(a.surveyReportParam, b.surveyReportParam);
  EXPECT_EQ(a.reservedIds, b.reservedIds);
  EXPECT_EQ(a.statisticsData.isEnabled, b.statisticsData.isEnabled);
  EXPECT_EQ(a.statisticsData.bootCount, b.statisticsData.bootCount);
  EXPECT_EQ(a.statisticsData.dayCount, b.statisticsData.dayCount);
  EXPECT_EQ(a.statisticsData.isDayTwoEventSent, b.statisticsData.isDayTwoEventSent);
}

TEST_F(CodecTest, EveryMemberAndBothBlocksRoundTrip) {
  buildLateGame(state());
  prefs().bgmVolume = 0.25f;
  prefs().seVolume = 1.0f;
  // The language is set on the manager and not on the preferences block. Finding langType 2 after
  // the load shows that the save took it from there.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  debug().timeScale = 60;
  debug().rareRate = -300;
  debug().zvkRate = 1024;
  debug().bannerMode = 0;
  debug().displayStats = true;
  const Bytes image = saveImage(state());
  const uint64_t count = state().serializeCount;

  // The load overwrites state(), so a second state filled by the same builder serves as the
  // reference.
  GameState expected;
  buildLateGame(expected);
  // Moves away from Zhtw before loading, so that finding Zhtw afterwards proves the load applied
  // it.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
  ASSERT_EQ(load(image), 0u);
  expectSameSaved(state(), expected);
  // The count comes back from the image and loading does not raise it. lastDayCountDate is not in
  // the image, so it ends at 0.
  EXPECT_EQ(state().serializeCount, count);
  EXPECT_EQ(state().statisticsData.lastDayCountDate, 0);

  EXPECT_FLOAT_EQ(prefs().bgmVolume, 0.25f);
  EXPECT_FLOAT_EQ(prefs().seVolume, 1.0f);
  EXPECT_EQ(prefs().langType, 2);
  EXPECT_EQ(LocalizeManager::getInstance()->getLangType(), LocalizeManager::LangType::Zhtw);
  EXPECT_EQ(volumes_.calls, (std::vector<std::string>{"bgm 0.250000", "se 1.000000"}));
  EXPECT_EQ(debug().timeScale, 60);
  EXPECT_EQ(debug().rareRate, -300);
  EXPECT_EQ(debug().zvkRate, 1024);
  EXPECT_EQ(debug().bannerMode, 0);
  EXPECT_TRUE(debug().displayStats);

  // The queued events came back to the queue, persistent, in order.
  EventQueue::EventQueueSerializedData events;
  EventQueue::getInstance()->serialize(events);
  // Checking the size first keeps the access to entry 19 in range.
  ASSERT_EQ(events.entries.size(), 20u);
  EXPECT_EQ(events.entries[19].arguments, (std::vector<std::string>{"Award", "Medal", "19"}));
}

// Each row must load with code 0. Missing trailing values take defaults, surplus ones are ignored,
// and a few types are converted. The rows load one after another into the same state, so they also
// rely on a load not keeping values from the one before.
TEST_F(CodecTest, LenientReadingOfOlderAndNewerBodies) {
  state().drPoint = 55;
  const Body written = freshBody();

  struct Row {
    const char* what;
    std::function<void(Body&)> edit;
    std::function<void(GameState&)> check;
  };
  const std::vector<Row> rows = {
      {"24 elements: the rest stay fresh", [](Body& b) { b.elements.resize(24); },
       [](GameState& s) {
         // drPoint is element 15 and survives the cut. The reserved ids (28) and statistics (29)
         // are dropped with the last five elements, so they must show their defaults.
         EXPECT_EQ(s.drPoint, 55u);
         EXPECT_TRUE(s.statisticsData.isEnabled);
         EXPECT_TRUE(s.reservedIds.empty());
       }},
      {"extra trailing elements are ignored",
       [](Body& b) {
         b.elements.push_back(packed([](auto& p) { p.pack("future"); }));
         b.elements.push_back(packed([](auto& p) { p.pack_map(0); }));
       },
       [](GameState& s) { EXPECT_EQ(s.drPoint, 55u); }},
      {"short records take their defaults",
       [](Body& b) {
         b.elements[1] = packed([](auto& p) {
           p.pack_map(2);
           p.pack(7u);
           // The record for area 7 holds nothing but its id. The fields left out become the flags
           // New and Locked and level 1, not zeros.
           p.pack_array(1);
           p.pack(7u);
           p.pack(1u);
           p.pack_array(6);
           // These five numbers and the map after them are the six values announced by
           // pack_array(6). The map holds a harvest record with no values at all, which must
           // become {1, 0}.
           for (uint32_t v : {1u, 0u, 0u, 1u, 0u}) p.pack(v);
           p.pack_map(1);
           p.pack(1102u);
           p.pack_array(0);
         });
         b.elements[2] = packed([](auto& p) {
           p.pack_map(1);
           p.pack(1102u);
           p.pack_array(1);
           p.pack(1102u);
         });
       },
       [](GameState& s) {
         ASSERT_EQ(s.surveyAreaStates.size(), 2u);
         const SurveyAreaState& seven = s.surveyAreaStates.at(7);
         EXPECT_EQ(seven.flags, SurveyAreaState::New | SurveyAreaState::Locked);
         EXPECT_EQ(seven.level, 1u);
         EXPECT_EQ(s.surveyAreaStates.at(1).morvilHarvestStates.at(1102), (SurveyAreaState::MorvilHarvestState{1, 0}));
         const MorvilSurveyState& survey = s.morvilSurveyStates.at(1102);
         EXPECT_EQ(survey.flags, 0u);
         EXPECT_EQ(survey.count, 0u);
         EXPECT_EQ(survey.surveyProgress, 0);
       }},
      {"the saved map replaces area 1, and the current area gets a new record",
       [](Body& b) {
         // The saved map names area 4 alone, while element 4 below makes area 3 the current one.
         b.elements[1] = packed([](auto& p) {
           p.pack_map(1);
           p.pack(4u);
           p.pack_array(2);
           p.pack(4u);
           p.pack(0u);
         });
         b.elements[3] = packed([](auto& p) { p.pack(3u); });
       },
       [](GameState& s) {
         // The two areas are 4 and 3. The default area 1 is not merged into a saved map, and area
         // 3 is created because the current area needs a record.
         ASSERT_EQ(s.surveyAreaStates.size(), 2u);
         EXPECT_EQ(s.surveyAreaStates.count(4), 1u);
         ASSERT_NE(s.getSurveyAreaState(3), nullptr);
         EXPECT_EQ(s.getSurveyAreaState(3)->level, 1u);
         EXPECT_TRUE(s.getSurveyAreaState(3)->morvilHarvestStates.empty());
       }},
      {"a repeated key reads into the same record, later values win",
       [](Body& b) {
         b.elements[2] = packed([](auto& p) {
           p.pack_map(2);
           p.pack(1102u);
           // The first record sets flags 8 and count 30. The second stops after flags 16, so the
           // flags are replaced while the count stays at 30.
           p.pack_array(3);
           p.pack(1102u);
           p.pack(8u);
           p.pack(30u);
           p.pack(1102u);
           p.pack_array(2);
           p.pack(1102u);
           p.pack(16u);
         });
       },
       [](GameState& s) {
         const MorvilSurveyState& survey = s.morvilSurveyStates.at(1102);
         EXPECT_EQ(survey.flags, 16u);
         EXPECT_EQ(survey.count, 30u);
       }},
      {"a stage above 6 reads as 6",
       [](Body& b) {
         b.elements[2] = packed([](auto& p) {
           p.pack_map(1);
           p.pack(1102u);
           // The fourth value is the stage. 200 is lowered to 6 and the load still succeeds,
           // whereas a value of the wrong type would fail it.
           p.pack_array(4);
           for (uint32_t v : {1102u, 0u, 5u, 200u}) p.pack(v);
         });
       },
       [](GameState& s) { EXPECT_EQ(s.morvilSurveyStates.at(1102).surveyProgress, 6); }},
      {"short list entries keep zero values",
       [](Body& b) {
         // One record has two values and the other none. The empty one still counts as an entry,
         // so the list keeps its length and order.
         b.elements[8] = packed([](auto& p) {
           p.pack_array(2);
           p.pack_array(2);
           p.pack(4);
           p.pack(1102);
           p.pack_array(0);
         });
         b.elements[20] = packed([](auto& p) {
           // Three nested arrays of one item each: the queue data, its list of entries, and an
           // entry that has a name but no arguments.
           p.pack_array(1);
           p.pack_array(1);
           p.pack_array(1);
           p.pack("Tutorial");
         });
       },
       [](GameState& s) {
         ASSERT_EQ(s.morvilStates.size(), 2u);
         EXPECT_EQ(s.morvilStates[0], (MorvilState{4, 1102, 0, 0, 0, 0.0f, 0.0f}));
         EXPECT_EQ(s.morvilStates[1], MorvilState{});
         EXPECT_EQ(s.eventQueueData.entries.at(0).name, "Tutorial");
         EXPECT_TRUE(s.eventQueueData.entries.at(0).arguments.empty());
       }},
      {"floats accept integers and doubles, strings accept bin",
       [](Body& b) {
         b.elements[9] = packed([](auto& p) {
           // An integer 3 in a float field is read as 3.0f, and the double 2.5 in the next element
           // is narrowed to 2.5f. Numbers are the limit of this tolerance: a string in a number
           // field is an error.
           p.pack_array(2);
           p.pack(3);
           p.pack(1);
         });
         b.elements[10] = packed([](auto& p) {
           p.pack_array(2);
           p.pack(1u);
           p.pack(2.5);
         });
         b.elements[12] = packed([](auto& p) {
           p.pack_bin(3);
           p.pack_bin_body("xyz", 3);
         });
       },
       [](GameState& s) {
         EXPECT_EQ(s.foodProperties, (FoodProperties{3.0f, 1}));
         EXPECT_EQ(s.dryerProperties, (DryerProperties{1, 2.5f}));
         EXPECT_EQ(s.playerName, "xyz");
       }},
      {"an unknown tag before PRFS is skipped",
       [](Body& b) {
         b.tail = packed([](auto& p) {
           // The reader has to step over the whole object after an unknown tag, here a map with an
           // array inside it. Stepping over too little would make it take part of that map for the
           // next tag.
           p.pack(0x4B4E4E55u);
           p.pack_map(1);
           p.pack("x");
           p.pack_array(0);
           p.pack(PreferencesState::Tag);
           p.pack_array(3);
           p.pack(0.75f);
           p.pack(0.125f);
           p.pack(3);
         });
       },
       [](GameState& s) {
         auto* prefs = static_cast<PreferencesState*>(s.getExtraState(PreferencesState::Tag).get());
         EXPECT_FLOAT_EQ(prefs->bgmVolume, 0.75f);
         EXPECT_EQ(prefs->langType, 3);
       }},
      {"an unknown tag at the very end ends the stream",
       [](Body& b) { b.tail += packed([](auto& p) { p.pack(0x4B4E4E55u); }); },
       [](GameState& s) { EXPECT_EQ(s.drPoint, 55u); }},
      {"an incomplete trailing object is a normal end", [](Body& b) { b.tail += std::string("\x92\x01", 2); },
       [](GameState& s) { EXPECT_EQ(s.drPoint, 55u); }},
  };
  // The last two rows append to the normal tail, so both known blocks are read before the stream
  // runs out. Ending right after an unknown tag is accepted, whereas a known tag without its block
  // gives 11.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Edits a copy, so that one row's changes do not reach the next.
    Body body = written;
    row.edit(body);
    ASSERT_EQ(load(body.image()), 0u);
    row.check(state());
  }
}

// Element 28 survives a load followed by a save: [[3, 9]] goes in and comes out as 91 92 03 09.
TEST_F(CodecTest, ReservedIdsAreWrittenBack) {
  Body body = freshBody();
  body.elements[27] = packed([](auto& p) {
    p.pack_array(1);
    p.pack_array(2);
    p.pack(3u);
    p.pack(9u);
  });
  ASSERT_EQ(load(body.image()), 0u);
  EXPECT_EQ(hex(splitImage(saveImage(state())).elements[27]), "91 92 03 09");
}

// A body that cannot be read, or a broken stream of tags behind a good one, leaves nothing behind:
// the state returns to its defaults instead of keeping old or partly read values.
TEST_F(CodecTest, UnreadableBodiesGiveAnErrorAndAFreshState) {
  // The value 55 is both in the live state and in the image, so an old state left in place or a
  // half-applied body would each fail looksFresh.
  state().drPoint = 55;
  const Body written = freshBody();
  struct Row {
    const char* what;
    std::function<void(Body&)> edit;
    // 11 is the usual answer to a body that is complete but wrong. The row with the huge string
    // overrides it with 10.
    uint32_t code = 11;
  };
  const std::vector<Row> rows = {
      {"element 2 not a map", [](Body& b) { b.elements[1] = packed([](auto& p) { p.pack_array(0); }); }},
      {"a record that is not an array", [](Body& b) { b.elements[16] = packed([](auto& p) { p.pack(5u); }); }},
      {"a negative value in an unsigned field", [](Body& b) { b.elements[3] = packed([](auto& p) { p.pack(-1); }); }},
      {"an unsigned value beyond its width",
       [](Body& b) { b.elements[3] = packed([](auto& p) { p.pack(1ull << 32); }); }},
      {"a string where a number is", [](Body& b) { b.elements[14] = packed([](auto& p) { p.pack("10"); }); }},
      {"an integer where a boolean is",
       [](Body& b) {
         // The second value of element 26 must be a real msgpack boolean. The integer 1 is
         // refused, although integers are accepted in float fields.
         b.elements[25] = packed([](auto& p) {
           p.pack_array(2);
           p.pack(0u);
           p.pack(1u);
         });
       }},
      {"element 28 not an array", [](Body& b) { b.elements[27] = packed([](auto& p) { p.pack(3u); }); }},
      {"a tag that is a string", [](Body& b) { b.tail = packed([](auto& p) { p.pack("PRFS"); }) + b.tail; }},
      {"malformed msgpack after the body", [](Body& b) { b.tail = std::string("\xC1", 1) + b.tail; }},
      {"a four-billion element array (fails fast, allocates nothing)",
       [](Body& b) { b.elements[8] = std::string("\xDD\xFF\xFF\xFF\xFF", 5); }},
      {"a four-billion pair map", [](Body& b) { b.elements[1] = std::string("\xDF\xFF\xFF\xFF\xFF", 5); }},
      // A string longer than the body never completes: no complete first object.
      {"a huge string", [](Body& b) { b.elements[12] = std::string("\xDB\x7F\xFF\xFF\xFF", 5); }, 10},
      {"nesting far too deep", [](Body& b) { b.elements[8] = std::string(100, '\x91') + std::string("\x90", 1); }},
  };
  // The row with 100 nested one-item arrays is well-formed msgpack, so it is the depth alone that
  // has to be refused.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Body body = written;
    row.edit(body);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(load(body.image()), row.code);
    // The time limit catches a reader that loops over, or reserves room for, the 4294967295 items
    // which the two oversized headers claim.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(looksFresh());
  }
}

TEST_F(CodecTest, BodyCodesTenForNoObjectAndIntegrityCodesFirst) {
  // wrapBody supplies a header that passes the integrity checks, so the code 10 comes from the
  // empty body itself.
  EXPECT_EQ(load(wrapBody("")), 10u);
  // DC announces a two-byte length, but one byte of it is present. The explicit 2 keeps the zero
  // byte, which would otherwise end the literal.
  EXPECT_EQ(load(wrapBody(std::string("\xDC\x00", 2))), 10u);  // incomplete first object
  Bytes image = freshBody().image();
  // Flipping one bit in the last body byte, without touching the header, must be caught as 9
  // before the body is parsed.
  image.back() ^= 1;
  EXPECT_EQ(load(image), 9u);
  EXPECT_EQ(state().deserialize(nullptr, 0, {}), 2u);
  EXPECT_TRUE(looksFresh());
}

// Unlike an unreadable body, a known block that fails leaves the body in place and its follow-up
// steps still run. Both cases return 11, so the code alone does not tell a caller whether the body
// was kept.
TEST_F(CodecTest, AFailedBlockKeepsTheBodyAndHandsBackTheEvents) {
  EventQueue::getInstance()->registerEventType("CreateDialog", [](EventQueue&, const auto&) { return true; });
  state().drPoint = 55;
  // A date one day ahead and, below, a cleared first-open flag give the load two corrections to
  // make even though a block fails.
  state().updateDayDate = now() + 86400;
  state().unsetCommonFlag(flagtype::FirstOpenDateRecorded);
  EventQueue::getInstance()->enqueue("CreateDialog", {"Award"}, true);
  const Body written = freshBody();
  // Empties the queue after saving, so the entry found later must have come out of the image.
  EventQueue::getInstance()->deserialize({});

  struct Row {
    const char* what;
    std::string tail;
  } rows[] = {
      {"PRFS of the wrong type", packed([](auto& p) {
         p.pack(PreferencesState::Tag);
         p.pack("loud");
       })},
      {"PRFS with a string volume", packed([](auto& p) {
         p.pack(PreferencesState::Tag);
         p.pack_array(1);
         p.pack("loud");
       })},
      {"DBAS not an array", packed([](auto& p) {
         p.pack(DebugAidState::Tag);
         p.pack(1);
       })},
      {"a known tag with no block after it", packed([](auto& p) { p.pack(PreferencesState::Tag); })},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Body body = written;
    body.tail = row.tail;
    // The recorder keeps adding to its list, so calls from an earlier row would be taken for calls
    // of this one.
    volumes_.calls.clear();
    // Format 1.10 lies below 1.16, where statistics stay on, so this load must also switch them
    // off.
    ASSERT_EQ(load(withVersion(body.image(), 1, 10)), 11u);
    EXPECT_EQ(state().drPoint, 55u);                 // body applied
    EXPECT_EQ(state().updateDayDate, now());         // future date reset
    EXPECT_EQ(state().firstOpenDate, now());         // first-open date recorded
    EXPECT_FALSE(state().statisticsData.isEnabled);  // version rule applied
    EXPECT_FLOAT_EQ(prefs().bgmVolume, 0.5f);        // the failed block has its defaults
    EXPECT_EQ(debug().bannerMode, -1);
    EXPECT_TRUE(volumes_.calls.empty());
    EventQueue::EventQueueSerializedData events;
    EventQueue::getInstance()->serialize(events);
    // Exactly one entry after each of the four loads shows that a load replaces the queue's
    // content and does not append to it.
    ASSERT_EQ(events.entries.size(), 1u);  // the queue has its entries back
    EXPECT_EQ(events.entries[0].arguments, std::vector<std::string>{"Award"});
  }
}

// Volumes are limited to 0 through 1, and NaN becomes 0. Language numbers outside the known range,
// here 7 and -1, fall back to Device.
TEST_F(CodecTest, PreferencesAreClampedAndApplied) {
  const Body written = freshBody();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float bgm, se;
    // A plain 64-bit integer, so that out-of-range languages go into the image without passing
    // through the enum.
    int64_t lang;
    float bgmAfter, seAfter;
    LocalizeManager::LangType langAfter;
  } rows[] = {{1.5f, -0.2f, 7, 1.0f, 0.0f, LocalizeManager::LangType::Device},
              {nan, 0.25f, 2, 0.0f, 0.25f, LocalizeManager::LangType::Zhtw},
              {0.3f, nan, -1, 0.3f, 0.0f, LocalizeManager::LangType::Device},
              {0.0f, 1.0f, 3, 0.0f, 1.0f, LocalizeManager::LangType::Zhcn}};
  // Row order matters for the language: the third row runs after Zhtw was applied, so Device there
  // shows that a bad number actively resets it.
  for (const Row& row : rows) {
    Body body = written;
    body.tail = packed([&](auto& p) {
      p.pack(PreferencesState::Tag);
      p.pack_array(3);
      p.pack(row.bgm);
      p.pack(row.se);
      p.pack(row.lang);
    });
    volumes_.calls.clear();
    ASSERT_EQ(load(body.image()), 0u);
    EXPECT_FLOAT_EQ(prefs().bgmVolume, row.bgmAfter);
    EXPECT_FLOAT_EQ(prefs().seVolume, row.seAfter);
    EXPECT_EQ(LocalizeManager::getInstance()->getLangType(), row.langAfter);
    // The sound target receives the corrected values, not the stored ones, with the music volume
    // first.
    EXPECT_EQ(volumes_.calls,
              (std::vector<std::string>{"bgm " + std::to_string(row.bgmAfter), "se " + std::to_string(row.seAfter)}));
  }
}

// The block carries three of its five values. Those three are taken in order, and the missing
// bannerMode and displayStats keep -1 and false.
TEST_F(CodecTest, ShortDebugBlockKeepsTheLaterDefaults) {
  Body body = freshBody();
  body.tail = packed([](auto& p) {
    p.pack(DebugAidState::Tag);
    p.pack_array(3);
    p.pack(4);
    p.pack(10);
    p.pack(-7);
  });
  ASSERT_EQ(load(body.image()), 0u);
  EXPECT_EQ(debug().timeScale, 4);
  EXPECT_EQ(debug().rareRate, 10);
  EXPECT_EQ(debug().zvkRate, -7);
  EXPECT_EQ(debug().bannerMode, -1);
  EXPECT_FALSE(debug().displayStats);
}

// The block would set the music volume to 0. With its tag in the skip list the default 0.5 stays,
// the sound target is not called, and the load still counts as a success.
TEST_F(CodecTest, SkippedTagsAreNotRead) {
  Body body = freshBody();
  body.tail = packed([](auto& p) {
    p.pack(PreferencesState::Tag);
    p.pack_array(1);
    p.pack(0.0f);
  });
  const Bytes image = body.image();
  ASSERT_EQ(state().deserialize(image.data(), image.size(), {PreferencesState::Tag}), 0u);
  EXPECT_FLOAT_EQ(prefs().bgmVolume, 0.5f);
  EXPECT_TRUE(volumes_.calls.empty());
}

// Statistics stay on from format 1.16. The major number decides first: 0.99 is switched off
// although 99 is greater than 16.
TEST_F(CodecTest, OldFormatsTurnStatisticsOff) {
  // The image comes from a new state with statistics on, so a false after loading can only be the
  // work of the version rule.
  const Bytes image = freshBody().image();
  struct Row {
    uint8_t major, minor;
    bool enabled;
  } rows[] = {{0, 99, false}, {1, 0, false}, {1, 15, false}, {1, 16, true}, {1, 61, true}};
  for (const Row& row : rows) {
    ASSERT_EQ(load(withVersion(image, row.major, row.minor)), 0u);
    EXPECT_EQ(state().statisticsData.isEnabled, row.enabled) << int(row.major) << "." << int(row.minor);
  }
}

TEST_F(CodecTest, FutureGameDayDateBecomesTheLoadTime) {
  state().updateDayDate = now() + 86400;
  const Bytes future = saveImage(state());
  state().updateDayDate = now() - 86400;
  const Bytes past = saveImage(state());
  // Separates load time from save time. With T as the time of saving, T + 86400 is still ahead and
  // becomes T + 10, while T - 86400 is kept, which is now() - 86410.
  advance(10);
  ASSERT_EQ(load(future), 0u);
  EXPECT_EQ(state().updateDayDate, now());
  ASSERT_EQ(load(past), 0u);
  EXPECT_EQ(state().updateDayDate, now() - 86410);
}

// Observers may change both the state and the queue, so they have to run before either is written.
// Otherwise the image would lack the landed creature or its award.
TEST_F(CodecTest, SaveObserversRunBeforeTheQueueIsCopied) {
  // A save observer that lands a creature in flight, which queues an award dialog.
  struct LandingObserver final : GameState::IObserver {
    void stateWillSave(GameState& s) override {
      s.morvilStates = {MorvilState{10, 1102, 1102, 1, 1, 0.0f, 1.0f}};
      EventQueue::getInstance()->enqueue("CreateDialog", {"Award", "Medal", "1"}, true);
      ++calls;
    }
    int calls = 0;
  };
  EventQueue::getInstance()->registerEventType("CreateDialog", [](EventQueue&, const auto&) { return true; });
  auto observer = std::make_shared<LandingObserver>();
  std::weak_ptr<LandingObserver> expired;
  {
    auto gone = std::make_shared<LandingObserver>();
    expired = gone;
    // Registering an observer must not keep it alive. Once this block ends, the save has to pass
    // over gone without calling it.
    state().addObserver(gone);
  }
  state().addObserver(observer);

  const Body body = splitImage(saveImage(state()));
  EXPECT_EQ(observer->calls, 1);
  // 91 91 means one list holding one event. A second event would show that the expired observer
  // had run as well.
  EXPECT_EQ(hex(body.elements[20]),
            "91 91 92 AC 43 72 65 61 74 65 44 69 61 6C 6F 67 93 A5 41 77 61 72 64 A5 4D 65 "
            "64 61 6C A1 31");
  // Five characters cover two bytes: one record of seven values, which is the creature the
  // observer put in place during the save.
  EXPECT_EQ(hex(body.elements[8]).substr(0, 5), "91 97");
}

// A block that refuses to serialize gives 12 and no image. The count has already gone up to 1 by
// then and is not taken back.
TEST_F(CodecTest, FailingBlockSerializeGivesTwelveAfterObserversAndCount) {
  struct FailingBlock final : GameState::IExtraState {
    uint32_t tag() const override { return 0x4C494146; }
    void initialize() override {}
    bool serialize(GameState::Packer&) override { return false; }
    bool deserialize(MsgpackReader&) override { return false; }
  };
  state().addExtraState(std::make_unique<FailingBlock>());
  std::unique_ptr<uint8_t[]> image;
  size_t size = 0;
  EXPECT_EQ(state().serialize(image, size), 12u);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(state().serializeCount, 1u);
}

// The settings reach the sound and language managers only once the whole image has been read.
TEST_F(CodecTest, PreferencesOfARejectedImageAreNotApplied) {
  const Body written = freshBody();
  // This block is valid and comes first in the tail, so it has been read without error by the time
  // the part after it fails.
  const std::string preferences = packed([](auto& p) {
    p.pack(PreferencesState::Tag);
    p.pack_array(3);
    p.pack(1.0f);
    p.pack(0.25f);
    p.pack(2);
  });
  struct Row {
    const char* what;
    std::string after;
  } rows[] = {
      {"a tag that is not a number", packed([](auto& p) { p.pack("PRFS"); })},
      {"a block that fails after it", packed([](auto& p) {
         p.pack(DebugAidState::Tag);
         p.pack(1);
       })},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Body body = written;
    body.tail = preferences + row.after;
    volumes_.calls.clear();
    EXPECT_EQ(load(body.image()), 11u);
    EXPECT_TRUE(volumes_.calls.empty());
    EXPECT_EQ(LocalizeManager::getInstance()->getLangType(), LocalizeManager::LangType::Device);
  }
  // Read whole, the same block is applied.
  Body body = written;
  body.tail = preferences;
  ASSERT_EQ(load(body.image()), 0u);
  EXPECT_EQ(volumes_.calls, (std::vector<std::string>{"bgm " + std::to_string(1.0f), "se " + std::to_string(0.25f)}));
  EXPECT_EQ(LocalizeManager::getInstance()->getLangType(), LocalizeManager::LangType::Zhtw);
  // An image without the block leaves the managers as they are.
  volumes_.calls.clear();
  body.tail.clear();
  ASSERT_EQ(load(body.image()), 0u);
  EXPECT_TRUE(volumes_.calls.empty());
}

// Values no build writes (an edited file, another build) are repaired as the records load.
TEST_F(CodecTest, OddSavedValuesAreRepaired) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Four stored values, then the four expected after loading. The ratio is limited to 0 through 1,
  // so 1.5 becomes 1 and -0.5 becomes 0. The others are replaced just when they are not finite:
  // progress keeps 2.5 and even -1.
  struct Row {
    float ratio, progress, food, dryer;
    float ratioAfter, progressAfter, foodAfter, dryerAfter;
  } rows[] = {
      {nan, nan, nan, nan, 0.0f, 0.0f, 0.0f, 0.0f},        {inf, inf, inf, inf, 0.0f, 0.0f, 0.0f, 0.0f},
      {-inf, -inf, -inf, -inf, 0.0f, 0.0f, 0.0f, 0.0f},    {1.5f, 2.5f, 30.0f, 12.0f, 1.0f, 2.5f, 30.0f, 12.0f},
      {-0.5f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.ratio) + " " + std::to_string(row.food));
    Body body = freshBody();
    body.elements[1] = packed([](auto& p) {
      p.pack_map(1);
      p.pack(1u);
      p.pack_array(4);
      p.pack(1u);
      p.pack(0u);
      p.pack(3u);
      p.pack(0u);  // level 0
    });
    body.elements[8] = packed([&](auto& p) {
      p.pack_array(1);
      p.pack_array(7);
      p.pack(2);
      p.pack(1101);
      p.pack(1101);
      p.pack(1);
      p.pack(1);
      p.pack(row.ratio);
      p.pack(row.progress);
    });
    body.elements[9] = packed([&](auto& p) {
      p.pack_array(2);
      p.pack(row.food);
      p.pack(1);
    });
    body.elements[10] = packed([&](auto& p) {
      p.pack_array(2);
      p.pack(1u);
      p.pack(row.dryer);
    });
    ASSERT_EQ(load(body.image()), 0u);
    ASSERT_EQ(state().morvilStates.size(), 1u);
    // Exact comparison is intended here: a NaN that slipped through would fail, because NaN is not
    // equal to anything, itself included.
    EXPECT_EQ(state().morvilStates[0].reserveToEarlyRatio, row.ratioAfter);
    EXPECT_EQ(state().morvilStates[0].progress, row.progressAfter);
    EXPECT_EQ(state().foodProperties.remainingTime, row.foodAfter);
    EXPECT_EQ(state().dryerProperties.elapsedTime, row.dryerAfter);
    // Level 0 is raised to 1, while the 3 visits from the same record are kept, so the repair
    // touches the bad field and not the whole record.
    EXPECT_EQ(state().getSurveyAreaState(1)->level, 1u);
    EXPECT_EQ(state().getSurveyAreaState(1)->visits, 3u);
  }
}

}  // namespace
