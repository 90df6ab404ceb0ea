#pragma once
// Fixture for the data table tests: the sample pack as asset root and the language manager in
// Japanese, with no host and no texture reloader; everything is put back afterwards.

#include "data/LocalizeManager.h"
#include "platform/engine/FileUtils.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class DataTableTest : public WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    resetLanguage(LocalizeManager::LangType::Ja);
  }
  void TearDown() override {
    resetLanguage(LocalizeManager::LangType::Device);
    engine::FileUtils::getInstance()->clearSearchPaths();
    WritableFolderTest::TearDown();
  }

  static void resetLanguage(LocalizeManager::LangType type) {
    auto* languages = LocalizeManager::getInstance();
    languages->setTextureReloader({});
    languages->setDeviceLangCodeSource({});
    languages->setLangType(type);
  }
};

}  // namespace testsupport
