// The in-app web page dialog: loading under the busy overlay, the fade in, the time-out worker on the
// installed steady clock and thread launcher, links inside and outside the site, and closing.

#include "scenes/WebDialog.h"

#include "dialogs/MessageDialog.h"
#include "platform/engine/WebView.h"
#include "platform/os/Browser.h"
#include "platform/os/Clock.h"
#include "platform/os/Threads.h"
#include "tests/dialogs/DialogSceneFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Outcome = engine::WebView::Script::Outcome;

// Runs the web page dialog against scripted pages, two hand-moved clocks and a launcher that holds
// the time-out worker until a test runs it. open() shows the dialog and finds it through its web
// view; stepUntil() then steps frames until the dialog reaches a state. A page that finishes leads
// from loading to open, while a failure or the time-out leads to a message and removal. Page
// scripts and the list of opened URLs are shared by the whole process, so the fixture clears them
// around the tests.
const std::string kSite = WebDialog::UrlPrefix;
// Uses kSite, which is ready because constants in one file are initialised in the order they are
// written.
const std::string kFirst = kSite + "ja/app/info.html";

class WebDialogTest : public dialogtest::DialogSceneFixture {
 protected:
  void SetUp() override {
    DialogSceneFixture::SetUp();
    // Done before each test, so that a script or an opened link from an earlier one cannot change
    // the outcome.
    engine::WebView::clearScripts();
    os::clearOpenedURLs();
  }
  void TearDown() override {
    // A std::thread that is still joinable when destroyed ends the process, so a worker the test
    // has not joined is joined here, before the scene is torn down.
    if (worker.joinable()) worker.join();
    DialogSceneFixture::TearDown();
    engine::WebView::clearScripts();
  }

  // Shows the dialog on a running scene base; the dialog, found through its web view.
  WebDialog* open(const std::string& url = kFirst) {
    scene = runScene();
    EXPECT_TRUE(WebDialog::show(url, NowLoading::Standard));
    const auto& views = engine::WebView::getLiveViews();
    if (views.empty()) return nullptr;
    // show() only returns a bool, so the dialog is reached as the parent of the last live web
    // view; null means none was made.
    return dynamic_cast<WebDialog*>(views.back()->getParent());
  }
  // Steps frames until the state is reached (at most 5 s).
  static void stepUntil(const WebDialog* dialog, int32_t state) {
    for (int i = 0; i < 300 && dialog->getState() != state; ++i) frame();
    // A fatal check in a helper ends only the helper; the calling test goes on.
    ASSERT_EQ(dialog->getState(), state);
  }
  // Opens the dialog and steps until its first page has loaded and it has faded in.
  WebDialog* openAndLoad() {
    WebDialog* dialog = open();
    if (!dialog) return nullptr;
    stepUntil(dialog, WebDialog::Open);
    // The fade takes 0.2 s, which is 12 frames at 60 a second; 15 leave a small margin.
    frame(15);
    return dialog;
  }
  // The messages on the modal layer, by id.
  std::vector<std::string> messages() const {
    // Ids keep the layer's order and any duplicates, so comparing the list also checks how many
    // messages there are.
    std::vector<std::string> ids;
    for (engine::Node* child : scene->getModalLayer()->getChildren()) {
      if (auto* message = dynamic_cast<MessageDialog*>(child)) ids.push_back(message->getMessageId());
    }
    return ids;
  }
  bool onModalLayer(const engine::Node* node) const { return node->getParent() == scene->getModalLayer(); }
  void tapWidget(const WebDialog* dialog, const char* name) {
    const engine::Node* button = nullptr;
    for (engine::Node* child : toolBarOf(dialog)->getChildren()) {
      // A button is recognised by the name of the first node in its animation.
      auto* anim = dynamic_cast<AnimationSpriteNode*>(child);
      if (anim && anim->getNodeName(0) == name) button = anim;
    }
    ASSERT_NE(button, nullptr) << name;
    tap(button->convertToWorldSpace(engine::Vec2(0, 0)));
  }
  static engine::Node* toolBarOf(const WebDialog* dialog) { return dialog->getToolBar(); }

