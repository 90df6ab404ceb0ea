/*
 * Shows a web page as a modal layer driven by a state machine in update. Web view callbacks, the
 * buttons and the back key only set state or closeRequested; update does the fading, error message
 * and removal on the next frames. The usual path is Start, Loading, Loaded, Open, Closing,
 * Leaving, Removed, while Failed goes straight to Leaving. A worker sleeps until the load deadline
 * and shares just a small reference-counted block with the dialog, so either may finish first.
 */
#include "scenes/WebDialog.h"

#include "DeploymentSettings.h"
#include "data/LocalizeManager.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/WebView.h"
#include "platform/os/Browser.h"
#include "platform/os/Clock.h"
#include "platform/os/Threads.h"
#include "scenes/BaseScene.h"
#include "scenes/TouchBlocker.h"
#include "services/NetworkUtils.h"
#include "toolkit/AnimationSpriteNode.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string_view>

const char* const WebDialog::UrlPrefix = GLIMMER_WEB_SITE_URL;

namespace {

// Only web addresses go to the system browser: no other scheme a page may link to.
bool isWebAddress(const std::string& address) {
  const auto startsWithNoCase = [&address](std::string_view prefix) {
    return address.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), address.begin(),
                      [](char p, char c) { return std::tolower(static_cast<unsigned char>(c)) == p; });
  };
  return startsWithNoCase("https://") || startsWithNoCase("http://");
}

}  // namespace

bool WebDialog::show(const std::string& url, NowLoading::Type type) {
  auto* dialog = new (std::nothrow) WebDialog();
  bool shown = false;
  if (dialog) {
    // Until autorelease the dialog belongs to this function, so a failed init must delete it by
    // hand. After autorelease, the modal layer's reference is what keeps it alive.
    if (dialog->init(url, type)) {
      dialog->autorelease();
      shown = DialogUtils::showAsModal(dialog);
    } else {
      delete dialog;
    }
  }
  // Every way of failing ends here: no memory, failed init or no layer to show it on.
  if (!shown) MessageDialog::showSystemMessage(NetworkRequiredMessage, {}, nullptr);
  return shown;
}

WebDialog::WebDialog() {
  using LangType = LocalizeManager::LangType;
  const LocalizeManager* localize = LocalizeManager::getInstance();
  for (LangType type : {LangType::Device, LangType::Ja, LangType::Zhtw, LangType::Zhcn}) {
    // Japanese pages sit directly under the site address, other languages in a folder named by
    // their code. With a prefix ending in "/hollow/", that gives ".../hollow/app/" for Ja and
    // ".../hollow/zhtw/app/" for a code of "zhtw".
    if (type == LangType::Ja) {
      inAppUrlPrefixes.push_back(std::string(UrlPrefix) + UrlSuffix);
    } else {
      inAppUrlPrefixes.push_back(std::string(UrlPrefix) + localize->getLangCodeFromLangType(type) + "/" + UrlSuffix);
    }
  }
}

WebDialog::~WebDialog() {
  // The worker holds its own share of the waiting state; it only needs to be woken.
  releaseLoadTimeout();
  if (nowLoading) nowLoading->release();
  if (webView) {
    // The callbacks capture this, and the view may live on if something else still holds it, so
    // they are cleared before the dialog lets go.
    webView->setOnDidFinishLoading(nullptr);
    webView->setOnDidFailLoading(nullptr);
    webView->setOnShouldStartLoading(nullptr);
    webView->release();
  }
  if (toolBar) toolBar->release();
}

