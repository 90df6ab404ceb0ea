#pragma once
// Reading (and the one writing rule of) saved records from msgpack objects with the saved game's leniency: a record is
// an array of its fields in order; a short array reads only the fields present (the rest keep their values), extra
// elements are ignored; anything but an array where one is expected throws msgpack::type_error.
// Scalar conversion is msgpack-c's: unsigned fields take only non-negative integers that fit, signed
// fields any integer that fits, floats take float and integer forms, booleans only booleans, strings
// str and bin.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <msgpack.hpp>

namespace msgfields {

inline const msgpack::object_array& asArray(const msgpack::object& object) {
  if (object.type != msgpack::type::ARRAY) throw msgpack::type_error();
  return object.via.array;
}

inline const msgpack::object_map& asMap(const msgpack::object& object) {
  if (object.type != msgpack::type::MAP) throw msgpack::type_error();
  return object.via.map;
}

// Converts element `index` into `out` when the array has it.
template <typename T>
void read(const msgpack::object_array& array, uint32_t index, T& out) {
  if (index < array.size) array.ptr[index].convert(out);
}

// Every float of the saved game is float 32 (0xCA). msgpack-c's own pack_float writes integral values
// as integers, so the five bytes are written here.
template <typename Packer>
void packFloat32(Packer& packer, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const char bytes[5] = {static_cast<char>(0xCA), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 8), static_cast<char>(bits)};
  packer.pack_str_body(bytes, sizeof bytes);  // appends the raw bytes
}

// Reads a record saved as an array of its fields in order: the fields the array has.
template <typename... Fields>
void readRecord(const msgpack::object& object, Fields&... fields) {
  const auto& array = asArray(object);
  uint32_t index = 0;
  (read(array, index++, fields), ...);
}

// Packs a record as an array of its fields in order; floats as float 32.
template <typename Packer, typename... Fields>
void packRecord(Packer& packer, const Fields&... fields) {
  packer.pack_array(static_cast<uint32_t>(sizeof...(Fields)));
  const auto packField = [&packer](const auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>) {
      packFloat32(packer, field);
    } else {
      packer.pack(field);
    }
  };
  (packField(fields), ...);
}

// Calls reader(element) for element `index` when the array has it.
template <typename Reader>
void readWith(const msgpack::object_array& array, uint32_t index, Reader&& reader) {
  if (index < array.size) reader(array.ptr[index]);
}

}  // namespace msgfields
