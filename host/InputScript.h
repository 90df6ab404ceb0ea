#pragma once
// Timed input and checks for the desktop host. One event a line, "WHEN COMMAND [ARGS]", where WHEN is
// seconds of game time ("1.5") or a frame number ("f90"); "#" starts a comment. Points are design points.
//
// Input:   tap X Y [ID] · down/move/up ID X Y · cancel ID · key/keydown/keyup CODE · back
//          tap-ui KEY (the widget of that table key in the top dialog, else the running scene)
//          drag X1 Y1 X2 Y2 [X Y ...] (one point a frame) · swipe X1 Y1 X2 Y2 [FRAMES]
//          pinch CX CY FROM TO [FRAMES] (two fingers, FROM then TO points apart, side by side)
//          type TEXT (the rest of the line, into the focused edit box) · return
//          edit NODE (the edit box on the top dialog's node of that name takes the focus, as a tap on it)
//          tap-mold [SLOT] (the live mold on SLOT, else the first one in slot order, where its own
//          hit test takes a finger) · drag-morvil FROM TO [FRAMES] (in replanting, the creature of slot
//          FROM, or of the first slot with an adult for "adult", carried to slot TO or onto the
//          "harvest" button: the finger ends where the carried creature rides over the target)
// World:   background · foreground · clock-step SECONDS · clock-set TIME · tz ZONE
//          http-server NAME PREFIX · http NAME STATUS [delay FRAMES] [body TEXT] · http NAME drop
//          [delay FRAMES] (the server's next answer) · video rewarded|not-rewarded|load-failure|
//          show-failure (the next rewarded videos) · end
// Pictures: screenshot NAME (NAME.png of the next frame in the screenshot folder)
// Checks:  expect-scene NAME · expect-dialog WINDOW|none (the top dialog) · expect-dialog WINDOW open
//          (and done entering: it takes the back key and taps) · expect-seen KIND [WHAT] with KIND one of
//          text KEY (handed out by the text tables), sound NAME, event NAME, attribution NAME,
//          save [FILE], share, log TEXT (seen since the checks of an earlier frame; log matches an
//          observation starting with TEXT) ·
//          expect-state dr-points N | rank N | molds N | queue N (event-queue entries shown or
//          waiting) | harvests AREA N | new AREA N (creatures with the new mark) | language N |
//          volumes MUSIC EFFECTS (levels 0-8) | flag N set|unset
// Waits:   wait-for SECONDS CHECK (any check above): the script holds there, frame after frame, until
//          the check holds (or ends the run when it does not within SECONDS); the lines timed in
//          seconds after it come as much later as it held them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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
    End,
    Screenshot,
    TapUi,
    Drag,
    Pinch,
    Type,
    Return,
    Edit,
    ClockSet,
    TimeZone,
    HttpServer,
    HttpAnswer,
    Video,
    TapMold,
    DragMorvil,
    ExpectScene,
    ExpectDialog,
    ExpectSeen,
    ExpectState,
  };
  using Path = std::vector<std::pair<float, float>>;

  Kind kind = Kind::End;
  // Exactly one of the two is used: a frame number (1 is the first frame) or seconds of game time.
  int64_t frame = 0;
  double seconds = 0;
  bool byFrame = false;
  int id = 0;   // touch id
  float x = 0;  // design points
  float y = 0;
  int key = 0;      // engine key code
  double step = 0;  // clock step in seconds
  int line = 0;     // where it came from
  // Widget key, edit box node, screenshot file (a plain name ending in ".png"), zone, server, outcome,
  // scene, window, seen kind or state name.
  std::string name;
  std::string text;   // server address prefix, answer body, or what an expect-seen looks for
  Path path;          // drag: every point; pinch: the first finger
  Path path2;         // pinch: the second finger
  int64_t value = 0;  // clock-set time, HTTP status, expected state value
  int64_t area = 0;   // expect-state harvests and new: the area; volumes: the music level
  int delayFrames = 0;
  bool dropped = false;
  // tap-mold and drag-morvil: the slot (AnySlot: the first that fits), the target slot (HarvestButton:
  // the harvest button) and the frames of the carry.
  static constexpr int AnySlot = -1;
  static constexpr int HarvestButton = -1;
  int slot = AnySlot;
  int toSlot = HarvestButton;
  int gestureFrames = 0;
  double waitSeconds = 0;  // a check of wait-for: the longest it holds the script (0: a plain check)

  // The first frame (1-based) that receives the event at frame delta dt: the first frame that starts
  // at or after its time.
  int64_t dueFrame(double dt) const;
  std::string describe() const;
  bool isCheck() const { return kind >= Kind::ExpectScene; }
  bool isWait() const { return isCheck() && waitSeconds > 0; }
};

struct InputScript {
  std::vector<InputEvent> events;  // in file order; the host keeps that order within a frame
  std::string file;                // where it was read from ("" when parsed from text)

  // Game time of the last event at frame delta dt, to the end of its gesture, with every wait held to
  // its time-out (0 when empty).
  double lastSeconds(double dt) const;
};

struct ScriptParseResult {
  InputScript script;
  std::string error;  // "line N: ..." on the first bad line; empty on success
};

ScriptParseResult parseInputScript(const std::string& text);
// From `a` to `b` in `frames` (1 or more) even steps: frames + 1 points, as swipes and drags go.
InputEvent::Path straightPath(std::pair<float, float> a, std::pair<float, float> b, int64_t frames);
// The largest script file read.
inline constexpr size_t MaxScriptBytes = 64u << 20;
// Reads and parses the file; a file that is missing, cannot be read (a folder) or is larger than
// MaxScriptBytes is an error.
ScriptParseResult loadInputScript(const std::string& path);

}  // namespace host
