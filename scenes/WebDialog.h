#pragma once
// The in-app web page dialog: the embedded web view over the drawable part of the running scene, above
// a grey tool bar with a back and a close button. The busy overlay turns while the first page loads;
// once it has loaded the dialog fades in. Web links (http, https) outside the site's in-app pages open
// in the system browser; links of any other scheme are ignored. When the first page fails, or has not
// loaded within ConnectionTimeOutInSec seconds of the installed steady clock, an error message is
// shown and the dialog removes itself. The time-out is waited out
// by one worker thread. Main thread only, but for that worker.

#include "platform/engine/Layer.h"
#include "platform/engine/Rect.h"
#include "platform/os/Threads.h"
#include "scenes/NowLoading.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AnimationSpriteNode;

namespace engine {
class WebView;
}

class WebDialog : public engine::Layer, public create_func<WebDialog> {
 public:
  using create_func<WebDialog>::create;

  static constexpr int32_t ConnectionTimeOutInSec = 15;
  // The site's address, ending in "/hollow/" (a deployment setting).
  static const char* const UrlPrefix;
  static constexpr const char* UrlSuffix = "app/";

  static constexpr float ToolBarHeight = 88.0f;
  static constexpr float FadeSeconds = 0.2f;
  static constexpr const char* BackButtonPath = "gr/common/anim/common/UiBack_small.bin";
  static constexpr const char* CloseButtonPath = "gr/common/anim/common/UiClose_small.bin";
  static constexpr const char* BackButtonName = "button_back_small";
  static constexpr const char* CloseButtonName = "button_close_small";
  static constexpr const char* NetworkRequiredMessage = "ERROR_NETWORK_REQUIRED";
  static constexpr const char* LoadFailedMessage = "ERROR_NETWORK_LOAD_URL_FAILED";

  enum State : int32_t {
    Start = 0,
    Loading = 1,
    Loaded = 2,
    Open = 3,
    Closing = 4,
    Leaving = 5,
    Removed = 6,
    Failed = 7,
  };

  // Opens the dialog on the running scene's modal layer; otherwise (no network, no scene base) shows
  // the "network required" message and returns false.
  static bool show(const std::string& url, NowLoading::Type type);

  WebDialog();
  ~WebDialog() override;

  // False when the layer cannot be set up or the device has no network connection.
  bool init(const std::string& url, NowLoading::Type type);

  // True when the address begins with the in-app page prefix of one of the four language types.
  bool isInAppUrl(const std::string& url) const;
  // Asks the dialog to fade out and leave once it is open.
  void close() { closeRequested = true; }

  void setNowLoading(NowLoading::Type type);
  engine::Node* createToolBar(engine::WebView* view);
  AnimationSpriteNode* createBackButton(engine::WebView* view);
  AnimationSpriteNode* createCloseButton(engine::WebView* view);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  int32_t getState() const { return state; }
  engine::WebView* getWebView() const { return webView; }
  engine::Node* getToolBar() const { return toolBar; }
  NowLoading* getNowLoading() const { return nowLoading; }
  const std::vector<std::string>& getInAppUrlPrefixes() const { return inAppUrlPrefixes; }

 private:
  using engine::Layer::init;

  // What the worker shares with the dialog; the worker keeps it alive for as long as it waits.
  struct LoadTimeout {
    std::mutex mutex;
    os::WorkerCondition condition;
    bool released = false;
  };
  static void waitForLoadTimeout(const std::shared_ptr<LoadTimeout>& shared, int64_t deadlineMicros);
  void startLoadTimeout();
  bool loadTimedOut();
  void releaseLoadTimeout();

  static engine::WebView* createWebView();
  static engine::Node* createToolBarBackground();
  void createToolBarButtons(engine::Node* node, engine::WebView* view);
  static void setWebViewSize(engine::WebView* view, const engine::Size& size);
  static engine::Rect getDrawableRect();
  static engine::Rect getRectForWebView();
  void removeNowLoading();

  int32_t state = Start;
  std::string url;
  engine::Node* toolBar = nullptr;     // retained
  engine::WebView* webView = nullptr;  // retained
  NowLoading* nowLoading = nullptr;    // retained
  bool closeRequested = false;
  std::future<void> loadTimeout;
  std::shared_ptr<LoadTimeout> loadTimeoutShared;
  int64_t loadDeadlineMicros = 0;
  AnimationUiFactory::UiTable uiTable;
  std::vector<std::string> inAppUrlPrefixes;
};
