#pragma once
// Saved records in msgpack: a record is an array of its fields in order. Reading is lenient: a short array
// reads only the fields present (the rest keep their values) and extra elements are skipped; anything
// but an array where one is expected is unreadable (see MsgpackReader for the conversions).

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <msgpack.hpp>

#include "data/MsgpackReader.h"

namespace msgfields {

// The elements of a saved array, read in order: each call reads the next element when the array has it.
class Elements {
 public:
  explicit Elements(MsgpackReader& reader) : reader_(reader), size_(reader.enterArray()) {}

  template <typename T>
  void read(T& out) {
    if (take()) reader_.read(out);
  }
  // Calls read(reader) for the next element; false when the array has no more.
  template <typename Read>
  bool readWith(Read&& read) {
    if (!take()) return false;
    read(reader_);
    return true;
  }
  // Skips the elements not read and leaves the array.
  void finish() {
    reader_.skip(size_ - index_);
    index_ = size_;
    reader_.leave();
  }

 private:
  bool take() {
    if (index_ == size_) return false;
    ++index_;
    return true;
  }

  MsgpackReader& reader_;
  uint32_t size_;
  uint32_t index_ = 0;
};

// Reads a record saved as an array of its fields in order: the fields the array has.
template <typename... Fields>
void readRecord(MsgpackReader& reader, Fields&... fields) {
  Elements elements(reader);
  (elements.read(fields), ...);
  elements.finish();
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

}  // namespace msgfields
