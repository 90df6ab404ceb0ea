#pragma once
// The desktop host's driver: configures the stand-ins, starts the game through the native start-up
// entry, runs Director::mainLoop frame by frame with scripted input, and keeps the observation log —
// the configuration, scenes entered and left, fades, input and what became of it, saves, sounds,
// analytics and ad calls — one line per observation (the format is in hostUsage()).
// Tests drive it through this interface; glimmer-host is a thin command line over it. One runner at a
// time per process (the engine and the stand-ins are process-wide).

#include "host/HostOptions.h"
#include "host/InputScript.h"
#include "host/PictureOptions.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace os {
class ManualClock;
class FixedSeedSource;
class ManualThreadLauncher;
}  // namespace os
namespace backupservice {
class LoopbackBackupService;
}  // namespace backupservice

class GameApplication;

namespace host {

struct Observation {
  int64_t frame;   // the frame during or after which it was seen (0 before the first frame)
  double seconds;  // game time at the end of that frame
  std::string text;
};

class HostRunner {
 public:
  explicit HostRunner(HostOptions options);
  // Deletes the delegate and restores the clock and seed seams. The engine and the other singletons keep
  // their state: one runner per process (tests run one each).
  ~HostRunner();
  HostRunner(const HostRunner&) = delete;
  HostRunner& operator=(const HostRunner&) = delete;

  // Files, clock, seeds, host activity and SDK switches, the backup service, the GL view with the frame
  // size and insets; then the native entry, the context attributes and launch finished, and the
  // configuration logged. False (with error()) when the asset pack is missing, or the writable folder or
  // the backup service's folder cannot be written (a probe file is written and removed the way stored
  // values are written), or the service's store cannot be read.
  // With a fixed clock the frames run in lockstep with the workers and the HTTP client (see step()),
  // and os::sleepFor pauses for time of the steady clock, which frames move.
  bool start();
  const std::string& error() const { return error_; }

  // One frame: the script's events due now, then mainLoop(dt), then the observations. In lockstep it
  // waits after the events, after mainLoop and after moving the clocks until no worker of the thread
  // launcher runs (each has returned or waits for the main thread or the steady clock) and no HTTP
  // transfer is in flight; after SettleLimit of wall time the run fails instead.
  void step();
  static constexpr std::chrono::seconds SettleLimit{20};
  void run(int64_t frames);
  // Once the run is over: the script's checks that were not due yet run against the final state (a game
  // that ended early is checked as it ended); input not given is logged as such.
  void finish();
  // Runs until the predicate holds after a frame, or `maxFrames` frames have run; true when it held.
  bool runUntil(const std::function<bool()>& done, int64_t maxFrames);

  // ---- pictures of frames (drawn only for the frames asked for)
  void setPictures(PictureOptions pictures);
  // A picture of the next frame, `name` (a plain file name) in the picture folder.
  void screenshotNextFrame(const std::string& name);
  // Full paths written so far.
  const std::vector<std::string>& picturesWritten() const { return picturesWritten_; }

  // ---- scripting
  void setScript(InputScript script);
  // Input delivered before the next frame (design points). Touches and keys given while the app is in
  // the background are dropped and logged; touches still down when it goes there are cancelled.
  void tap(float x, float y, int id = 0);
  void touchDown(int id, float x, float y);
  void touchMove(int id, float x, float y);
  void touchUp(int id, float x, float y);
  void touchCancel(int id);
  void key(int code);
  // Into the edit box being edited (else the newest one), as the script's type and return do.
  void type(const std::string& text);
  void pressReturn();
  void background();
  void foreground();
  // With a fixed clock only (else logged as ignored): moves "now" by that much, within the range of
  // --clock.
  void stepClock(double seconds);

  // ---- observation
  // Gathered after each frame and each input: scene switches, the audio kit's, the SDK's and the host
  // app's calls and the saved-game writes in the order they happened, then the boot count (read from
  // the game state, so it follows the calls of the same moment).
  const std::vector<Observation>& observations() const { return log_; }
  // Observations whose text starts with `prefix`.
  std::vector<Observation> observationsStartingWith(const std::string& prefix) const;
  // For long runs: forgets the observations and the stand-ins' call logs gathered so far, so memory
  // stays flat (expect-seen checks look at the observations since then).
  void dropSeenLogs();
  // Also print each observation to stdout as "[frame time] text".
  void setEcho(bool echo) { echo_ = echo; }

  int64_t frame() const { return frame_; }
  // Game time: the sum of the frame deltas handed to the director (background frames included).
  double seconds() const { return elapsed_; }
  // A check of the script that failed, or input it could not give (a widget key not on screen, no edit
  // box to type into): "FILE:LINE: what was expected and what was found". The run ends there.
  const std::string& failure() const { return failure_; }
  bool isEnded() const;
  bool inBackground() const { return background_; }
  // Where a finger would tap each widget shown on the screen: the top dialog's, else the scene's own.
  std::vector<std::pair<float, float>> widgetPoints() const;
  // Type of the running scene ("LaunchScreen", "TransitionFade", ...), "" without one.
  std::string runningSceneName() const;
  GameApplication* application() const;
  const HostOptions& options() const { return options_; }

  // The readable type name of a scene.
  static std::string sceneName(const engine::Scene* scene);

 private:
  using Stamped = std::vector<std::pair<int64_t, std::string>>;  // monotonic stamp, text

