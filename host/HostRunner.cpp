#include "host/HostRunner.h"

#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/StateFileManager.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Label.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TransitionScene.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniHelper.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "platform/os/SeedSource.h"
#include "scenes/AppEntry.h"
#include "scenes/GameApplication.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>
#include <typeinfo>

namespace host {
namespace {

engine::Director* director() { return engine::Director::getInstance(); }

// Host calls polled every frame or every ad update; they would drown the log.
bool isPolledHostCall(const std::string& name) {
  return name == "getAppActivity" || name == "IsBannerAdShown" || name == "AdSize.getWidthInPixels" ||
         name == "AdSize.getHeightInPixels" || name == "getDisplayDensity";
}

std::string colourText(const engine::Color3B& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The serialise count in the header of a saved-game file, or nothing when it has no valid header.
std::optional<uint64_t> savedCount(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  uint8_t bytes[GameStateHeader::Size];
  if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return std::nullopt;
  const GameStateHeader header = GameStateHeader::fromBytes(bytes);
  if (!header.isHeaderValid()) return std::nullopt;
  return header.serializeCount;
}

}  // namespace

HostRunner::HostRunner(HostOptions options) : options_(std::move(options)) {
  for (const std::string& name : StateFileManager::StateFileNames) saveCounts_[name] = 0;
}

HostRunner::~HostRunner() {
  releaseGameApplication();
  os::setClock(nullptr);
  os::setSeedSource(nullptr);
}

std::string HostRunner::sceneName(const engine::Scene* scene) {
  if (!scene) return "";
  const char* mangled = typeid(*scene).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  // The class name alone: "engine::TransitionFade" is "TransitionFade".
  const size_t last = name.rfind("::");
  return last == std::string::npos ? name : name.substr(last + 2);
}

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
  files->setWritablePath(options_.writable);

  if (options_.clock) {
    clock_ = std::make_unique<os::ManualClock>(*options_.clock * 1000000);
    os::setClock(clock_.get());
  }
  if (!options_.tz.empty()) os::setTimeZone(options_.tz);
  if (options_.seed) {
    seeds_ = std::make_unique<os::FixedSeedSource>(static_cast<uint32_t>(*options_.seed));
    os::setSeedSource(seeds_.get());
  }

  // The host app's Java side; without it every host call gives its neutral answer.
  if (javahost::startJvm()) {
    javahost::HostScript::reset();
    javahost::HostScript::setActivityPresent(options_.activity);
    javahost::HostScript::setDisplayDensity(options_.density);
    javahost::HostScript::setLangCode(options_.lang);
  } else {
    observe("host no JVM: host calls give neutral answers");
  }
  firebase::FirebaseControl::setCreateFails(options_.firebaseFails);

  // Only what happens from now on is observed: scene switches and calls from before are not news, nor
  // are saves already in the folder.
  switchesSeen_ = director()->getSceneSwitches().size();
  audioSeen_ = audio::AudioKitControl::log().size();
  firebaseSeen_ = firebase::FirebaseControl::log().size();
  for (auto& [name, count] : saveCounts_) count = savedCount(options_.writable + "/" + name).value_or(0);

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

