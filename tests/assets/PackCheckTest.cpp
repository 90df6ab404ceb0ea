// Every FlatBuffers file of the pack: it has a known format, passes the generated verifier, and
// every keyed vector in it (found by walking the file with its binary schema) is strictly
// ascending by a key present in every entry.

#include "anim_generated.h"
#include "effect_list_generated.h"
#include "food_generated.h"
#include "message_generated.h"
#include "morvil_generated.h"
#include "particle_generated.h"
#include "rank_generated.h"
#include "string_table_generated.h"
#include "survey_area_list_generated.h"
#include "survey_area_param_generated.h"
#include "tests/support/PackPaths.h"

#include <gtest/gtest.h>

#include <flatbuffers/reflection.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace fs = std::filesystem;

// One packaged format: the files it covers (pack-relative path), its binary schema and verifier.
// A new FlatBuffers format in the pack gets a row here.
struct Format {
  // A regular expression that must match the whole pack-relative path, so dots are escaped.
  // "gr/.+" also spans subdirectories, and "sap[0-9]{4,}" takes sap0001 as well as sap10000.
  const char* pattern;
  // Base name of the ".bfbs" file that keyOrderFaults loads.
  const char* schema;
  bool (*verify)(flatbuffers::Verifier&);
};

// The first matching row wins, so a narrower pattern has to stand before a wider one that also
// covers its files.
const Format kFormats[] = {
    {"gd/mv\\.bin", "morvil", &GameData::Morvil::VerifyRootBuffer},
    {"gd/rk\\.bin", "rank", &GameData::DrRank::VerifyRootBuffer},
    {"gd/sl\\.bin", "survey_area_list", &GameData::SurveyAreaList::VerifyRootBuffer},
    {"gd/fd\\.bin", "food", &GameData::Food::VerifyRootBuffer},
    {"gd/sa/sap[0-9]{4,}\\.bin", "survey_area_param", &GameData::SurveyAreaParam::VerifyRootBuffer},
    {"gd/st\\.bin", "string_table", &GameData::StringTable::VerifyRootBuffer},
    {"gd/ms\\.bin", "message", &GameData::Message::VerifyRootBuffer},
    {"gd/el\\.bin", "effect_list", &GameData::Effect::VerifyEffectListBuffer},
    {"gr/.+\\.bef", "particle", &QFGLib::Particle::VerifyParticleEffectDataBuffer},
    {"gr/.+\\.bin", "anim", &QFGLib::VerifyAnimationFileBuffer},
};