  // Members are destroyed in reverse order, so each scoped installation ends before the clock or
  // launcher it refers to. The two clocks start at different times and move separately, which
  // shows which one the dialog counts on.
  os::ManualClock wallClock{1'700'000'000'000'000};
  os::ScopedClock useWallClock{wallClock};
  os::ManualClock clock{1'000'000};  // the steady clock the time-out counts on
  os::ScopedClock useClock{clock, os::ClockKind::Steady};
  // A launched worker waits here until a test runs it, either on a real thread or on the test's
  // own.
  os::ManualThreadLauncher launcher;
  os::ScopedThreadLauncher useLauncher{launcher};
  std::thread worker;
  BaseScene* scene = nullptr;
};

TEST_F(WebDialogTest, WithoutNetworkOnlyTheNetworkRequiredMessageIsShown) {
  javahost::HostScript::setConnected(false);
  scene = runScene();
  EXPECT_FALSE(WebDialog::show(kFirst, NowLoading::Standard));
  EXPECT_EQ(messages(), std::vector<std::string>{"ERROR_NETWORK_REQUIRED"});
  // The message is the only child: neither the overlay nor the dialog was added.
  EXPECT_EQ(scene->getModalLayer()->getChildrenCount(), 1u) << "no overlay";
  EXPECT_TRUE(engine::WebView::getLiveViews().empty());
}

TEST_F(WebDialogTest, WithoutASceneBaseItIsNotShown) {
  // A plain engine scene is not a BaseScene, so show() has to refuse.
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  frame();
  EXPECT_FALSE(WebDialog::show(kFirst, NowLoading::Standard));
}

TEST_F(WebDialogTest, FillsTheDrawableRectangleAboveItsToolBar) {
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  const engine::Rect drawable = scene->getDrawableRect();
  const engine::Node* bar = dialog->getToolBar();
  EXPECT_FLOAT_EQ(bar->getPositionX(), 0.0f);
  EXPECT_FLOAT_EQ(bar->getPositionY(), drawable.origin.y);
  EXPECT_FLOAT_EQ(bar->getContentSize().width, dialog->getContentSize().width);
  EXPECT_FLOAT_EQ(bar->getContentSize().height, 88.0f);
  ASSERT_EQ(bar->getChildrenCount(), 2u);
  // The buttons are centred on the two halves of the bar, at a quarter and three quarters of its
  // width, and at 44, half of its height of 88.
  EXPECT_FLOAT_EQ(bar->getChildren()[0]->getPositionX(), bar->getContentSize().width * 0.25f);
  EXPECT_FLOAT_EQ(bar->getChildren()[1]->getPositionX(), bar->getContentSize().width * 0.75f);
  EXPECT_FLOAT_EQ(bar->getChildren()[1]->getPositionY(), 44.0f);

  const engine::WebView* view = dialog->getWebView();
  // The page begins where the bar ends and is shorter by the same 88, so together they fill the
  // drawable height exactly.
  EXPECT_FLOAT_EQ(view->getPositionY(), drawable.origin.y + 88.0f);
  EXPECT_FLOAT_EQ(view->getContentSize().width, drawable.size.width);
  EXPECT_FLOAT_EQ(view->getContentSize().height, drawable.size.height - 88.0f);
  EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0, 0));

  // The overlay lies below the dialog on the modal layer; the dialog starts invisible.
  ASSERT_NE(dialog->getNowLoading(), nullptr);
  const auto& modal = scene->getModalLayer()->getChildren();
  ASSERT_EQ(modal.size(), 2u);
  EXPECT_EQ(modal[0], dialog->getNowLoading());
  EXPECT_EQ(modal[1], dialog);
  EXPECT_EQ(dialog->getOpacity(), 0);
  // The web view has an opacity of its own besides the node's, and both must start at zero.
  EXPECT_FLOAT_EQ(view->getOpacityWebView(), 0.0f);
}

