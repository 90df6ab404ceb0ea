// The SDK stand-in: apps, listeners and one call log.

#include "platform/firebase/Analytics.h"
#include "platform/firebase/App.h"
#include "platform/firebase/DynamicLinks.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/firebase/Messaging.h"

#include <memory>
#include <optional>
#include <vector>

namespace firebase {

// The single state behind every SDK function and FirebaseControl. Listeners are plain pointers
// owned by the caller, while apps are owned here.
struct SdkState {
  bool createFails = false;
  bool analyticsInitialized = false;
  std::vector<std::unique_ptr<App>> apps;
  messaging::Listener* messagingListener = nullptr;
  dynamic_links::Listener* linksListener = nullptr;
  std::optional<std::string> pendingLink;
  standin::CallLog log;

  static SdkState& get() {
    static SdkState state;
    return state;
  }

  // App's constructor is private and open to this struct as a friend, which std::make_unique is
  // not, hence the plain new. The returned pointer stays valid when the vector grows, because only
  // the unique_ptr moves.
  App* makeApp() { return apps.emplace_back(std::unique_ptr<App>(new App())).get(); }
};

namespace {

std::string text(const char* s) { return s ? s : ""; }

// Keeps the parameter's own type: an int32_t 7 and an int64_t 7 become different Arg alternatives
// and so compare unequal in the log.
standin::Arg toArg(const analytics::Parameter& p) {
  return std::visit([](const auto& v) { return standin::Arg(v); }, p.value);
}

}  // namespace

// A refused creation is logged too, with false as its third argument. Each successful call makes
// another app and leaves earlier ones alive.
App* App::Create(const AppOptions&, JNIEnv* env, jobject activity) {
  SdkState& sdk = SdkState::get();
  App* app = sdk.createFails ? nullptr : sdk.makeApp();
  sdk.log.record("App::Create", {env != nullptr, activity != nullptr, app != nullptr});
  return app;
}

namespace analytics {

void Initialize(const App&) {
  SdkState& sdk = SdkState::get();
  sdk.log.record("analytics::Initialize");
  sdk.analyticsInitialized = true;
}

void LogEvent(const char* name) { SdkState::get().log.record("analytics::LogEvent", {text(name)}); }

// The single-parameter forms wrap their value in a Parameter and share the array form, so every
// event is logged in the same shape. The Parameter can live on the stack because the array form
// copies what it needs before returning.
void LogEvent(const char* name, const char* parameterName, const char* value) {
  const Parameter p(parameterName, value);
  LogEvent(name, &p, 1);
}

void LogEvent(const char* name, const char* parameterName, int value) {
  const Parameter p(parameterName, value);
  LogEvent(name, &p, 1);
}

void LogEvent(const char* name, const char* parameterName, int64_t value) {
  const Parameter p(parameterName, value);
  LogEvent(name, &p, 1);
}

void LogEvent(const char* name, const char* parameterName, double value) {
  const Parameter p(parameterName, value);
  LogEvent(name, &p, 1);
}

// Flattens the event into its name followed by name and value pairs, so two parameters give five
// arguments. A null array logs the name alone, whatever the count says.
void LogEvent(const char* name, const Parameter* parameters, size_t count) {
  std::vector<standin::Arg> args{text(name)};
  for (size_t i = 0; parameters && i < count; ++i) {
    args.emplace_back(text(parameters[i].name));
    args.push_back(toArg(parameters[i]));
  }
  SdkState::get().log.record("analytics::LogEvent", std::move(args));
}

void SetUserProperty(const char* name, const char* value) {
  SdkState::get().log.record("analytics::SetUserProperty", {text(name), text(value)});
}

}  // namespace analytics

namespace messaging {

bool Initialize(const App&, Listener* listener) {
  SdkState& sdk = SdkState::get();
  sdk.log.record("messaging::Initialize");
  // A second call replaces the first listener, and passing null leaves none registered, after
  // which deliverMessage and deliverToken return false.
  sdk.messagingListener = listener;
  return true;
}

}  // namespace messaging

namespace dynamic_links {

bool Initialize(const App&, Listener* listener) {
  SdkState& sdk = SdkState::get();
  sdk.log.record("dynamic_links::Initialize");
  sdk.linksListener = listener;
  return true;
}

void Fetch() {
  SdkState& sdk = SdkState::get();
  sdk.log.record("dynamic_links::Fetch");
  // Without a listener the link stays pending for a later Fetch.
  if (!sdk.linksListener || !sdk.pendingLink) return;
  const DynamicLink link{*sdk.pendingLink};
  // The link is taken out before the callback, so the listener can set another one, or call Fetch
  // again, without losing the new link or getting this one twice. The pointer it receives is to a
  // local and ends with this call.
  sdk.pendingLink.reset();
  sdk.linksListener->OnDynamicLinkReceived(&link);
}

}  // namespace dynamic_links

void FirebaseControl::reset() {
  SdkState& sdk = SdkState::get();
  sdk.createFails = false;
  sdk.analyticsInitialized = false;
  // Frees the apps, so every pointer that App::Create returned before is dangling from here on.
  sdk.apps.clear();
  sdk.messagingListener = nullptr;
  sdk.linksListener = nullptr;
  sdk.pendingLink.reset();
  sdk.log.clear();
}

void FirebaseControl::setCreateFails(bool fails) { SdkState::get().createFails = fails; }
bool FirebaseControl::analyticsInitialized() { return SdkState::get().analyticsInitialized; }

// Runs the listener synchronously on the calling thread. Deliveries are not written to the log.
bool FirebaseControl::deliverMessage(const messaging::Message& message) {
  messaging::Listener* listener = SdkState::get().messagingListener;
  if (!listener) return false;
  listener->OnMessage(message);
  return true;
}

bool FirebaseControl::deliverToken(const std::string& token) {
  messaging::Listener* listener = SdkState::get().messagingListener;
  if (!listener) return false;
  // The characters belong to the caller's string, so a listener that keeps the token must copy it.
  listener->OnTokenReceived(token.c_str());
  return true;
}

void FirebaseControl::setPendingLink(const std::string& url) { SdkState::get().pendingLink = url; }
// Refers to the live log, which later calls extend and reset or clearLog empties. Copy it to keep
// a snapshot.
const standin::CallLog& FirebaseControl::log() { return SdkState::get().log; }
void FirebaseControl::clearLog() { SdkState::get().log.clear(); }

}  // namespace firebase
