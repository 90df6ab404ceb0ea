#pragma once
// The embedded web view. No browser here: a scripted stand-in that loads nothing and reports loads as a
// browser would, on the main thread, from its own per-frame update while it is on the stage.
// Scripts are per address (exact match; otherwise the default script, finish after one frame). Loads
// started by loadURL or goBack are not offered to should-start; injectNavigation (a link the page
// follows) is, and goes ahead only when should-start answers true (or there is no callback).
// Every load is recorded. Main thread only.

#include "platform/engine/Node.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class WebView : public Node {
 public:
  using UrlCallback = std::function<void(WebView*, const std::string&)>;
  using ShouldStartCallback = std::function<bool(WebView*, const std::string&)>;

  // What happens to a load of an address.
  struct Script {
    enum class Outcome { FINISH, FAIL, NEVER };
    Outcome outcome = Outcome::FINISH;
    int frames = 1;  // frames until did-finish or did-fail
  };
  static void setScript(const std::string& url, Script script);
  static void setDefaultScript(Script script);
  // Forgets every script; the default becomes finish after one frame.
  static void clearScripts();

  static WebView* create();
  bool init() override;
  ~WebView() override;

  void loadURL(const std::string& url);
  bool canGoBack() const { return historyIndex_ > 0; }
  // Loads the previous page of the history; nothing without one.
  void goBack();

  // Opacity of the page itself, 0..1, apart from the node's opacity.
  void setOpacityWebView(float opacity);
  float getOpacityWebView() const { return webOpacity_; }

  void setOnDidFinishLoading(UrlCallback fn) { onDidFinish_ = std::move(fn); }
  void setOnDidFailLoading(UrlCallback fn) { onDidFail_ = std::move(fn); }
  void setOnShouldStartLoading(ShouldStartCallback fn) { onShouldStart_ = std::move(fn); }

  // Host hook: the page follows a link to `url`. Returns whether the load started.
  bool injectNavigation(const std::string& url);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Observability.
  struct Load {
    enum class Cause { LOAD_URL, NAVIGATION, GO_BACK } cause;
    std::string url;
    bool started;  // false when should-start refused it
  };
  const std::vector<Load>& getLoads() const { return loads_; }
  // The page shown (the last one started), "" before any.
  std::string getCurrentURL() const;
  const std::vector<std::string>& getHistory() const { return history_; }
  // A load has started and has not finished or failed (a never-ending load stays loading).
  bool isLoading() const { return pending_; }
  // Views that exist now, oldest first (to find the one a dialog made).
  static const std::vector<WebView*>& getLiveViews();

 private:
  void pushHistory(const std::string& url);
  void start(const std::string& url, Load::Cause cause);

  float webOpacity_ = 1;
  std::vector<std::string> history_;
  int historyIndex_ = -1;
  bool pending_ = false;
  std::string pendingUrl_;
  Script pendingScript_;
  int framesLeft_ = 0;
  std::vector<Load> loads_;
  UrlCallback onDidFinish_;
  UrlCallback onDidFail_;
  ShouldStartCallback onShouldStart_;
};

}  // namespace engine
