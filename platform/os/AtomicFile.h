#pragma once
// Replacing a file whole, so a crash leaves the old content or the new one, never a mix:
// write a temporary file next to it, flush it to disk, rename it over the target, flush the folder.

#include <sys/types.h>
#include <cstdint>
#include <string>
#include <vector>

namespace os {

// False (and the target untouched) when any step fails. `mode` is the new file's permission bits.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode = 0644);
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode = 0644);

}  // namespace os
