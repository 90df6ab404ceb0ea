#include "host/HostRunner.h"

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/StateFileManager.h"
#include "dialogs/MessageDialog.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Label.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TransitionScene.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniHelper.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "platform/os/SeedSource.h"
#include "scenes/AppEntry.h"
#include "scenes/BaseScene.h"
#include "scenes/GameApplication.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <thread>
#include <typeinfo>

namespace host {
namespace {

engine::Director* director() { return engine::Director::getInstance(); }

// Host calls polled every frame or every ad update; they would drown the log (--verbose shows them).
bool isPolledHostCall(const std::string& name) {
  return name == "getAppActivity" || name == "IsBannerAdShown" || name == "AdSize.getWidthInPixels" ||
         name == "AdSize.getHeightInPixels" || name == "getDisplayDensity";
}

std::string colourText(const engine::Color3B& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// "320", "1137.78": a number as the log prints it.
std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string yesNo(bool v) { return v ? "yes" : "no"; }

// "2023-05-01T03:00:00Z".
std::string formatUtc(int64_t epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  char buf[32] = {};
  if (!gmtime_r(&t, &tm) || std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0) return "?";
  return buf;
}

// The class name alone of a typeid name: "engine::TransitionFade" is "TransitionFade".
std::string className(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  const size_t last = name.rfind("::");
  return last == std::string::npos ? name : name.substr(last + 2);
}

// A value as the log prints it: booleans yes/no, texts quoted, numbers plain.
std::string valueText(const standin::Arg& arg) {
  if (const bool* b = std::get_if<bool>(&arg)) return yesNo(*b);
  if (const int64_t* n = std::get_if<int64_t>(&arg)) return std::to_string(*n);
  return standin::toString(arg);
}

// Names of the arguments of the stand-ins' logged calls, by "source call".
const std::map<std::string, std::vector<const char*>>& argumentNames() {
  static const std::map<std::string, std::vector<const char*>> names = {
      {"audio init", {"envGiven", "activityGiven", "ok"}},
      {"audio loadBank", {"path", "fromAssets", "synchronous", "bankId"}},
      {"audio Bank::destroy", {"bankId", "liveSounds"}},
      {"audio newBankSound", {"bankId", "index", "soundId"}},
      {"audio newStreamSound", {"path", "fromAssets", "soundId"}},
      {"audio Sound::setLoopCount", {"soundId", "count"}},
      {"audio Sound::setMixer", {"soundId", "mixerId"}},
      {"audio Sound::play", {"soundId"}},
      {"audio Sound::stop", {"soundId"}},
      {"audio Sound::destroy", {"soundId"}},
      {"audio newMixer", {"name", "parentId", "mixerId"}},
      {"audio Mixer::setVolume", {"mixerId", "volume"}},
      {"audio Mixer::destroy", {"mixerId"}},
      {"firebase App::Create", {"envGiven", "activityGiven", "ok"}},
      {"firebase analytics::LogEvent", {"name"}},  // then parameter name and value pairs
      {"firebase analytics::SetUserProperty", {"name", "value"}},
      {"host OpenMailer", {"subject", "body"}},
      {"host SendScreenshot", {"path"}},
      {"host sendEvent", {"name", "parameters"}},
      {"host InitializeBannerAd", {"size", "unitId"}},
      {"host AdSize.getWidthInPixels", {"size", "context"}},
      {"host AdSize.getHeightInPixels", {"size", "context"}},
      {"host RewardedVideoAd.new", {"serial"}},
      {"host RewardedVideoAd.loadAd", {"serial", "activity", "unitId"}},
      {"host RewardedVideoAd.showAd", {"serial", "activity"}},
  };
  return names;
}

// `source call(name=value, ...)`: arguments named by the table; an event's parameters by their own
// names; anything else by position.
std::string callText(const std::string& source, const standin::Call& call) {
  static const std::vector<const char*> none;
  const auto found = argumentNames().find(source + " " + call.name);
  const std::vector<const char*>& names = found != argumentNames().end() ? found->second : none;
  const bool event = source == "firebase" && call.name == "analytics::LogEvent";
  std::string out = source + " " + call.name + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) out += ", ";
    if (i < names.size()) {
      out += std::string(names[i]) + "=" + valueText(call.args[i]);
    } else if (event && i + 1 < call.args.size() && std::holds_alternative<std::string>(call.args[i])) {
      out += std::get<std::string>(call.args[i]) + "=" + valueText(call.args[i + 1]);
      ++i;
    } else {
      out += "arg" + std::to_string(i + 1) + "=" + valueText(call.args[i]);
    }
  }
  return out + ")";
}

// Who handled one dispatch record: the listener's node type, or the fixed-priority listener.
std::string listenerText(const engine::DispatchRecord& r) {
  return r.nodeType ? className(r.nodeType) : std::string("a fixed-priority listener");
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

const char* touchPhase(engine::EventTouch::EventCode code) {
  switch (code) {
    case engine::EventTouch::EventCode::BEGAN:
      return "began";
    case engine::EventTouch::EventCode::MOVED:
      return "moved";
    case engine::EventTouch::EventCode::ENDED:
      return "ended";
    case engine::EventTouch::EventCode::CANCELLED:
      return "cancelled";
  }
  return "?";
}

// One record in full, for --verbose.
std::string recordText(const engine::DispatchRecord& r) {
  std::ostringstream s;
  s << "dispatch #" << r.serial << " ";
  switch (r.type) {
    case engine::Event::Type::TOUCH:
      s << "touch " << r.touchId << " " << touchPhase(r.touchCode);
      break;
    case engine::Event::Type::KEYBOARD:
      s << "key";
      break;
    case engine::Event::Type::CUSTOM:
      s << "custom \"" << r.name << "\"";
      break;
    default:
      s << "event";
      break;
  }
  if (r.dropped) return s.str() + " dropped (dispatch disabled)";
  s << " -> " << listenerText(r) << "(claimed=" << yesNo(r.claimed) << ", swallowed=" << yesNo(r.swallowed)
    << ", stopped=" << yesNo(r.stopped) << ")";
  return s.str();
}

}  // namespace

HostRunner::HostRunner(HostOptions options) : options_(std::move(options)) {}

HostRunner::~HostRunner() {
  StateFileManager::getInstance()->setWriteObserver(nullptr);
  releaseGameApplication();
  os::setClock(nullptr);
  os::setSteadyClock(nullptr);
  os::setSeedSource(nullptr);
}

std::string HostRunner::sceneName(const engine::Scene* scene) { return scene ? className(typeid(*scene).name()) : ""; }

bool HostRunner::start() {
  if (started_) return true;
  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(options_.assets);
  if (!files->isFileExist("gd/rk.bin")) {
    error_ = "no asset pack at " + options_.assets + " (gd/rk.bin missing)";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.writable, ec);
  if (!std::filesystem::is_directory(options_.writable)) {
    error_ = "cannot use the writable folder " + options_.writable;
    return false;
  }
  // Written and removed the way stored values are: a folder that refuses it would lose every save.
  const std::string probe = (std::filesystem::path(options_.writable) / ".glimmer-host-probe").string();
  if (!os::writeFileAtomically(probe, "probe", 5) || std::remove(probe.c_str()) != 0) {
    error_ = "cannot write to the writable folder " + options_.writable;
    return false;
  }
  files->setWritablePath(options_.writable);

  if (options_.clock) {
    clock_ = std::make_unique<os::ManualClock>(*options_.clock * 1000000);
    os::setClock(clock_.get());
    steadyClock_ = std::make_unique<os::ManualClock>();
    os::setSteadyClock(steadyClock_.get());
  }
  if (!options_.tz.empty()) os::setTimeZone(options_.tz);
  if (options_.seed) {
    seeds_ = std::make_unique<os::FixedSeedSource>(*options_.seed);
    os::setSeedSource(seeds_.get());
  }

  // The host app's Java side; without it every host call gives its neutral answer.
  if (javahost::startJvm()) {
    javahost::HostScript::reset();
    javahost::HostScript::setActivityPresent(options_.activity);
    javahost::HostScript::setDisplayDensity(options_.density);
    javahost::HostScript::setLangCode(options_.lang);
    if (options_.versionCode) javahost::HostScript::setVersionCode(*options_.versionCode);
    javahost::HostScript::setConnected(!options_.offline);
    javahost::HostScript::setSharable(!options_.noShare);
    if (options_.bannerWidth > 0) {
      for (const char* size : {"BANNER", "SMART_BANNER"}) {
        javahost::HostScript::setAdPixelSize(size, options_.bannerWidth, options_.bannerHeight);
      }
    }
  }
  audio::AudioKitControl::setInitFails(options_.audioFails);
  firebase::FirebaseControl::setCreateFails(options_.firebaseFails);

  // Only what happens from now on is observed: scene switches, calls and dispatches from before are not
  // news. Saves are told by the saved game as it writes them.
  switchesSeen_ = director()->getSceneSwitches().size();
  audioSeen_ = audio::AudioKitControl::log().size();
  firebaseSeen_ = firebase::FirebaseControl::log().size();
  dispatchSeen_ = director()->getEventDispatcher()->getLastEventSerial();
  StateFileManager::getInstance()->setWriteObserver([this](const std::string& name, uint64_t count, uint32_t result) {
    saves_.emplace_back(os::monotonicNanos(), result == 0 ? "save " + name + " count " + std::to_string(count)
                                                          : "save " + name + " failed " + std::to_string(result));
  });

  // The window the engine's Java side makes before launching: frame size and safe-area insets.
  engine::GLView* view = engine::GLView::createWithFrameSize(
      GameApplication::GLViewName,
      engine::Size(static_cast<float>(options_.frameWidth), static_cast<float>(options_.frameHeight)));
  if (!view) {
    error_ = "bad frame size";
    return false;
  }
  view->setSafeAreaInsets(options_.insetLeft, options_.insetTop, options_.insetRight, options_.insetBottom);
  director()->setOpenGLView(view);

  engine_android_app_init(engine::JniHelper::getEnv());
  engine::Application* app = engine::Application::getInstance();
  app->initGLContextAttrs();
  app->applicationDidFinishLaunching();
  started_ = true;
  // The configuration comes first; launch's own calls follow.
  observeConfiguration();
  collect();
  return true;
}

void HostRunner::observeConfiguration() {
  const HostOptions& o = options_;
  const engine::GLView* view = director()->getOpenGLView();
  const engine::Size design = view->getDesignResolutionSize();
  const engine::Rect safe = view->getSafeAreaRect();
  observe("config frame " + std::to_string(o.frameWidth) + "x" + std::to_string(o.frameHeight) +
          " insets(left=" + numberText(o.insetLeft) + ", top=" + numberText(o.insetTop) +
          ", right=" + numberText(o.insetRight) + ", bottom=" + numberText(o.insetBottom) + ")");
  observe("config design " + numberText(design.width) + "x" + numberText(design.height) + " " +
          (view->getResolutionPolicy() == engine::ResolutionPolicy::FIXED_WIDTH ? "fixed-width" : "fixed-height") +
          " safe-area(x=" + numberText(safe.origin.x) + ", y=" + numberText(safe.origin.y) +
          ", width=" + numberText(safe.size.width) + ", height=" + numberText(safe.size.height) + ")");
  observe("config clock " + (o.clock ? formatUtc(*o.clock) + " (" + std::to_string(*o.clock) + "), moved by game time"
                                     : std::string("system (real time)")));
  const std::optional<std::string> tz = os::timeZone();
  observe("config tz " + (!o.tz.empty() ? o.tz : tz ? *tz + " (TZ of the environment)" : std::string("system")));
  observe("config seed " + (o.seed ? std::to_string(*o.seed) : std::string("random")));
  observe("config dt " + numberText(o.dt) + (o.realtime ? " realtime" : " fixed"));
  if (!javahost::isJvmRunning()) {
    observe("config activity none (no JVM: host calls give neutral answers)");
  } else if (o.activity) {
    observe("config activity(lang=" + o.lang + ", density=" + numberText(o.density) +
            ", versionCode=" + (o.versionCode ? std::to_string(*o.versionCode) : std::string("default")) +
            ", connected=" + yesNo(!o.offline) + ", sharable=" + yesNo(!o.noShare) + ", banner=" +
            (o.bannerWidth > 0 ? std::to_string(o.bannerWidth) + "x" + std::to_string(o.bannerHeight)
                               : std::string("default")) +
            ")");
  } else {
    observe("config activity none");
  }
  observe("config stand-ins(audio=" + std::string(o.audioFails ? "fails" : "ok") +
          ", sdk=" + (o.firebaseFails ? "fails" : "ok") + ")");
  observe("config assets " + o.assets);
  observe("config writable " + o.writable);
}

void HostRunner::setScript(InputScript script) {
  script_ = std::move(script);
  std::stable_sort(script_.events.begin(), script_.events.end(), [this](const InputEvent& a, const InputEvent& b) {
    return a.dueFrame(options_.dt) < b.dueFrame(options_.dt);
  });
  nextEvent_ = 0;
}

bool HostRunner::isEnded() const { return scriptEnded_ || director()->isEnded(); }

void HostRunner::step() {
  if (!started_ || isEnded()) return;
  ++frame_;
  deliverDue();
  if (isEnded()) return;
  double dt = options_.dt;
  if (options_.realtime) {
    const auto now = std::chrono::steady_clock::now();
    if (frame_ == 1) lastFrame_ = now - std::chrono::microseconds(static_cast<int64_t>(options_.dt * 1e6));
    const auto due = lastFrame_ + std::chrono::microseconds(static_cast<int64_t>(options_.dt * 1e6));
    if (due > now) std::this_thread::sleep_until(due);
    const auto start = std::chrono::steady_clock::now();
    dt = std::chrono::duration<double>(start - lastFrame_).count();
    lastFrame_ = start;
  }
  std::string picture;
  picture.swap(pendingPicture_);
  if (picture.empty() && pictures_.wants(frame_)) picture = PictureOptions::fileNameFor(frame_);
  drawFrame(static_cast<float>(dt), picture);
  if (clock_) clock_->advanceMicros(static_cast<int64_t>(dt * 1e6));
  if (steadyClock_) steadyClock_->advanceMicros(static_cast<int64_t>(dt * 1e6));
  elapsed_ += dt;
  collect();
}

void HostRunner::setPictures(PictureOptions pictures) {
  pictures_ = std::move(pictures);
  engine::Label::setRealFontMetrics(pictures_.realFontMetrics);
}

void HostRunner::screenshotNextFrame(const std::string& name) { pendingPicture_ = name; }

void HostRunner::drawFrame(float dt, const std::string& pictureName) {
  engine::GLView* view = director()->getOpenGLView();
  if (pictureName.empty() || !view) {
    director()->mainLoop(dt);
    return;
  }
  const engine::Size frame = view->getFrameSize();
  engine::Canvas canvas(static_cast<int>(frame.width), static_cast<int>(frame.height));
  canvas.setPointMapping(engine::Vec2::ZERO, view->getScaleX(), view->getScaleY());
  engine::Renderer* renderer = director()->getRenderer();
  renderer->setFrameCanvas(&canvas);
  director()->mainLoop(dt);
  renderer->setFrameCanvas(nullptr);
  const std::filesystem::path dir = pictures_.dir.empty() ? options_.writable : pictures_.dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = (dir / pictureName).string();
  if (canvas.writePng(path)) {
    picturesWritten_.push_back(path);
    observe("picture " + path);
  } else {
    observe("picture failed " + path);
  }
}

void HostRunner::run(int64_t frames) {
  for (int64_t i = 0; i < frames && !isEnded(); ++i) step();
}

bool HostRunner::runUntil(const std::function<bool()>& done, int64_t maxFrames) {
  for (int64_t i = 0; i < maxFrames && !isEnded(); ++i) {
    step();
    if (done()) return true;
  }
  return false;
}

void HostRunner::deliverDue() {
  // Due before this frame: by frame number, or by the game time the frame starts at.
  auto due = [this](const InputEvent& e) {
    return e.byFrame ? e.frame <= frame_ : e.seconds <= elapsed_ + 1e-6 * options_.dt;
  };
  while (nextEvent_ < script_.events.size() && due(script_.events[nextEvent_])) {
    deliver(script_.events[nextEvent_++]);
  }
  std::vector<InputEvent> pending;
  pending.swap(pending_);
  for (const InputEvent& event : pending) deliver(event);
}

void HostRunner::deliver(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  if (!started_) return;  // nothing to deliver to before the start
  collect();              // what came before the input is told before it
  engine::GLView* view = director()->getOpenGLView();
  const bool isTouchOrKey = event.kind != Kind::Background && event.kind != Kind::Foreground &&
                            event.kind != Kind::ClockStep && event.kind != Kind::Screenshot && event.kind != Kind::End;
  if (isTouchOrKey && background_) {
    observe("input " + event.describe() + ": dropped, the app is in the background");
    return;
  }
  const engine::Vec2 point(event.x, event.y);
  const auto key = static_cast<engine::KeyCode>(event.key);
  std::vector<std::string> told;
  auto send = [&](const char* phase, const std::function<void()>& fn) {
    if (view) told.push_back(dispatchTold(phase, fn));
  };
  switch (event.kind) {
    case Kind::Tap:
      send("began", [&] { view->touchBegan(event.id, point); });
      send("ended", [&] { view->touchEnded(event.id, point); });
      break;
    case Kind::Down:
      send("began", [&] { view->touchBegan(event.id, point); });
      break;
    case Kind::Move:
      send("moved", [&] { view->touchMoved(event.id, point); });
      break;
    case Kind::Up:
      send("ended", [&] { view->touchEnded(event.id, point); });
      break;
    case Kind::Cancel:
      send("cancelled", [&] { view->touchCancelled(event.id); });
      break;
    case Kind::Key:
      send("pressed", [&] { view->keyPressed(key); });
      send("released", [&] { view->keyReleased(key); });
      break;
    case Kind::KeyDown:
      send("pressed", [&] { view->keyPressed(key); });
      break;
    case Kind::KeyUp:
      send("released", [&] { view->keyReleased(key); });
      break;
    case Kind::Background:
      observe("input background");
      if (!background_) enterBackground();
      break;
    case Kind::Foreground:
      observe("input foreground");
      if (background_) {
        background_ = false;
        engine::Application::getInstance()->applicationWillEnterForeground();
      }
      break;
    case Kind::ClockStep:
      observe("input " + event.describe() + (clock_ ? "" : ": ignored, the clock is not fixed"));
      if (clock_) {
        // Kept within the range --clock accepts.
        const int64_t limit = HostOptions::MaxClock * 1000000;
        const double target = static_cast<double>(clock_->nowMicros()) + event.step * 1e6;
        clock_->setMicros(static_cast<int64_t>(std::clamp(target, 0.0, static_cast<double>(limit))));
      }
      break;
    case Kind::Type:
      // As the keyboard of the field opened last.
      if (engine::EditBox::getLiveBoxes().empty()) {
        told.push_back("no text field");
      } else {
        engine::EditBox::getLiveBoxes().back()->type(event.text);
      }
      break;
    case Kind::Screenshot:
      observe("input " + event.describe());
      pendingPicture_ = event.name;
      break;
    case Kind::End:
      observe("input end");
      scriptEnded_ = true;
      break;
  }
  if (isTouchOrKey) observe("input " + event.describe() + (told.empty() ? "" : ": " + joined(told)));
  // What the input caused outside a frame (background saves, foreground calls) shows at once.
  collect();
}

void HostRunner::enterBackground() {
  // The system takes back the touches that are down when the app leaves the screen.
  if (engine::GLView* view = director()->getOpenGLView()) {
    for (int id : view->getActiveTouchIds()) {
      const std::string told = dispatchTold("cancelled", [&] { view->touchCancelled(id); });
      observe("input touch-cancelled " + std::to_string(id) + " (the app goes to the background): " + told);
    }
  }
  background_ = true;
  engine::Application::getInstance()->applicationDidEnterBackground();
}

std::string HostRunner::dispatchTold(const char* phase, const std::function<void()>& send) {
  engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
  const uint64_t before = dispatcher->getLastEventSerial();
  send();
  const uint64_t after = dispatcher->getLastEventSerial();
  std::vector<engine::DispatchRecord> records;
  for (const engine::DispatchRecord& r : dispatcher->getDispatchLog()) {
    if (r.serial > before && r.serial <= after) records.push_back(r);
  }
  std::string text = phase;
  if (after == before) return text + " not dispatched";
  if (std::any_of(records.begin(), records.end(), [](const auto& r) { return r.dropped; })) {
    const bool fading = dynamic_cast<const engine::TransitionScene*>(director()->getRunningScene()) != nullptr;
    return text + (fading ? " dropped during a fade" : " dropped (dispatch disabled)");
  }
  std::vector<std::string> takers;
  for (const engine::DispatchRecord& r : records) {
    if (r.stopped) return text + (r.claimed ? " taken and stopped by " : " stopped by ") + listenerText(r);
    if (r.type != engine::Event::Type::TOUCH || r.claimed) takers.push_back(listenerText(r));
  }
  if (takers.empty()) return text + (records.empty() ? " no listener" : " no listener took it");
  return text + (records.front().type == engine::Event::Type::TOUCH ? " taken by " : " heard by ") + joined(takers);
}

namespace {
InputEvent apiEvent(InputEvent::Kind kind, int id = 0, float x = 0, float y = 0) {
  InputEvent event;
  event.kind = kind;
  event.id = id;
  event.x = x;
  event.y = y;
  return event;
}
}  // namespace

void HostRunner::tap(float x, float y, int id) { pending_.push_back(apiEvent(InputEvent::Kind::Tap, id, x, y)); }
void HostRunner::touchDown(int id, float x, float y) { pending_.push_back(apiEvent(InputEvent::Kind::Down, id, x, y)); }
void HostRunner::touchMove(int id, float x, float y) { pending_.push_back(apiEvent(InputEvent::Kind::Move, id, x, y)); }
void HostRunner::touchUp(int id, float x, float y) { pending_.push_back(apiEvent(InputEvent::Kind::Up, id, x, y)); }
void HostRunner::touchCancel(int id) { pending_.push_back(apiEvent(InputEvent::Kind::Cancel, id)); }

void HostRunner::key(int code) {
  InputEvent event = apiEvent(InputEvent::Kind::Key);
  event.key = code;
  pending_.push_back(event);
}

void HostRunner::background() { deliver(apiEvent(InputEvent::Kind::Background)); }
void HostRunner::foreground() { deliver(apiEvent(InputEvent::Kind::Foreground)); }

void HostRunner::stepClock(double seconds) {
  InputEvent event = apiEvent(InputEvent::Kind::ClockStep);
  event.step = seconds;
  deliver(event);
}

std::string HostRunner::runningSceneName() const { return sceneName(director()->getRunningScene()); }

GameApplication* HostRunner::application() const { return currentGameApplication(); }

std::vector<Observation> HostRunner::observationsStartingWith(const std::string& prefix) const {
  std::vector<Observation> found;
  for (const Observation& o : log_) {
    if (o.text.rfind(prefix, 0) == 0) found.push_back(o);
  }
  return found;
}

void HostRunner::observe(const std::string& text) {
  log_.push_back({frame_, seconds(), text});
  if (echo_) std::printf("[%5lld %7.3fs] %s\n", static_cast<long long>(frame_), seconds(), text.c_str());
}

void HostRunner::collect() {
  Stamped lines;
  collectScenes(lines);
  collectStandInLogs(lines);
  collectDispatches(lines);
  for (auto& save : saves_) lines.push_back(std::move(save));
  saves_.clear();
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [stamp, text] : lines) observe(text);
  collectState();
  collectPresentations();
}

