/*
 * Turns a plain description of an animation file into a finished FlatBuffer held in memory. The
 * track helpers fill one value list each and record its type, and that type later decides which
 * list is written. build() works from the inside out, because a FlatBuffers string, vector or
 * table cannot be started while another table is open: children are finished first and parents
 * take their offsets. Nodes keep the order in which they are given, since parents refer to them by
 * index, while names, animations and exported cells are stored sorted for lookup by key.
 */
#include "tests/toolkit/AnimationFileBuilder.h"

#include <algorithm>
#include <cstring>

namespace animtest {

namespace {

using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;

// Common start of the typed tracks: gives each key the same interpolation and notes the value
// type. The caller then fills the matching list.
Track valueTrack(AttributeKind kind, std::vector<uint16_t> keys, InterpolationKind interp,
                 QFGLib::AttributeValue type) {
  Track track;
  track.kind = static_cast<uint16_t>(kind);
  // Has to come before the keys are moved out, as it needs their number.
  track.interpolations.assign(keys.size(), interpolation(interp));
  track.keys = std::move(keys);
  track.type = type;
  return track;
}

// Chooses by the recorded type, not by which list is filled, so values in any other list are left
// out of the file. Union() erases the table's type; the reader gets it back from the type stored
// next to it in the attribute.
Offset<void> buildValues(FlatBufferBuilder& b, const Track& t) {
  using QFGLib::AttributeValue;
  switch (t.type) {
    case AttributeValue::FloatValues:
      return QFGLib::CreateFloatValues(b, b.CreateVector(t.floats)).Union();
    case AttributeValue::UByteValues:
      return QFGLib::CreateUByteValues(b, b.CreateVector(t.ubytes)).Union();
    case AttributeValue::ShortValues:
      return QFGLib::CreateShortValues(b, b.CreateVector(t.shorts)).Union();
    case AttributeValue::ColorValues:
      return QFGLib::CreateColorValues(b, b.CreateVectorOfStructs(t.colors)).Union();
    case AttributeValue::VertexValues:
      return QFGLib::CreateVertexValues(b, b.CreateVectorOfStructs(t.vertices)).Union();
    case AttributeValue::TriggerValues:
      // Holds no data of its own; such a track says everything with its keys.
      return QFGLib::CreateTriggerValues(b).Union();
    case AttributeValue::EventValues: {
      std::vector<Offset<QFGLib::Event>> events;
      // Each event is a table of its own, so all are written before the vector of their offsets is
      // begun.
      for (const auto& [effect, sound] : t.events) events.push_back(QFGLib::CreateEvent(b, effect, sound));
      return QFGLib::CreateEventValues(b, b.CreateVector(events)).Union();
    }
    default:
      // A null offset makes CreateAttribute leave the value field out. Toggle tracks, whose type
      // is NONE, end up here.
      return 0;
  }
}

// Scalars and structs are stored inside the table itself, so all of them can be added while it is
// open. Colour and vertex are copied from the pointers given, and an unset one leaves its field
// absent, which reads back as null.
Offset<QFGLib::BaseState> buildBase(FlatBufferBuilder& b, const Base& base) {
  QFGLib::BaseStateBuilder s(b);
  s.add_x(base.x);
  s.add_y(base.y);
  s.add_scale_x(base.scaleX);
  s.add_scale_y(base.scaleY);
  s.add_rotation(base.rotation);
  s.add_opacity(base.opacity);
  s.add_anchor_adjust_x(base.anchorAdjustX);
  s.add_anchor_adjust_y(base.anchorAdjustY);
  s.add_cell(base.cell);
  s.add_flags(base.flags);
  s.add_z(base.z);
  if (base.color) s.add_color(&*base.color);
  if (base.vertex) s.add_vertex(&*base.vertex);
  return s.Finish();
}

Offset<QFGLib::AnimationPart> buildPart(FlatBufferBuilder& b, const Part& part) {
  Offset<flatbuffers::Vector<Offset<QFGLib::Attribute>>> tracks;
  // No track list and an empty one differ in the file: the first leaves the field out, the second
  // writes a vector of length 0.
  if (part.tracks) {
    std::vector<Offset<QFGLib::Attribute>> built;
    for (const auto& t : *part.tracks) {
      // Finished before the attribute that refers to it; the key and interpolation vectors in the
      // call below are likewise complete before the attribute's table opens.
      const auto values = buildValues(b, t);
      built.push_back(QFGLib::CreateAttribute(b, t.kind, t.initial, b.CreateVector(t.keys),
                                              b.CreateVectorOfStructs(t.interpolations), t.type, values));
    }
    tracks = b.CreateVector(built);
  }
  // A part without a base gets a null offset, so the field is absent and reads back as null.
  const auto base = part.base ? buildBase(b, *part.base) : 0;
  return QFGLib::CreateAnimationPart(b, base, tracks);
}

}  // namespace

QFGLib::InterpolationParam interpolation(InterpolationKind kind, float p1, float p2, float p3, float p4) {
  return QFGLib::InterpolationParam(static_cast<uint16_t>(kind), p1, p2, p3, p4);
}

// Keys and values are written as given, without comparing their lengths, so matching one value to
// each key is up to the caller. The same goes for the other tracks with values.
Track floatTrack(AttributeKind kind, std::vector<uint16_t> keys, std::vector<float> values, InterpolationKind interp) {
  auto track = valueTrack(kind, std::move(keys), interp, QFGLib::AttributeValue::FloatValues);
  track.floats = std::move(values);
  return track;
}

Track ubyteTrack(AttributeKind kind, std::vector<uint16_t> keys, std::vector<uint8_t> values,
                 InterpolationKind interp) {
  auto track = valueTrack(kind, std::move(keys), interp, QFGLib::AttributeValue::UByteValues);
  track.ubytes = std::move(values);
  return track;
}

Track shortTrack(AttributeKind kind, std::vector<uint16_t> keys, std::vector<int16_t> values,
                 InterpolationKind interp) {
  auto track = valueTrack(kind, std::move(keys), interp, QFGLib::AttributeValue::ShortValues);
  track.shorts = std::move(values);
  return track;
}

Track colorTrack(std::vector<uint16_t> keys, std::vector<QFGLib::ColorValue> values, InterpolationKind interp) {
  auto track = valueTrack(AttributeKind::Color, std::move(keys), interp, QFGLib::AttributeValue::ColorValues);
  track.colors = std::move(values);
  return track;
}

Track vertexTrack(std::vector<uint16_t> keys, std::vector<QFGLib::VertexValue> values, InterpolationKind interp) {
  auto track = valueTrack(AttributeKind::Vertex, std::move(keys), interp, QFGLib::AttributeValue::VertexValues);
  track.vertices = std::move(values);
  return track;
}

// Has keys and an initial value but no value list: with type NONE, buildValues writes nothing.
Track toggleTrack(AttributeKind kind, std::vector<uint16_t> keys, uint16_t initial) {
  auto track = valueTrack(kind, std::move(keys), InterpolationKind::Step, QFGLib::AttributeValue::NONE);
  track.initial = initial;
  return track;
}

// Shares the Cell kind with eventTrack; only the value type tells the two apart in the file.
Track triggerTrack(std::vector<uint16_t> keys) {
  return valueTrack(AttributeKind::Cell, std::move(keys), InterpolationKind::Step,
                    QFGLib::AttributeValue::TriggerValues);
}

Track eventTrack(std::vector<uint16_t> keys, std::vector<std::pair<uint32_t, uint32_t>> events) {
  auto track =
      valueTrack(AttributeKind::Cell, std::move(keys), InterpolationKind::Step, QFGLib::AttributeValue::EventValues);
  track.events = std::move(events);
  return track;
}

// The leading 0 fills the struct's first byte; the four channels follow in bytes 1 to 4.
QFGLib::ColorValue rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return QFGLib::ColorValue(0, r, g, b, a); }

