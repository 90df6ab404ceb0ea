#include "tests/support/PackPaths.h"

namespace testsupport {

std::string packDir() { return std::string(GLIMMER_PACK_DIR) + "/"; }

}  // namespace testsupport