bool WebDialog::init(const std::string& firstUrl, NowLoading::Type type) {
  // Both checks come before anything is created, so after a failure here the destructor finds only
  // null pointers.
  if (!Layer::init() || !NetworkUtils::isConnected()) return false;
  url = firstUrl;
  // Fades run on the dialog itself; cascading passes its opacity on to the tool bar and its
  // children.
  setCascadeOpacityEnabled(true);

  engine::Rect rect = getDrawableRect();

  webView = createWebView();
  webView->retain();
  webView->setCascadeOpacityEnabled(true);

  toolBar = createToolBar(webView);
  toolBar->retain();
  toolBar->setPositionY(rect.origin.y);
  toolBar->setCascadeOpacityEnabled(true);
  addChild(toolBar);

  // The tool bar takes the bottom strip and the page gets the rest. Example: a drawable area at y
  // 0 with height 1136 leaves the page at y 88 with height 1048.
  rect.origin.y += toolBar->getContentSize().height;
  rect.size.height -= toolBar->getContentSize().height;
  setWebViewSize(webView, rect.size);
  webView->setPositionY(rect.origin.y);
  addChild(webView);

  webView->loadURL(url);
  webView->setOnDidFinishLoading([this](engine::WebView*, const std::string& loaded) {
    // Only the address the dialog was opened with moves the state; pages reached by links finish
    // under other addresses and leave it alone.
    if (loaded == url) state = Loaded;
  });
  webView->setOnDidFailLoading([this](engine::WebView*, const std::string& failed) {
    if (failed == url) state = Failed;
  });
  webView->setOnShouldStartLoading([this](engine::WebView*, const std::string& next) {
    // Tested before the scheme, because in-app pages are web addresses too and would otherwise be
    // sent to the browser. The first address may load even if it lies outside the in-app prefixes.
    // Returning false keeps the view on its current page.
    if (next == url || isInAppUrl(next)) return true;
    if (!isWebAddress(next)) return false;
    if (engine::Application* app = engine::Application::getInstance()) {
      app->openURL(next);
    } else {
      os::openURL(next);
    }
    return false;
  });

  // The web view has its own opacity setting, which update copies from the layer. Both start at
  // zero so nothing shows before the fade-in.
  webView->setOpacityWebView(0.0f);
  setOpacity(0);

  setNowLoading(type);

  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // The scene below may act on any touch it gets, as the title does by starting the game, so
  // touches must end at this dialog.
  blockTouchesBelow(this);

  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::KEY_BACK || state != Open) return;
    // The back key first steps back through the page's history and asks to close only when there
    // is none left.
    if (webView->canGoBack()) {
      webView->goBack();
    } else {
      closeRequested = true;
    }
    event->stopPropagation();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);
  return true;
}

bool WebDialog::isInAppUrl(const std::string& address) const {
  return std::any_of(inAppUrlPrefixes.begin(), inAppUrlPrefixes.end(),
                     [&address](const std::string& prefix) { return address.starts_with(prefix); });
}

void WebDialog::setNowLoading(NowLoading::Type type) {
  auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
  // Without a BaseScene there is no modal layer for the overlay, and loading goes on without one.
  if (!scene) return;
  nowLoading = NowLoading::create(type);
  if (!nowLoading) return;
  nowLoading->retain();
  // The overlay is a child of the scene, not of this dialog, so it stays visible while the dialog
  // is at opacity 0. It therefore has to be closed separately.
  scene->addChildAsModalDialog(nowLoading);
}

void WebDialog::removeNowLoading() {
  if (nowLoading) nowLoading->close();
}

engine::WebView* WebDialog::createWebView() { return engine::WebView::create(); }

engine::Node* WebDialog::createToolBarBackground() {
  const engine::Size size = engine::Director::getInstance()->getWinSize();
  return engine::LayerColor::create(engine::Color4B(166, 166, 166, 255), size.width, ToolBarHeight);
}

engine::Node* WebDialog::createToolBar(engine::WebView* view) {
  engine::Node* bar = createToolBarBackground();
  bar->setPosition(0.0f, 0.0f);
  createToolBarButtons(bar, view);
  return bar;
}

void WebDialog::createToolBarButtons(engine::Node* node, engine::WebView* view) {
  const engine::Size size = node->getContentSize();
  if (AnimationSpriteNode* back = createBackButton(view)) {
    // Button centres lie at a quarter and three quarters of the bar: for a width of 640 that is x
    // 160 and x 480, both at y 44.
    back->setPosition(size.width * 0.25f, size.height * 0.5f);
    node->addChild(back);
  }
  if (AnimationSpriteNode* closer = createCloseButton(view)) {
    closer->setPosition(size.width * 0.75f, size.height * 0.5f);
    node->addChild(closer);
  }
}

AnimationSpriteNode* WebDialog::createBackButton(engine::WebView* view) {
  AnimationSpriteNode* button = AnimationSpriteNode::create(BackButtonPath, "");
  if (!button) return nullptr;
  AnimationUiFactory::registerUi2(uiTable, "", button, true);
  if (auto widget = uiTable.find(BackButtonName)) {
    // Captures the plain view pointer, which the dialog keeps retained until its destructor.
    widget->decidedCallback = [view](AnimUi&) { view->goBack(); };
  }
  return button;
}

AnimationSpriteNode* WebDialog::createCloseButton(engine::WebView* /*view*/) {
  AnimationSpriteNode* button = AnimationSpriteNode::create(CloseButtonPath, "");
  if (!button) return nullptr;
  AnimationUiFactory::registerUi2(uiTable, "", button, true);
  if (auto widget = uiTable.find(CloseButtonName)) {
    // Only records the wish; update closes the dialog from Open, so a press during the fade-in
    // takes effect once the fade is over.
    widget->decidedCallback = [this](AnimUi&) { closeRequested = true; };
  }
  return button;
}

