#include "host/HostRunner.h"

#include "host/NumberText.h"

#include "backup/BackupManager.h"
#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/LocalizeManager.h"
#include "data/PreferencesState.h"
#include "data/StateFileManager.h"
#include "data/TextKeyWatch.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/NewDialog.h"
#include "model/Mold.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/audio/Bank.h"
#include "platform/backupservice/LoopbackBackupService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TransitionScene.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniHelper.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Browser.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "platform/os/Rand.h"
#include "platform/os/SeedSource.h"
#include "platform/os/Threads.h"
#include "scenes/AppEntry.h"
#include "scenes/BaseScene.h"
#include "scenes/GameApplication.h"
#include "services/NameHash.h"
#include "services/SoundManager.h"
#include "survey/SurveyScene.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>
#include <thread>
#include <typeinfo>

namespace host {
namespace {

engine::Director* director() { return engine::Director::getInstance(); }

// Mixed with --seed for the host's own draws (frame deltas, where a cut save stops).
constexpr uint32_t HostSeedTag = 0x686f7374;

// Host calls polled every frame or every ad update; they would drown the log (--verbose shows them).
bool isPolledHostCall(const std::string& name) {
  // Compared with the bare call name, before callText() puts the "host " source in front of it.
  return name == "getAppActivity" || name == "IsBannerAdShown" || name == "AdSize.getWidthInPixels" ||
         name == "AdSize.getHeightInPixels" || name == "getDisplayDensity";
}

std::string colourText(const engine::Color3B& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// "320", "1137.78": a number as the log prints it.
std::string yesNo(bool v) { return v ? "yes" : "no"; }

// Written and removed the way stored values are: a folder that refuses it would lose every save.
bool isWritableFolder(const std::string& folder) {
  // The folder passes only when the probe can be both written and removed. The removal is tried
  // after a successful write alone, and success leaves no probe file behind.
  const std::string probe = (std::filesystem::path(folder) / ".glimmer-host-probe").string();
  return os::writeFileAtomically(probe, "probe", 5) && std::remove(probe.c_str()) == 0;
}

// A whole-number argument; 0 for any other.
int wholeArg(const standin::Arg& arg) {
  if (const int32_t* id = std::get_if<int32_t>(&arg)) return *id;
  if (const int64_t* id = std::get_if<int64_t>(&arg)) return static_cast<int>(*id);
  return 0;
}

// The bank an audio kit "loadBank" call made; 0 for any other call or a failed load.
int loadedBankId(const standin::Call& call) {
  // The id is the last argument of the call, as in the "audio loadBank" row of argumentNames().
  // Callers test the result as a condition, so 0 has to keep meaning "no bank".
  return call.name == "loadBank" && !call.args.empty() ? wholeArg(call.args.back()) : 0;
}

// "2023-05-01T03:00:00Z".
std::string formatUtc(int64_t epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  char buf[32] = {};
  // gmtime_r gives null for a year it cannot hold and strftime gives 0 when the buffer is too
  // small; both end as "?". The usual text is 20 characters plus the terminator, well within the
  // 32 bytes.
  if (!gmtime_r(&t, &tm) || std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0) return "?";
  return buf;
}

// The class name alone of a typeid name: "engine::TransitionFade" is "TransitionFade".
std::string className(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into `name` first and then
  // released with free, which accepts the null of a failed call. When demangling fails the mangled
  // name is shown instead.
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
  // Gives the reference below something to bind to when the call has no row. Being empty, it sends
  // each argument to the fallbacks in the loop.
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
      // Past the event's name the arguments come as key and value pairs, and the extra step over
      // the value keeps them from being printed twice. For instance "level_up", "stage", 5 is
      // shown as name="level_up", stage=5. A last key without a value fails the condition above
      // and is shown by position.
      out += std::get<std::string>(call.args[i]) + "=" + valueText(call.args[i + 1]);
      ++i;
    } else {
      // Positions are counted from 1, so the first argument of a call without a row is "arg1".
      out += "arg" + std::to_string(i + 1) + "=" + valueText(call.args[i]);
    }
  }
  return out + ")";
}

// Who handled one dispatch record: the listener's node type, or the fixed-priority listener.
std::string listenerText(const engine::DispatchRecord& r) {
  // A record without a node type came from a listener that is not tied to a node.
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
  // A dropped record ends here because the flags and the listener below describe a delivery that
  // did not take place.
  if (r.dropped) return s.str() + " dropped (dispatch disabled)";
  s << " -> " << listenerText(r) << "(claimed=" << yesNo(r.claimed) << ", swallowed=" << yesNo(r.swallowed)
    << ", stopped=" << yesNo(r.stopped) << ")";
  return s.str();
}

}  // namespace

// Keeps the options and touches nothing outside the object; what can fail is left to start(),
// which reports it through error_.
HostRunner::HostRunner(HostOptions options) : options_(std::move(options)) {}

// Takes out the process-wide hooks of start(). The observers and the random source capture `this`,
// and the clocks, the seed source and the thread launcher belong to members, so the pointers to
// them must be gone before the members are destroyed. A hook added to start() needs its
// counterpart here.
HostRunner::~HostRunner() {
  StateFileManager::getInstance()->setWriteObserver(nullptr);
  qfglib::SoundManager::getInstance().setSeObserver(nullptr);
  setTextKeyWatcher(nullptr);
  // Scripted answers are cleared only when this runner set some, through an HTTP server event or
  // through the monkey's cut-off network.
  if (!servers_.empty() || noNetwork_) engine::HttpClient::getInstance()->clearScriptedAnswers();
  if (noThreads_) os::setThreadLauncher(nullptr);
  if (options_.seed) os::setRand({});
  // The game is released while the clocks, the seed source and the loopback service are still
  // installed, so its teardown runs in the same world as its frames. The resets below have to stay
  // after it.
  releaseGameApplication();
  if (backupService_) {
    BackupManager::getInstance()->setServiceAddresses("", "");
    engine::HttpClient::getInstance()->setNetworkPrefixes({});
  }
  // The sleeper works on the steady clock, so it goes before that clock does.
  if (lockstep_) os::setSleeper({});
  os::setClock(nullptr);
  os::setSteadyClock(nullptr);
  os::setSeedSource(nullptr);
}

// typeid on the dereferenced pointer gives the scene's dynamic type, so a SurveyScene held as an
// engine::Scene is still named "SurveyScene". Null gives an empty name.
std::string HostRunner::sceneName(const engine::Scene* scene) { return scene ? className(typeid(*scene).name()) : ""; }

