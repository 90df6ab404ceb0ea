// The animation file layout: field ids, defaults of absent fields, keyed lookups, paths, loading.

#include "tests/support/TempDir.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "toolkit/AnimationFile.h"
#include "toolkit/AnimationSpritePlayer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using animtest::Animation;
using animtest::Base;
using animtest::Part;
using flatbuffers::ReadScalar;

// The bytes of field `id` of a table, read through its vtable (slot 4 + 2 id); null when absent.
const uint8_t* rawField(const flatbuffers::Table* table, int id) {
  // A table starts with a signed offset that is subtracted from its own address to reach the
  // vtable.
  const auto* t = reinterpret_cast<const uint8_t*>(table);
  const uint8_t* vtable = t - ReadScalar<flatbuffers::soffset_t>(t);
  // The vtable opens with two 16-bit sizes, its own and the table's, so the field slots begin at
  // byte 4.
  const auto vtableSize = ReadScalar<uint16_t>(vtable);
  const int slot = 4 + 2 * id;
  // Absent fields at the end may be cut from the vtable altogether. Field 5 has its slot at byte
  // 14, so a vtable shorter than 16 bytes does not hold it.
  if (slot + 2 > vtableSize) return nullptr;
  const auto offset = ReadScalar<uint16_t>(vtable + slot);
  // A slot of 0 marks a field that was left out although later ones are present.
  return offset != 0 ? t + offset : nullptr;
}

// An absent field gives zero, the same as a stored zero. Where the difference matters, the tests
// ask rawField for null instead.
template <typename T>
T rawScalar(const void* table, int id) {
  const auto* field = rawField(static_cast<const flatbuffers::Table*>(table), id);
  return field != nullptr ? ReadScalar<T>(field) : T{};
}

// A table or vector field: the offset stored in the field leads to it.
const uint8_t* rawIndirect(const void* table, int id) {
  // The stored offset counts from the field's own position, not from the start of the table or the
  // buffer.
  const auto* field = rawField(static_cast<const flatbuffers::Table*>(table), id);
  return field != nullptr ? field + ReadScalar<flatbuffers::uoffset_t>(field) : nullptr;
}

