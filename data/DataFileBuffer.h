#pragma once
// A packaged data file read whole and kept, so its FlatBuffers tables can be read in place.

#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <string>
#include <vector>

class DataFileBuffer {
 public:
  // Reads `path` (relative to the asset root) through the engine's file utilities. A missing or empty
  // file is reported on stderr and leaves the buffer empty, so every table of it reads as none.
  explicit DataFileBuffer(const std::string& path);

  // The root table, read in place without a verifier; none when the file was missing.
  template <typename Root>
  const Root* root() const {
    return bytes_.size() < sizeof(flatbuffers::uoffset_t) ? nullptr : flatbuffers::GetRoot<Root>(bytes_.data());
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
