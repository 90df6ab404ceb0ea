#include "platform/engine/EditBox.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/WebView.h"
#include "tests/platform/engine/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

class WebViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WebView::clearScripts();
    scene_ = Scene::create();
    runScene(scene_);
    view_ = WebView::create();
    view_->setOnDidFinishLoading([this](WebView*, const std::string& url) { events.push_back("finish " + url); });
    view_->setOnDidFailLoading([this](WebView*, const std::string& url) { events.push_back("fail " + url); });
    scene_->addChild(view_);
  }
  void TearDown() override {
    WebView::clearScripts();
    EngineTest::TearDown();
  }

  Scene* scene_ = nullptr;
  WebView* view_ = nullptr;
  std::vector<std::string> events;
};

TEST_F(WebViewTest, ScriptedLoadsFinishFailOrNeverEnd) {
  WebView::setScript("https://site.test/slow", {WebView::Script::Outcome::FINISH, 3});
  WebView::setScript("https://site.test/broken", {WebView::Script::Outcome::FAIL, 2});
  WebView::setScript("https://site.test/hang", {WebView::Script::Outcome::NEVER, 0});

  view_->loadURL("https://site.test/slow");
  frames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(view_->isLoading());
  frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"finish https://site.test/slow"});

  EXPECT_FALSE(view_->isLoading());

  view_->loadURL("https://site.test/broken");
  frames(2);
  EXPECT_EQ(events.back(), "fail https://site.test/broken");
  EXPECT_FALSE(view_->isLoading());

  view_->loadURL("https://site.test/hang");
  frames(600);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(view_->isLoading());

  view_->loadURL("https://site.test/unscripted");  // the default: finish after one frame
  frames(1);
  EXPECT_EQ(events.back(), "finish https://site.test/unscripted");
}

TEST_F(WebViewTest, NavigationAsksShouldStartAndHistoryAllowsGoingBack) {
  std::vector<std::string> asked;
  view_->setOnShouldStartLoading([&](WebView*, const std::string& url) {
    asked.push_back(url);
    return url.rfind("https://site.test/", 0) == 0;
  });
  view_->loadURL("https://site.test/first");
  EXPECT_TRUE(asked.empty());  // the view's own load is not offered
  EXPECT_FALSE(view_->canGoBack());

  EXPECT_FALSE(view_->injectNavigation("https://outside.test/"));
  EXPECT_EQ(view_->getCurrentURL(), "https://site.test/first");
  EXPECT_FALSE(view_->canGoBack());
  EXPECT_TRUE(view_->injectNavigation("https://site.test/second"));
  EXPECT_EQ(asked, (std::vector<std::string>{"https://outside.test/", "https://site.test/second"}));
  EXPECT_TRUE(view_->canGoBack());

  view_->goBack();
  EXPECT_EQ(view_->getCurrentURL(), "https://site.test/first");
  EXPECT_FALSE(view_->canGoBack());
  view_->goBack();  // nothing earlier: stays
  EXPECT_EQ(view_->getCurrentURL(), "https://site.test/first");

  // A new page drops the ones ahead.
  view_->loadURL("https://site.test/third");
  EXPECT_EQ(view_->getHistory(), (std::vector<std::string>{"https://site.test/first", "https://site.test/third"}));

  using Cause = WebView::Load::Cause;
  const auto& loads = view_->getLoads();
  ASSERT_EQ(loads.size(), 5u);
  EXPECT_EQ(loads[1].cause, Cause::NAVIGATION);
  EXPECT_FALSE(loads[1].started);
  EXPECT_EQ(loads[3].cause, Cause::GO_BACK);
  EXPECT_EQ(loads[4].url, "https://site.test/third");
}

TEST_F(WebViewTest, OffTheStageNothingArrivesAndRemovalFromACallbackIsSafe) {
  view_->retain();
  view_->removeFromParent();
  view_->loadURL("https://site.test/a");
  frames(3);
  EXPECT_TRUE(events.empty());
  scene_->addChild(view_);
  view_->release();
  view_->setOnDidFinishLoading([this](WebView* v, const std::string& url) {
    events.push_back("finish " + url);
    v->removeFromParent();
  });
  frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"finish https://site.test/a"});
  EXPECT_TRUE(WebView::getLiveViews().empty());
}

TEST_F(WebViewTest, PageOpacityIsAFractionApartFromTheNodes) {
  view_->setCascadeOpacityEnabled(true);
  view_->setOpacityWebView(0.5f);
  EXPECT_FLOAT_EQ(view_->getOpacityWebView(), 0.5f);
  EXPECT_EQ(view_->getOpacity(), 255);
  view_->setOpacityWebView(3.0f);
  EXPECT_FLOAT_EQ(view_->getOpacityWebView(), 1.0f);
  ASSERT_EQ(WebView::getLiveViews().size(), 1u);
  EXPECT_EQ(WebView::getLiveViews()[0], view_);
}

struct RecordingDelegate : EditBoxDelegate {
  std::vector<std::string> log;
  void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
  void editBoxEditingDidEnd(EditBox*) override { log.push_back("end"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed " + text); }
  void editBoxReturn(EditBox*) override { log.push_back("return"); }
};

class EditBoxTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previousRoot_ = FileUtils::getInstance()->getAssetRoot();
    FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
  }
  void TearDown() override {
    FileUtils::getInstance()->setAssetRoot(previousRoot_);
    EngineTest::TearDown();
  }
  std::string previousRoot_;
};

TEST_F(EditBoxTest, HooksActAsTheKeyboardWithTheMaximumLengthInCodePoints) {
  auto* box = EditBox::create(Size(400, 60), "gr/common/img/misc/transparent.webp");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->hasBackground());
  RecordingDelegate delegate;
  box->setDelegate(&delegate);
  box->setMaxLength(4);
  box->setText("ab");  // fires nothing
  EXPECT_TRUE(delegate.log.empty());

  box->begin();
  box->type("c");
  box->type("日本語");  // one fits
  box->type("x");       // nothing fits: no change, no event
  box->backspace();
  box->replaceText("résumé");
  box->pressReturn();
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin", "changed abc", "changed abc日", "changed abc",
                                                    "changed résu", "return", "end"}));
  EXPECT_EQ(box->getText(), "résu");
  EXPECT_FALSE(box->isEditing());

  delegate.log.clear();
  box->pressReturn();                                          // keyboard closed: no return key
  box->type("!");                                              // typing opens it again
  EXPECT_EQ(delegate.log, std::vector<std::string>{"begin"});  // "résu!" would be 5 code points
}

TEST_F(EditBoxTest, SettingsAreKeptAndAMissingBackgroundIsNoFailure) {
  testing::internal::CaptureStderr();
  auto* box = EditBox::create(Size(120, 40), "gr/none/missing.webp");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.webp"), std::string::npos);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->hasBackground());
  box->setInputMode(EditBox::InputMode::SINGLE_LINE);
  box->setReturnType(EditBox::KeyboardReturnType::DONE);
  box->setFontSize(34);
  box->setFontColor(Color3B::BLACK);
  box->setText("12345");
  box->setMaxLength(3);
  EXPECT_EQ(box->getText(), "123");
  EXPECT_EQ(box->getFontSize(), 34);
  EXPECT_EQ(box->getFontColor().r, 0);
  EXPECT_EQ(box->getFontColor().a, 255);
  EXPECT_EQ(box->getContentSize().width, 120);
  ASSERT_FALSE(EditBox::getLiveBoxes().empty());
  EXPECT_EQ(EditBox::getLiveBoxes().back(), box);
}

}  // namespace
}  // namespace enginetest
