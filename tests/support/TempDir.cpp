/*
 * Gives each test a unique folder that lasts as long as its object, and swaps the shared file
 * utilities' two roots around the test, restoring both afterwards.
 */
#include "tests/support/TempDir.h"

#include "platform/engine/FileUtils.h"
#include "tests/support/PackPaths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "glimmer-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a modifiable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void WritableFolderTest::SetUp() {
  auto* files = engine::FileUtils::getInstance();
  previousWritable_ = files->getWritablePath();
  previousAssets_ = files->getAssetRoot();
  files->setAssetRoot(packDir());
  files->setWritablePath(dir_.path());
}

void WritableFolderTest::TearDown() {
  auto* files = engine::FileUtils::getInstance();
  files->setWritablePath(previousWritable_);
  files->setAssetRoot(previousAssets_);
}

}  // namespace testsupport
