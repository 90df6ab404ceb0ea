/*
 * Simulates page loads without a network. loadURL, goBack and accepted link navigations all end in
 * start, which logs the load and copies the script chosen for its address. update then counts that
 * copy down and reports the end through a callback. Scripts and the list of live views are shared
 * by all views, while history and the pending load belong to one view.
 */
#include "platform/engine/WebView.h"

#include <algorithm>

namespace engine {
namespace {

struct Scripts {
  std::map<std::string, WebView::Script> byUrl;
  WebView::Script fallback;
};

Scripts& scripts() {
  static Scripts s;
  return s;
}

std::vector<WebView*>& liveViews() {
  static std::vector<WebView*> views;
  return views;
}

}  // namespace

void WebView::setScript(const std::string& url, Script script) { scripts().byUrl[url] = script; }

void WebView::setDefaultScript(Script script) { scripts().fallback = script; }

void WebView::clearScripts() { scripts() = Scripts{}; }

const std::vector<WebView*>& WebView::getLiveViews() { return liveViews(); }

WebView* WebView::create() { return createAutoreleased<WebView>(); }

bool WebView::init() {
  if (!Node::init()) return false;
  liveViews().push_back(this);
  return true;
}

WebView::~WebView() {
  auto& views = liveViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void WebView::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void WebView::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void WebView::setOpacityWebView(float opacity) { webOpacity_ = std::clamp(opacity, 0.0f, 1.0f); }

std::string WebView::getCurrentURL() const { return historyIndex_ >= 0 ? history_[historyIndex_] : std::string(); }

// With history [a, b, c] and index 0, pushing d cuts the list to [a] and gives [a, d] with index
// 1. Before the first page the index is -1, so the cut leaves nothing.
void WebView::pushHistory(const std::string& url) {
  // A new page drops the pages ahead of the current one.
  history_.resize(static_cast<size_t>(historyIndex_ + 1));
  history_.push_back(url);
  historyIndex_ = static_cast<int>(history_.size()) - 1;
}

void WebView::loadURL(const std::string& url) {
  pushHistory(url);
  start(url, Load::Cause::LOAD_URL);
}

void WebView::goBack() {
  if (!canGoBack()) return;
  --historyIndex_;
  start(history_[historyIndex_], Load::Cause::GO_BACK);
}

bool WebView::injectNavigation(const std::string& url) {
  retain();  // the callback may remove this view
  const bool go = !onShouldStart_ || onShouldStart_(this, url);
  if (go) {
    pushHistory(url);
    start(url, Load::Cause::NAVIGATION);
  } else {
    loads_.push_back({Load::Cause::NAVIGATION, url, false});
  }
  release();
  return go;
}

// A load still pending is replaced without any callback. The script is copied, so a later
// setScript or clearScripts affects only loads started afterwards.
void WebView::start(const std::string& url, Load::Cause cause) {
  loads_.push_back({cause, url, true});
  const auto& s = scripts();
  const auto it = s.byUrl.find(url);
  pendingScript_ = it == s.byUrl.end() ? s.fallback : it->second;
  pending_ = true;
  pendingUrl_ = url;
  framesLeft_ = std::max(pendingScript_.frames, 0);
}

void WebView::update(float) {
  // A load that never ends stays pending until another load replaces it.
  if (!pending_ || pendingScript_.outcome == Script::Outcome::NEVER || --framesLeft_ > 0) return;
  // Cleared before the callback, which may start a new load. The URL is copied for the same
  // reason, as start overwrites pendingUrl_.
  pending_ = false;
  const std::string url = pendingUrl_;
  const UrlCallback& fn = pendingScript_.outcome == Script::Outcome::FAIL ? onDidFail_ : onDidFinish_;
  if (!fn) return;
  retain();  // the callback may remove this view
  UrlCallback call = fn;
  call(this, url);
  release();
}

}  // namespace engine