// Calling it again after a success changes nothing and returns true. A failure returns false with
// the reason in error_. The folder checks come first, but a bad frame size shows up only after the
// hooks are in place, and then the destructor takes them out.
bool HostRunner::start() {
  if (started_) return true;
  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(options_.assets);
  // One known file stands for the whole pack; the other assets are not looked at here.
  if (!files->isFileExist("gd/rk.bin")) {
    error_ = "no asset pack at " + options_.assets + " (gd/rk.bin missing)";
    return false;
  }
  std::error_code ec;
  // The error code is ignored on purpose of the next test: what counts is whether a directory is
  // there afterwards, made now or earlier.
  std::filesystem::create_directories(options_.writable, ec);
  if (!std::filesystem::is_directory(options_.writable)) {
    error_ = "cannot use the writable folder " + options_.writable;
    return false;
  }
  if (!isWritableFolder(options_.writable)) {
    error_ = "cannot write to the writable folder " + options_.writable;
    return false;
  }
  files->setWritablePath(options_.writable);
  if (!options_.backupService.empty() && !startBackupService()) return false;

  if (options_.clock) {
    // The option is in seconds and the clock counts microseconds, so 1 becomes 1000000. The clock
    // then stands still until step(), a clock step or a clock-set event moves it.
    clock_ = std::make_unique<os::ManualClock>(*options_.clock * 1000000);
    os::setClock(clock_.get());
    // The steady clock is fixed together with the calendar clock and step() moves both by the same
    // amount. Clock events touch clock_ alone, so a jump of the date does not disturb measured
    // durations.
    steadyClock_ = std::make_unique<os::ManualClock>();
    os::setSteadyClock(steadyClock_.get());
    lockstep_ = true;
    // Code that sleeps now follows the steady clock, which moves with game time, and no longer
    // wall time.
    os::setSleeper(os::sleepOnSteadyClock);
  }
  if (!options_.tz.empty()) os::setTimeZone(options_.tz);
  if (options_.seed) {
    seeds_ = std::make_unique<os::FixedSeedSource>(*options_.seed);
    os::setSeedSource(seeds_.get());
    // Particle seeds and cache busters too; std::rand is shared with whatever else in the process calls it.
    rand_.seed(*options_.seed);
    // The shift brings a 32-bit draw into the range of a non-negative int: 4294967295 becomes
    // 2147483647. The lambda holds `this`, hence the reset in the destructor.
    os::setRand([this] { return static_cast<int>(rand_() >> 1); });
  }
  if (options_.monkey) {
    // A monkey run repeats exactly: nothing waits on a look-up in the network or on a worker's timing.
    // Every request but the loopback backup service's gets no answer a fixed number of frames later.
    // Workers run in lockstep with a fixed clock; without one they are refused, so the web page's
    // time-out is read on the main thread and a backup or restore ends unfinished at once.
    noNetwork_ = true;
    engine::HttpClient::ScriptedAnswer none;
    none.dropped = true;
    none.delayFrames = NoNetworkDelayFrames;
    engine::HttpClient::getInstance()->setScriptedAnswers({none});
    // Requests logged before this point would otherwise be reported by the first
    // collectRequests(), which reads the whole log.
    engine::HttpClient::getInstance()->clearLogs();
    if (!lockstep_) {
      noThreads_ = std::make_unique<os::ManualThreadLauncher>();
      noThreads_->setRefusing(true);
      os::setThreadLauncher(noThreads_.get());
    }
  }
  // The host's own draws come from --seed without taking a seed from the game's source, so a jittered or
  // cut run plays the same random game as a plain one.
  if (options_.dtJitter || options_.cutSaveFrame) {
    // The tag makes this sequence differ from that of rand_, which starts from the bare seed.
    // Without --seed a random number takes its place, so the deltas and the cut point then differ
    // from run to run.
    std::seed_seq seeds{options_.seed ? *options_.seed : std::random_device()(), HostSeedTag};
    jitter_.seed(seeds);
  }

  // The host app's Java side; without it every host call gives its neutral answer.
  if (javahost::startJvm()) {
    // Settings and logs live in the process rather than in this object, so those of an earlier run
    // are cleared before the new ones are set.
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
  // The failures have to be arranged before the launch below, since the game may start its audio
  // and its SDK there.
  audio::AudioKitControl::setInitFails(options_.audioFails);
  firebase::FirebaseControl::setCreateFails(options_.firebaseFails);

  // Only what happens from now on is observed: scene switches, calls and dispatches from before are not
  // news. Saves are told by the saved game as it writes them.
  switchesSeen_ = director()->getSceneSwitches().size();
  audioSeen_ = audio::AudioKitControl::log().size();
  firebaseSeen_ = firebase::FirebaseControl::log().size();
  // A serial and not a position in the log, so it still tells new records from old ones after
  // dropSeenLogs() empties the dispatch log.
  dispatchSeen_ = director()->getEventDispatcher()->getLastEventSerial();
  StateFileManager::getInstance()->setWriteObserver([this](const std::string& name, uint64_t count, uint32_t result) {
    // A failed write does not trigger the cut. cutSaveShort() ends the process, so the save it
    // cuts is the first successful one on or after the chosen frame and no line is recorded for
    // it.
    if (result == 0 && options_.cutSaveFrame && frame_ >= *options_.cutSaveFrame) cutSaveShort(name, count);
    told_.emplace_back(os::monotonicNanos(), result == 0 ? "save " + name + " count " + std::to_string(count)
                                                         : "save " + name + " failed " + std::to_string(result));
  });
  // The name is resolved at the moment the sound plays, while its bank is still loaded; by the
  // time of collect() the bank may be destroyed.
  qfglib::SoundManager::getInstance().setSeObserver(
      [this](uint32_t hash) { told_.emplace_back(os::monotonicNanos(), "sound se " + effectName(hash)); });
  // Keeps for each key the number of its latest use. expect-seen compares it with textFrom_, so no
  // log line is needed for each text shown.
  setTextKeyWatcher([this](const std::string& key) { textSeen_[key] = ++textSerial_; });

  // The window the engine's Java side makes before launching: frame size and safe-area insets.
  engine::GLView* view = engine::GLView::createWithFrameSize(
      GameApplication::GLViewName,
      engine::Size(static_cast<float>(options_.frameWidth), static_cast<float>(options_.frameHeight)));
  if (!view) {
    error_ = "bad frame size";
    return false;
  }
  // The insets are set before the director and the game see the view, so that the layout done at
  // launch already has the safe area.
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

// Called once after launch, because the design size and the resolution policy are read back from
// the view and the launch may set them. The frame, clock and seed lines come from the options
// instead.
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
  // The option wins over the TZ variable; with neither the zone is reported as "system".
  observe("config tz " + (!o.tz.empty() ? o.tz : tz ? *tz + " (TZ of the environment)" : std::string("system")));
  observe("config seed " + (o.seed ? std::to_string(*o.seed) : std::string("random")));
  // Jitter is tested before realtime, in the same order as in step(), so the line names the mode
  // that is really used when both are on.
  observe("config dt " + (o.dtJitter ? numberText(o.dtJitter->first) + "-" + numberText(o.dtJitter->second) + " jitter"
                                     : numberText(o.dt) + (o.realtime ? " realtime" : " fixed")));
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
  if (noNetwork_) {
    observe("config network none: every request" + std::string(backupService_ ? " but the backup service's" : "") +
            " dropped after " + std::to_string(NoNetworkDelayFrames) + " frames; worker threads " +
            (noThreads_ ? "refused" : "in lockstep"));
  }
  observe("config assets " + o.assets);
  observe("config writable " + o.writable);
  if (backupService_) observe("config backup-service loopback, kept in " + o.backupService);
}

// Opens the loopback service on its folder and points the backup manager at it. Must run before
// launch; on failure error_ tells the reason and start() gives up.
bool HostRunner::startBackupService() {
  const std::string& folder = options_.backupService;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder) || !isWritableFolder(folder)) {
    error_ = "cannot write to the backup service folder " + folder;
    return false;
  }
  std::string why;
  backupService_ = backupservice::LoopbackBackupService::open(folder, why);
  if (!backupService_) {
    error_ = "cannot use the backup service folder " + folder + ": " + why;
    return false;
  }
  BackupManager::getInstance()->setServiceAddresses(backupService_->timeUrl(), backupService_->manifestUrl());
  // Reached even once scripted HTTP servers keep every other request off the network.
  engine::HttpClient::getInstance()->setNetworkPrefixes({backupService_->url("/")});
  return true;
}