void HostRunner::collectPresentations() {
  const EventQueue::EventEntry* current = EventQueue::getInstance()->getCurrentEvent();
  std::string entry;
  if (current) {
    entry = current->name;
    for (const std::string& argument : current->arguments) entry += " " + argument;
  }
  if (entry != currentEntry_) {
    if (!entry.empty()) observe("queue start " + entry);
    currentEntry_ = entry;
  }
  std::map<const engine::Node*, std::string> shown;
  const auto* scene = dynamic_cast<const BaseScene*>(director()->getRunningScene());
  if (scene && scene->getModalLayer()) {
    for (const engine::Node* node : scene->getModalLayer()->getChildren()) {
      const auto seen = modalSeen_.find(node);
      if (seen != modalSeen_.end()) {
        shown.insert(*seen);
        continue;
      }
      std::string name = className(typeid(*node).name());
      if (const auto* message = dynamic_cast<const MessageDialog*>(node)) name += " " + message->getMessageId();
      observe("modal shown " + name);
      shown.emplace(node, name);
    }
  }
  for (const auto& [node, name] : modalSeen_) {
    if (!shown.count(node)) observe("modal gone " + name);
  }
  modalSeen_ = std::move(shown);
}

void HostRunner::collectDispatches(Stamped& out) {
  engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
  const uint64_t last = dispatcher->getLastEventSerial();
  if (last < dispatchSeen_) dispatchSeen_ = 0;
  if (options_.verbosity >= 2) {
    for (const engine::DispatchRecord& r : dispatcher->getDispatchLog()) {
      if (r.serial > dispatchSeen_) out.emplace_back(r.stamp, recordText(r));
    }
  }
  dispatchSeen_ = last;
}