// Reads one file in two ways, by raw field id and through the schema's accessors or the values put
// in. Agreement pins the layout itself: a renumbered field would still work between builder and
// accessors but fail here.
TEST(AnimationFileFormatTest, EveryFieldSitsAtItsId) {
  animtest::File file;
  file.nodes = {
      {AnimationNodeKind::Instance, "inst", -1, 0x10, QFGLib::InstanceRef(1, 2), std::nullopt},
      {AnimationNodeKind::Emitter, "fx", 0, 0, std::nullopt, QFGLib::EffectRef(3, 1)},
  };
  file.sheets = {{"sheet.png", 64, 32}};
  file.cells = {QFGLib::Cell(0, 0.25f, -0.25f, 1, 2, 3, 4)};
  file.strings = {"a", "b", "c", "d"};
  file.exportedCells = {{77, 0}};
  file.boundingBox = QFGLib::BoundingBox(1, 2, 3, 4);
  // In the order of Base's members: position, scales, rotation, opacity and anchor adjustment,
  // then cell 0, flags 4 and z 11. The floats are distinct, so two swapped fields cannot pass.
  Base base{
      5, 6, 2, 3, 7, 0.5f, 8, 9, 0, 4, 11, animtest::rgba(1, 2, 3, 4), QFGLib::VertexValue(1, 2, 3, 4, 5, 6, 7, 8)};
  auto track = animtest::floatTrack(AttributeKind::X, {0, 4}, {1, 2});
  track.initial = 1;
  Part first;
  first.base = base;
  first.tracks = std::vector{track};
  file.animations = {{"normal", 1, 31, {first, Part()}}};
  base.cell = 0;
  const auto bytes = animtest::build(file);
  // The raw reads below follow offsets without checking bounds, so the test stops here if the
  // buffer is not well formed.
  ASSERT_TRUE(AnimationFile::verify(bytes->data(), bytes->size()));
  const auto* root = AnimationFile::root(bytes);

  // Root: 0 nodes, 1 textures, 2 animations, 3 strings, 4 node names, 5 bounding box, 6 exported cells.
  const auto* nodeList = rawIndirect(root, 0);
  // For vectors and tables, comparing addresses is enough: both ways must lead to the same place
  // in the buffer.
  ASSERT_EQ(nodeList, reinterpret_cast<const uint8_t*>(root->nodes()));
  EXPECT_EQ(rawIndirect(root, 1), reinterpret_cast<const uint8_t*>(root->textures()));
  EXPECT_EQ(rawIndirect(root, 2), reinterpret_cast<const uint8_t*>(root->animations()));
  EXPECT_EQ(rawIndirect(root, 3), reinterpret_cast<const uint8_t*>(root->strings()));
  EXPECT_EQ(rawIndirect(root, 4), reinterpret_cast<const uint8_t*>(root->node_names()));
  // The box is a struct stored inside the root table, so there is no offset to follow. Its fourth
  // float lies 12 bytes in.
  EXPECT_EQ(ReadScalar<float>(rawField(reinterpret_cast<const flatbuffers::Table*>(root), 5) + 12), 4.0f);
  EXPECT_EQ(rawIndirect(root, 6), reinterpret_cast<const uint8_t*>(root->exported_cells()));

  // NodeDef: 0 kind, 1 flags, 2 name index, 3 parent, 4 instance {file, animation}, 5 effect {file, type, pad}.
  const auto* instance = root->nodes()->nodes()->Get(0);
  EXPECT_EQ(rawScalar<uint16_t>(instance, 0), 2);
  EXPECT_EQ(rawScalar<uint8_t>(instance, 1), 0x10);
  EXPECT_EQ(rawScalar<int16_t>(instance, 2), 1);  // "inst" sorts after "fx"
  EXPECT_EQ(rawScalar<int16_t>(instance, 3), -1);
  const auto* ref = rawField(reinterpret_cast<const flatbuffers::Table*>(instance), 4);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ReadScalar<uint16_t>(ref), 1);
  EXPECT_EQ(ReadScalar<uint16_t>(ref + 2), 2);
  const auto* emitter = root->nodes()->nodes()->Get(1);
  // A value equal to the field's default is omitted by the builder, so parent 0 leaves no trace,
  // while the -1 of the node before is stored.
  EXPECT_EQ(rawField(reinterpret_cast<const flatbuffers::Table*>(emitter), 3), nullptr);  // parent 0 is not stored
  const auto* effect = rawField(reinterpret_cast<const flatbuffers::Table*>(emitter), 5);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(ReadScalar<uint16_t>(effect), 3);
  // The type is a single byte after the 16-bit file index.
  EXPECT_EQ(effect[2], 1);

  // TextureData: 0 names, 1 cells (28-byte structs), 2 infos; TextureInfo: 1 size.
  const auto* textures = root->textures();
  const auto* cells = rawIndirect(textures, 1);
  ASSERT_NE(cells, nullptr);
  // A vector opens with its 32-bit length, so the first cell starts at byte 4. Within it the
  // 16-bit sheet index is padded to 4 bytes and six floats follow: the first at 4, the last, the
  // height, at 24.
  EXPECT_EQ(ReadScalar<int16_t>(cells + 4), 0);
  EXPECT_EQ(ReadScalar<float>(cells + 4 + 4), 0.25f);
  EXPECT_EQ(ReadScalar<float>(cells + 4 + 24), 4.0f);
  EXPECT_EQ(rawIndirect(textures, 0), reinterpret_cast<const uint8_t*>(textures->names()));
  const auto* info = textures->infos()->Get(0);
  // The size is a struct inside the info table: width first, height 4 bytes on.
  EXPECT_EQ(ReadScalar<float>(rawField(reinterpret_cast<const flatbuffers::Table*>(info), 1) + 4), 32.0f);

  // AnimationData: 0 name, 1 loop, 2 frame count, 3 parts; AnimationPart: 2 base, 3 tracks.
  const auto* animation = root->animations()->Get(0);
  EXPECT_EQ(rawScalar<uint16_t>(animation, 1), 1);
  EXPECT_EQ(rawScalar<uint32_t>(animation, 2), 31u);
  EXPECT_EQ(rawIndirect(animation, 3), reinterpret_cast<const uint8_t*>(animation->parts()));
  const auto* part = animation->parts()->Get(0);
  const auto* state = rawIndirect(part, 2);
  ASSERT_EQ(state, reinterpret_cast<const uint8_t*>(part->base()));
  EXPECT_EQ(rawIndirect(part, 3), reinterpret_cast<const uint8_t*>(part->attributes()));

  // BaseState: floats 0 to 7, 8 and 9 unread, 10 cell, 11 flags, 12 z, 13 colour, 14 vertex offsets.
  const float floats[] = {5, 6, 2, 3, 7, 0.5f, 8, 9};
  // The ids run in the same order as the array, so field 5 must hold the opacity 0.5.
  for (int id = 0; id < 8; ++id) EXPECT_EQ(rawScalar<float>(state, id), floats[id]) << "field " << id;
  EXPECT_EQ(rawScalar<uint32_t>(state, 11), 4u);
  EXPECT_EQ(rawScalar<int16_t>(state, 12), 11);
  const auto* colour = rawField(reinterpret_cast<const flatbuffers::Table*>(state), 13);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour[1], 1);  // byte 0 is not read
  EXPECT_EQ(colour[4], 4);
  const auto* vertex = rawField(reinterpret_cast<const flatbuffers::Table*>(state), 14);
  ASSERT_NE(vertex, nullptr);
  // The vertex value is eight 16-bit numbers, so the last one lies at byte 14.
  EXPECT_EQ(ReadScalar<int16_t>(vertex + 14), 8);

  // Attribute: 0 kind, 1 initial, 2 keys, 3 interpolations (20-byte structs), 4 value type, 5 value.
  const auto* attribute = part->attributes()->Get(0);
  EXPECT_EQ(rawScalar<uint16_t>(attribute, 0), 1);
  EXPECT_EQ(rawScalar<uint16_t>(attribute, 1), 1);
  // Past the 4-byte length and the first 2-byte key lies the second key, 4.
  EXPECT_EQ(ReadScalar<uint16_t>(rawIndirect(attribute, 2) + 4 + 2), 4);
  // Each entry is 20 bytes, a 16-bit kind padded to 4 and four floats, so the second starts 20
  // bytes after the first.
  EXPECT_EQ(ReadScalar<uint16_t>(rawIndirect(attribute, 3) + 4 + 20), 1);  // second entry: linear
  EXPECT_EQ(rawScalar<uint8_t>(attribute, 4), 1);
  // Two steps: the attribute's value field leads to the FloatValues table, and that table's field
  // 0 leads to the vector. Its second float follows the length and the first float.
  const auto* values = rawIndirect(rawIndirect(attribute, 5), 0);
  EXPECT_EQ(ReadScalar<float>(values + 4 + 4), 2.0f);

  // NodeNameAndId: 0 name, 1 id; ExportedCell: 0 id, 1 cell.
  EXPECT_EQ(rawScalar<int16_t>(root->node_names()->Get(1), 1), 0);
  EXPECT_EQ(rawScalar<uint32_t>(root->exported_cells()->Get(0), 0), 77u);
}

