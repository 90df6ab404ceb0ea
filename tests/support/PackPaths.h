#pragma once
// Where the sample asset pack of this build lives.

#include <string>

namespace testsupport {

// Root of the sample pack, ending with "/".
std::string packDir();

}  // namespace testsupport
