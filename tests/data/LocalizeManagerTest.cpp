// The language manager: language codes, text picking and localised asset paths.

#include "data/LocalizeManager.h"
#include "data/SurveyAreaListData.h"
#include "tests/data/DataTableTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using LangType = LocalizeManager::LangType;

// Tests start with Japanese as the current type and with the pack's files; files added by a test
// are kept in a temporary directory of its own.
class LocalizeManagerTest : public testsupport::DataTableTest {
 protected:
  // Makes `path` exist under a search path searched before the pack.
  void addAsset(const std::string& path) {
    // The path is registered once, on the first added file, so tests without extra files search
    // only what the base fixture set up.
    if (!searchPathAdded_) {
      engine::FileUtils::getInstance()->addSearchPath(assets_.path());
      searchPathAdded_ = true;
    }
    const std::filesystem::path full = assets_.path() + path;
    // Asset names may contain folders, and opening a file for writing does not create them.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << "x";
  }

  LocalizeManager* languages = LocalizeManager::getInstance();

 private:
  testsupport::TempDir assets_;
  bool searchPathAdded_ = false;
};

TEST_F(LocalizeManagerTest, LanguageTypesMapToTheirCodes) {
  const struct {
    LangType type;
    const char* code;
  } cases[] = {
      {LangType::Ja, "ja"},
      {LangType::Zhtw, "zhtw"},
      {LangType::Zhcn, "zhcn"},
      {LangType::Device, "ja"},  // no host
      {static_cast<LangType>(4), "ja"},
      {static_cast<LangType>(-1), "ja"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(languages->getLangCodeFromLangType(c.type), c.code) << static_cast<int>(c.type);
    // A value outside the enumeration can be set as well and still resolves to "ja".
    languages->setLangType(c.type);
    EXPECT_EQ(languages->getLangCode(), c.code) << static_cast<int>(c.type);
  }
}

TEST_F(LocalizeManagerTest, DeviceCodeIsTheHostsWhenTheDataHaveTextsForIt) {
  const struct {
    const char* host;
    const char* code;
  } cases[] = {
      {"ja", "ja"}, {"zhtw", "zhtw"}, {"zhcn", "zhcn"}, {"", "ja"},  // the host could not tell
      {"en", "ja"}, {"ZHTW", "ja"},   {"../gd", "ja"},
  };
  for (const auto& c : cases) {
    // The host's answer is used only if it exactly equals a code the data have. The code becomes
    // part of file names, so "../gd" and the upper-case "ZHTW" both fall back to "ja".
    languages->setDeviceLangCodeSource([&] { return std::string(c.host); });
    EXPECT_EQ(languages->getDeviceLangCode(), c.code) << c.host;
  }
}

TEST_F(LocalizeManagerTest, DeviceCodeIsAskedOncePerTypeChange) {
  int asked = 0;
  languages->setDeviceLangCodeSource([&] {
    ++asked;
    return std::string("zhcn");
  });
  languages->setLangType(LangType::Device);
  EXPECT_EQ(languages->getLangCode(), "zhcn");
  // The second call is answered from the stored code, which keeps the count at 1.
  EXPECT_EQ(languages->getLangCode(), "zhcn");
  EXPECT_EQ(asked, 1);
  languages->setLangType(LangType::Ja);
  EXPECT_EQ(languages->getLangCode(), "ja");
  // Leaving Device and returning to it drops the stored code, so the host is asked again and a
  // changed device language can take effect.
  languages->setLangType(LangType::Device);
  EXPECT_EQ(languages->getLangCode(), "zhcn");
  EXPECT_EQ(asked, 2);
}

TEST_F(LocalizeManagerTest, OnlyAChangeOfTypeReloadsThePermanentTextures) {
  int reloads = 0;
  languages->setTextureReloader([&] { ++reloads; });
  languages->setLangType(LangType::Ja);  // the fixture's type
  EXPECT_EQ(reloads, 0);
  languages->setLangType(LangType::Zhtw);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(languages->getLangType(), LangType::Zhtw);
  // Setting the same type again is not a change, so the count stays at 1.
  languages->setLangType(LangType::Zhtw);
  EXPECT_EQ(reloads, 1);
}

TEST_F(LocalizeManagerTest, TextIsPickedByCodeWhateverTheCurrentLanguage) {
  const auto* area = SurveyAreaListData::getInstance()->getData()->entries()->LookupByKey(1);
  ASSERT_NE(area, nullptr);
  // The code passed in decides, not the current type. An empty code gives the default text, but an
  // unknown one such as "en" gives an empty string with no fallback, and so does a null text.
  EXPECT_EQ(languages->getLocalizedString(area->name(), "zhcn"), "起始之森");
  EXPECT_EQ(languages->getLocalizedString(area->name(), ""), "はじまりの森");
  EXPECT_EQ(languages->getLocalizedString(area->name(), "en"), "");
  EXPECT_EQ(languages->getLocalizedString(nullptr, "ja"), "");
}

TEST_F(LocalizeManagerTest, LocalisedPathSplitsAtTheLastDotWithSomethingAfterIt) {
  // The suffix goes before the last dot, and the variant is used only if that file exists. "a.b.c"
  // becomes "a.b_ja.c", and in "dir.old/file" the last dot belongs to the folder.
  addAsset("a.b_ja.c");
  addAsset("dir_ja.old/file");
  // This file and the next exist so that ".hidden" and "noext" are shown to be left alone by rule
  // and not for want of a variant.
  addAsset("_ja.hidden");
  addAsset("noext_ja");
  const struct {
    const char* path;
    const char* localized;
  } cases[] = {
      {"a.b.c", "a.b_ja.c"},
      {"dir.old/file", "dir_ja.old/file"},
      {".hidden", ".hidden"},  // the dot is the first character
      {"noext", "noext"},
      {"trailing.", "trailing."},
      {"a.b.other", "a.b.other"},  // no variant: the plain path
      {"gr/common/img/message/msg_top.webp", "gr/common/img/message/msg_top.webp"},
  };
  for (const auto& c : cases) EXPECT_EQ(languages->getLocalizedFilePath(c.path), c.localized) << c.path;
}

TEST_F(LocalizeManagerTest, LocalisedPathsAreCachedUntilTheTypeChanges) {
  const std::string top = "gr/common/img/message/msg_top.webp";
  const std::string bottom = "gr/common/img/message/msg_bottom.webp";
  // The pack has no "_ja" file for this image, so the plain path is returned, and that answer is
  // remembered like any other.
  EXPECT_EQ(languages->getLocalizedFilePath(top), top);
  EXPECT_EQ(languages->getLocalizedFilePath(bottom), bottom);

  // The variant appears after the path was looked up, so only a stored answer can still give the
  // plain one.
  addAsset("gr/common/img/message/msg_bottom_ja.webp");
  EXPECT_EQ(languages->getLocalizedFilePath(bottom), bottom);  // answered from the cache

  // The stored paths belong to one language; keeping them across this change would go on showing
  // the old language's images.
  languages->setLangType(LangType::Zhtw);
  EXPECT_EQ(languages->getLocalizedFilePath(top), "gr/common/img/message/msg_top_zhtw.webp");
  EXPECT_EQ(languages->getLocalizedFilePath(bottom), bottom);  // no zhtw variant
  languages->setLangType(LangType::Ja);
  EXPECT_EQ(languages->getLocalizedFilePath(top), top);
  // Returning to Japanese looks the files up again instead of reusing the first answers, so the
  // added variant is now found.
  EXPECT_EQ(languages->getLocalizedFilePath(bottom), "gr/common/img/message/msg_bottom_ja.webp");
}

}  // namespace