// An event can be the root of a buffer by itself, so its two ids are checked without building a
// whole animation file.
TEST(AnimationFileFormatTest, EventFieldsAtTheirIds) {
  flatbuffers::FlatBufferBuilder b;
  b.Finish(QFGLib::CreateEvent(b, 11, 22));
  const auto* event = flatbuffers::GetRoot<QFGLib::Event>(b.GetBufferPointer());
  EXPECT_EQ(rawScalar<uint32_t>(event, 0), 11u);
  EXPECT_EQ(rawScalar<uint32_t>(event, 1), 22u);
}

// Writes the tables directly instead of using animtest::build, whose Base would fill in scales and
// opacity of 1. What is left out here must read as 0 or null.
TEST(AnimationFileFormatTest, AbsentFieldsReadAsTheirDefaults) {
  flatbuffers::FlatBufferBuilder b;
  // Begun and finished with nothing added, so every field of the base is absent.
  const auto base = QFGLib::BaseStateBuilder(b).Finish();
  const auto part = QFGLib::CreateAnimationPart(b, base);
  const auto parts = b.CreateVector(std::vector{part});
  const auto name = b.CreateString("a");
  // The name and the parts are finished above, since neither can be created while this table is
  // open.
  QFGLib::AnimationDataBuilder data(b);
  data.add_name(name);
  data.add_frame_count(3);
  data.add_parts(parts);
  const std::vector animations{data.Finish()};
  // A single animation is already in key order, so a plain vector is enough for the lookup by name
  // below.
  const auto animationTable = b.CreateVector(animations);
  QFGLib::NodeDefBuilder sprite(b);
  // The parent is not set and so reads as 0, not as the -1 of a root. That is why the player
  // reports node 0 as the parent of this node, which is itself node 0.
  sprite.add_kind(static_cast<uint16_t>(AnimationNodeKind::Sprite));
  const std::vector nodes{sprite.Finish()};
  const auto nodeList = QFGLib::CreateNodeList(b, b.CreateVector(nodes));
  const std::vector cells{QFGLib::Cell(0, 0.1f, 0.2f, 1, 2, 3, 4)};
  const auto textures =
      QFGLib::CreateTextureData(b, b.CreateVectorOfStrings({"s.png"}), b.CreateVectorOfStructs(cells));
  // The strings, node names, bounding box and exported cells are left out of the root as well.
  b.Finish(QFGLib::CreateAnimationFile(b, nodeList, textures, animationTable));
  auto bytes = std::make_shared<const std::vector<uint8_t>>(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());

  const auto* root = AnimationFile::root(bytes);
  EXPECT_EQ(root->animations()->Get(0)->loop(), 0);  // play once
  EXPECT_EQ(root->bounding_box(), nullptr);
  const auto* state = root->animations()->Get(0)->parts()->Get(0)->base();
  EXPECT_EQ(state->scale_x(), 0.0f);
  EXPECT_EQ(state->scale_y(), 0.0f);
  EXPECT_EQ(state->opacity(), 0.0f);
  EXPECT_EQ(state->color(), nullptr);

  // Through the player: a child of node 0, cell 0, white opaque, scales 0, a zero box.
  AnimationSpritePlayer player(bytes);
  AnimationSpritePlayer::SpriteParams records;
  player.initSpriteParams(records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].parent, 0);
  // A colour that cannot be mistaken for white: finding white afterwards shows that setAnimation
  // wrote it rather than left the field alone.
  records[0].color = {1, 2, 3, 4};
  ASSERT_TRUE(player.setAnimation("a", records));
  EXPECT_EQ(records[0].cellIndex, 0);
  EXPECT_EQ(records[0].textureName, "s.png");
  // The centre, 0.5, plus the cell's 0.1; the absent anchor adjustment adds nothing.
  EXPECT_FLOAT_EQ(records[0].anchorX, 0.6f);
  EXPECT_EQ(records[0].color, (AnimationSpriteParams::Color{255, 255, 255, 255}));
  EXPECT_EQ(records[0].scaleX, 0.0f);
  EXPECT_EQ(records[0].opacity, 0.0f);
  const auto box = player.getBoundingBox();
  EXPECT_EQ(box.width(), 0.0f);
  EXPECT_EQ(box.x(), 0.0f);
}

