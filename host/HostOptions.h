#pragma once
// Command line of the desktop host.

#include "host/InputScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct HostOptions {
  // The longest run: about 46 hours of game time at 60 frames a second.
  static constexpr int64_t MaxFrames = 10000000;
  static constexpr int64_t MaxClock = LatestClock;

  std::string assets;             // asset root; default: the sample pack of the build tree
  std::string writable;           // writable folder; default: under the user's data directory
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;  // or after this much game time
  double dt = 1.0 / 60.0;         // fixed frame delta in seconds
  // Each frame's delta drawn evenly from [min, max] seconds by a generator of the host's own, seeded from
  // --seed (the game's seeds stay those of a run without it).
  std::optional<std::pair<double, double>> dtJitter;
  // Random input from a generator of this seed instead of a script (see Monkey).
  std::optional<uint32_t> monkey;
  // The first save written on or after this frame is cut short part-way and the process exits at once
  // with status CutSaveStatus, as a kill in the middle of the write would leave the files.
  std::optional<int64_t> cutSaveFrame;
  static constexpr int CutSaveStatus = 3;
  // Paced in real time: one frame every dt of wall time, each given the measured time since the last.
  bool realtime = false;
  int frameWidth = 1080;
  int frameHeight = 1920;
  // Safe-area insets in frame pixels.
  float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
  // The host activity stand-in: present or not, its display density and language.
  bool activity = true;
  float density = 2.625f;
  std::string lang = "ja";
  std::optional<int32_t> versionCode;  // the version code the host activity reports
  bool offline = false;                // the host activity reports no network
  bool noShare = false;                // the host activity cannot share
  int bannerWidth = 0;                 // banner pixel size the host activity measures; 0: its default
  int bannerHeight = 0;
  bool audioFails = false;     // the audio kit stand-in's init fails
  bool firebaseFails = false;  // the SDK stand-in's app creation fails
  // Runs the loopback backup service, keeping its accounts and backups in this folder, and points the
  // game's backup at it; "" for none.
  std::string backupService;
  std::string script;            // timed input events
  std::optional<int64_t> clock;  // fixed start time, seconds since the epoch
  std::string tz;                // time zone, e.g. "Asia/Tokyo"
  std::optional<uint32_t> seed;
  int verbosity = 1;  // 0 quiet, 1 normal, 2 verbose
  bool help = false;

  // Frames to run: --frames, else --seconds / dt rounded up, else `fallbackSeconds` of frames;
  // nothing when that is more than MaxFrames.
  // With --dt-jitter the smallest delta counts.
  std::optional<int64_t> frameCount(double fallbackSeconds) const;
  double smallestDt() const { return dtJitter ? dtJitter->first : dt; }
  // The same with the fallback of a run without --frames or --seconds: five seconds, or one second past
  // the script's last event.
  std::optional<int64_t> frameCount(const InputScript& script) const;
};

struct ParseResult {
  HostOptions options;
  std::string error;  // empty on success
};

// Parses argv[1..]; never throws. `--clock` takes seconds since the epoch or "YYYY-MM-DDTHH:MM:SSZ".
// Every error is one line naming the option.
ParseResult parseHostOptions(const std::vector<std::string>& args);

// What the options and the script cannot run together ("" when they can), e.g. a clock step on the real
// clock, or a script whose last event lies beyond the frame cap.
std::string checkScriptAgainstOptions(const HostOptions& options, const InputScript& script);

// The text printed by --help.
std::string hostUsage();

// Default writable folder: $XDG_DATA_HOME/glimmer-hollow/, else $HOME/.local/share/glimmer-hollow/.
std::string defaultWritableDir();

// The sample pack this host was built with.
std::string defaultAssetDir();

}  // namespace host
