#pragma once
// A fresh writable folder per test, with the file utilities pointed at it and at the sample pack.

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Creates a unique empty folder under the system temp folder; removes it with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Ends with "/".
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Fixture: each test gets its own writable folder; the asset root is the sample pack.
class WritableFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& writablePath() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string previousWritable_;
  std::string previousAssets_;
};

}  // namespace testsupport
