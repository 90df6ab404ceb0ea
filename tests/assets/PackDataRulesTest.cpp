// Shape rules of the pack's data tables that the game relies on without checks: at least one rank,
// rate data on every rank and level, per-weather lists as long as the weathers, texts in every
// language, and the pictures the data name.

#include "message_generated.h"
#include "morvil_generated.h"
#include "rank_generated.h"
#include "string_table_generated.h"
#include "survey_area_list_generated.h"
#include "survey_area_param_generated.h"
#include "tests/support/PackPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Texts = flatbuffers::Vector<flatbuffers::Offset<GameData::Common::LocalizedString>>;

// These are the keys looked up in each text list; adding a code here demands that text from all
// the tables checked below.
constexpr const char* kLanguages[] = {"ja", "zhtw", "zhcn"};
// The weather index is global and the weather swap toggles it between 0 and 1.
constexpr flatbuffers::uoffset_t kWeatherCount = 2;

// A loaded pack file with its root table.
template <typename Root>
class PackTable {
 public:
  // A failed read leaves the bytes empty, which loaded() reports; nothing is thrown or asserted
  // here.
  explicit PackTable(const std::string& path) : bytes_(testsupport::readPackFile(path)) {}
  // Call this only once loaded() is true, since the root is taken from the bytes without a check.
  // The pointers it leads to point into bytes_ and are valid only as long as this object lives.
  const Root* operator->() const { return flatbuffers::GetRoot<Root>(bytes_.data()); }
  bool loaded() const { return !bytes_.empty(); }

 private:
  std::vector<uint8_t> bytes_;
};

bool packHas(const std::string& path) { return std::filesystem::is_regular_file(testsupport::packDir() + path); }

// A null list counts as lacking each language. The checks are not fatal, so one run names all the
// missing texts. LookupByKey bisects and needs the list sorted by code.
void expectAllLanguages(const Texts* texts, const std::string& what) {
  for (const char* code : kLanguages) {
    const auto* text = texts ? texts->LookupByKey(code) : nullptr;
    EXPECT_TRUE(text && text->text()) << what << " has no \"" << code << "\" text";
  }
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "TEST_A" matches and "MY_TEST_A" does not.
bool isTestKey(const std::string& key) { return key.rfind("TEST_", 0) == 0; }

// `ids` and `weights` are parallel lists, a weight for each id, so they must be of equal length
// and not empty. The null checks come first because the size checks read through both pointers.
void expectRateData(const GameData::MorvilRateData* rates, const std::string& what) {
  ASSERT_NE(rates, nullptr) << what << " has no rate data";
  ASSERT_NE(rates->ids(), nullptr) << what;
  ASSERT_NE(rates->weights(), nullptr) << what;
  EXPECT_GT(rates->ids()->size(), 0u) << what;
  EXPECT_EQ(rates->ids()->size(), rates->weights()->size()) << what << ": ids and weights differ in length";
}

class PackDataRulesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the three tables are read again each time
  // and tests share no state.
  PackTable<GameData::Morvil::Root> creatures{"gd/mv.bin"};
  PackTable<GameData::DrRank::Root> ranks{"gd/rk.bin"};
  PackTable<GameData::SurveyAreaList::Root> areas{"gd/sl.bin"};

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use these three
    // tables without checking loaded() themselves.
    ASSERT_TRUE(creatures.loaded());
    ASSERT_TRUE(ranks.loaded());
    ASSERT_TRUE(areas.loaded());
  }

  // A creature that a screen or the lottery can reach: listed, with a threshold and a "ja" name
  // (analytics always logs the Japanese name).
  void expectPlayableCreature(uint32_t id, const std::string& where) {
    const auto* entry = creatures->entries()->LookupByKey(id);
    // Fatal, as the lines below read the entry; `where` tells which table holds the bad id.
    ASSERT_NE(entry, nullptr) << where << " names creature " << id << ", which is not in gd/mv.bin";
    EXPECT_NE(entry->threshold(), nullptr) << "creature " << id;
    expectAllLanguages(entry->name(), "name of creature " + std::to_string(id));
  }
};