// Blocks until no worker runs and no HTTP transfer is in flight, so that a frame's outcome does
// not depend on thread timing. Without a fixed clock it does nothing, and after a failure it does
// not wait again.
void HostRunner::settle() {
  if (!lockstep_ || !failure_.empty()) return;
  const engine::HttpClient* http = engine::HttpClient::getInstance();
  // Measured on the real steady clock: the game's own one stands still during this loop, so a
  // limit on it would not run out.
  const auto deadline = std::chrono::steady_clock::now() + SettleLimit;
  while (os::runningWorkers() > 0 || http->getInFlightCount() > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // Set directly and not through fail(), because no script event is to blame. Ending the
      // script makes isEnded() true, which stops step(), run() and runUntil().
      failure_ = "frame " + std::to_string(frame_) + ": " + std::to_string(os::runningWorkers()) +
                 " worker threads still running and " + std::to_string(http->getInFlightCount()) +
                 " HTTP transfers still in flight after " + std::to_string(SettleLimit.count()) +
                 " s of wall time; frames cannot go on in lockstep";
      observe("failed: " + failure_);
      scriptEnded_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

void HostRunner::setScript(InputScript script) {
  // The sort is stable, so events due on the same frame keep the order they have in the script: a
  // tap written before a check is delivered before it. Times are turned into frames with the
  // nominal dt, even in a jittered run.
  script_ = std::move(script);
  std::stable_sort(script_.events.begin(), script_.events.end(), [this](const InputEvent& a, const InputEvent& b) {
    return a.dueFrame(options_.dt) < b.dueFrame(options_.dt);
  });
  nextEvent_ = 0;
}

bool HostRunner::isEnded() const { return scriptEnded_ || director()->isEnded(); }

// One frame: input, then drawing, then the clocks, then the observations. Changing the order
// changes what scripts see, since checks due on a frame are run before it is drawn and so judge
// the result of the frame before.
void HostRunner::step() {
  if (!started_ || isEnded()) return;
  // Frames count from 1; frame 0 covers what is observed during start().
  ++frame_;
  deliverDue();
  // Input may have started a worker: it must be done with this frame's queue before the frame runs it.
  settle();
  // An end event, a failed check or a worker that would not finish can end the run during
  // delivery, and then this frame is not drawn.
  if (isEnded()) return;
  double dt = options_.dt;
  if (options_.dtJitter) {
    dt = std::uniform_real_distribution<double>(options_.dtJitter->first, options_.dtJitter->second)(jitter_);
  } else if (options_.realtime) {
    const auto now = std::chrono::steady_clock::now();
    // Sets the last frame one dt into the past, so the first frame is due right away and gets a
    // delta of about dt and not the whole time since start. At 1/60 s the cast leaves 16666
    // microseconds.
    if (frame_ == 1) lastFrame_ = now - std::chrono::microseconds(static_cast<int64_t>(options_.dt * 1e6));
    const auto due = lastFrame_ + std::chrono::microseconds(static_cast<int64_t>(options_.dt * 1e6));
    if (due > now) std::this_thread::sleep_until(due);
    // Read again after the sleep, so that the game receives the time that really passed,
    // oversleeping included.
    const auto start = std::chrono::steady_clock::now();
    dt = std::chrono::duration<double>(start - lastFrame_).count();
    lastFrame_ = start;
  }
  std::string picture;
  // The swap empties the request, so a named screenshot is taken once. It also goes before the
  // regular picture of the same frame, which is then not written.
  picture.swap(pendingPicture_);
  if (picture.empty() && pictures_.wants(frame_)) picture = PictureOptions::fileNameFor(frame_);
  drawFrame(static_cast<float>(dt), picture);
  // Workers woken by this frame's answers read the clocks before they move.
  settle();
  // By whole microseconds of the game time so far: cut off frame by frame, the fractions would add up to
  // time the game never sees.
  const double after = elapsed_ + dt;
  // With 1/60 s the first three frames move the clocks by 16667, 16666 and 16667 microseconds,
  // 50000 in all. Truncating each frame alone would give 3 x 16666 = 49998.
  const int64_t micros = std::llround(after * 1e6) - std::llround(elapsed_ * 1e6);
  if (clock_) clock_->advanceMicros(micros);
  if (steadyClock_) steadyClock_->advanceMicros(micros);
  if (lockstep_) {
    // Tells the sleepers that the time has moved; those now due run and are waited for, so their
    // effects are part of this frame when collect() looks.
    os::steadyClockMoved();
    settle();
  }
  elapsed_ = after;
  collect();
}

void HostRunner::setPictures(PictureOptions pictures) {
  pictures_ = std::move(pictures);
  // A static setting of the label class: it holds for every label in the process, not just for
  // this runner's pictures.
  engine::Label::setRealFontMetrics(pictures_.realFontMetrics);
}

// Kept until the next step() takes it. A second name given before then replaces the first.
void HostRunner::screenshotNextFrame(const std::string& name) { pendingPicture_ = name; }

void HostRunner::drawFrame(float dt, const std::string& pictureName) {
  engine::GLView* view = director()->getOpenGLView();
  // Without a picture the frame runs with no canvas attached, which spares the cost of painting
  // it.
  if (pictureName.empty() || !view) {
    director()->mainLoop(dt);
    return;
  }
  const engine::Size frame = view->getFrameSize();
  engine::Canvas canvas(static_cast<int>(frame.width), static_cast<int>(frame.height));
  // The engine draws in design coordinates and the canvas is as large as the frame in pixels, so
  // the view's scales lead from one to the other.
  canvas.setPointMapping(engine::Vec2::ZERO, view->getScaleX(), view->getScaleY());
  engine::Renderer* renderer = director()->getRenderer();
  renderer->setFrameCanvas(&canvas);
  director()->mainLoop(dt);
  // The canvas is a local variable; leaving its address in the renderer would have the next frame
  // draw into dead memory.
  renderer->setFrameCanvas(nullptr);
  // Without a picture folder the file lands in the writable folder, beside the saves.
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

// The condition is asked after each frame and not before the first, so a condition that already
// holds still costs one step. Returns false when the frames run out or the game ends first, and
// does not ask at all if the run had already ended.
bool HostRunner::runUntil(const std::function<bool()>& done, int64_t maxFrames) {
  for (int64_t i = 0; i < maxFrames && !isEnded(); ++i) {
    step();
    if (done()) return true;
  }
  return false;
}

std::string HostRunner::effectName(uint32_t hash) const {
  // The banks loaded so far, those not yet logged included.
  const standin::CallLog& audio = audio::AudioKitControl::log();
  std::vector<int> banks = bankIds_;
  // The observer can ask about a sound whose bank was loaded a moment ago, before collect() put
  // that bank into bankIds_. The minimum covers a log that was cleared and is now shorter than
  // audioSeen_.
  for (size_t i = std::min(audioSeen_, audio.size()); i < audio.size(); ++i) {
    const standin::Call& call = audio.calls()[i];
    if (const int id = loadedBankId(call)) banks.push_back(id);
  }
  // The newest bank is searched first, so it wins if two banks hold different names of equal hash.
  // A destroyed bank comes back as null and is skipped.
  for (auto id = banks.rbegin(); id != banks.rend(); ++id) {
    const audio::Bank* bank = audio::AudioKitControl::bank(*id);
    for (int i = 0; bank && i < bank->soundCount(); ++i) {
      if (qfglib::nameHash(bank->soundName(i)) == hash) return bank->soundName(i);
    }
  }
  // An unknown sound is shown by its number, a form the "sound" check in checkFails() accepts as
  // well.
  return "#" + std::to_string(hash);
}

// To be called after the last step. It runs the checks that are left against the final state and
// reports input that came too late, stopping at the first failure so that the earliest cause is
// the one kept.
void HostRunner::finish() {
  if (!started_) return;
  collect();
  const char* why = director()->isEnded() ? "the game ended before it" : "the run stopped before it";
  for (; nextEvent_ < script_.events.size() && failure_.empty(); ++nextEvent_) {
    const InputEvent& event = script_.events[nextEvent_];
    if (event.isWait()) {
      // There are no frames left to wait for, so a wait whose check does not hold now fails
      // whatever time it had left.
      awaitCheck(event, true);
    } else if (event.isCheck()) {
      check(event);
    } else {
      observe("input " + event.describe() + ": not given, " + why);
    }
  }
}

// Delivers in a fixed order: script events, then input queued through the API, then the remaining
// parts of earlier gestures.
void HostRunner::deliverDue() {
  // Due before this frame: by frame number, or by the game time the frame starts at.
  // A wait holding the script keeps it there until its check holds.
  auto due = [this](const InputEvent& e) {
    // Time spent in waits pushes later events back: after waits of 0.5 s in all, an event written
    // for 2 s is due at 2.5 s. Events given by frame number are not moved. The small tolerance, a
    // millionth of a frame, absorbs the rounding of summed deltas, which could otherwise make an
    // event one frame late.
    return e.byFrame ? e.frame <= frame_ : e.seconds + heldSeconds_ <= elapsed_ + 1e-6 * options_.dt;
  };
  while (nextEvent_ < script_.events.size() && (waitBegan_ >= 0 || due(script_.events[nextEvent_]))) {
    const InputEvent& event = script_.events[nextEvent_];
    if (event.isWait() && started_ && failure_.empty()) {
      collect();
      // False means the wait is still on: the event stays current and those behind it stay held.
      // True covers both outcomes, passed and failed, and moves on.
      if (!awaitCheck(event, false)) break;
    } else {
      deliver(event);
    }
    ++nextEvent_;
  }
  std::vector<InputEvent> pending;
  // Taken out before delivery, so that the loop does not walk a list that changes; input queued
  // meanwhile stays for the next frame.
  pending.swap(pending_);
  for (const InputEvent& event : pending) deliver(event);
  // The rest of the gestures begun on earlier frames, in the order they were scheduled.
  std::vector<std::pair<int64_t, InputEvent>> later;
  // Swapped out because deliver() can add to later_ during the loop. Entries not yet due are put
  // back in their old order, which keeps each finger's moves ahead of its release.
  later.swap(later_);
  for (auto& [frame, event] : later) {
    if (frame <= frame_ && !isEnded()) {
      deliver(event);
    } else {
      later_.emplace_back(frame, std::move(event));
    }
  }
}

// The single way in for an event, from the script, the API or a running gesture. Special kinds go
// to their own handlers; plain touches, keys and application events are handled below. Both routes
// end with collect(), so the effects are told right after the input that caused them.
void HostRunner::deliver(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  if (!started_ || !failure_.empty()) return;  // nothing to deliver to before the start or after a failure
  collect();                                   // what came before the input is told before it
  if (event.isCheck()) return check(event);
  switch (event.kind) {
    case Kind::TapUi:
      // In the background the handler is skipped and control falls to the common report further
      // down, which says that the input was dropped.
      if (background_) break;
      return deliverTapUi(event);
    case Kind::TapMold:
    case Kind::DragMorvil:
      if (background_) break;
      return deliverCreatureInput(event);
    case Kind::Drag:
    case Kind::Pinch:
      if (background_) break;
      return deliverGesture(event);
    case Kind::Type:
    case Kind::Return:
    case Kind::Edit:
    case Kind::ClockSet:
    case Kind::TimeZone:
    case Kind::HttpServer:
    case Kind::HttpAnswer:
    case Kind::Video:
      return deliverWorld(event);
    default:
      break;
  }
  engine::GLView* view = director()->getOpenGLView();
  // Relies on the order of the enumeration: kinds up to KeyUp count as touches or keys. A new kind
  // placed before KeyUp would be dropped in the background like them.
  const bool isTouchOrKey = event.kind <= Kind::KeyUp || event.kind == Kind::TapUi || event.kind == Kind::Drag ||
                            event.kind == Kind::Pinch || event.kind == Kind::TapMold || event.kind == Kind::DragMorvil;
  if (isTouchOrKey && background_) {
    observe("input " + event.describe() + ": dropped, the app is in the background");
    return;
  }
  const engine::Vec2 point(event.x, event.y);
  const auto key = static_cast<engine::KeyCode>(event.key);
  std::vector<std::string> told;
  // Runs one input call and keeps the description of who received it. Without a view nothing is
  // sent and the report names no taker.
  auto send = [&](const char* phase, const std::function<void()>& fn) {
    if (view) told.push_back(dispatchTold(phase, fn));
  };
  switch (event.kind) {
    case Kind::Tap:
      // Both phases reach the game before the same frame, so a tap has no move and no time between
      // press and release.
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
      // A second background event in a row is reported but not passed on, so the game sees leaving
      // and returning strictly in turn.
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
        // Clamped as a double before the cast, since a huge step would not fit the integer. A
        // clock at 10 s stepped by -60 s ends at 0.
        clock_->setMicros(static_cast<int64_t>(std::clamp(target, 0.0, static_cast<double>(limit))));
      }
      break;
    case Kind::Screenshot:
      observe("input " + event.describe());
      // step() takes the name after deliverDue(), so a scripted screenshot shows the very frame
      // its event is due on.
      pendingPicture_ = event.name;
      break;
    case Kind::End:
      observe("input end");
      scriptEnded_ = true;
      break;
    default:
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
      // Sent to the view directly, before the application is told that it leaves, so the listeners
      // get the end of each touch while the game still counts as being in front.
      const std::string told = dispatchTold("cancelled", [&] { view->touchCancelled(id); });
      observe("input touch-cancelled " + std::to_string(id) + " (the app goes to the background): " + told);
    }
  }
  background_ = true;
  engine::Application::getInstance()->applicationDidEnterBackground();
}

// Sends one input and describes what became of it, by comparing the dispatcher's serial before and
// after. The records in between belong to this input, including whatever its listeners dispatched
// in turn.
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
  // One dropped record is enough to call the input dropped. While a transition scene is running
  // the report blames the fade, otherwise a disabled dispatcher.
  if (std::any_of(records.begin(), records.end(), [](const auto& r) { return r.dropped; })) {
    const bool fading = dynamic_cast<const engine::TransitionScene*>(director()->getRunningScene()) != nullptr;
    return text + (fading ? " dropped during a fade" : " dropped (dispatch disabled)");
  }
  std::vector<std::string> takers;
  for (const engine::DispatchRecord& r : records) {
    // A listener that stopped the event hides those after it, so the text names that one alone,
    // even if others had seen the event earlier.
    if (r.stopped) return text + (r.claimed ? " taken and stopped by " : " stopped by ") + listenerText(r);
    // A touch counts for a listener only when claimed, whereas a key counts for each listener that
    // got it. A touch that two listeners saw and declined therefore ends as "no listener took it".
    if (r.type != engine::Event::Type::TOUCH || r.claimed) takers.push_back(listenerText(r));
  }
  if (takers.empty()) return text + (records.empty() ? " no listener" : " no listener took it");
  return text + (records.front().type == engine::Event::Type::TOUCH ? " taken by " : " heard by ") + joined(takers);
}