SharedBytes build(const File& file) {
  FlatBufferBuilder b;

  // Node names sorted in unsigned byte order; each node's name index is its sorted position.
  std::vector<int> order(file.nodes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sorts indices rather than the nodes, whose positions serve as ids and parent links. strcmp
  // compares bytes as unsigned, so a name with 0x80 comes after one with 0x7F.
  std::sort(order.begin(), order.end(),
            [&](int l, int r) { return std::strcmp(file.nodes[l].name.c_str(), file.nodes[r].name.c_str()) < 0; });
  // The reverse of `order`. With nodes "inst" and "fx", order is {1, 0}: "fx" gets name index 0
  // and "inst" gets 1, while each table entry keeps the node's own position as its id.
  std::vector<int16_t> nameIndex(file.nodes.size());
  std::vector<Offset<QFGLib::NodeNameAndId>> names;
  for (size_t i = 0; i < order.size(); ++i) {
    nameIndex[order[i]] = static_cast<int16_t>(i);
    names.push_back(
        QFGLib::CreateNodeNameAndId(b, b.CreateString(file.nodes[order[i]].name), static_cast<int16_t>(order[i])));
  }
  const auto nameTable = b.CreateVector(names);

  std::vector<Offset<QFGLib::NodeDef>> nodes;
  for (size_t i = 0; i < file.nodes.size(); ++i) {
    const auto& n = file.nodes[i];
    // The names are already written, so an open node takes only scalars and structs and nothing
    // has to be created inside it.
    QFGLib::NodeDefBuilder def(b);
    def.add_kind(static_cast<uint16_t>(n.kind));
    def.add_flags(n.flags);
    def.add_name_index(nameIndex[i]);
    def.add_parent(n.parent);
    if (n.instance) def.add_instance(&*n.instance);
    if (n.effect) def.add_effect(&*n.effect);
    nodes.push_back(def.Finish());
  }
  const auto nodeList = QFGLib::CreateNodeList(b, b.CreateVector(nodes));

  std::vector<Offset<flatbuffers::String>> sheetNames;
  std::vector<Offset<QFGLib::TextureInfo>> infos;
  // Names and sizes are added in the same pass, so entry i of both vectors describes the same
  // sheet, the one a cell refers to by index.
  for (const auto& sheet : file.sheets) {
    sheetNames.push_back(b.CreateString(sheet.name));
    const QFGLib::TextureSize size(sheet.width, sheet.height);
    infos.push_back(QFGLib::CreateTextureInfo(b, &size));
  }
  const auto textures = QFGLib::CreateTextureData(b, b.CreateVector(sheetNames), b.CreateVectorOfStructs(file.cells),
                                                  b.CreateVector(infos));

  std::vector<Offset<QFGLib::AnimationData>> animations;
  for (const auto& a : file.animations) {
    std::vector<Offset<QFGLib::AnimationPart>> parts;
    for (const auto& p : a.parts) parts.push_back(buildPart(b, p));
    animations.push_back(
        QFGLib::CreateAnimationData(b, b.CreateString(a.name), a.loop, a.frames, b.CreateVector(parts)));
  }
  // Reorders the offsets by name, as the binary search of LookupByKey needs. An animation's index
  // in the file is thus its sorted position, not its place in file.animations: "enter", "leave"
  // and "normal" get 0, 1 and 2 however they were listed.
  const auto animationTable = b.CreateVectorOfSortedTables(&animations);

  std::vector<Offset<QFGLib::ExportedCell>> exported;
  for (const auto& [id, cell] : file.exportedCells) exported.push_back(QFGLib::CreateExportedCell(b, id, cell));
  const auto exportedTable = b.CreateVectorOfSortedTables(&exported);

  const auto strings = b.CreateVectorOfStrings(file.strings);
  const QFGLib::BoundingBox* box = file.boundingBox ? &*file.boundingBox : nullptr;
  b.Finish(QFGLib::CreateAnimationFile(b, nodeList, textures, animationTable, strings, nameTable, box, exportedTable));
  // The builder's buffer goes away with it on return, so the bytes are copied out. FlatBuffers
  // fills its buffer from the back, which is why the copy starts at GetBufferPointer().
  return std::make_shared<const std::vector<uint8_t>>(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

// All sprites are roots, named by number. From eleven sprites on, sorted names and node order
// differ, since "n_10" comes before "n_2".
File spriteFile(int sprites, int cells, std::vector<Animation> animations) {
  File file;
  for (int i = 0; i < sprites; ++i) {
    file.nodes.push_back({AnimationNodeKind::Sprite, "n_" + std::to_string(i), -1, 0, std::nullopt, std::nullopt});
  }
  file.sheets.push_back({"sheet.png", 100, 20});
  // Cells 0 to 9 fill the sheet's width of 100; cell 10 would start at x = 100, its right edge.
  for (int i = 0; i < cells; ++i)
    file.cells.emplace_back(0, 0.0f, 0.0f, 10.0f * static_cast<float>(i), 0.0f, 10.0f, 10.0f);
  file.animations = std::move(animations);
  return file;
}

// Leaves the instance and effect references unset; a caller that needs one assigns it to the
// returned node.
Node nodeOf(AnimationNodeKind kind, const std::string& name, int16_t parent, uint8_t flags) {
  Node node;
  node.kind = kind;
  node.name = name;
  node.parent = parent;
  node.flags = flags;
  return node;
}

}  // namespace animtest