TEST_F(PackDataRulesTest, EveryRankHasZvkRatesAndATitle) {
  ASSERT_NE(ranks->ranks(), nullptr);
  ASSERT_GE(ranks->ranks()->size(), 1u);
  for (flatbuffers::uoffset_t i = 0; i < ranks->ranks()->size(); ++i) {
    const auto* rank = ranks->ranks()->Get(i);
    // Messages count ranks from 1, while the vector index starts at 0.
    const std::string what = "rank " + std::to_string(i + 1);
    expectRateData(rank->zvkRateData(), what);
    expectAllLanguages(rank->title(), what + " title");
  }
  // Only the first rank's ids are looked up among the creatures; for the other ranks the loop
  // above checks the shape of the rate data alone.
  for (const auto id : *ranks->ranks()->Get(0)->zvkRateData()->ids()) {
    expectPlayableCreature(id, "the ZVK set");
    EXPECT_EQ(creatures->entries()->LookupByKey(id)->kind(), 2) << "ZVK creature " << id;
  }
}

TEST_F(PackDataRulesTest, CreaturesAreCollectableIdsWithExistingMutationTargets) {
  for (const auto* entry : *creatures->entries()) {
    const uint32_t id = entry->id();
    // Below 300 only 100 and 200 are allowed: 150 fails, 300 passes.
    EXPECT_TRUE(id == 100 || id == 200 || id >= 300) << "creature " << id << " would take another kind's pictures";
    EXPECT_NE(entry->name() ? entry->name()->LookupByKey("ja") : nullptr, nullptr) << "creature " << id;
    // A target below 1 means no mutation. The test comes before the cast to unsigned, so a
    // negative value is never looked up as a huge id.
    if (entry->mutation() && entry->mutation()->targetId() >= 1) {
      expectPlayableCreature(static_cast<uint32_t>(entry->mutation()->targetId()),
                             "the mutation of " + std::to_string(id));
    }
  }
}

TEST_F(PackDataRulesTest, EveryListedAreaHasACompleteParameterFile) {
  ASSERT_NE(areas->entries(), nullptr);
  ASSERT_GE(areas->entries()->size(), 1u);
  for (const auto* area : *areas->entries()) {
    const uint32_t id = area->id();
    char path[64];
    // The id is padded to at least four digits and never cut: area 1 reads sap0001.bin, area 12345
    // reads sap12345.bin.
    std::snprintf(path, sizeof path, "gd/sa/sap%04u.bin", id);
    SCOPED_TRACE(path);
    EXPECT_NE(id, 9999u) << "9999 is the ZVK pseudo-area";
    EXPECT_NE(area->mapPosition(), nullptr);
    expectAllLanguages(area->name(), "area name");

    const PackTable<GameData::SurveyAreaParam::Root> params{path};
    ASSERT_TRUE(params.loaded());
    ASSERT_NE(params->weathers(), nullptr);
    // Fixes the length that the environments of each level and the looks of each slot are held to
    // below.
    ASSERT_EQ(params->weathers()->size(), kWeatherCount);
    for (const auto* weather : *params->weathers()) {
      ASSERT_TRUE(weather->name() && weather->artworkFile() && weather->artworkAnimation());
      const std::string name = weather->name()->str();
      // Each weather needs three pictures built from its name; for a weather named "x" the first
      // is weather_icon_x.webp.
      for (const char* kind : {"icon", "screen", "text"}) {
        const std::string picture = "gr/common/img/weather/weather_" + std::string(kind) + "_" + name + ".webp";
        EXPECT_TRUE(packHas(picture)) << picture;
      }
    }

    ASSERT_NE(params->levels(), nullptr);
    ASSERT_GE(params->levels()->size(), 1u);
    for (flatbuffers::uoffset_t i = 0; i < params->levels()->size(); ++i) {
      const auto* level = params->levels()->Get(i);
      const std::string what = "level " + std::to_string(i + 1);
      ASSERT_NE(level->environments(), nullptr) << what;
      // One environment per weather, so that the global weather index is valid at any level.
      EXPECT_EQ(level->environments()->size(), kWeatherCount) << what;
      expectRateData(level->rareRateData(), what);
      ASSERT_NE(level->levelUp(), nullptr) << what;
      EXPECT_FALSE(level->levelUp()->keyMorvilId() == 0u) << what << ": a key creature id of 0";
    }
    // The top level's nutrients ratio divides by this.
    EXPECT_NE(params->levels()->Get(params->levels()->size() - 1)->levelUp()->nutrientsToNextLevel(), 0u);

    // Only the first level's rare creatures are looked up; the other levels have just the shape of
    // their rate data checked.
    for (const auto rare : *params->levels()->Get(0)->rareRateData()->ids()) expectPlayableCreature(rare, path);
    // The index is optional, but once it has entries it needs a non-empty prefix, and each indexed
    // creature must be playable.
    if (params->index() && params->index()->size() > 0) {
      ASSERT_NE(params->indexPrefix(), nullptr);
      EXPECT_FALSE(params->indexPrefix()->str().empty());
      for (const auto* indexed : *params->index()) expectPlayableCreature(indexed->id(), path);
    }

    ASSERT_NE(params->slots(), nullptr);
    EXPECT_GE(params->slots()->size(), 1u);
    for (const auto* slot : *params->slots()) {
      ASSERT_NE(slot->nodeName(), nullptr);
      ASSERT_NE(slot->looks(), nullptr) << slot->nodeName()->str();
      // One look per weather, in step with the weather list, and each look must have a color.
      EXPECT_EQ(slot->looks()->size(), kWeatherCount) << slot->nodeName()->str();
      for (const auto* look : *slot->looks()) EXPECT_NE(look->color(), nullptr) << slot->nodeName()->str();
    }
  }
}

