// The message table: pages with pictures and filled texts, window types, absent keys.

#include "data/MessageManager.h"
#include "tests/data/DataTableTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MessageManagerTest = testsupport::DataTableTest;

// Both paths are compared in full, so a page must return its picture path exactly as written here,
// folder included.
constexpr const char* kTop = "gr/common/img/message/msg_top.webp";
constexpr const char* kBottom = "gr/common/img/message/msg_bottom.webp";

TEST_F(MessageManagerTest, EveryPageGetsEveryArgument) {
  // The argument list is applied afresh to each page, so "1" fills %{0} on all three. The third
  // page shows the limit: one placeholder is filled and a second %{0} stays in the text.
  const auto pages = MessageManager::getInstance()->getMessage("TEST_PAGES", {"1"});
  // A wrong count must end the test here, because the indexing below would read past the end of
  // the vector.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].text, "1ページ目 1");
  EXPECT_EQ(pages[1].text, "2ページ目 1");
  EXPECT_EQ(pages[2].text, "3ページ目 1 %{0}");  // only the first occurrence
  EXPECT_EQ(pages[0].topImagePath, kTop);
  EXPECT_EQ(pages[0].bottomImagePath, "");
  EXPECT_EQ(pages[1].topImagePath, "");
  EXPECT_EQ(pages[1].bottomImagePath, kBottom);
}

TEST_F(MessageManagerTest, PageWithoutTheCurrentLanguageKeepsItsPictures) {
  // getMessage takes no language, so the switch on the shared LocalizeManager has to come before
  // the lookup.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  const auto pages = MessageManager::getInstance()->getMessage("TEST_PAGES", {"1"});
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].text, "第1頁 1");
  EXPECT_EQ(pages[1].text, "");
  EXPECT_EQ(pages[1].bottomImagePath, kBottom);
}

TEST_F(MessageManagerTest, WindowTypeAsStoredAndZeroWhenAbsent) {
  // EXIT_APP and an absent key both give type 0, so the type alone cannot tell them apart;
  // isMessageAvailable or a null getMessageEntry can.
  const struct {
    const char* key;
    bool available;
    int type;
  } cases[] = {
      {"EXIT_APP", true, 0},  // no type stored
      {"SA_FIRST_MES_0001", true, 1},  {"TUTORIAL_INIT_1", true, 2},
      {"exit_app", false, 0},  // keys compare byte by byte
      {"SA_FIRST_MES_0003", false, 0}, {"", false, 0},
  };
  const auto* messages = MessageManager::getInstance();
  for (const auto& c : cases) {
    EXPECT_EQ(messages->isMessageAvailable(c.key), c.available) << c.key;
    EXPECT_EQ(messages->getMessageEntry(c.key) != nullptr, c.available) << c.key;
    EXPECT_EQ(messages->getMessageType(c.key), c.type) << c.key;
  }
}

TEST_F(MessageManagerTest, KeyNotInTheTableGivesNoPages) {
  EXPECT_TRUE(MessageManager::getInstance()->getMessage("NO_SUCH_MESSAGE", {"x"}).empty());
  EXPECT_TRUE(MessageManager::getInstance()->getMessage("ERROR_REWARDED_VIDEO_4--1").empty());
  // A similar key that is present must give pages; without this check the two above would also
  // pass on an empty table.
  EXPECT_FALSE(MessageManager::getInstance()->getMessage("ERROR_REWARDED_VIDEO_3-2").empty());
}

TEST_F(MessageManagerTest, PagesKeepTheirMarkUpAndOrder) {
  const auto pages = MessageManager::getInstance()->getMessage("TUTORIAL_INVESTIGATION");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].topImagePath, kTop);
  // Mark-up such as %big: and %image: comes back unexpanded, as part of the page text.
  EXPECT_NE(pages[0].text.find("\n%big:"), std::string::npos);
  EXPECT_NE(pages[1].text.find("%image:gr/common/img/message/msg_link.webp;https://"), std::string::npos);
}

TEST_F(MessageManagerTest, MissingFileGivesNoMessages) {
  EXPECT_STREQ(MessageManager::data_file_path, "gd/ms.bin");
  // gtest allows one stderr capture at a time, so this one is ended right after the constructor
  // has run.
  testing::internal::CaptureStderr();
  const MessageManager missing("gd/none.bin");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(missing.isMessageAvailable("EXIT_APP"));
  EXPECT_EQ(missing.getMessageType("EXIT_APP"), 0);
  EXPECT_TRUE(missing.getMessage("EXIT_APP").empty());
}

}  // namespace
