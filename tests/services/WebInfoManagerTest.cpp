// The web information file: its address, the fetch through the HTTP client's scripted answers, parsing.

#include "platform/engine/Director.h"
#include "platform/engine/HttpClient.h"
#include "platform/os/Rand.h"
#include "services/WebInfoManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The HTTP client and the director are shared singletons, so the request log is emptied before
// each test, and the scripted answers and director state are cleared after it.
class WebInfoManagerTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    engine::HttpClient::getInstance()->clearLogs();
  }
  void TearDown() override {
    engine::HttpClient::getInstance()->clearScriptedAnswers();
    engine::Director::getInstance()->reset();
    WritableFolderTest::TearDown();
  }
  // Scripts one answer under BaseUrl. The full address starts with it but ends in a random number,
  // which a test would otherwise have to know.
  static void answer(long status, const std::string& body) {
    engine::HttpClient::getInstance()->setScriptedAnswers(
        {{WebInfoManager::BaseUrl, status, std::vector<uint8_t>(body.begin(), body.end()), 0}});
  }
  // Frames until the answer has been handed over.
  static void pump() {
    for (int i = 0; i < 5; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
  }
};

TEST_F(WebInfoManagerTest, AddressNamesTheLanguageFileWithACacheBuster) {
  // Fixes the random source, so the number after ignoreCache= is known in advance.
  os::ScopedRand rand([] { return 4242; });
  EXPECT_EQ(WebInfoManager::getInfoSettingFileUrl(),
            std::string(WebInfoManager::BaseUrl) + "mrvqz-info/hollow/hollow_and_ja.txt?ignoreCache=4242");
}

TEST_F(WebInfoManagerTest, AnswerIsTrimmedAndParsed) {
  answer(200, "\n INFO_0001,https://example.invalid/info \n");
  WebInfoManager* info = WebInfoManager::create();
  info->retain();
  // The first call already moves the state to Fetching, and the second must then send nothing,
  // which leaves one logged request.
  info->fetchLatestInfo();
  info->fetchLatestInfo();
  EXPECT_EQ(info->state, WebInfoManager::Fetching);
  EXPECT_EQ(engine::HttpClient::getInstance()->getRequestLog().size(), 1u) << "a second call while fetching";
  pump();
  EXPECT_EQ(info->state, WebInfoManager::Done);
  EXPECT_TRUE(info->success);
  EXPECT_EQ(info->infoKey, "INFO_0001");
  EXPECT_EQ(info->infoUrl, "https://example.invalid/info");
  info->release();
}

TEST_F(WebInfoManagerTest, AnErrorStatusEndsWithoutSuccessAndKeepsTheLastValues) {
  answer(404, "gone");
  WebInfoManager* info = WebInfoManager::create();
  info->retain();
  // A body without a comma would clear both fields if it were parsed, so the surviving OLD shows
  // that the 404 body is not.
  info->infoKey = "OLD";
  info->fetchLatestInfo();
  pump();
  EXPECT_EQ(info->state, WebInfoManager::Done);
  EXPECT_FALSE(info->success);
  EXPECT_EQ(info->infoKey, "OLD");
  info->release();
}

TEST_F(WebInfoManagerTest, OnlyAKeyAndAnHttpsAddressAreKept) {
  const std::pair<const char*, bool> rows[] = {
      {"K,https://x/1", true},
      {"K,HTTPS://x/1", true},
      {"K ,https://x/1", true},
      {"K,https://x/1,V", false},
      {"K,", false},
      {",https://x/1", false},
      {"Khttps://x/1", false},
      {"", false},
      {"K,http://x/1", false},
      {"K,javascript:alert(1)", false},
      {"K,file:///etc/passwd", false},
      {"K,https://", false},
      {"K, https://x/1", false},
      {"K,httpsx://x/1", false},
      {"K,intent://x/1", false},
  };
  for (const auto& [text, kept] : rows) {
    WebInfoManager info;
    // Both fields start filled, so a rejected text has to clear them and cannot pass by leaving
    // them untouched.
    info.infoKey = "x";
    info.infoUrl = "y";
    info.setInfoKeyAndUrl(text);
    EXPECT_EQ(!info.infoKey.empty() && !info.infoUrl.empty(), kept) << text;
    if (!kept) {
      EXPECT_TRUE(info.infoKey.empty() && info.infoUrl.empty()) << text;
    }
  }
  // Parsing itself does no trimming: the space before the comma stays part of the key.
  WebInfoManager spaced;
  spaced.setInfoKeyAndUrl("K ,https://x/1");
  EXPECT_EQ(spaced.infoKey, "K ");
  EXPECT_EQ(spaced.infoUrl, "https://x/1");
}

}  // namespace