TEST_F(WebDialogTest, APageLoadedInTimeFadesInWhileTheWorkerWaitsUntilTheDialogLeaves) {
  engine::WebView::setScript(kFirst, {Outcome::FINISH, 5});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  frame();
  EXPECT_EQ(dialog->getState(), WebDialog::Loading);
  EXPECT_EQ(launcher.pending(), 1u) << "one worker";
  // A real thread is needed here, because the worker has to stay waiting while this thread goes on
  // stepping frames.
  worker = launcher.runNextOnThread();

  stepUntil(dialog, WebDialog::Open);
  EXPECT_EQ(dialog->getNowLoading()->getState(), NowLoading::Leaving);
  // Six frames are 0.1 s, half of the fade; the nine that follow bring it past the full 0.2 s.
  frame(6);
  EXPECT_GT(dialog->getOpacity(), 0);
  EXPECT_LT(dialog->getOpacity(), 255) << "fading in over 0.2 s";
  frame(9);
  EXPECT_EQ(dialog->getOpacity(), 255);
  EXPECT_FLOAT_EQ(dialog->getWebView()->getOpacityWebView(), 1.0f);

  // Ten seconds on the steady clock, with the page already loaded, must neither close the dialog
  // nor bring up a message.
  clock.advanceSeconds(10);
  frame(60);
  EXPECT_EQ(dialog->getState(), WebDialog::Open);
  EXPECT_TRUE(messages().empty());

  // Keeps the dialog alive after it leaves the layer, so its final state can still be read.
  dialog->retain();
  dialog->close();
  stepUntil(dialog, WebDialog::Removed);
  EXPECT_FALSE(onModalLayer(dialog));
  worker.join();  // woken by the dialog as it left
  EXPECT_EQ(launcher.launched(), 1u);
  dialog->release();
}

TEST_F(WebDialogTest, ADialogDestroyedWhileLoadingWakesItsWaitingWorker) {
  engine::WebView::setScript(kFirst, {Outcome::NEVER, 1});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  frame();
  // The worker must be waiting on its own thread for the destruction below to have something to
  // wake.
  worker = launcher.runNextOnThread();
  frame(5);
  // Drops the scene and the dialog with it; the dialog wakes the worker on its way out, or the
  // join would never return.
  engine::Director::getInstance()->reset();
  worker.join();  // returns long before the deadline of the clock, which never moves
  EXPECT_TRUE(engine::WebView::getLiveViews().empty());
}

TEST_F(WebDialogTest, APageThatNeverFinishesFailsAfterFifteenSecondsOfTheClock) {
  engine::WebView::setScript(kFirst, {Outcome::NEVER, 1});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  dialog->retain();
  NowLoading* overlay = dialog->getNowLoading();
  frame(30);
  // The clock starts at 1,000,000 and now stands at 15,999,999, one microsecond before the
  // deadline of 16,000,000.
  clock.advanceMicros(15'000'000 - 1);
  frame(30);
  EXPECT_EQ(dialog->getState(), WebDialog::Loading) << "the worker has not returned";

  clock.advanceMicros(1);
  // The worker runs on the test's own thread, so it may only be started once the deadline is
  // reached; earlier it would wait for a clock that nobody moves.
  ASSERT_TRUE(launcher.runNextHere()) << "the deadline has passed: the worker returns at once";
  // The time-out takes two frames to show: the first turns the state to Failed, the second puts up
  // the message.
  frame();
  EXPECT_EQ(dialog->getState(), WebDialog::Failed);
  EXPECT_TRUE(messages().empty()) << "the message comes on the next frame";
  frame();
  EXPECT_EQ(messages(), std::vector<std::string>{"ERROR_NETWORK_LOAD_URL_FAILED"});
  EXPECT_EQ(overlay->getState(), NowLoading::Leaving);
  stepUntil(dialog, WebDialog::Removed);
  EXPECT_FALSE(onModalLayer(dialog));
  EXPECT_EQ(dialog->getOpacity(), 0) << "never faded in";
  dialog->release();
}

