/*
 * Builds paths under the sample pack folder fixed at compile time and reads its files whole, as
 * bytes without newline translation.
 */
#include "tests/support/PackPaths.h"

#include <fstream>
#include <iterator>

namespace testsupport {

std::string packDir() { return std::string(GLIMMER_PACK_DIR) + "/"; }

std::vector<uint8_t> readPackFile(const std::string& path) {
  std::ifstream in(packDir() + path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
