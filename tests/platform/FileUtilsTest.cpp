/*
 * Covers how the engine's file helper turns a name into a path and how it reads, writes and
 * removes files. A relative name is tried in the search paths, then in the asset root; an absolute
 * path is used as it stands. The helper is a singleton, so settings made by one test would reach
 * the next unless they are reset.
 */
#include "platform/engine/FileUtils.h"
#include "platform/os/CredentialStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Clears the search paths on both sides of a test and switches the notices back on, since some
// tests turn them off. The extra folder lives as long as the fixture object, so it still exists
// during TearDown.
class FileUtilsTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    files()->clearSearchPaths();
  }
  void TearDown() override {
    files()->clearSearchPaths();
    files()->setPopupNotify(true);
    WritableFolderTest::TearDown();
  }
  static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
  testsupport::TempDir extra_;
};

TEST_F(FileUtilsTest, SearchPathsComeBeforeTheAssetRootMostRecentFirst) {
  testsupport::TempDir older;
  writeFile(older.path() + "gd/rk.bin", "older");
  writeFile(older.path() + "only_older.txt", "o");
  writeFile(extra_.path() + "gd/rk.bin", "newer");
  files()->addSearchPath(older.path());
  files()->addSearchPath(extra_.path());

  EXPECT_EQ(files()->getStringFromFile("gd/rk.bin"), "newer");
  EXPECT_EQ(files()->fullPathForFilename("only_older.txt"), older.path() + "only_older.txt");
  // Each added path goes to the front: older, then extra_, gives extra_ first. That is why "newer"
  // wins for the file both folders hold.
  EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{extra_.path(), older.path()}));
  // Not in any search path: the asset root.
  EXPECT_EQ(files()->fullPathForFilename("qfg_success_2108.png"), files()->getAssetRoot() + "qfg_success_2108.png");

  files()->clearSearchPaths();
  // With the paths gone the name resolves against the asset root, whose content must differ from
  // the copy in extra_.
  EXPECT_NE(files()->getStringFromFile("gd/rk.bin"), "newer");
}

TEST_F(FileUtilsTest, RelativeSearchPathsLieInsideTheAssetRoot) {
  files()->setAssetRoot(extra_.path());
  writeFile(extra_.path() + "variant/a.txt", "variant");
  writeFile(extra_.path() + "a.txt", "root");
  files()->setSearchPaths({"variant"});
  // The missing slash is added, but the entry stays relative in the list and is joined to the
  // asset root on lookup.
  EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{"variant/"});
  EXPECT_EQ(files()->getStringFromFile("a.txt"), "variant");
}

TEST_F(FileUtilsTest, PathsThatCannotBeResolvedReadAsNothing) {
  writeFile(writablePath() + "secret.txt", "s");
  files()->setPopupNotify(false);
  // Covers an empty name, a missing file, names that climb with "..", and folders with and without
  // a slash. A folder exists on disk but does not count as a file.
  const char* unresolved[] = {"", "gd/none.bin", "../pack/gd/rk.bin", "gd/../../x", "gd", "gd/"};
  for (const char* path : unresolved) {
    SCOPED_TRACE(path);
    EXPECT_EQ(files()->fullPathForFilename(path), "");
    EXPECT_FALSE(files()->isFileExist(path));
    EXPECT_TRUE(files()->getDataFromFile(path).empty());
  }
  // Absolute paths are read as they stand.
  EXPECT_EQ(files()->getStringFromFile(writablePath() + "secret.txt"), "s");
  EXPECT_FALSE(files()->isFileExist(writablePath() + "missing.txt"));
}

TEST_F(FileUtilsTest, MissingFilesAreReportedOnlyWhilePopupNoticesAreOn) {
  EXPECT_TRUE(files()->isPopupNotify());
  testing::internal::CaptureStderr();
  files()->getDataFromFile("gd/none.bin");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gd/none.bin"), std::string::npos);
  files()->setPopupNotify(false);
  testing::internal::CaptureStderr();
  files()->getDataFromFile("gd/none.bin");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FileUtilsTest, WritableFolderEndsWithSlashAndTakesWholeFiles) {
  files()->setWritablePath(extra_.path() + "nested/folder");
  EXPECT_EQ(files()->getWritablePath(), extra_.path() + "nested/folder/");
  EXPECT_TRUE(fs::is_directory(extra_.path() + "nested/folder"));
  // Setting the writable folder also moves the credential store there, so the two cannot drift
  // apart.
  EXPECT_EQ(os::CredentialStore::getInstance().folder(), files()->getWritablePath());

  const std::string path = files()->getWritablePath() + "hollow.png";
  // The zero in the middle shows that the whole vector is written, not a string up to its first
  // zero.
  const std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 1, 2};
  ASSERT_TRUE(files()->writeDataToFile(bytes, path));
  EXPECT_EQ(files()->getDataFromFile(path), bytes);
  ASSERT_TRUE(files()->writeStringToFile("replaced", path));
  EXPECT_EQ(files()->getStringFromFile(path), "replaced");
  // Writing does not create parent folders, unlike setWritablePath above.
  EXPECT_FALSE(files()->writeDataToFile(bytes, extra_.path() + "no/such/folder/x"));
  EXPECT_TRUE(files()->removeFile(path));
  // The file is already gone, so the second removal reports false.
  EXPECT_FALSE(files()->removeFile(path));
}

}  // namespace