namespace {
// Gives input from the API the same form as a script event, so both are delivered and reported by
// the same code. These events carry no script line.
InputEvent apiEvent(InputEvent::Kind kind, int id = 0, float x = 0, float y = 0) {
  InputEvent event;
  event.kind = kind;
  event.id = id;
  event.x = x;
  event.y = y;
  return event;
}
}  // namespace

// Touches, keys and typing are queued and reach the game at the start of the next step(), after
// the script's events of that frame and in the order of the calls.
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

void HostRunner::type(const std::string& text) {
  InputEvent event = apiEvent(InputEvent::Kind::Type);
  event.text = text;
  pending_.push_back(event);
}

void HostRunner::pressReturn() { pending_.push_back(apiEvent(InputEvent::Kind::Return)); }

// Unlike touches these are delivered at once, outside a frame. Before start() or after a failure
// deliver() ignores them.
void HostRunner::background() { deliver(apiEvent(InputEvent::Kind::Background)); }
void HostRunner::foreground() { deliver(apiEvent(InputEvent::Kind::Foreground)); }

void HostRunner::stepClock(double seconds) {
  // Takes effect immediately, so the next frame already sees the new date. On a system clock it is
  // merely reported as ignored.
  InputEvent event = apiEvent(InputEvent::Kind::ClockStep);
  event.step = seconds;
  deliver(event);
}

std::string HostRunner::runningSceneName() const { return sceneName(director()->getRunningScene()); }

GameApplication* HostRunner::application() const { return currentGameApplication(); }

std::vector<Observation> HostRunner::observationsStartingWith(const std::string& prefix) const {
  std::vector<Observation> found;
  for (const Observation& o : log_) {
    // Looks for the prefix at position 0 alone and not further along the line. An empty prefix
    // matches each line.
    if (o.text.rfind(prefix, 0) == 0) found.push_back(o);
  }
  return found;
}

void HostRunner::dropSeenLogs() {
  // Brings scene names, loaded banks, open dialogs and the like up to date first, because once the
  // logs are emptied these can no longer be worked out from them.
  collect();
  log_.clear();
  // These are positions in log_; left as they were, they would point past its new end and hide
  // later lines from expect-seen.
  seenFrom_ = checkedUpTo_ = 0;
  audio::AudioKitControl::clearLog();
  audioSeen_ = 0;
  firebase::FirebaseControl::clearLog();
  firebaseSeen_ = 0;
  director()->getEventDispatcher()->clearDispatchLog();
  director()->clearSceneSwitches();
  switchesSeen_ = 0;
  // The addresses handed to the system browser, recorded by the stand-ins.
  os::clearOpenedURLs();
  if (engine::Application* app = engine::Application::getInstance()) app->clearOpenedURLs();
}

void HostRunner::cutSaveShort(const std::string& name, uint64_t count) {
  // The file is rewritten in place: a write stopped part-way leaves the start of the new image.
  const std::string path = (std::filesystem::path(options_.writable) / name).string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A file of fewer than two bytes has no length that is both non-empty and shortened, and the
  // range below would be invalid. The process still ends with the same status.
  if (ec || size < 2) std::_Exit(HostOptions::CutSaveStatus);
  // Keeps at least one byte and loses at least one: a file of 100 bytes is cut to between 1 and
  // 99. The generator is the one seeded in start() for the host's own draws.
  const auto kept = std::uniform_int_distribution<uintmax_t>(1, size - 1)(jitter_);
  std::filesystem::resize_file(path, kept, ec);
  std::printf("glimmer-host: frame %lld: save %s count %llu cut short at %llu of %llu bytes; process ended\n",
              static_cast<long long>(frame_), name.c_str(), static_cast<unsigned long long>(count),
              static_cast<unsigned long long>(kept), static_cast<unsigned long long>(size));
  // _Exit skips destructors, exit handlers and the flushing of streams. Nothing can repair the cut
  // file afterwards, but the message must be pushed out by hand.
  std::fflush(stdout);
  std::_Exit(HostOptions::CutSaveStatus);
}