// Covers the names of animations and nodes and the ids of exported cells, each on both sides of
// the sign bit. Reader and file must agree on the order, or a binary search turns the wrong way
// and misses keys that are there.
TEST(AnimationFileFormatTest, KeyedLookupsCompareBytesAsUnsigned) {
  // Keys that differ only in a byte at or above 0x80 sort after 0x7F; signed comparison reverses them.
  auto file = animtest::spriteFile(1, 3, {});
  file.nodes = {{AnimationNodeKind::Sprite, "n\x7f", -1, 0, {}, {}},
                {AnimationNodeKind::Sprite, "n\x80", -1, 0, {}, {}},
                {AnimationNodeKind::Sprite, "n\xff", -1, 0, {}, {}}};
  // Added in descending order, as are the exported cells below, so the ascending order found in
  // the file must come from build().
  for (const char* name : {"a\xff", "a\x80", "a\x7f"}) file.animations.push_back({name, 1, 2, {}});
  // Read as signed numbers, the first two ids would be negative and sort before 0x7FFFFFFF.
  file.exportedCells = {{0xFFFFFFFFu, 2}, {0x80000000u, 1}, {0x7FFFFFFFu, 0}};
  const auto bytes = animtest::build(file);
  const auto* root = AnimationFile::root(bytes);

  ASSERT_EQ(root->animations()->size(), 3u);
  EXPECT_STREQ(root->animations()->Get(0)->name()->c_str(), "a\x7f");
  EXPECT_STREQ(root->animations()->Get(2)->name()->c_str(), "a\xff");
  EXPECT_EQ(root->exported_cells()->Get(0)->cell_id(), 0x7FFFFFFFu);

  AnimationSpritePlayer player(bytes);
  AnimationSpritePlayer::SpriteParams records;
  player.initSpriteParams(records);
  const struct {
    const char* name;
    int index;
  } animationCases[] = {{"a\x7f", 0}, {"a\x80", 1}, {"a\xff", 2}};
  for (const auto& c : animationCases) {
    ASSERT_TRUE(player.setAnimation(c.name, records)) << c.index;
    EXPECT_EQ(player.getAnimationIndex(), c.index);
  }
  // Misses at different places: "a\x81" falls between two stored names, and "a" is a prefix that
  // sorts before all of them.
  EXPECT_FALSE(player.hasAnimation("a\x81"));
  EXPECT_FALSE(player.hasAnimation("a"));
  EXPECT_EQ(player.getNodeId("n\x7f"), 0);
  EXPECT_EQ(player.getNodeId("n\x80"), 1);
  EXPECT_EQ(player.getNodeId("n\xff"), 2);
  EXPECT_EQ(player.getNodeId("n\xfe"), -1);
  EXPECT_EQ(player.getNodeName(2), "n\xff");
  for (const uint32_t id : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_NE(root->exported_cells()->LookupByKey(id), nullptr) << id;
  }
  // One above a stored id, so the search has to end on an exact match and not on the nearest key.
  EXPECT_EQ(root->exported_cells()->LookupByKey(0x80000001u), nullptr);
  EXPECT_TRUE(player.remapCell(0x80000000u, 0xFFFFFFFFu));
  // The two ids stand for cells 1 and 2, so after the remapping a request for cell 1 gives 2.
  EXPECT_EQ(player.getActualTextureIndex(1), 2);
}