void HostRunner::collectState() {
  const uint32_t boots = GameState::getInstance()->statisticsData.bootCount;
  if (boots == bootCount_) return;
  bootCount_ = boots;
  observe("state boot count " + std::to_string(boots));
}

void HostRunner::collectScenes(Stamped& out) {
  const auto& switches = director()->getSceneSwitches();
  if (switches.size() < switchesSeen_) switchesSeen_ = 0;
  using Kind = engine::Director::SceneSwitch::Kind;
  auto nameOf = [this](const engine::Scene* scene) {
    const auto found = sceneNames_.find(scene);
    return found != sceneNames_.end() ? found->second : std::string("?");
  };
  for (; switchesSeen_ < switches.size(); ++switchesSeen_) {
    const auto& s = switches[switchesSeen_];
    auto told = [&](const std::string& text) { out.emplace_back(s.stamp, text); };
    switch (s.kind) {
      case Kind::START:
        sceneNames_[s.to] = sceneName(s.to);
        told("scene-enter " + nameOf(s.to));
        break;
      case Kind::FADE_START: {
        sceneNames_[s.to] = sceneName(s.to);
        if (s.from) sceneNames_[s.from] = sceneName(s.from);
        std::ostringstream text;
        text << "fade-start " << nameOf(s.from) << " -> " << nameOf(s.to);
        if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(director()->getRunningScene())) {
          text << " colour " << colourText(fade->getFadeColor()) << " duration " << std::fixed << std::setprecision(3)
               << fade->getDuration();
        }
        told(text.str());
        told("scene-enter " + nameOf(s.to));
        break;
      }
      case Kind::FADE_END:
        told("fade-end " + nameOf(s.from) + " -> " + nameOf(s.to));
        if (s.from) told("scene-exit " + nameOf(s.from));
        break;
      case Kind::REPLACE:
        sceneNames_[s.to] = sceneName(s.to);
        told("scene-exit " + nameOf(s.from));
        told("scene-enter " + nameOf(s.to));
        break;
      case Kind::END:
        told("scene-exit " + nameOf(s.from));
        told("end");
        break;
    }
  }
}