// The one place that adds to log_, with the frame and the game time. Echoed lines look like "[
// 12   0.200s] input end".
void HostRunner::observe(const std::string& text) {
  log_.push_back({frame_, seconds(), text});
  if (echo_) std::printf("[%5lld %7.3fs] %s\n", static_cast<long long>(frame_), seconds(), text.c_str());
}

// Gathers what happened since the last call. Stamped entries from the separate sources are merged
// into one order; the last three collectors have no stamps and so write after them. Called after
// each frame and around each input, which keeps causes ahead of effects.
void HostRunner::collect() {
  Stamped lines;
  collectScenes(lines);
  collectStandInLogs(lines);
  collectDispatches(lines);
  if (noNetwork_) collectRequests(lines);
  for (auto& line : told_) lines.push_back(std::move(line));
  told_.clear();
  // Stable, so entries with equal stamps keep the order in which their sources were gathered
  // above.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [stamp, text] : lines) observe(text);
  collectBackupService();
  collectState();
  collectPresentations();
}

namespace {

// A path of the backup service as the log shows it: a stored image's address carries its upload pass,
// so only the folder is shown.
std::string shownServicePath(const std::string& path) {
  static const std::string objects = "/storage/objects/";
  // An address such as "/storage/objects/abc" is shown as "/storage/objects/...", so the pass does
  // not reach the log.
  return path.compare(0, objects.size(), objects) == 0 ? objects + "..." : path;
}

}  // namespace

void HostRunner::collectBackupService() {
  if (!backupService_) return;
  // Asks for the lines from the first one not yet reported; the counter grows while they are told,
  // so the next call goes on from there.
  for (const auto& [method, path] : backupService_->requestLines(serviceRequestsSeen_)) {
    ++serviceRequestsSeen_;
    observe("backup-service " + method + " " + shownServicePath(path));
  }
}

std::string HostRunner::shownUrl(const std::string& url) const {
  if (!backupService_) return url;
  // The service's port changes from run to run.
  const std::string base = backupService_->url("");
  if (url.compare(0, base.size(), base) != 0) return url;
  // The host and port give way to a fixed word, which lets logs of two runs be compared: only the
  // path, shortened if it belongs to a stored image, remains.
  return "backup-service:" + shownServicePath(url.substr(base.size()));
}

// Compares the current queue entry and the children of the modal layer with what was there last
// time and tells the differences. Things that come and go between two calls are therefore not
// seen.
void HostRunner::collectPresentations() {
  const EventQueue::EventEntry* current = EventQueue::getInstance()->getCurrentEvent();
  std::string entry;
  if (current) {
    entry = current->name;
    for (const std::string& argument : current->arguments) entry += " " + argument;
  }
  // Compared as text, name and arguments together. With no current event the text is empty, which
  // is remembered without a line, so the same entry is told again when it returns later.
  if (entry != currentEntry_) {
    if (!entry.empty()) observe("queue start " + entry);
    currentEntry_ = entry;
  }
  // By serial, not by address: a dialog made where a closed one was is news.
  std::vector<std::pair<uint64_t, std::string>> shown;
  auto seenBefore = [this](uint64_t serial) {
    return std::find_if(modalSeen_.begin(), modalSeen_.end(), [&](const auto& s) { return s.first == serial; });
  };
  const auto* scene = dynamic_cast<const BaseScene*>(director()->getRunningScene());
  if (scene && scene->getModalLayer()) {
    for (const engine::Node* node : scene->getModalLayer()->getChildren()) {
      const auto seen = seenBefore(node->getSerial());
      if (seen != modalSeen_.end()) {
        // The name found at the first sight is carried along, because "modal gone" is told when
        // the node itself may no longer exist.
        shown.push_back(*seen);
        continue;
      }
      std::string name = className(typeid(*node).name());
      if (const auto* message = dynamic_cast<const MessageDialog*>(node)) name += " " + message->getMessageId();
      observe("modal shown " + name);
      shown.emplace_back(node->getSerial(), name);
    }
  }
  // When the running scene has no modal layer or is not a BaseScene, `shown` is empty and each
  // dialog known before is told as gone.
  for (const auto& [serial, name] : modalSeen_) {
    if (std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s.first == serial; })) {
      observe("modal gone " + name);
    }
  }
  modalSeen_ = std::move(shown);
}

void HostRunner::collectRequests(Stamped& out) {
  // Not stamped by the client: after the rest of what the frame or the input did.
  engine::HttpClient* client = engine::HttpClient::getInstance();
  const std::vector<engine::HttpClient::LoggedRequest> requests = client->getRequestLog();
  const std::vector<engine::HttpClient::LoggedDelivery> deliveries = client->getDeliveryLog();
  if (requests.empty() && deliveries.empty()) return;
  // The logs were copied just above, so clearing them loses nothing and no position has to be
  // remembered.
  client->clearLogs();
  // One stamp for the whole batch; the stable sort in collect() then keeps requests before
  // answers.
  const int64_t stamp = os::monotonicNanos();
  for (const auto& r : requests) out.emplace_back(stamp, "http " + r.method + " " + shownUrl(r.url));
  for (const auto& d : deliveries)
    out.emplace_back(stamp, "http answer " + shownUrl(d.url) + " status " + std::to_string(d.status));
}

void HostRunner::collectDispatches(Stamped& out) {
  engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
  const uint64_t last = dispatcher->getLastEventSerial();
  // A serial below the last one seen means that the counting began anew, so the records are read
  // from the start again.
  if (last < dispatchSeen_) dispatchSeen_ = 0;
  if (options_.verbosity >= 2) {
    for (const engine::DispatchRecord& r : dispatcher->getDispatchLog()) {
      if (r.serial > dispatchSeen_) out.emplace_back(r.stamp, recordText(r));
    }
  }
  // Moved on even when nothing was printed, so the records of a quiet run are not looked at again.
  dispatchSeen_ = last;
}

void HostRunner::collectState() {
  const uint32_t boots = GameState::getInstance()->statisticsData.bootCount;
  // Only a change is told, so this costs one comparison on the frames in between.
  if (boots == bootCount_) return;
  bootCount_ = boots;
  observe("state boot count " + std::to_string(boots));
}

void HostRunner::collectScenes(Stamped& out) {
  const auto& switches = director()->getSceneSwitches();
  if (switches.size() < switchesSeen_) switchesSeen_ = 0;
  using Kind = engine::Director::SceneSwitch::Kind;
  // Exits are told by names stored at entry: the pointer serves as a key there and is not
  // followed, since a scene that left may already be destroyed.
  auto nameOf = [this](const engine::Scene* scene) {
    const auto found = sceneNames_.find(scene);
    return found != sceneNames_.end() ? found->second : std::string("?");
  };
  for (; switchesSeen_ < switches.size(); ++switchesSeen_) {
    const auto& s = switches[switchesSeen_];
    auto told = [&](const std::string& text) { out.emplace_back(s.stamp, text); };
    // A scene that left is forgotten: over a long run the names would pile up.
    auto exited = [&](const engine::Scene* scene) {
      told("scene-exit " + nameOf(scene));
      // If the scene that left and the one that entered share a pointer, the stored name now
      // belongs to the latter and must stay.
      if (scene != s.to) sceneNames_.erase(scene);
    };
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
        // The colour and duration come from the transition running at the time of collection, so
        // they are left out when it is no longer running or is of another type.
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
        // During a fade both scenes are in the game: the new one was told at the start, and the
        // old one leaves only now. Other switches tell the exit before the entry.
        if (s.from) exited(s.from);
        break;
      case Kind::REPLACE:
        sceneNames_[s.to] = sceneName(s.to);
        exited(s.from);
        told("scene-enter " + nameOf(s.to));
        break;
      case Kind::END:
        exited(s.from);
        told("end");
        break;
    }
  }
}

