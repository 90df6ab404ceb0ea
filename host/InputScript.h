#pragma once
// Timed input for the desktop host: touches and keys in design points, background and foreground,
// clock steps, and pictures of the frame ("screenshot NAME": NAME.png in the screenshot folder). One event a line,
// "WHEN COMMAND [ARGS]", where WHEN is seconds of game time ("1.5") or a frame number ("f90"); "#" starts a comment.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The latest fixed clock, 9999-12-31T23:59:59Z in epoch seconds; also the largest clock step.
inline constexpr int64_t LatestClock = 253402300799;

struct InputEvent {
  enum class Kind {
    Tap,
    Down,
    Move,
    Up,
    Cancel,
    Key,
    KeyDown,
    KeyUp,
    Background,
    Foreground,
    ClockStep,
    Type,
    Screenshot,
    End
  };

  Kind kind = Kind::End;
  // Exactly one of the two is used: a frame number (1 is the first frame) or seconds of game time.
  int64_t frame = 0;
  double seconds = 0;
  bool byFrame = false;
  int id = 0;   // touch id
  float x = 0;  // design points
  float y = 0;
  int key = 0;       // engine key code
  double step = 0;   // clock step in seconds
  std::string text;  // typed into the newest text field
  std::string name;  // screenshot file name, a plain name ending in ".png"
  int line = 0;      // where it came from

  // The first frame (1-based) that receives the event at frame delta dt: the first frame that starts
  // at or after its time.
  int64_t dueFrame(double dt) const;
  std::string describe() const;
};

struct InputScript {
  std::vector<InputEvent> events;  // in file order; the host keeps that order within a frame

  // Game time of the last event at frame delta dt (0 when empty).
  double lastSeconds(double dt) const;
};

struct ScriptParseResult {
  InputScript script;
  std::string error;  // "line N: ..." on the first bad line; empty on success
};

ScriptParseResult parseInputScript(const std::string& text);
// The largest script file read.
inline constexpr size_t MaxScriptBytes = 64u << 20;
// Reads and parses the file; a file that is missing, cannot be read (a folder) or is larger than
// MaxScriptBytes is an error.
ScriptParseResult loadInputScript(const std::string& path);

}  // namespace host