  const engine::Size design = view->getDesignResolutionSize();
  std::ostringstream s;
  s << "launched design " << design.width << "x" << design.height << " "
    << (view->getResolutionPolicy() == engine::ResolutionPolicy::FIXED_WIDTH ? "fixed-width" : "fixed-height");
  observe(s.str());
  collect();
  return true;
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
  engine::GLView* view = director()->getOpenGLView();
  observe("input " + event.describe());
  const engine::Vec2 point(event.x, event.y);
  switch (event.kind) {
    case Kind::Tap:
      if (view) {
        view->touchBegan(event.id, point);
        view->touchEnded(event.id, point);
      }
      break;
    case Kind::Down:
      if (view) view->touchBegan(event.id, point);
      break;
    case Kind::Move:
      if (view) view->touchMoved(event.id, point);
      break;
    case Kind::Up:
      if (view) view->touchEnded(event.id, point);
      break;
    case Kind::Cancel:
      if (view) view->touchCancelled(event.id);
      break;
    case Kind::Key:
      if (view) {
        view->keyPressed(static_cast<engine::KeyCode>(event.key));
        view->keyReleased(static_cast<engine::KeyCode>(event.key));
      }
      break;
    case Kind::KeyDown:
      if (view) view->keyPressed(static_cast<engine::KeyCode>(event.key));
      break;
    case Kind::KeyUp:
      if (view) view->keyReleased(static_cast<engine::KeyCode>(event.key));
      break;
    case Kind::Background:
      if (!background_) {
        background_ = true;
        engine::Application::getInstance()->applicationDidEnterBackground();
      }
      break;
    case Kind::Foreground:
      if (background_) {
        background_ = false;
        engine::Application::getInstance()->applicationWillEnterForeground();
      }
      break;
    case Kind::ClockStep:
      if (clock_) clock_->advanceMicros(static_cast<int64_t>(event.step * 1e6));
      break;
    case Kind::Screenshot:
      pendingPicture_ = event.name;
      break;
    case Kind::End:
      scriptEnded_ = true;
      break;
  }
  // What the input caused outside a frame (background saves, foreground calls) shows at once.
  collect();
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
  collectScenes();
  collectStandInLogs();
  collectSaves();
  collectState();
}

void HostRunner::collectState() {
  const uint32_t boots = GameState::getInstance()->statisticsData.bootCount;
  if (boots == bootCount_) return;
  bootCount_ = boots;
  observe("state boot count " + std::to_string(boots));
}

void HostRunner::collectScenes() {
  const auto& switches = director()->getSceneSwitches();
  if (switches.size() < switchesSeen_) switchesSeen_ = 0;
  using Kind = engine::Director::SceneSwitch::Kind;
  auto nameOf = [this](const engine::Scene* scene) {
    const auto found = sceneNames_.find(scene);
    return found != sceneNames_.end() ? found->second : std::string("?");
  };
  for (; switchesSeen_ < switches.size(); ++switchesSeen_) {
    const auto& s = switches[switchesSeen_];
    switch (s.kind) {
      case Kind::START:
        sceneNames_[s.to] = sceneName(s.to);
        observe("scene-enter " + nameOf(s.to));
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
        observe(text.str());
        observe("scene-enter " + nameOf(s.to));
        break;
      }
      case Kind::FADE_END:
        observe("fade-end " + nameOf(s.from) + " -> " + nameOf(s.to));
        if (s.from) observe("scene-exit " + nameOf(s.from));
        break;
      case Kind::REPLACE:
        sceneNames_[s.to] = sceneName(s.to);
        observe("scene-exit " + nameOf(s.from));
        observe("scene-enter " + nameOf(s.to));
        break;
      case Kind::END:
        observe("scene-exit " + nameOf(s.from));
        observe("end");
        break;
    }
  }
}

void HostRunner::collectSaves() {
  std::vector<std::pair<uint64_t, std::string>> changed;
  for (auto& [name, count] : saveCounts_) {
    const std::optional<uint64_t> now = savedCount(options_.writable + "/" + name);
    if (now && *now != count) {
      count = *now;
      changed.emplace_back(*now, name);
    }
  }
  std::sort(changed.begin(), changed.end());
  for (const auto& [count, name] : changed) observe("save " + name + " count " + std::to_string(count));
}

void HostRunner::collectStandInLogs() {
  // The audio kit, the SDK and the host app record apart; their new calls are told in the order made.
  std::vector<std::pair<int64_t, std::string>> calls;
  const standin::CallLog& audio = audio::AudioKitControl::log();
  if (audio.size() < audioSeen_) audioSeen_ = 0;
  for (; audioSeen_ < audio.size(); ++audioSeen_) {
    const standin::Call& call = audio.calls()[audioSeen_];
    if (call.name != "update") calls.emplace_back(audio.stamp(audioSeen_), "audio " + standin::toString(call));
  }
  const standin::CallLog& sdk = firebase::FirebaseControl::log();
  if (sdk.size() < firebaseSeen_) firebaseSeen_ = 0;
  for (; firebaseSeen_ < sdk.size(); ++firebaseSeen_) {
    calls.emplace_back(sdk.stamp(firebaseSeen_), "firebase " + standin::toString(sdk.calls()[firebaseSeen_]));
  }
  if (javahost::isJvmRunning()) {
    const standin::CallLog java = javahost::HostScript::log();
    if (java.size() > 0) javahost::HostScript::clearLog();
    for (size_t i = 0; i < java.size(); ++i) {
      const standin::Call& call = java.calls()[i];
      if (!isPolledHostCall(call.name)) calls.emplace_back(java.stamp(i), "host " + standin::toString(call));
    }
  }
  std::stable_sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [stamp, text] : calls) observe(text);
}

}  // namespace host