  void observe(const std::string& text);
  void observeConfiguration();
  void collect();
  void collectScenes(Stamped& out);
  void collectStandInLogs(Stamped& out);
  void collectDispatches(Stamped& out);
  // Monkey runs: the requests sent and answered since the last collect.
  void collectRequests(Stamped& out);
  void collectState();
  // The event queue's entry being shown, and what the running scene's modal layer shows.
  void collectPresentations();
  // The requests the loopback backup service took since the last call, without object names.
  void collectBackupService();
  // An address as the log shows it: the loopback backup service's without its port or object names.
  std::string shownUrl(const std::string& url) const;
  // Opens the loopback backup service on its folder and points the backup and the HTTP client at it.
  bool startBackupService();
  // In lockstep: waits until workers and transfers are settled (see step()).
  void settle();
  void deliver(const InputEvent& event);
  void deliverDue();
  void drawFrame(float dt, const std::string& pictureName);
  // Hands one event to the view by `send` and tells what became of it ("began taken by NoticeScene").
  std::string dispatchTold(const char* phase, const std::function<void()>& send);
  void enterBackground();
  // With --cut-save: leaves the file just written as a kill in the middle of its write would, then ends
  // the process.
  void cutSaveShort(const std::string& name, uint64_t count);
  // The input and world commands the scripts add to the touches and keys.
  void deliverGesture(const InputEvent& event);
  void deliverTapUi(const InputEvent& event);
  // tap-mold and drag-morvil, aimed by the survey area's state (CreatureInput.cpp).
  void deliverCreatureInput(const InputEvent& event);
  void deliverWorld(const InputEvent& event);
  void check(const InputEvent& event);
  // A wait-for due now or holding the script: true once the script may go on past it (it held, or it
  // timed out and failed the run). `last` (the run is over) fails it at once when it does not hold.
  bool awaitCheck(const InputEvent& event, bool last);
  // Starts the window of expect-seen checks anew on the first check of a frame.
  void beginFrameChecks();
  void endCheck(const InputEvent& event, const std::string& note);
  // What a failed check found ("" when it holds).
  std::string checkFails(const InputEvent& event) const;
  void fail(const InputEvent& event, const std::string& why);
  // An effect's name in the banks loaded so far, else "#HASH".
  std::string effectName(uint32_t hash) const;

  HostOptions options_;
  std::string error_;
  bool started_ = false;
  bool background_ = false;
  bool scriptEnded_ = false;
  bool echo_ = false;
  int64_t frame_ = 0;
  double elapsed_ = 0;
  std::chrono::steady_clock::time_point lastFrame_;
  InputScript script_;
  size_t nextEvent_ = 0;
  // Seconds the waits held the script: the lines timed in seconds come that much later.
  double heldSeconds_ = 0;
  double waitBegan_ = -1;            // game time at which the wait holding the script began (-1: none)
  std::vector<InputEvent> pending_;  // given through the API, delivered before the next frame
  std::vector<std::pair<int64_t, InputEvent>> later_;  // the rest of gestures, by frame
  std::map<std::string, std::string> servers_;         // HTTP server names and their address prefixes
  std::string failure_;
  // expect-seen looks at the observations since the checks of an earlier frame: from seenFrom_ on.
  size_t seenFrom_ = 0;
  size_t checkedUpTo_ = 0;  // the log's size at the last check
  // Text keys the tables handed out, by the serial of their latest lookup; text checks look at serials
  // after textFrom_, as log checks look at lines from seenFrom_ on.
  std::map<std::string, uint64_t> textSeen_;
  uint64_t textSerial_ = 0;
  uint64_t textFrom_ = 0;
  uint64_t textCheckedUpTo_ = 0;
  int64_t checkFrame_ = -1;  // the frame of the last check
  std::vector<Observation> log_;
  size_t switchesSeen_ = 0;
  size_t serviceRequestsSeen_ = 0;
  size_t audioSeen_ = 0;
  std::vector<int> bankIds_;  // the sound banks loaded, in order
  size_t firebaseSeen_ = 0;
  uint64_t dispatchSeen_ = 0;  // serial of the last event whose records were logged
  bool sdkHasApp_ = false;
  uint32_t bootCount_ = 0;
  std::map<const engine::Scene*, std::string> sceneNames_;
  std::string currentEntry_;
  std::vector<std::pair<uint64_t, std::string>> modalSeen_;  // the modal layer's children: serial, name
  Stamped told_;                                             // saved-game writes and effects asked for, not yet logged
  PictureOptions pictures_;
  std::string pendingPicture_;
  std::vector<std::string> picturesWritten_;
  std::unique_ptr<os::ManualClock> clock_;
  std::unique_ptr<os::ManualClock> steadyClock_;  // with a fixed clock: moved by frames, not by clock steps
  std::unique_ptr<os::FixedSeedSource> seeds_;
  bool lockstep_ = false;
  std::unique_ptr<backupservice::LoopbackBackupService> backupService_;
  std::mt19937 jitter_;  // frame deltas with --dt-jitter, and where a cut save stops
  std::mt19937 rand_;    // os::rand with --seed
  // Monkey runs: no network (requests dropped by script) and no worker threads.
  static constexpr int NoNetworkDelayFrames = 30;
  bool noNetwork_ = false;
  std::unique_ptr<os::ManualThreadLauncher> noThreads_;
};

}  // namespace host