TEST_F(PackDataRulesTest, EveryTextKeyHasEveryLanguage) {
  const PackTable<GameData::StringTable::Root> strings{"gd/st.bin"};
  ASSERT_TRUE(strings.loaded());
  for (const auto* entry : *strings->entries()) {
    // Keys starting with "TEST_" are excused from having all the languages.
    if (!isTestKey(entry->key()->str())) expectAllLanguages(entry->texts(), entry->key()->str());
  }
}

TEST_F(PackDataRulesTest, EveryMessageHasPagesInEveryLanguageAndItsPictures) {
  const PackTable<GameData::Message::Root> messages{"gd/ms.bin"};
  ASSERT_TRUE(messages.loaded());
  for (const auto* entry : *messages->entries()) {
    const std::string key = entry->key()->str();
    ASSERT_NE(entry->pages(), nullptr) << key;
    EXPECT_GE(entry->pages()->size(), 1u) << key;
    for (const auto* page : *entry->pages()) {
      // The two paths must be present but may be empty; an empty one means no picture and is
      // skipped in the loop at the end.
      ASSERT_TRUE(page->topImage() && page->bottomImage()) << key << ": picture paths must be present";
      std::vector<std::string> pictures = {page->topImage()->str(), page->bottomImage()->str()};
      // Test messages are excused only from the language check; their pictures must still exist.
      if (!isTestKey(key)) expectAllLanguages(page->text(), key);
      for (const auto* text : *page->text()) {
        std::istringstream lines(text->text()->str());
        for (std::string line; std::getline(lines, line);) {
          // A text can name a picture in a line as "%image:path;". The marker is 7 characters
          // long, so for "%image:a/b.webp;" the semicolon is at 15 and 15 - 0 - 7 = 8 characters
          // are taken: "a/b.webp". One marker per line is picked up.
          const auto at = line.find("%image:");
          if (at != std::string::npos) pictures.push_back(line.substr(at + 7, line.find(';', at) - at - 7));
        }
      }
      for (const auto& picture : pictures) {
        if (!picture.empty()) {
          EXPECT_TRUE(packHas(picture)) << key << " names " << picture;
        }
      }
    }
  }
}

}  // namespace