void WebDialog::setWebViewSize(engine::WebView* view, const engine::Size& size) {
  // With the anchor at the lower left corner, the position set in init is the page's bottom edge.
  view->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
  view->setContentSize(size);
}

engine::Rect WebDialog::getDrawableRect() {
  auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
  // An empty rectangle stands for a running scene that is not a BaseScene.
  return scene ? scene->getDrawableRect() : engine::Rect();
}

engine::Rect WebDialog::getRectForWebView() {
  engine::Rect rect = getDrawableRect();
  rect.origin.y += ToolBarHeight;
  rect.size.height -= ToolBarHeight;
  return rect;
}

void WebDialog::onEnter() {
  Layer::onEnter();
  scheduleUpdate();
}

void WebDialog::onExit() {
  Layer::onExit();
  unscheduleUpdate();
}

void WebDialog::startLoadTimeout() {
  // Example: a clock reading of 2000000 microseconds gives a deadline of 17000000, 15 seconds
  // later.
  loadDeadlineMicros = os::steadyMicros() + int64_t{ConnectionTimeOutInSec} * 1000000;
  loadTimeoutShared = std::make_shared<LoadTimeout>();
  std::shared_ptr<LoadTimeout> shared = loadTimeoutShared;
  const int64_t deadline = loadDeadlineMicros;
  // The worker gets its own share of the block and a copy of the deadline, never the dialog's
  // pointer, so it does not touch the dialog while waiting.
  loadTimeout = os::threadLauncher().launchAsync([shared, deadline] { waitForLoadTimeout(shared, deadline); });
}

bool WebDialog::loadTimedOut() {
  // Without a worker (none could be started) the main thread reads the clock itself.
  if (!loadTimeout.valid()) return os::steadyMicros() >= loadDeadlineMicros;
  // A zero wait polls without blocking the main thread. Ready means the deadline has passed,
  // because the worker is not released while the state is Loading.
  return loadTimeout.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void WebDialog::releaseLoadTimeout() {
  // Null when loading never began. Calling this again is harmless, which matters because both
  // Leaving and the destructor do it.
  if (!loadTimeoutShared) return;
  std::lock_guard<std::mutex> lock(loadTimeoutShared->mutex);
  // Set under the worker's mutex so that the worker cannot miss the wake-up between testing the
  // flag and going to sleep.
  loadTimeoutShared->released = true;
  loadTimeoutShared->condition.notifyAll();
}

void WebDialog::waitForLoadTimeout(const std::shared_ptr<LoadTimeout>& shared, int64_t deadlineMicros) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  // Returns at the deadline or on release, whichever comes first. The thread's end makes the
  // future ready, so no result needs to be passed.
  shared->condition.waitUntilSteady(lock, deadlineMicros, [&] { return shared->released; });
}

void WebDialog::update(float /*dt*/) {
  // Repeated every frame so the page follows the layer's fades; a layer opacity of 51 becomes 0.2.
  webView->setOpacityWebView(static_cast<float>(getOpacity()) / 255.0f);
  switch (state) {
    case Start:
      // The time-out counts from the first update, not from init.
      startLoadTimeout();
      state = Loading;
      break;
    case Loading:
      if (loadTimedOut()) state = Failed;
      break;
    case Loaded:
      removeNowLoading();
      runAction(engine::FadeIn::create(FadeSeconds));
      state = Open;
      break;
    case Open:
      // Waits for the fade-in to finish so the two fades do not overlap. A request made while
      // loading stays set and is honoured here.
      if (closeRequested && getNumberOfRunningActions() == 0) state = Closing;
      break;
    case Closing:
      runAction(engine::FadeOut::create(FadeSeconds));
      state = Leaving;
      break;
    case Leaving:
      if (getNumberOfRunningActions() == 0) {
        releaseLoadTimeout();
        state = Removed;
        // Comes last because it may drop the final reference and destroy the dialog; no member may
        // be used after it.
        removeFromParent();
      }
      break;
    case Failed:
      MessageDialog::showSystemMessage(LoadFailedMessage, {}, nullptr);
      removeNowLoading();
      // Skips Closing, since a page whose first load failed is still at opacity 0 and has nothing
      // to fade out. With no action running, the next update removes the dialog.
      state = Leaving;
      break;
    default:
      break;
  }
}
