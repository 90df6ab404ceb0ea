#pragma once
// Command line of the desktop host.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
  std::string assets;             // asset root; default: the sample pack of the build tree
  std::string writable;           // writable folder; default: under the user's data directory
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;  // or after this much game time
  double dt = 1.0 / 60.0;         // fixed frame delta in seconds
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
  bool firebaseFails = false;    // the SDK stand-in's app creation fails
  std::string script;            // timed input events
  std::optional<int64_t> clock;  // fixed start time, seconds since the epoch
  std::string tz;                // time zone, e.g. "Asia/Tokyo"
  std::optional<uint64_t> seed;
  int verbosity = 1;  // 0 quiet, 1 normal, 2 verbose
  bool help = false;

  // Frames to run: --frames, else --seconds / dt rounded up, else `fallbackSeconds` of frames.
  int64_t frameCount(double fallbackSeconds) const;
};

struct ParseResult {
  HostOptions options;
  std::string error;  // empty on success
};

// Parses argv[1..]; never throws. `--clock` takes seconds since the epoch or "YYYY-MM-DDTHH:MM:SSZ".
ParseResult parseHostOptions(const std::vector<std::string>& args);

// The text printed by --help.
std::string hostUsage();

// Default writable folder: $XDG_DATA_HOME/glimmer-hollow/, else $HOME/.local/share/glimmer-hollow/.
std::string defaultWritableDir();

// The sample pack this host was built with.
std::string defaultAssetDir();

}  // namespace host