TEST_F(WebDialogTest, WithoutAWorkerThreadTheTimeOutStillEndsOnTheSteadyClock) {
  // No worker can be started, so the dialog has to notice the time-out itself while frames run.
  launcher.setRefusing(true);
  engine::WebView::setScript(kFirst, {Outcome::NEVER, 1});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  frame(10);
  // An hour on the wall clock is far beyond the limit, yet must not count; only the 15 s on the
  // steady clock below end the loading.
  wallClock.advanceSeconds(3600);  // the player sets the clock forward
  frame(2);
  EXPECT_EQ(dialog->getState(), WebDialog::Loading);
  EXPECT_TRUE(messages().empty());
  clock.advanceSeconds(15);
  frame(2);
  EXPECT_EQ(messages(), std::vector<std::string>{"ERROR_NETWORK_LOAD_URL_FAILED"});
}

TEST_F(WebDialogTest, AFirstPageThatFailsShowsTheLoadFailedMessageAndGoes) {
  engine::WebView::setScript(kFirst, {Outcome::FAIL, 3});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  dialog->retain();
  stepUntil(dialog, WebDialog::Removed);
  EXPECT_EQ(messages(), std::vector<std::string>{"ERROR_NETWORK_LOAD_URL_FAILED"});
  // A first page that fails never becomes visible: the dialog goes from loading to removal without
  // a fade in.
  EXPECT_EQ(dialog->getOpacity(), 0);
  dialog->release();
}

TEST_F(WebDialogTest, OnlyTheFirstPagesOwnFinishEndsLoading) {
  engine::WebView::setScript(kFirst, {Outcome::NEVER, 1});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  frame();
  // The navigation is allowed and its page finishes, but loading waits for the URL the dialog was
  // opened with.
  EXPECT_TRUE(dialog->getWebView()->injectNavigation(kSite + "app/other.html"));
  frame(10);
  EXPECT_EQ(dialog->getState(), WebDialog::Loading) << "another page finished";
}

TEST_F(WebDialogTest, LinksOutsideTheInAppPagesOpenInTheSystemBrowser) {
  WebDialog* dialog = openAndLoad();
  ASSERT_NE(dialog, nullptr);
  engine::WebView* view = dialog->getWebView();

  const std::string outside = "https://elsewhere.example.invalid/page";
  // False means the web view does not follow the link; the URL goes to the system browser instead.
  EXPECT_FALSE(view->injectNavigation(outside));
  EXPECT_EQ(os::openedURLs(), std::vector<std::string>{outside});
  EXPECT_EQ(view->getCurrentURL(), kFirst) << "the page stays";

  // The empty entry stands for pages directly under the site, without a language directory.
  for (const char* language : {"", "ja/", "zhtw/", "zhcn/"}) {
    const std::string page = kSite + language + "app/page.html";
    EXPECT_TRUE(view->injectNavigation(page)) << page;
    EXPECT_EQ(view->getCurrentURL(), page);
  }
  EXPECT_FALSE(view->injectNavigation(kSite + "en/app/page.html")) << "not one of the four languages";
  // The outside link and the "en" page; the four in-app pages above added nothing to the list.
  EXPECT_EQ(os::openedURLs().size(), 2u);

  const std::string plain = "HTTP://elsewhere.example.invalid/";
  EXPECT_FALSE(view->injectNavigation(plain));
  // The scheme is compared without regard to case, but the URL is handed on exactly as it was
  // written.
  EXPECT_EQ(os::openedURLs().back(), plain) << "schemes are case-blind";
}

TEST_F(WebDialogTest, LinksOfOtherSchemesAreIgnored) {
  WebDialog* dialog = openAndLoad();
  ASSERT_NE(dialog, nullptr);
  engine::WebView* view = dialog->getWebView();
  // Near misses are among them: "httpx" only begins like a web scheme, "https:" has nothing after
  // the colon, and the last link has no scheme.
  for (const char* link : {"intent://scan/#Intent;scheme=zxing;end", "file:///data/data/app/files/ghsa.bin",
                           "tel:0123456789", "javascript:alert(1)", "market://details?id=app", "httpx://a.invalid/",
                           "https:", "//elsewhere.example.invalid/"}) {
    EXPECT_FALSE(view->injectNavigation(link)) << link;
    EXPECT_EQ(view->getCurrentURL(), kFirst) << link;
  }
  // An ignored link is dropped entirely: it neither loads in the page nor reaches the browser.
  EXPECT_TRUE(os::openedURLs().empty());
}