void HostRunner::collectStandInLogs(Stamped& out) {
  // The audio kit, the SDK and the host app record apart; the stamps put their calls in one order.
  const bool verbose = options_.verbosity >= 2;
  const standin::CallLog& audio = audio::AudioKitControl::log();
  // A log shorter than the position means it was cleared by someone else; reading then starts at
  // its beginning. The SDK log below is treated alike.
  if (audio.size() < audioSeen_) audioSeen_ = 0;
  for (; audioSeen_ < audio.size(); ++audioSeen_) {
    const standin::Call& call = audio.calls()[audioSeen_];
    if (const int id = loadedBankId(call)) bankIds_.push_back(id);
    // A bank gone names no effect: forgotten, or every scene's banks would pile up.
    if (call.name == "Bank::destroy" && !call.args.empty()) std::erase(bankIds_, wholeArg(call.args.front()));
    // The kit's "update" calls appear only with --verbose.
    if (verbose || call.name != "update") out.emplace_back(audio.stamp(audioSeen_), callText("audio", call));
  }
  const standin::CallLog& sdk = firebase::FirebaseControl::log();
  if (sdk.size() < firebaseSeen_) firebaseSeen_ = 0;
  for (; firebaseSeen_ < sdk.size(); ++firebaseSeen_) {
    const standin::Call& call = sdk.calls()[firebaseSeen_];
    std::string text = callText("firebase", call);
    if (call.name == "App::Create") {
      // Once an app has been created successfully the flag stays set, even if a later creation
      // fails. The third argument is the "ok" of the argument table; SDK calls made before a
      // success are marked.
      sdkHasApp_ = sdkHasApp_ || (call.args.size() == 3 && call.args[2] == standin::Arg(true));
    } else if (!sdkHasApp_) {
      text += " [no app]";
    }
    out.emplace_back(sdk.stamp(firebaseSeen_), std::move(text));
  }
  if (javahost::isJvmRunning()) {
    // A copy is taken and the log then cleared, so there is no position to keep, unlike with the
    // two logs above.
    const standin::CallLog java = javahost::HostScript::log();
    if (java.size() > 0) javahost::HostScript::clearLog();
    for (size_t i = 0; i < java.size(); ++i) {
      const standin::Call& call = java.calls()[i];
      if (verbose || !isPolledHostCall(call.name)) out.emplace_back(java.stamp(i), callText("host", call));
    }
  }
}

namespace {

bool isInside(const engine::Node* node, const engine::Node* ancestor) {
  // Starts at the node itself, so a node counts as being inside itself. Callers rely on that when
  // the root is a widget's own node.
  for (; node; node = node->getParent()) {
    if (node == ancestor) return true;
  }
  return false;
}

// A node named so by itself or by the animation it belongs to (a window's "box_1").
bool isNodeNamed(const engine::Node* node, const std::string& name) {
  if (!node) return false;
  if (node->getName() == name) return true;
  for (const engine::Node* above = node->getParent(); above; above = above->getParent()) {
    const auto* animation = dynamic_cast<const AnimationSpriteNode*>(above);
    // The animation must return this very node; another one that shares the name under a different
    // ancestor does not count.
    if (animation && animation->getNodeByName(name) == node) return true;
  }
  return false;
}

// What the running scene's modal layer holds (dialogs and overlays), bottom to top.
std::vector<const engine::Node*> openDialogs() {
  std::vector<const engine::Node*> dialogs;
  const auto* scene = dynamic_cast<const BaseScene*>(director()->getRunningScene());
  if (scene && scene->getModalLayer()) {
    for (const engine::Node* child : scene->getModalLayer()->getChildren()) dialogs.push_back(child);
  }
  return dialogs;
}

// Shown dialogs below `node` that a dialog holds as its own children (an area's bundle opened inside
// the book's contents), in drawing order: layers of a type of their own, not plain colour layers.
void addNestedDialogs(const engine::Node* node, std::vector<const engine::Node*>& dialogs) {
  for (const engine::Node* child : node->getChildren()) {
    // A hidden node hides what is below it, so its whole subtree is skipped.
    if (!child->isVisible()) continue;
    // The exact type is compared on top of the cast: the cast alone would also accept the plain
    // colour layers used as backgrounds.
    if (dynamic_cast<const engine::LayerColor*>(child) && typeid(*child) != typeid(engine::LayerColor)) {
      dialogs.push_back(child);
    }
    addNestedDialogs(child, dialogs);
  }
}

// A dialog by its window file's name ("gr/common/anim/Window/Window_small.bin" is "Window_small"), or
// by its type when it has no window file.
std::string windowName(const engine::Node* dialog) {
  const auto* withWindow = dynamic_cast<const NewDialog*>(dialog);
  if (!withWindow || withWindow->getWindowPath().empty()) return className(typeid(*dialog).name());
  const std::string& path = withWindow->getWindowPath();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is used. In the
  // same way a name without a dot is kept whole.
  const std::string file = path.substr(path.rfind('/') + 1);
  return file.substr(0, file.rfind('.'));
}

bool isWithin(const engine::Node* node, const engine::Node* root, const engine::Node* except) {
  // A null node is in no tree, and a null `except` leaves nothing out.
  return node && isInside(node, root) && !(except && isInside(node, except));
}

// The node of the widget under `key` in the tables of the nodes below `root`, left out those below
// `except`; null when none.
const AnimationSpriteNode* widgetNode(const std::string& key, const engine::Node* root, const engine::Node* except) {
  // Several tables can hold the same key, one for each window for example, so the search goes on
  // until a widget's node lies below the wanted root. The first such node is returned.
  for (const AnimationUiFactory::UiTable* table : AnimationUiFactory::UiTable::liveTables()) {
    const std::shared_ptr<AnimUi> widget = table->find(key);
    const AnimationSpriteNode* node = widget ? widget->getNode() : nullptr;
    if (isWithin(node, root, except)) return node;
  }
  return nullptr;
}

// Calls `visit` with each widget node below `root` (not below `except`).
void forEachWidget(const engine::Node* root, const engine::Node* except,
                   const std::function<void(const std::string&, const AnimationSpriteNode*)>& visit) {
  // Walks the live tables in place, so `visit` must not create or destroy widgets. Keys whose id
  // has no widget are passed over.
  for (const AnimationUiFactory::UiTable* table : AnimationUiFactory::UiTable::liveTables()) {
    for (const auto& [key, id] : table->nameToId) {
      const auto widget = table->idToUi.find(id);
      if (widget == table->idToUi.end() || !widget->second) continue;
      const AnimationSpriteNode* node = widget->second->getNode();
      if (isWithin(node, root, except)) visit(key, node);
    }
  }
}

// The keys of the widgets below `root` (not below `except`), sorted and joined.
std::string widgetKeys(const engine::Node* root, const engine::Node* except) {
  // The set sorts the keys and merges those that occur in more than one table.
  std::set<std::string> keys;
  forEachWidget(root, except, [&](const std::string& key, const AnimationSpriteNode*) { keys.insert(key); });
  std::string out;
  for (const std::string& key : keys) out += (out.empty() ? "" : " ") + key;
  return out.empty() ? "no widgets" : out;
}

std::string where(const InputScript& script, int line) {
  return (script.file.empty() ? std::string("line ") : script.file + ":") + std::to_string(line);
}

}  // namespace

// Records the reason twice: as an observation for the log and in failure_ with the script's place
// for the caller. After that isEnded() is true, and deliver() and finish() do nothing more with
// the remaining events.
void HostRunner::fail(const InputEvent& event, const std::string& why) {
  observe("failed at line " + std::to_string(event.line) + ": " + event.describe() + ": " + why);
  failure_ = where(script_, event.line) + ": " + event.describe() + ": " + why;
  scriptEnded_ = true;
}

// The points a finger could tap now. With a dialog open only the top one counts, otherwise the
// scene without its modal layer. Widgets that are not shown or lie off the screen are left out,
// and without a running scene the list is empty.
std::vector<std::pair<float, float>> HostRunner::widgetPoints() const {
  const engine::Scene* scene = director()->getRunningScene();
  const std::vector<const engine::Node*> dialogs = openDialogs();
  const auto* base = dynamic_cast<const BaseScene*>(scene);
  const engine::Node* root = dialogs.empty() ? scene : dialogs.back();
  const engine::Node* except = dialogs.empty() && base ? base->getModalLayer() : nullptr;
  std::vector<std::pair<float, float>> points;
  if (!root) return points;
  const engine::Rect screen = BaseScene::getScreenRect();
  forEachWidget(root, except, [&](const std::string&, const AnimationSpriteNode* node) {
    const std::optional<engine::Vec2> point = node->getHitPoint();
    if (point && screen.containsPoint(*point)) points.emplace_back(point->x, point->y);
  });
  return points;
}

