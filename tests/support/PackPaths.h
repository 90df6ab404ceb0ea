#pragma once
// Where the sample asset pack of this build lives.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Root of the sample pack, ending with "/".
std::string packDir();

// A pack file read whole (pack-relative path); empty when missing.
std::vector<uint8_t> readPackFile(const std::string& path);

}  // namespace testsupport