TEST_F(WebDialogTest, InAppPrefixesFollowTheFourLanguageTypes) {
  scene = runScene();
  // The dialog is never shown here; the prefix list and the test against it work without a page.
  WebDialog dialog;
  EXPECT_EQ(dialog.getInAppUrlPrefixes(),
            (std::vector<std::string>{kSite + "ja/app/", kSite + "app/", kSite + "zhtw/app/", kSite + "zhcn/app/"}));
  struct Case {
    std::string url;
    bool inApp;
  };
  // A URL counts when it begins with one of the prefixes: the bare "app/" directory is enough and
  // a query may follow, but "zhcn/" without "app/" is not.
  for (const Case& c : std::vector<Case>{{kSite + "app/", true},
                                         {kSite + "zhcn/app/x?y=1", true},
                                         {kSite + "zhcn/", false},
                                         {kSite, false},
                                         {"", false},
                                         {"http://www.example.invalid/hollow/app/", false}}) {
    EXPECT_EQ(dialog.isInAppUrl(c.url), c.inApp) << c.url;
  }
}

TEST_F(WebDialogTest, TheBackKeyGoesBackThenClosesAndDoesNothingWhileLoading) {
  engine::WebView::setScript(kFirst, {Outcome::FINISH, 10});
  WebDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  frame();
  // Pressed before the page has finished, the key must neither close the dialog nor reach the
  // scene below.
  back();
  EXPECT_TRUE(keysBelow.empty()) << "while loading the busy overlay stops it";
  EXPECT_EQ(dialog->getState(), WebDialog::Loading);
  stepUntil(dialog, WebDialog::Open);
  frame(15);

  engine::WebView* view = dialog->getWebView();
  // A second page gives the view a history, so the next back key has somewhere to return to.
  ASSERT_TRUE(view->injectNavigation(kSite + "app/second.html"));
  frame(2);
  back();
  EXPECT_EQ(view->getCurrentURL(), kFirst) << "went back";
  EXPECT_EQ(dialog->getState(), WebDialog::Open);
  frame(2);

  dialog->retain();
  // On the first page again there is nothing to go back to, so the same key now closes the dialog.
  back();
  EXPECT_TRUE(keysBelow.empty());
  stepUntil(dialog, WebDialog::Closing);
  // Halfway through the fade the dialog is still on the modal layer; it is taken off only when it
  // reaches Removed.
  frame(6);
  EXPECT_LT(dialog->getOpacity(), 255) << "fading out";
  EXPECT_TRUE(onModalLayer(dialog));
  stepUntil(dialog, WebDialog::Removed);
  EXPECT_FALSE(onModalLayer(dialog));
  dialog->release();
}

TEST_F(WebDialogTest, TheToolBarButtonsGoBackAndClose) {
  WebDialog* dialog = openAndLoad();
  ASSERT_NE(dialog, nullptr);
  // Unlike the back key, the bar's back button does not close the dialog when there is no earlier
  // page.
  tapWidget(dialog, WebDialog::BackButtonName);
  frame(5);
  EXPECT_EQ(dialog->getState(), WebDialog::Open) << "the back button on the first page";
  EXPECT_EQ(touchesBelow, 0);

  // A tap away from the two buttons is stopped by the dialog as well.
  tap(engine::Vec2(300, 600));
  EXPECT_EQ(touchesBelow, 0) << "no touch reaches the scene below";

  dialog->retain();
  tapWidget(dialog, WebDialog::CloseButtonName);
  stepUntil(dialog, WebDialog::Removed);
  dialog->release();
}

}  // namespace