void HostRunner::deliverTapUi(const InputEvent& event) {
  // The top dialog's widgets first, then the scene's own (outside its dialogs).
  const engine::Scene* scene = director()->getRunningScene();
  const std::vector<const engine::Node*> dialogs = openDialogs();
  const auto* base = dynamic_cast<const BaseScene*>(scene);
  const engine::Node* modal = base ? base->getModalLayer() : nullptr;
  // The same key can exist in the dialog and in the scene behind it; the dialog's widget wins. The
  // scene is still searched when the dialog has none, and whether the dialog then lets the touch
  // through shows in the dispatch report.
  const AnimationSpriteNode* node = dialogs.empty() ? nullptr : widgetNode(event.name, dialogs.back(), nullptr);
  if (!node && scene) node = widgetNode(event.name, scene, modal);
  const std::optional<engine::Vec2> point = node ? node->getHitPoint() : std::nullopt;
  if (!point) {
    // Two failures are told apart: the widget exists but has no point to hit, or no widget has
    // that key, in which case the message lists the keys that do exist.
    if (node) return fail(event, "the widget is not shown");
    // What there is instead, for the script's author.
    std::string there = scene ? runningSceneName() + " has " + widgetKeys(scene, modal) : "there is no scene";
    if (!dialogs.empty()) {
      there += ", its top dialog " + windowName(dialogs.back()) + " " + widgetKeys(dialogs.back(), nullptr);
    }
    return fail(event, "no widget of that key (" + there + ")");
  }
  // A finger reaches only what is on the screen; a widget scrolled away must be scrolled back first.
  if (!BaseScene::getScreenRect().containsPoint(*point)) {
    return fail(event, "the widget is off the screen, at " + pointText(point->x, point->y));
  }
  engine::GLView* view = director()->getOpenGLView();
  std::vector<std::string> told;
  // Goes through the same view calls as a plain tap, with finger 0, so listeners cannot tell the
  // two apart.
  told.push_back(dispatchTold("began", [&] { view->touchBegan(0, *point); }));
  told.push_back(dispatchTold("ended", [&] { view->touchEnded(0, *point); }));
  observe("input " + event.describe() + " at " + pointText(point->x, point->y) + ": " + joined(told));
  collect();
}

void HostRunner::deliverGesture(const InputEvent& event) {
  // Down now, one move a frame along the path, up with the last move.
  const std::vector<std::pair<int, const InputEvent::Path*>> fingers =
      event.kind == InputEvent::Kind::Pinch
          ? std::vector<std::pair<int, const InputEvent::Path*>>{{0, &event.path}, {1, &event.path2}}
          : std::vector<std::pair<int, const InputEvent::Path*>>{{0, &event.path}};
  observe("input " + event.describe());
  auto touch = [&](InputEvent::Kind kind, int id, const std::pair<float, float>& at) {
    // Copied from the gesture so that the parts keep its script line; only the kind, the finger
    // and the position change.
    InputEvent e = event;
    e.kind = kind;
    e.id = id;
    e.x = at.first;
    e.y = at.second;
    return e;
  };
  for (const auto& [id, path] : fingers) deliver(touch(InputEvent::Kind::Down, id, path->front()));
  // A pinch uses the length of the first path for both fingers, so the second path must have at
  // least as many points.
  const size_t points = event.path.size();
  for (size_t i = 1; i < points; ++i) {
    for (const auto& [id, path] : fingers) {
      // A path of four points begun on frame 10 goes down on 10, moves on 11, 12 and 13 and is
      // released on 13. deliverDue() picks these up, and they are dropped like other touches if
      // the app is in the background by then.
      later_.emplace_back(frame_ + static_cast<int64_t>(i), touch(InputEvent::Kind::Move, id, (*path)[i]));
    }
  }
  for (const auto& [id, path] : fingers) {
    // Added after all the moves, so on the last frame each finger reaches its end point before any
    // is lifted.
    later_.emplace_back(frame_ + static_cast<int64_t>(points - 1), touch(InputEvent::Kind::Up, id, path->back()));
  }
}

// Events that change the surroundings of the game rather than touch the screen. They are handled
// in the background too, so the clock or the network can change while the app is away.
void HostRunner::deliverWorld(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::Type:
    case Kind::Return: {
      // The field being edited, else the newest one.
      const auto& boxes = engine::EditBox::getLiveBoxes();
      auto editing = std::find_if(boxes.begin(), boxes.end(), [](const engine::EditBox* b) { return b->isEditing(); });
      // Falls back to the newest box when none is being edited, and to null when there is none at
      // all, which fails the script.
      engine::EditBox* box = editing != boxes.end() ? *editing : boxes.empty() ? nullptr : boxes.back();
      if (!box) return fail(event, "no edit box");
      observe("input " + event.describe());
      if (event.kind == Kind::Type) {
        box->type(event.text);
      } else {
        box->pressReturn();
      }
      break;
    }
    case Kind::Edit: {
      // As a finger on the field would: the keyboard moves to it from any other.
      const std::vector<const engine::Node*> dialogs = openDialogs();
      engine::EditBox* target = nullptr;
      for (engine::EditBox* box : engine::EditBox::getLiveBoxes()) {
        if (isNodeNamed(box->getParent(), event.name) && (dialogs.empty() || isInside(box, dialogs.back()))) {
          // No early exit: the last match stays, which is the newest box when several nodes share
          // the name.
          target = box;
        }
      }
      if (!target) return fail(event, "no edit box on a node of that name in the top dialog");
      observe("input " + event.describe());
      for (engine::EditBox* box : engine::EditBox::getLiveBoxes()) {
        // The other field is dismissed before the target begins, so there are not two fields being
        // edited at once.
        if (box != target && box->isEditing()) box->dismiss();
      }
      if (!target->isEditing()) target->begin();
      break;
    }
    case Kind::ClockSet:
      observe("input " + event.describe() +
              (clock_ ? " (" + formatUtc(event.value) + ")" : ": ignored, the clock is not fixed"));
      // Moves the calendar clock alone; the steady clock goes on from where it was.
      if (clock_) clock_->setMicros(event.value * 1000000);
      break;
    case Kind::TimeZone:
      observe("input " + event.describe());
      os::setTimeZone(event.name);
      break;
    case Kind::HttpServer:
      observe("input " + event.describe());
      // From the first server on, no request reaches the network: unscripted ones get no answer.
      if (servers_.empty()) engine::HttpClient::getInstance()->setScriptedAnswers({});
      servers_[event.name] = event.text;
      break;
    case Kind::HttpAnswer: {
      observe("input " + event.describe());
      engine::HttpClient::ScriptedAnswer answer;
      answer.urlPrefix = servers_[event.name];
      answer.status = static_cast<long>(event.value);
      answer.body.assign(event.text.begin(), event.text.end());
      answer.delayFrames = event.delayFrames;
      // Meant for a single request, so a script gives one answer event for each request it
      // expects.
      answer.once = true;
      answer.dropped = event.dropped;
      engine::HttpClient::getInstance()->addScriptedAnswer(std::move(answer));
      break;
    }
    case Kind::Video: {
      observe("input " + event.describe());
      javahost::RewardedScript video;
      // Each outcome is told by its own word. Any other word means a video that loads and shows
      // but brings no reward.
      video.loadSucceeds = event.name != "load-failure";
      video.showSucceeds = event.name != "show-failure";
      video.rewarded = event.name == "rewarded";
      javahost::HostScript::setRewardedScript(video);
      break;
    }
    default:
      break;
  }
  collect();
}

// Opens the window for expect-seen. The first check on a frame makes it begin where the last
// passed check ended; further checks on the same frame share it. If the last check left 40 lines
// in the log, checks on a later frame look at lines from index 40 on, whatever their order among
// themselves.
void HostRunner::beginFrameChecks() {
  if (frame_ == checkFrame_) return;
  seenFrom_ = checkedUpTo_;
  textFrom_ = textCheckedUpTo_;
  checkFrame_ = frame_;
}

void HostRunner::endCheck(const InputEvent& event, const std::string& note) {
  InputEvent plain = event;
  // Without the wait the line reads the same whether the check held at once or after some time;
  // the time goes into the note instead.
  plain.waitSeconds = 0;
  // Drops the seven characters of "expect-" from the description, so "expect-scene X" is logged as
  // "expect scene X: ok". An expecting kind whose description starts otherwise would lose letters.
  observe("expect " + plain.describe().substr(7) + ": ok" + note);
  // Taken after the "ok" line was added, so that line lies outside the next window.
  checkedUpTo_ = log_.size();
  textCheckedUpTo_ = textSerial_;
}