void HostRunner::collectStandInLogs(Stamped& out) {
  // The audio kit, the SDK and the host app record apart; the stamps put their calls in one order.
  const bool verbose = options_.verbosity >= 2;
  const standin::CallLog& audio = audio::AudioKitControl::log();
  if (audio.size() < audioSeen_) audioSeen_ = 0;
  for (; audioSeen_ < audio.size(); ++audioSeen_) {
    const standin::Call& call = audio.calls()[audioSeen_];
    if (verbose || call.name != "update") out.emplace_back(audio.stamp(audioSeen_), callText("audio", call));
  }
  const standin::CallLog& sdk = firebase::FirebaseControl::log();
  if (sdk.size() < firebaseSeen_) firebaseSeen_ = 0;
  for (; firebaseSeen_ < sdk.size(); ++firebaseSeen_) {
    const standin::Call& call = sdk.calls()[firebaseSeen_];
    std::string text = callText("firebase", call);
    if (call.name == "App::Create") {
      sdkHasApp_ = sdkHasApp_ || (call.args.size() == 3 && call.args[2] == standin::Arg(true));
    } else if (!sdkHasApp_) {
      text += " [no app]";
    }
    out.emplace_back(sdk.stamp(firebaseSeen_), std::move(text));
  }
  if (javahost::isJvmRunning()) {
    const standin::CallLog java = javahost::HostScript::log();
    if (java.size() > 0) javahost::HostScript::clearLog();
    for (size_t i = 0; i < java.size(); ++i) {
      const standin::Call& call = java.calls()[i];
      if (verbose || !isPolledHostCall(call.name)) out.emplace_back(java.stamp(i), callText("host", call));
    }
  }
}

}  // namespace host
