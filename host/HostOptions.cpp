/*
 * Turns the command line into a HostOptions record, or into one error text for the first thing
 * found wrong. parseHostOptions reads the arguments in a single pass, checking each value by
 * itself, and then tests the combinations, so the order of the options does not matter for those.
 * The script is not known at that point; checkScriptAgainstOptions has to be called once it has
 * been read, to test its clock commands and its length. frameCount serves both steps, so they
 * apply the same frame limit.
 */
#include "host/HostOptions.h"

#include "host/NumberText.h"
#include "host/TimeZoneText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {
namespace {

// "WxH" with both sides in 1..16384.
bool parseSize(const std::string& s, int& width, int& height) {
  // For 1080x1920 the x is at index 4, leaving 1080 before it and 1920 after.
  const size_t x = s.find('x');
  int64_t w = 0, h = 0;
  // The npos test must come first: npos + 1 wraps to 0, so a plain 100 would otherwise be read as
  // 100x100.
  if (x == std::string::npos || !parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  // Both sides are stored only after all tests pass, so a refused text leaves the caller's size as
  // it was.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// "L,T,R,B": four finite decimal numbers >= 0.
bool parseInsets(const std::string& s, float (&out)[4]) {
  // The added comma ends the fourth number like the other three. It also makes a trailing comma in
  // the input show up as a leftover character, which the last line refuses.
  std::istringstream in(s + ",");
  std::string part;
  for (float& value : out) {
    double v = 0;
    // With 0,96,0 the first three reads use up the text and the fourth fails, so a short list is
    // refused.
    if (!std::getline(in, part, ',') || !parseDouble(part, v) || v < 0) return false;
    value = static_cast<float>(v);
  }
  // A fifth part leaves something unread, and the text is refused.
  return in.peek() == std::char_traits<char>::eof();
}

}  // namespace

// Chooses the length of the run: an explicit frame count first, then the given seconds, then the
// fallback. Time is divided by the smallest step, which gives the largest number of frames it can
// need. Nothing is returned when the count is over MaxFrames.
std::optional<int64_t> HostOptions::frameCount(double fallbackSeconds) const {
  if (frames) return *frames <= MaxFrames ? frames : std::nullopt;
  // A part of a frame counts as a whole one, so 299.5 becomes 300. The small subtraction absorbs
  // rounding in the division: 300.0000000001 stays 300 instead of becoming 301.
  const double count = std::ceil((seconds ? *seconds : fallbackSeconds) / smallestDt() - 1e-9);
  // Written as a negated comparison so that a NaN is refused as well. The test must precede the
  // cast, because converting a double that does not fit in the integer is undefined.
  if (!(count <= static_cast<double>(MaxFrames))) return std::nullopt;
  return static_cast<int64_t>(std::max(0.0, count));
}

std::optional<int64_t> HostOptions::frameCount(const InputScript& script) const {
  // Leaves one second after the last event, with at least five in all: a last event at 3.5 s gives
  // 5 s, one at 10 s gives 11 s. An explicit --frames or --seconds still takes precedence.
  return frameCount(std::max(5.0, script.lastSeconds(dt) + 1.0));
}

// Expects the arguments without the program name, since the first one is already read as an
// option. An error ends the parsing at once and comes back with the options read so far, so the
// caller has to look at the error before using them. When an option is repeated, the later value
// wins.
ParseResult parseHostOptions(const std::vector<std::string>& args) {
  ParseResult r;
  HostOptions& o = r.options;
  o.assets = defaultAssetDir();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves the loop's index past it. The value is not
    // examined, so in --script --quiet the second word becomes the script's name.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto fail = [&](const std::string& error) {
      r.error = error;
      return r;
    };
    std::string v;
    int64_t whole = 0;
    double number = 0;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad option later in the line still gives an error.
      o.help = true;
    } else if (a == "--quiet") {
      o.verbosity = 0;
    } else if (a == "--verbose") {
      o.verbosity = 2;
    } else if (a == "--assets") {
      if (!value(o.assets)) return r;
    } else if (a == "--writable") {
      if (!value(o.writable)) return r;
      // An empty folder has to be refused here, because further down an empty value means that
      // none was given and the default would silently take its place.
      if (o.writable.empty()) return fail("--writable needs a folder");
    } else if (a == "--backup-service") {
      if (!value(o.backupService)) return r;
      if (o.backupService.empty()) return fail("--backup-service needs a folder");
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--tz") {
      if (!value(o.tz)) return r;
      if (!isUsableTimeZone(o.tz)) {
        return fail("--tz '" + o.tz + "' is neither a POSIX zone text nor a zone of the system's zone database");
      }
    } else if (a == "--frames") {
      if (!value(v)) return r;
      // The number is read into 64 bits and checked before it is stored. Zero is allowed and still
      // counts as given, as the field is an optional.
      if (!parseInt(v, whole) || whole < 0 || whole > HostOptions::MaxFrames) {
        return fail("--frames takes a whole number from 0 to " + std::to_string(HostOptions::MaxFrames));
      }
      o.frames = whole;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      if (!parseDouble(v, number) || number < 0) return fail("--seconds takes a number >= 0");
      o.seconds = number;
    } else if (a == "--dt") {
      if (!value(v)) return r;
      if (!parseDouble(v, number) || number <= 0 || number > 1) return fail("--dt takes seconds in (0, 1]");
      o.dt = number;
    } else if (a == "--dt-jitter") {
      if (!value(v)) return r;
      const size_t comma = v.find(',');
      double low = 0, high = 0;
      // The tests stop at the first that fails, so the comma position is used only when there is
      // one. Together they also imply that the maximum is above 0 and the minimum at most 1. Equal
      // values pass and make a constant step; 0.05,0.008333 is refused for its order.
      if (comma == std::string::npos || !parseDouble(v.substr(0, comma), low) ||
          !parseDouble(v.substr(comma + 1), high) || low <= 0 || high > 1 || low > high) {
        return fail("--dt-jitter takes MIN,MAX seconds with 0 < MIN <= MAX <= 1, e.g. 0.008333,0.05");
      }
      o.dtJitter = std::make_pair(low, high);
    } else if (a == "--monkey") {
      if (!value(v)) return r;
      // The range is tested on the 64-bit number, because the cast below would wrap 4294967296 to
      // seed 0.
      if (!parseInt(v, whole) || whole < 0 || whole > UINT32_MAX)
        return fail("--monkey takes a seed from 0 to 4294967295");
      o.monkey = static_cast<uint32_t>(whole);
    } else if (a == "--cut-save") {
      if (!value(v)) return r;
      if (!parseInt(v, whole) || whole < 0 || whole > HostOptions::MaxFrames)
        return fail("--cut-save takes a frame number from 0 to " + std::to_string(HostOptions::MaxFrames));
      o.cutSaveFrame = whole;
    } else if (a == "--frame-size") {
      if (!value(v)) return r;
      if (!parseSize(v, o.frameWidth, o.frameHeight))
        return fail("--frame-size takes WxH from 1 to 16384, e.g. 1080x1920");
    } else if (a == "--banner") {
      if (!value(v)) return r;
      if (!parseSize(v, o.bannerWidth, o.bannerHeight))
        return fail("--banner takes WxH pixels from 1 to 16384, e.g. 1080x168");
    } else if (a == "--insets") {
      if (!value(v)) return r;
      // Parsed into a local array first: a text that fails at its third number has already written
      // two, and none of them may reach the options.
      float insets[4] = {};
      if (!parseInsets(v, insets)) return fail("--insets takes LEFT,TOP,RIGHT,BOTTOM pixels >= 0, e.g. 0,96,0,48");
      o.insetLeft = insets[0];
      o.insetTop = insets[1];
      o.insetRight = insets[2];
      o.insetBottom = insets[3];
    } else if (a == "--density") {
      if (!value(v)) return r;
      if (!parseDouble(v, number) || number < 0 || number > 16)
        return fail("--density takes pixels per point in [0, 16]");
      o.density = static_cast<float>(number);
    } else if (a == "--lang") {
      if (!value(o.lang)) return r;
      if (o.lang != "ja" && o.lang != "zhtw" && o.lang != "zhcn") return fail("--lang takes ja, zhtw or zhcn");
    } else if (a == "--version-code") {
      if (!value(v)) return r;
      if (!parseInt(v, whole) || whole < 0 || whole > INT32_MAX)
        return fail("--version-code takes a whole number from 0 to 2147483647");
      o.versionCode = static_cast<int32_t>(whole);
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--no-activity") {
      // This flag is stored the other way round from its neighbours: the option clears it.
      o.activity = false;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--no-share") {
      o.noShare = true;
    } else if (a == "--audio-fails") {
      o.audioFails = true;
    } else if (a == "--firebase-fails") {
      o.firebaseFails = true;
    } else if (a == "--clock") {
      if (!value(v)) return r;
      int64_t t = 0;
      // Each way a time can fail has its own message. Only Ok leaves the switch and reaches the
      // assignment, so t is not used after a failure.
      switch (parseClock(v, HostOptions::MaxClock, t)) {
        case ClockText::Ok:
          break;
        case ClockText::BadForm:
          return fail("--clock takes epoch seconds or YYYY-MM-DDTHH:MM:SSZ");
        case ClockText::NotACalendarTime:
          return fail("--clock " + v + " is not a real UTC time");
        case ClockText::OutOfRange:
          return fail("--clock takes a time from 1970-01-01T00:00:00Z (0) to 9999-12-31T23:59:59Z (" +
                      std::to_string(HostOptions::MaxClock) + ")");
      }
      o.clock = t;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      if (!parseInt(v, whole) || whole < 0 || whole > UINT32_MAX)
        return fail("--seed takes a whole number from 0 to 4294967295");
      o.seed = static_cast<uint32_t>(whole);
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  // From here on the combinations are tested, once all options are known. These tests ask whether
  // a value was given, not whether it is nonzero, so --frames 0 with --seconds 5 is refused. The
  // comma expression sets the error and then returns the whole result.
  if (o.frames && o.seconds) return r.error = "give --frames or --seconds, not both", r;
  if (o.monkey && !o.script.empty()) return r.error = "give --monkey or --script, not both", r;
  if (o.dtJitter && o.realtime) return r.error = "give --dt-jitter or --realtime, not both", r;
  // An explicit --frames was already checked against the limit, so only a time divided by the step
  // can fail here. The 5 seconds match the least length that frameCount gives a run with a script.
  if (!o.frameCount(5.0)) {
    const std::string cap = std::to_string(HostOptions::MaxFrames);
    return r.error = o.seconds ? "--seconds with --dt makes more than " + cap + " frames"
                               : "--dt makes more than " + cap + " frames of the default 5 seconds",
           r;
  }
  // The insets are measured against the final frame size, whichever option came first. In a
  // 1080x1920 frame, 0,96,0,48 takes 144 pixels of the height and passes; 540 on both the left and
  // the right would leave no width and is refused.
  if (o.insetLeft + o.insetRight >= static_cast<float>(o.frameWidth) ||
      o.insetTop + o.insetBottom >= static_cast<float>(o.frameHeight)) {
    return r.error = "--insets leave no safe area in the " + std::to_string(o.frameWidth) + "x" +
                     std::to_string(o.frameHeight) + " frame",
           r;
  }
  // Filled in last, and only when no folder was given.
  if (o.writable.empty()) o.writable = defaultWritableDir();
  return r;
}

// Returns an empty text when the script can run with these options, otherwise the first problem
// found. Meant for options that parseHostOptions has accepted.
std::string checkScriptAgainstOptions(const HostOptions& options, const InputScript& script) {
  // Commands that step or set the clock need a clock the host controls. A start time of 0 counts
  // as one, since the test is for presence.
  if (!options.clock) {
    for (const InputEvent& e : script.events) {
      if (e.kind == InputEvent::Kind::ClockStep || e.kind == InputEvent::Kind::ClockSet) {
        return "line " + std::to_string(e.line) + ": " +
               (e.kind == InputEvent::Kind::ClockStep ? "clock-step" : "clock-set") + " needs a fixed clock (--clock)";
      }
    }
  }
  // Accepted options already passed this limit for --frames, for --seconds and for the default
  // length, so a failure here comes from the time of the script's last event.
  if (!options.frameCount(script)) {
    return "the last event lies more than " + std::to_string(HostOptions::MaxFrames) + " frames ahead";
  }
  return "";
}

// Only the default writable folder and the frame limit are put in from code. The other defaults,
// ranges and option names are typed into the text, so a change in the parser needs the same change
// here.
std::string hostUsage() {
  std::ostringstream s;
  s << "usage: glimmer-host [options]\n"
       "Runs the game frame by frame on the desktop and prints what it observes.\n"
       "A bad option or script line is refused with one line on stderr and exit status 2.\n\n"
       "  --assets DIR        asset root (default: the sample pack of the build tree)\n"
       "  --writable DIR      writable folder for the saved game and stored values\n"
       "                      (default: "
    << defaultWritableDir()
    << ", created when missing;\n"
       "                      a folder that cannot be written is refused)\n"
       "  --backup-service DIR  run the loopback backup service on 127.0.0.1 for the game's backup and\n"
       "                      restore, keeping its accounts and backups in DIR (created when missing), so\n"
       "                      a later run, on another writable folder, can restore what this one backed up\n"
       "  --frames N          run N frames (at most "
    << HostOptions::MaxFrames
    << ")\n"
       "  --seconds S         run S seconds of game time\n"
       "  --dt SECONDS        fixed frame delta (default 1/60)\n"
       "  --dt-jitter MIN,MAX each frame's delta drawn from [MIN, MAX] seconds (seeded through --seed)\n"
       "  --monkey SEED       random taps, swipes, back keys and background trips instead of a script; at\n"
       "                      the end the survey scene must leave on the back key within 30 s, and the\n"
       "                      live engine objects and the memory of the last tenth of the run must stay\n"
       "                      near those of the first tenth (exit status 1 when not); the figures go to\n"
       "                      stderr. No request reaches the network (each gets no answer 30 frames on)\n"
       "                      and no worker thread starts, so a run with the same options repeats\n"
       "  --cut-save FRAME    cut the first save on or after FRAME short part-way and exit with status 3\n"
       "  --realtime          pace frames every dt of wall time and pass the measured delta\n"
       "  --frame-size WxH    frame size in pixels (default 1080x1920)\n"
       "  --insets L,T,R,B    safe-area insets in frame pixels (default 0,0,0,0); they must leave a safe area\n"
       "  --density D         the host activity's pixels per point (default 2.625)\n"
       "  --lang CODE         the device language the host activity reports: ja, zhtw, zhcn\n"
       "  --version-code N    the app version code the host activity reports\n"
       "  --offline           the host activity reports no network\n"
       "  --no-share          the host activity cannot share pictures\n"
       "  --banner WxH        the banner's size in pixels as the host activity measures it\n"
       "  --no-activity       run without a host activity (every host call gives its neutral answer)\n"
       "  --audio-fails       the audio kit cannot start (the game runs silent)\n"
       "  --firebase-fails    the analytics SDK cannot create its app\n"
       "  --script FILE       timed input, one event a line: WHEN COMMAND [ARGS]\n"
       "                      WHEN: seconds of game time (1.5) or a frame number (f90)\n"
       "                      tap X Y [ID] | down ID X Y | move ID X Y | up ID X Y | cancel ID\n"
       "                      key CODE | keydown CODE | keyup CODE (6 is the back key)\n"
       "                      back | tap-ui KEY (a widget of the top dialog or the scene by its key)\n"
       "                      drag X1 Y1 X2 Y2 [X Y ...] (a point a frame) | swipe X1 Y1 X2 Y2 [FRAMES]\n"
       "                      pinch CX CY FROM TO [FRAMES] | type TEXT | return (the focused edit box)\n"
       "                      edit NODE (the edit box on the top dialog's node NODE takes the focus)\n"
       "                      tap-mold [SLOT] (the live mold on SLOT, else the first by slot, where no\n"
       "                      widget covers it) | drag-morvil FROM TO [FRAMES] (replanting: the creature\n"
       "                      of slot FROM, or the first adult for adult, carried to slot TO or onto harvest)\n"
       "                      background | foreground | clock-step SECONDS | clock-set TIME (need --clock)\n"
       "                      tz ZONE | http-server NAME PREFIX (then unscripted requests get no answer)\n"
       "                      http NAME STATUS [delay FRAMES] [body TEXT] | http NAME drop [delay FRAMES]\n"
       "                      video rewarded|not-rewarded|load-failure|show-failure | end\n"
       "                      screenshot NAME (NAME.png: a picture of the next frame)\n"
       "                      checks (a failed one ends the run with FILE:LINE and exit status 1):\n"
       "                      expect-scene NAME | expect-dialog WINDOW|none | expect-dialog WINDOW open\n"
       "                      (the top dialog, done entering: it takes keys and taps)\n"
       "                      expect-seen text KEY|sound NAME|event NAME|attribution NAME|save [FILE]|share|\n"
       "                      log TEXT (since the checks of an earlier frame; log: a line starting with TEXT)\n"
       "                      expect-state dr-points N | rank N | harvests AREA N | flag N set|unset |\n"
       "                      molds N (molds growing in the running survey scene) | queue N (event-queue\n"
       "                      entries shown or waiting) | new AREA N (the area's creatures with the new\n"
       "                      mark) | language N (0-3) | volumes MUSIC EFFECTS (levels 0-8, as stored)\n"
       "                      wait-for SECONDS CHECK: the script holds there until CHECK holds (the run\n"
       "                      fails when it does not within SECONDS); lines timed in seconds after it come\n"
       "                      as much later as it held them (frame-numbered lines do not move)\n"
       "                      (checks not due when the run is over run then, on the final state)\n"
       "                      (X, Y in design points, origin bottom-left; # starts a comment)\n"
       "  --clock TIME        fixed start time: epoch seconds or YYYY-MM-DDTHH:MM:SSZ (UTC, 1970 to 9999);\n"
       "                      it then moves with game time and clock-step. Frames then run in lockstep\n"
       "                      with the game's worker threads and HTTP transfers: each frame waits (20 s\n"
       "                      of wall time at most, else the run fails) until every transfer has\n"
       "                      answered and every worker has returned or waits for the main thread or\n"
       "                      for the steady clock, which moves by frames\n"
       "  --tz ZONE           time zone: a zone of the system's zone database (Asia/Tokyo) or a POSIX\n"
       "                      zone text (JST-9)\n"
       "  --seed N            seed of the gameplay random generators, 0 to 4294967295\n"
       "  --quiet             print errors only\n"
       "  --verbose           also log the polled host calls, audio update() and every dispatch record\n"
       "  --help              this text\n\n"
       "Log: one line per observation, \"[FRAME TIMEs] WHAT\" (frame 0 is before the first frame), in the\n"
       "order things happened:\n"
       "  config KEY VALUE              the run's configuration, first (config backup-service: the\n"
       "                                loopback service and its folder, never its port)\n"
       "  launched design WxH POLICY    the design size the game chose\n"
       "  scene-enter NAME | scene-exit NAME | end\n"
       "  fade-start FROM -> TO colour R,G,B duration S | fade-end FROM -> TO\n"
       "  input EVENT: OUTCOME          a scripted input and what became of it, per touch phase or key\n"
       "                                press: taken by L, stopped by L, heard by L, no listener took it,\n"
       "                                dropped during a fade; or dropped: the app is in the background\n"
       "  audio CALL(name=value, ...)   a call to the audio kit\n"
       "  firebase CALL(...)            a call to the analytics SDK; [no app] when it has no app\n"
       "  host CALL(...)                a call to the host activity\n"
       "  save FILE count N             a saved-game file written (save FILE failed CODE: not written)\n"
       "  sound se NAME                 the game asked for an effect (#HASH when no bank loaded names it)\n"
       "  expect WHAT: ok               a check of the script held (failed at line N: ... when not);\n"
       "                                a wait-for that held the script adds: after S s\n"
       "  state boot count N            the game counted a start\n"
       "  queue start ENTRY             the event queue's entry now shown (name and arguments)\n"
       "  modal shown NODE | modal gone NODE   what joins or leaves the running scene's modal layer\n"
       "  http METHOD URL | http answer URL status N   (--monkey) a request sent, and its answer\n"
       "  dispatch ...                  (--verbose) one listener's handling of one event\n";
  return s.str();
}

// Names the folder without creating it; the result ends in a slash. With XDG_DATA_HOME unset and
// HOME at /home/me it is /home/me/.local/share/glimmer-hollow/.
std::string defaultWritableDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset; otherwise the folder would land at the root
  // of the file system, as /glimmer-hollow/.
  if (xdg && *xdg) return std::string(xdg) + "/glimmer-hollow/";
  const char* home = std::getenv("HOME");
  // Without a usable HOME the same subfolders are placed under /tmp.
  return std::string(home && *home ? home : "/tmp") + "/.local/share/glimmer-hollow/";
}

std::string defaultAssetDir() { return GLIMMER_PACK_DIR; }

}  // namespace host