void HostRunner::check(const InputEvent& event) {
  beginFrameChecks();
  const std::string why = checkFails(event);
  if (!why.empty()) return fail(event, why);
  endCheck(event, "");
}

// Tries a waiting check once per frame. Returns true when the event is done with, passed or
// failed, and false while it should be tried again. waitBegan_ is negative when no wait is on.
bool HostRunner::awaitCheck(const InputEvent& event, bool last) {
  // The window of expect-seen is the one of the frame the wait began on, all the while it waits.
  if (waitBegan_ < 0) {
    beginFrameChecks();
    waitBegan_ = elapsed_;
  }
  const double waited = elapsed_ - waitBegan_;
  const std::string why = checkFails(event);
  if (why.empty()) {
    waitBegan_ = -1;
    // The time spent here is added to the shift deliverDue() applies, so events after the wait
    // keep their distance from it.
    heldSeconds_ += waited;
    // Checks after it in the same frame share its window.
    checkFrame_ = frame_;
    std::ostringstream note;
    if (waited > 0) note << " after " << std::fixed << std::setprecision(3) << waited << " s";
    endCheck(event, note.str());
    return true;
  }
  // With a limit of 2 s the check is tried on each frame until 2 s of game time have passed, and
  // once more on the frame that reaches the limit. `last` skips the waiting.
  if (!last && waited < event.waitSeconds) return false;
  waitBegan_ = -1;
  std::ostringstream still;
  still << why << " (after " << std::fixed << std::setprecision(3) << waited << " s)";
  fail(event, still.str());
  return true;
}

// Returns an empty text when the expectation holds, else the reason it does not. It changes
// nothing, so awaitCheck() can repeat it each frame.
std::string HostRunner::checkFails(const InputEvent& event) const {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::ExpectScene: {
      const std::string running = runningSceneName();
      return running == event.name ? "" : "the running scene is " + (running.empty() ? "none" : running);
    }
    case Kind::ExpectDialog: {
      // By its window, or by its type ("MessageDialog", "SurveyAreaDialog"): the top dialog or one it
      // holds open inside it.
      const std::vector<const engine::Node*> dialogs = openDialogs();
      // "none" is met by the absence of dialogs; with one open it matches like any other name and
      // normally fails with the dialog's name in the message.
      if (dialogs.empty()) return event.name == "none" ? "" : "no dialog is open";
      std::vector<const engine::Node*> shown{dialogs.back()};
      addNestedDialogs(dialogs.back(), shown);
      std::string names;
      for (const engine::Node* dialog : shown) {
        const std::string window = windowName(dialog);
        const std::string type = className(typeid(*dialog).name());
        if (event.name != window && event.name != type) {
          names += (names.empty() ? "" : ", in it ") + (window == type ? type : type + " " + window);
          continue;
        }
        // "open": a dialog done entering, not leaving (an overlay without those states counts once shown).
        const auto* withStates = dynamic_cast<const NewDialog*>(dialog);
        // The state matters only if the script asked for it and the dialog has states. Otherwise
        // it is treated as open, so a dialog that is still entering passes a plain check.
        const int32_t state = !event.text.empty() && withStates ? withStates->getState() : NewDialog::Open;
        if (state == NewDialog::Open) return "";
        return std::string("the dialog is ") + (state == NewDialog::Leaving ? "leaving" : "still entering");
      }
      return "the top dialog is " + names;
    }
    case Kind::ExpectSeen: {
      if (event.name == "text") {
        const auto seen = textSeen_.find(event.text);
        // Holds if the text was last shown after the window began; strings are counted by serial
        // and do not appear in log_.
        return seen != textSeen_.end() && seen->second > textFrom_ ? "" : "not shown since the checks before";
      }
      // The observation lines that tell each kind.
      auto matches = [&](const std::string& line) {
        auto startsWith = [&](const std::string& head) { return line.rfind(head, 0) == 0; };
        auto namedCall = [&](const std::string& head) {
          // The closing quote and the character after it make the match exact: a check for "level"
          // does not accept "level_up".
          const std::string quoted = head + "\"" + event.text + "\"";
          return startsWith(quoted + ",") || startsWith(quoted + ")");
        };
        const std::string& k = event.name;
        if (k == "sound") {
          // A sound whose bank was not found was logged by its hash, so both forms are accepted.
          return line == "sound se " + event.text ||
                 line == "sound se #" + std::to_string(qfglib::nameHash(event.text));
        }
        if (k == "event") return namedCall("firebase analytics::LogEvent(name=");
        if (k == "attribution") return namedCall("host sendEvent(name=");
        // The name is a prefix, so the count in the line does not matter. A line of a failed save
        // starts the same way and has to be excluded.
        if (k == "save") return startsWith("save " + event.text) && line.find(" failed ") == std::string::npos;
        if (k == "share") return startsWith("host SendScreenshot(");
        // Any other kind takes the script's text as the beginning of an observation line.
        return startsWith(event.text);
      };
      for (size_t i = seenFrom_; i < log_.size(); ++i) {
        if (matches(log_[i].text)) return "";
      }
      return "not seen since the checks before";
    }
    case Kind::ExpectState: {
      const GameState* state = GameState::getInstance();
      int64_t actual = 0;
      if (event.name == "dr-points") {
        actual = state->drPoint;
      } else if (event.name == "rank") {
        actual = state->drRank;
      } else if (event.name == "queue") {
        const EventQueue* queue = EventQueue::getInstance();
        // The event being shown has left the queue but is not finished, so it is counted with
        // those waiting.
        actual = static_cast<int64_t>(queue->getQueuedCount()) + (queue->getCurrentEvent() ? 1 : 0);
      } else if (event.name == "molds") {
        const auto* survey = dynamic_cast<const SurveyScene*>(director()->getRunningScene());
        if (!survey || !survey->getModel()) return "the survey scene is not running";
        std::string slots;
        for (const Mold::Properties& mold : survey->getModel()->getSurveyArea().getMoldManager().getMoldStates()) {
          // Only living molds count. Their slots are gathered for the message, which then reads
          // for example "it is 2 (on slot 0, 3)".
          if (mold.state != Mold::Alive) continue;
          ++actual;
          slots += (slots.empty() ? " (on slot " : ", ") + std::to_string(mold.slotIndex);
        }
        if (actual != event.value) return "it is " + std::to_string(actual) + slots + (slots.empty() ? "" : ")");
        return "";
      } else if (event.name == "harvests" || event.name == "new") {
        const auto areaId = static_cast<uint32_t>(event.area);
        const auto area = state->surveyAreaStates.find(areaId);
        if (area != state->surveyAreaStates.end()) {
          for (const auto& [id, harvest] : area->second.morvilHarvestStates) {
            // "new" counts the morvils still marked as new, "harvests" adds up their harvest
            // counts. An area without a state gives 0 and not an error.
            actual += event.name == "new" ? (state->isNewMorvil(areaId, id) ? 1 : 0) : harvest.count;
          }
        }
      } else if (event.name == "language") {
        actual = static_cast<int64_t>(LocalizeManager::getInstance()->getLangType());
      } else if (event.name == "volumes") {
        const auto* prefs = dynamic_cast<const PreferencesState*>(state->getExtraState(PreferencesState::Tag).get());
        if (!prefs) return "the game state has no settings block";
        // Volumes are compared in eighths, which avoids comparing floats: 0.5 becomes 4 and 0.3
        // becomes 2. The script's first number, for the music, is in event.area and the second,
        // for the effects, in event.value.
        const auto level = [](float volume) { return static_cast<int64_t>(std::lround(volume * 8)); };
        const int64_t music = level(prefs->bgmVolume);
        const int64_t effects = level(prefs->seVolume);
        if (music == event.area && effects == event.value) return "";
        return "they are " + std::to_string(music) + " " + std::to_string(effects);
      } else {
        // Any name not handled above ends here as a common flag: event.area holds the flag's
        // number and event.value is 1 for set or 0 for unset.
        actual = state->isCommonFlagSet(static_cast<flagtype::CommonFlag>(event.area)) ? 1 : 0;
        return actual == event.value ? "" : std::string("the flag is ") + (actual ? "set" : "unset");
      }
      return actual == event.value ? "" : "it is " + std::to_string(actual);
    }
    default:
      return "";
  }
}

}  // namespace host
