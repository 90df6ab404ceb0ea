/*
 * Runs os::writeFileAtomically against real temporary folders, once for a successful replacement
 * and once over a table of failures. Both tests compare a recursive listing of the folder as well
 * as file content, so a leftover temporary file shows up as an extra name.
 */
#include "platform/os/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().string());
  return names;
}

TEST(AtomicFileTest, ReplacesWholeWithTheGivenModeBits) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "state.bin";
  std::ofstream(path) << "old content that is longer";
  // The explicit length makes the embedded zero part of the data: a writer that stopped at it
  // would leave three bytes, not five.
  ASSERT_TRUE(os::writeFileAtomically(path, std::string("new\0!", 5).data(), 5, 0600));
  EXPECT_EQ(readAll(path), std::string("new\0!", 5));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(listing(dir.path()), std::set<std::string>{path});
}

TEST(AtomicFileTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  testsupport::TempDir dir;
  // Common Linux file systems cap a name at 255 bytes, so 250 leaves five for a suffix.
  const std::string kept = dir.path() + std::string(250, 'k');  // room for the name, none for a temporary one
  std::ofstream(kept) << "kept";
  fs::create_directories(dir.path() + "folder/inside");  // a folder cannot be replaced by a file
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"missing folder", dir.path() + "no/such/folder/x"},
      {"target is a folder", dir.path() + "folder"},
      {"temporary name too long", kept},
  };
  // Taken after the setup, so the baseline already holds the kept file, "folder" and
  // "folder/inside".
  const auto before = listing(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(os::writeFileAtomically(c.path, "new", 3));
    EXPECT_EQ(listing(dir.path()), before);
  }
  EXPECT_EQ(readAll(kept), "kept");
}

}  // namespace
