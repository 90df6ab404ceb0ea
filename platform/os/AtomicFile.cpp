/*
 * Writes the bytes to a uniquely named sibling and renames it over the target, so readers see one
 * version or the other. The order matters: the content is synced before the rename, the folder
 * after it.
 */
#include "platform/os/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace os {
namespace {

bool writeAll(int fd, const uint8_t* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename in the folder of `path` durable; best effort (the rename itself has already happened).
void syncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // For example "a/b" gives "a", "/b" gives "/" and "b" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode) {
  std::string tmp = path + ".tmpXXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  // mkstemp creates the file with mode 0600; fchmod sets the requested bits without the umask
  // taking part.
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
  // close comes first in the expression so the descriptor is released even when an earlier step
  // failed.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  return writeFileAtomically(path, bytes.data(), bytes.size(), mode);
}

}  // namespace os