// A file that cannot be opened gives an empty vector, which callers must handle. Schemas are read
// this way because they lie outside the pack that readPackFile serves.
std::vector<uint8_t> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pack-relative paths of every FlatBuffers file (".bin", ".bef"), sorted.
std::vector<std::string> packagedFlatBuffers() {
  // The whole pack is scanned rather than the directories in kFormats, so a file in an unexpected
  // place is still found and then fails for having no format.
  std::vector<std::string> paths;
  const fs::path root = testsupport::packDir();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".bin" || ext == ".bef")) {
      paths.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

const Format* formatOf(const std::string& path) {
  for (const auto& format : kFormats) {
    if (std::regex_match(path, std::regex(format.pattern))) return &format;
  }
  // Null means the file matches no row; the caller has to check it before using the format.
  return nullptr;
}

// Walks tables through sub-tables, vectors of tables and unions, and records what breaks key order.
class KeyOrderWalker {
 public:
  // The schema is kept by reference, so its bytes must outlive the walker.
  explicit KeyOrderWalker(const reflection::Schema& schema) : schema_(schema) {}

  // `object` describes the layout of `table`. The buffer must already have passed its verifier,
  // since the reflection reads follow offsets without checking them. Absent fields read as null
  // and are skipped. `where` grows on the way down into paths such as "root.entries[0].name[1]".
  void walk(const reflection::Object& object, const flatbuffers::Table& table, const std::string& where) {
    for (const auto* field : *object.fields()) {
      const std::string at = where + "." + field->name()->str();
      const auto type = field->type()->base_type();
      if (type == reflection::Obj) {
        const auto* sub = schema_.objects()->Get(field->type()->index());
        // Structs are stored inline, not behind an offset, so they cannot be read as tables; they
        // also cannot hold vectors.
        if (sub->is_struct()) continue;
        if (const auto* child = flatbuffers::GetFieldT(table, *field)) walk(*sub, *child, at);
      } else if (type == reflection::Union) {
        const auto* child = flatbuffers::GetFieldT(table, *field);
        // The member type of a union is stored in a companion field of the parent, so finding the
        // child's layout takes the parent's object and table as well.
        if (child) walk(flatbuffers::GetUnionType(schema_, object, *field, table), *child, at);
      } else if (type == reflection::Vector && field->type()->element() == reflection::Obj) {
        // For a vector of tables the type index names the element's object.
        const auto* sub = schema_.objects()->Get(field->type()->index());
        if (sub->is_struct()) continue;
        const auto* vector = flatbuffers::GetFieldV<flatbuffers::Offset<flatbuffers::Table>>(table, *field);
        if (vector) walkVector(*sub, *vector, at);
      }
    }
  }

  const std::vector<std::string>& faults() const { return faults_; }

 private:
  // Entries are walked even when the element type has no key, because keyed vectors may sit deeper
  // inside them.
  void walkVector(const reflection::Object& element,
                  const flatbuffers::Vector<flatbuffers::Offset<flatbuffers::Table>>& vector, const std::string& at) {
    const reflection::Field* key = nullptr;
    for (const auto* field : *element.fields()) {
      if (field->key()) key = field;
    }
    for (flatbuffers::uoffset_t i = 0; i < vector.size(); ++i) {
      const auto& entry = *vector.Get(i);
      const std::string where = at + "[" + std::to_string(i) + "]";
      walk(element, entry, where);
      if (!key) continue;
      // An absent scalar would read as its default value and could seem in order, so absence is
      // reported on its own and the entry is not compared.
      if (!entry.CheckField(key->offset())) {
        faults_.push_back(where + ": key " + key->name()->str() + " is absent");
      } else if (i > 0 && !less(*key, *vector.Get(i - 1), entry)) {
        faults_.push_back(where + ": key " + key->name()->str() + " is not above the previous entry's");
      }
    }
  }

  // Unsigned order for numbers, byte-wise for strings (what the readers' bisection expects).
  static bool less(const reflection::Field& key, const flatbuffers::Table& a, const flatbuffers::Table& b) {
    if (key.type()->base_type() == reflection::String) {
      const auto* sa = flatbuffers::GetFieldS(a, key);
      const auto* sb = flatbuffers::GetFieldS(b, key);
      // The stored length is used, so a string is compared in full even if it contains a zero
      // byte.
      return std::string_view(sa->c_str(), sa->size()) < std::string_view(sb->c_str(), sb->size());
    }
    // GetAnyFieldI returns a signed 64-bit value. An unsigned key of 2^63 or more comes back
    // negative, and the cast restores its place above the smaller ones.
    return static_cast<uint64_t>(flatbuffers::GetAnyFieldI(a, key)) <
           static_cast<uint64_t>(flatbuffers::GetAnyFieldI(b, key));
  }

  const reflection::Schema& schema_;
  std::vector<std::string> faults_;
};

// What breaks key order in `bytes`, a file of the format whose binary schema is `schemaName`.
std::vector<std::string> keyOrderFaults(const std::string& schemaName, const std::vector<uint8_t>& bytes) {
  const auto schemaBytes = readWhole(fs::path(GLIMMER_SCHEMA_BFBS_DIR) / (schemaName + ".bfbs"));
  flatbuffers::Verifier schemaVerifier(schemaBytes.data(), schemaBytes.size());
  // A missing schema reads as empty bytes and fails verification too, so one message covers both
  // cases. Returning it as a fault makes the calling test fail instead of skipping the check.
  if (!reflection::VerifySchemaBuffer(schemaVerifier)) return {schemaName + ".bfbs is missing or broken"};
  const auto* schema = reflection::GetSchema(schemaBytes.data());
  if (!schema->root_table()) return {schemaName + ".bfbs has no root table"};
  KeyOrderWalker walker(*schema);
  // GetAnyRoot checks nothing, so callers pass bytes that are verified or freshly built.
  walker.walk(*schema->root_table(), *flatbuffers::GetAnyRoot(bytes.data()), "root");
  return walker.faults();
}

// The test below sees only files that exist, so a table dropped from the pack would go unnoticed
// without this list of names.
TEST(PackCheckTest, PackHoldsTheDataTables) {
  const auto paths = packagedFlatBuffers();
  for (const char* table : {"gd/mv.bin", "gd/rk.bin", "gd/sl.bin", "gd/st.bin", "gd/ms.bin", "gd/sa/sap0001.bin"}) {
    EXPECT_NE(std::find(paths.begin(), paths.end(), table), paths.end()) << table;
  }
}

TEST(PackCheckTest, EveryFlatBuffersFileVerifiesAndKeepsItsKeyedVectorsAscending) {
  for (const auto& path : packagedFlatBuffers()) {
    // Faults name only a place inside a file; the trace adds which file it was.
    SCOPED_TRACE(path);
    const auto* format = formatOf(path);
    ASSERT_NE(format, nullptr) << "no format for this file: add a row to kFormats";
    const auto bytes = testsupport::readPackFile(path);
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    // Fatal, and placed before the key walk, because the walk is only valid on a buffer that
    // passed its verifier.
    ASSERT_TRUE(format->verify(verifier)) << "fails its verifier";
    for (const auto& fault : keyOrderFaults(format->schema, bytes)) ADD_FAILURE() << fault;
  }
}

// The walk itself: nested keyed vectors out of order, duplicated or without their key are reported.
TEST(PackCheckTest, KeyOrderWalkFindsUnsortedDuplicateAndAbsentKeys) {
  using namespace GameData;
  flatbuffers::FlatBufferBuilder fbb;
  // Writes the two codes in the order given, so the caller decides whether the vector is sorted.
  // FlatBuffers does not allow starting an object inside another, so the names are finished before
  // the entries that use them.
  const auto name = [&](const char* first, const char* second) {
    return fbb.CreateVector(std::vector<flatbuffers::Offset<Common::LocalizedString>>{
        Common::CreateLocalizedStringDirect(fbb, first, "x"), Common::CreateLocalizedStringDirect(fbb, second, "y")});
  };
  // "ja" sorts below "zhtw", so the second element breaks the order.
  const auto zhtwBeforeJa = name("zhtw", "ja");
  const auto sameCode = name("ja", "ja");
  const auto ordered = name("ja", "zhcn");
  // The field-by-field builder writes only what is added, so this entry has no id at all.
  Morvil::MorvilEntryBuilder noId(fbb);
  noId.add_kind(1);
  const auto withoutKey = noId.Finish();
  // Built unsorted on purpose (CreateVector, not CreateVectorOfSortedTables).
  const auto entries = fbb.CreateVector(std::vector<flatbuffers::Offset<Morvil::MorvilEntry>>{
      Morvil::CreateMorvilEntry(fbb, 300, 0, false, 0, 0, 0, 0, 0, 0, zhtwBeforeJa),
      Morvil::CreateMorvilEntry(fbb, 200, 0, false, 0, 0, 0, 0, 0, 0, ordered),
      Morvil::CreateMorvilEntry(fbb, 400, 0, false, 0, 0, 0, 0, 0, 0, sameCode),
      withoutKey,
  });
  fbb.Finish(Morvil::CreateRoot(fbb, entries));
  const std::vector<uint8_t> bytes(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());

  // The ids run 300, 200, 400, then none. 200 is below 300 and is reported; 400 is compared only
  // with its neighbour 200 and passes, so entry 2 shows up just for its doubled "ja". Entry 1 has
  // sorted names and adds no nested fault.
  const std::vector<std::string> expected = {
      "root.entries[0].name[1]: key code is not above the previous entry's",
      "root.entries[1]: key id is not above the previous entry's",
      "root.entries[2].name[1]: key code is not above the previous entry's",
      "root.entries[3]: key id is absent",
  };
  // The whole list is compared, so a false report fails the test as much as a missed one.
  EXPECT_EQ(keyOrderFaults("morvil", bytes), expected);
}

}  // namespace