// The directory keeps its trailing slash, so a path is just directory, name and extension joined.
// Without a slash in the path it is empty, and "Btn" becomes "Btn.bin".
TEST(AnimationFileFormatTest, NamedFilesComeFromTheFilesDirectory) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {{"gr/common/anim/common/Loading.bin", "gr/common/anim/common/"}, {"Loading.bin", ""}, {"gr/", "gr/"}};
  for (const auto& c : cases) EXPECT_EQ(AnimationFile::directoryOf(c.path), c.directory) << c.path;
  EXPECT_EQ(AnimationFile::instancePath("gr/a/", "Rotate"), "gr/a/Rotate.bin");
  EXPECT_EQ(AnimationFile::emitterPath("gr/a/", "spark"), "gr/a/spark.bef");
  EXPECT_EQ(AnimationFile::instancePath("", "Btn"), "Btn.bin");
}

class AnimationPackTest : public testsupport::WritableFolderTest {};

// Runs real files through loading and playback: a chained animation, one that stops by itself, and
// the nested file that the "rotate" node names.
TEST_F(AnimationPackTest, LoadingFileBuiltFromJsonPlaysToItsEnd) {
  const auto bytes = AnimationFile::load("gr/common/anim/common/Loading.bin");
  ASSERT_NE(bytes, nullptr);
  AnimationSpritePlayer player(bytes);
  AnimationSpritePlayer::SpriteParams records;
  player.initSpriteParams(records);
  ASSERT_EQ(player.getAnimationCount(), 3);
  const auto params = player.getNodeParams()[player.getNodeId("rotate")];
  // Stored without directory or extension; instancePath adds both, which leads to the Rotate.bin
  // loaded at the end of this test.
  EXPECT_EQ(params.fileName, "Rotate");
  EXPECT_EQ(params.animationName, "normal");

  // "enter" plays once, then chains to "normal", which loops.
  ASSERT_TRUE(player.setAnimation("enter", records));
  player.setNextAnimation("normal");
  int frames = 0;
  // The limit ends the loop if the chain does not take place; the index check after it then fails
  // instead of the test hanging.
  while (player.getAnimationIndex() == 0 && frames < 100) {  // "enter" is the first name
    player.update(records, 1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(player.getAnimationIndex(), 2);  // enter, leave, normal
  // Makes sure "enter" really played for some steps and was not skipped in favour of the chained
  // animation.
  EXPECT_GT(frames, 2);
  EXPECT_TRUE(player.isPlaying());

  ASSERT_TRUE(player.setAnimation("leave", records));
  // Nothing is chained to "leave" here, so it must come to a stop of its own accord within the 100
  // steps.
  for (frames = 0; player.isPlaying() && frames < 100; ++frames) player.update(records, 1.0f / 60);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_LT(frames, 100);

  const auto rotate = AnimationFile::load("gr/common/anim/common/Rotate.bin");
  ASSERT_NE(rotate, nullptr);
  AnimationSpritePlayer nested(rotate);
  EXPECT_TRUE(nested.remapCell(0xBCCB4C70u, 0xBCCB4C73u));
  EXPECT_TRUE(nested.hasAnimation("normal"));
}

// Bad input is reported through return values: a null pointer from load, false from verify, and
// empty answers from a player that has no file.
TEST_F(AnimationPackTest, MissingOrMalformedFilesLoadAsNothing) {
  EXPECT_EQ(AnimationFile::load("gr/none.bin"), nullptr);
  // The first four bytes are the offset of the root table. Here they read as 0xFFFFFFFF, far past
  // the 64 bytes, so verify has to refuse the buffer.
  const std::vector<uint8_t> garbage(64, 0xFF);
  EXPECT_FALSE(AnimationFile::verify(garbage.data(), garbage.size()));
  EXPECT_FALSE(AnimationFile::verify(nullptr, 0));

  AnimationSpritePlayer empty(nullptr);
  // Starts with two records, so an empty list afterwards shows that initSpriteParams cleared it
  // even without a file.
  AnimationSpritePlayer::SpriteParams records(2);
  empty.initSpriteParams(records);
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(empty.setAnimation("normal", records));
  EXPECT_FALSE(empty.update(records, 1.0f / 60));
  EXPECT_EQ(empty.getNodeId("x"), -1);
  EXPECT_TRUE(empty.getTextureNames().empty());
}

}  // namespace
