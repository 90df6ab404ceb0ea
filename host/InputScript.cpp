/*
 * Turns a script's text into a list of timed input events, and tells when each falls due and how
 * it reads in a log. Text passes from loadInputScript through parseInputScript to parseLine, which
 * splits a line into words, reads the time and hands the rest to parseShaped or parseFree. Those
 * fill one InputEvent and return an error text, where an empty string means success. The first
 * error ends the parse and empties the script, so a half-read script is not handed on. One
 * ParseContext lives through the whole parse, which makes the order of lines matter for HTTP
 * servers. Commands are checked here for form and range only; nothing is carried out.
 */
#include "host/InputScript.h"

#include "host/NumberText.h"
#include "host/TimeZoneText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace host {

// Gives frames + 1 points, both ends included: from x 0 to x 60 in 6 frames the points are 0, 10,
// 20 and so on to 60. `frames` must be at least 1, since 0 would divide zero by zero; the callers
// pass 6 or a count that parseFrames has accepted.
InputEvent::Path straightPath(std::pair<float, float> a, std::pair<float, float> b, int64_t frames) {
  InputEvent::Path path;
  for (int64_t i = 0; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    path.emplace_back(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t);
  }
  return path;
}

namespace {

using Kind = InputEvent::Kind;

// One row of the table below: the event kind to set, and a letter for each argument in the order
// the words must come. parseShaped walks the letters, so a new command of fixed shape needs only a
// row as long as its letters are handled there.
struct CommandShape {
  Kind kind;
  // i id, x/y point, k key, s seconds, w one word of text, n file name; optional trailing id with "[i]"
  const char* args;
};

// Commands whose arguments follow a fixed shape.
const std::map<std::string, CommandShape>& commands() {
  // Built on the first call and kept for the life of the process, so iterators into it, such as
  // the one parseLine holds, stay valid.
  static const std::map<std::string, CommandShape> table = {
      {"tap", {Kind::Tap, "xy[i]"}},          {"down", {Kind::Down, "ixy"}},
      {"move", {Kind::Move, "ixy"}},          {"up", {Kind::Up, "ixy"}},
      {"cancel", {Kind::Cancel, "i"}},        {"key", {Kind::Key, "k"}},
      {"keydown", {Kind::KeyDown, "k"}},      {"keyup", {Kind::KeyUp, "k"}},
      {"background", {Kind::Background, ""}}, {"foreground", {Kind::Foreground, ""}},
      {"clock-step", {Kind::ClockStep, "s"}}, {"end", {Kind::End, ""}},
      {"return", {Kind::Return, ""}},         {"screenshot", {Kind::Screenshot, "n"}},
  };
  return table;
}

// The `back` command becomes an ordinary key event with this code, so it equals `key 6` and
// describe() prints it that way.
constexpr int BackKeyCode = 6;
// Counts the steps between points, not the points themselves: a gesture of 600 frames has 601
// points, which is why `drag` accepts one point more than this.
constexpr int64_t MaxGestureFrames = 600;
constexpr int64_t MaxDelayFrames = 100000;
constexpr int MaxWaitSeconds = 3600;

// Letters, digits, '-', '_' and '.', not starting with '.': it cannot leave the screenshot folder.
bool plainFileName(const std::string& name) {
  // The length is checked before parseShaped adds its ending, so a finished name can be up to 124
  // characters long.
  if (name.empty() || name.size() > 120 || name[0] == '.') return false;
  // The characters are taken as unsigned because std::isalnum is undefined for negative values,
  // which bytes above 127 would be where char is signed.
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

// A number of design points that a float can hold.
bool parseCoordinate(const std::string& text, double& out) {
  // The comparison is false for NaN and for infinity too, so both are refused. The callers rely on
  // this when they narrow the double to float, which is undefined for a value out of float's
  // range.
  return parseDouble(text, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// Walks the shape's letters and the words side by side. For `2 tap 100 200 3` with the shape
// xy[i], x takes 100, y takes 200, the bracket makes what follows optional and i takes 3. Without
// the 3 the words run out after the bracket, and the walk ends without an error, leaving the id as
// the event had it.
std::string parseShaped(const CommandShape& shape, const std::vector<std::string>& words, InputEvent& event) {
  event.kind = shape.kind;
  // Word 0 is the time and word 1 the command, so arguments start at word 2 here and in the other
  // parsers.
  size_t next = 2;
  bool optional = false;
  for (const char* c = shape.args; *c; ++c) {
    if (*c == '[') {
      optional = true;
      continue;
    }
    if (*c == ']') continue;
    if (next >= words.size()) {
      // Leaves the loop over the letters; `next` equals the word count at that point, so the check
      // for too many arguments passes.
      if (optional) break;
      return "'" + words[1] + "' needs more arguments";
    }
    const std::string& arg = words[next++];
    double number = 0;
    int64_t whole = 0;
    switch (*c) {
      case 'i':
        if (!parseInt(arg, whole) || whole < 0 || whole > 1000) return "touch id '" + arg + "' is not 0 to 1000";
        event.id = static_cast<int>(whole);
        break;
      case 'x':
      case 'y':
        if (!parseCoordinate(arg, number)) return "coordinate '" + arg + "' is not a number";
        (*c == 'x' ? event.x : event.y) = static_cast<float>(number);
        break;
      case 'k':
        if (!parseInt(arg, whole) || whole < 0 || whole > 1000) return "key code '" + arg + "' is not 0 to 1000";
        event.key = static_cast<int>(whole);
        break;
      case 's':
        // A step may cross the whole range of --clock, no more.
        if (!parseDouble(arg, event.step) || std::fabs(event.step) > static_cast<double>(LatestClock)) {
          return "clock step '" + arg + "' is not seconds within +-" + std::to_string(LatestClock);
        }
        break;
      case 'n':
        if (!plainFileName(arg)) return "screenshot name '" + arg + "' is not a plain file name";
        // Adds the ending only where it is not there yet: `shot` becomes `shot.png`, and
        // `shot.png` stays as it is.
        event.name = arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".png") == 0 ? arg : arg + ".png";
        break;
      default:
        break;
    }
  }
  // Words left after the last letter are an error, so a surplus argument is reported instead of
  // being silently dropped.
  if (next != words.size()) return "too many arguments for '" + words[1] + "'";
  return "";
}

// What the lines before have declared: HTTP servers by name.
struct ParseContext {
  // Filled by `http-server` and looked up by `http`. The order of lines in the text counts here,
  // not their times: the declaration must stand above the first answer that names it, even if its
  // time is later.
  std::set<std::string> servers;
};

// `words` must hold at least the time and the command, because the subtraction is unsigned and
// would wrap with fewer. parseLine checks this, and `wait-for` keeps it true for the shortened
// list it builds.
std::string needCount(const std::vector<std::string>& words, size_t least, size_t most, const std::string& usage) {
  const size_t args = words.size() - 2;
  if (args < least || args > most) return "'" + words[1] + "' takes " + usage;
  return "";
}

// Reads `count` words as X Y pairs, starting at word `from`. The caller must have checked that
// those words exist and that the count is even, because a single word left over would be skipped
// without an error. Points are appended, so `out` keeps the ones read before a bad coordinate.
std::string parsePoints(const std::vector<std::string>& words, size_t from, size_t count, InputEvent::Path& out) {
  for (size_t i = from; i + 1 < from + count; i += 2) {
    double x = 0, y = 0;
    if (!parseCoordinate(words[i], x)) return "coordinate '" + words[i] + "' is not a number";
    if (!parseCoordinate(words[i + 1], y)) return "coordinate '" + words[i + 1] + "' is not a number";
    out.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  return "";
}

std::string parseFrames(const std::string& text, int64_t& frames) {
  if (!parseInt(text, frames) || frames < 1 || frames > MaxGestureFrames) {
    return "frame count '" + text + "' is not 1 to " + std::to_string(MaxGestureFrames);
  }
  return "";
}

constexpr int64_t MaxSlot = 99;

// Writes `slot` only on success. Callers leave the call out when a slot is not given or a word
// such as `adult` stands in its place, so the event's initial value then carries that meaning.
std::string parseSlot(const std::string& text, int& slot) {
  int64_t n = 0;
  if (!parseInt(text, n) || n < 0 || n > MaxSlot) return "slot '" + text + "' is not 0 to " + std::to_string(MaxSlot);
  slot = static_cast<int>(n);
  return "";
}

// "[delay FRAMES] [body TEXT]" after an HTTP answer's status; the body runs to the end of the line.
std::string parseAnswerOptions(const std::vector<std::string>& words, size_t from, const std::string& rest,
                               InputEvent& event) {
  for (size_t i = from; i < words.size(); ++i) {
    // A `delay` that is the last word has no number to read; it falls through to the error at the
    // end instead of reading past the words.
    if (words[i] == "delay" && i + 1 < words.size()) {
      int64_t frames = 0;
      if (!parseInt(words[i + 1], frames) || frames < 0 || frames > MaxDelayFrames) {
        return "delay '" + words[i + 1] + "' is not 0 to " + std::to_string(MaxDelayFrames) + " frames";
      }
      event.delayFrames = static_cast<int>(frames);
      ++i;
    } else if (words[i] == "body" && !event.dropped) {
      // The body is cut from the line, not joined from the words, so its inner spacing is kept. In
      // `5 http api 200 delay 3 body a  b` the text starts six characters after the match and is
      // `a  b` with both spaces. When nothing follows `body`, the marker with its trailing space
      // may be absent and the body is empty. A dropped answer cannot have a body: the branch is
      // skipped and the word is reported as unknown.
      const size_t at = rest.find(" body ");
      event.text = at == std::string::npos ? "" : rest.substr(at + 6);
      return "";
    } else {
      return "unknown HTTP answer option '" + words[i] + "' (delay FRAMES, body TEXT)";
    }
  }
  return "";
}

// Stores the kind in `name` and what to look for in `text`. Kinds in `named` must have a text; for
// `save` it may be left out and stays empty, and `share` takes none.
std::string parseSeen(const std::vector<std::string>& words, const std::string& rest, InputEvent& event) {
  static const std::set<std::string> named = {"text", "sound", "event", "attribution", "log"};
  static const std::set<std::string> optional = {"save", "share"};
  if (words.size() < 3) return "'expect-seen' takes a kind: text, sound, event, attribution, save, share or log";
  event.name = words[2];
  if (named.count(event.name)) {
    if (words.size() < 4) return "'expect-seen " + event.name + "' needs what to look for";
    // Only a log text may hold several words. It is cut from the line at its first word, searched
    // for after the kind, so spaces between its words stay as written.
    if (event.name != "log" && words.size() > 4) return "too many arguments for 'expect-seen " + event.name + "'";
    // A log text runs to the end of the line.
    event.text = event.name == "log" ? rest.substr(rest.find(words[3], rest.find(" log ") + 5)) : words[3];
    return "";
  }
  if (optional.count(event.name)) {
    if (words.size() > (event.name == "save" ? 4u : 3u))
      return "too many arguments for 'expect-seen " + event.name + "'";
    if (words.size() == 4) event.text = words[3];
    return "";
  }
  return "unknown kind '" + event.name + "' for expect-seen (text, sound, event, attribution, save, share, log)";
}

// Puts the expected number in `value`. Checks with two numbers put the first in `area`, whatever
// it means: an area id, a music level or a flag number. describe() lists the same names for
// printing `area`, so a new state with two numbers must be added in both places.
std::string parseState(const std::vector<std::string>& words, InputEvent& event) {
  if (words.size() < 3) {
    return "'expect-state' takes dr-points N, rank N, molds N, queue N, harvests AREA N, new AREA N, language N, "
           "volumes MUSIC EFFECTS or flag N set|unset";
  }
  event.name = words[2];
  // Reads word `i` as a whole number from 0 to UINT32_MAX, and reports a missing word before
  // touching it. That lets the branches below index a word once this has succeeded for it.
  auto whole = [&](size_t i, int64_t& out, const char* what) -> std::string {
    if (i >= words.size()) return "'expect-state " + event.name + "' needs " + what;
    if (!parseInt(words[i], out) || out < 0 || out > UINT32_MAX) {
      return std::string(what) + " '" + words[i] + "' is not 0 to " + std::to_string(UINT32_MAX);
    }
    return "";
  };
  std::string error;
  // The number of words the chosen state takes, time and command included. For `harvests 3 12` it
  // is 5, so a sixth word is an error.
  size_t used = 0;
  if (event.name == "dr-points" || event.name == "rank" || event.name == "molds" || event.name == "queue") {
    error = whole(3, event.value, "a value");
    used = 4;
  } else if (event.name == "harvests" || event.name == "new") {
    error = whole(3, event.area, "an area id");
    if (error.empty()) error = whole(4, event.value, "a count");
    used = 5;
  } else if (event.name == "language") {
    error = whole(3, event.value, "a language number");
    if (error.empty() && event.value > 3) error = "language " + words[3] + " is not 0 to 3";
    used = 4;
  } else if (event.name == "volumes") {
    error = whole(3, event.area, "a music level");
    if (error.empty()) error = whole(4, event.value, "an effects level");
    if (error.empty() && (event.area > 8 || event.value > 8)) error = "volume levels are 0 to 8";
    used = 5;
  } else if (event.name == "flag") {
    error = whole(3, event.area, "a flag number");
    // The word count is tested first, because words[4] does not exist when the line ends after the
    // flag number.
    if (error.empty() && (words.size() < 5 || (words[4] != "set" && words[4] != "unset"))) {
      error = "'expect-state flag' needs set or unset after the number";
    }
    event.value = words.size() >= 5 && words[4] == "set" ? 1 : 0;
    used = 5;
  } else {
    return "unknown game state '" + event.name +
           "' (dr-points, rank, molds, queue, harvests, new, language, volumes, flag)";
  }
  if (error.empty() && words.size() > used) error = "too many arguments for 'expect-state " + event.name + "'";
  return error;
}

// Commands whose arguments are not a fixed shape. `rest` is the line without its comment.
std::string parseFree(const std::vector<std::string>& words, const std::string& rest, ParseContext& context,
                      InputEvent& event) {
  const std::string& command = words[1];
  std::string error;
  if (command == "back") {
    event.kind = Kind::Key;
    event.key = BackKeyCode;
    return needCount(words, 0, 0, "no arguments");
  }
  if (command == "tap-ui") {
    event.kind = Kind::TapUi;
    if (!(error = needCount(words, 1, 1, "a widget key")).empty()) return error;
    event.name = words[2];
    return "";
  }
  if (command == "drag") {
    event.kind = Kind::Drag;
    const size_t args = words.size() - 2;
    // The arguments must be pairs and make at least two points, so a parsed drag has a first and a
    // last point that describe() can read.
    if (args < 4 || args % 2 != 0 || args / 2 > MaxGestureFrames + 1) {
      return "'drag' takes 2 to " + std::to_string(MaxGestureFrames + 1) + " points X Y";
    }
    return parsePoints(words, 2, args, event.path);
  }
  if (command == "swipe") {
    event.kind = Kind::Drag;
    if (!(error = needCount(words, 4, 5, "X1 Y1 X2 Y2 [FRAMES]")).empty()) return error;
    InputEvent::Path ends;
    if (!(error = parsePoints(words, 2, 4, ends)).empty()) return error;
    int64_t frames = 6;
    // Seven words are the time, the command, four coordinates and the optional frame count; with
    // six, the default of 6 frames gives a path of 7 points.
    if (words.size() == 7 && !(error = parseFrames(words[6], frames)).empty()) return error;
    event.path = straightPath(ends[0], ends[1], frames);
    return "";
  }
  // CX CY is the middle between two fingers on a horizontal line; FROM and TO are the distances
  // between them at the start and the end. With `pinch 400 300 100 200` the fingers start at x 350
  // and 450 and end at 300 and 500, with y at 300 throughout.
  if (command == "pinch") {
    event.kind = Kind::Pinch;
    if (!(error = needCount(words, 4, 5, "CX CY FROM TO [FRAMES]")).empty()) return error;
    double cx = 0, cy = 0, from = 0, to = 0;
    for (const auto& [i, out] : {std::pair<size_t, double*>{2, &cx}, {3, &cy}, {4, &from}, {5, &to}}) {
      if (!parseCoordinate(words[i], *out)) return "'" + words[i] + "' is not a number";
    }
    if (from < 0 || to < 0) return "pinch distances are 0 or more";
    // A finger lies at most half the larger distance from the centre. The sum is tested as a
    // double, since two coordinates that each fit a float can add up to one that does not.
    if (std::fabs(cx) + std::max(from, to) / 2 > std::numeric_limits<float>::max()) {
      return "pinch fingers would lie beyond the coordinate range";
    }
    int64_t frames = 6;
    if (words.size() == 7 && !(error = parseFrames(words[6], frames)).empty()) return error;
    auto at = [&](double half, double side) {
      return std::pair<float, float>(static_cast<float>(cx + side * half), static_cast<float>(cy));
    };
    // Both paths get the same frame count and so the same number of points, which keeps the two
    // fingers in step.
    event.path = straightPath(at(from / 2, -1), at(to / 2, -1), frames);
    event.path2 = straightPath(at(from / 2, 1), at(to / 2, 1), frames);
    return "";
  }
  if (command == "edit") {
    event.kind = Kind::Edit;
    if (!(error = needCount(words, 1, 1, "the name of the node an edit box sits on")).empty()) return error;
    event.name = words[2];
    return "";
  }
  if (command == "tap-mold") {
    event.kind = Kind::TapMold;
    if (!(error = needCount(words, 0, 1, "an optional slot number")).empty()) return error;
    if (words.size() == 3 && !(error = parseSlot(words[2], event.slot)).empty()) return error;
    return "";
  }
  if (command == "drag-morvil") {
    event.kind = Kind::DragMorvil;
    if (!(error = needCount(words, 2, 3, "FROM (a slot or adult), TO (a slot or harvest) and [FRAMES]")).empty()) {
      return error;
    }
    // The words `adult` and `harvest` leave their slot at the event's initial value, which
    // describe() compares with AnySlot and HarvestButton to print the word again.
    if (words[2] != "adult" && !(error = parseSlot(words[2], event.slot)).empty()) return error;
    if (words[3] != "harvest" && !(error = parseSlot(words[3], event.toSlot)).empty()) return error;
    int64_t frames = 6;
    if (words.size() == 5 && !(error = parseFrames(words[4], frames)).empty()) return error;
    // No path is built here, only the frame count is kept; lastSeconds() therefore has a case of
    // its own for this gesture.
    event.gestureFrames = static_cast<int>(frames);
    return "";
  }
  if (command == "type") {
    event.kind = Kind::Type;
    if (words.size() < 3) return "'type' needs the text to type";
    // The search for the first word starts behind the command. For `3 type y` a search from the
    // start of the line would stop at the y inside `type` and give `ype y`. Spaces within the text
    // stay, and the next line cuts those at its end.
    event.text = rest.substr(rest.find(words[2], rest.find("type") + 4));
    event.text.erase(event.text.find_last_not_of(" \t\r") + 1);
    return "";
  }
  if (command == "clock-set") {
    event.kind = Kind::ClockSet;
    if (!(error = needCount(words, 1, 1, "a time")).empty()) return error;
    if (parseClock(words[2], LatestClock, event.value) != ClockText::Ok) {
      return "clock time '" + words[2] + "' is not epoch seconds or YYYY-MM-DDTHH:MM:SSZ up to 9999-12-31T23:59:59Z";
    }
    return "";
  }
  if (command == "tz") {
    event.kind = Kind::TimeZone;
    if (!(error = needCount(words, 1, 1, "a time zone")).empty()) return error;
    if (!isUsableTimeZone(words[2])) return "time zone '" + words[2] + "' is neither a POSIX zone nor a zone name";
    event.name = words[2];
    return "";
  }
  if (command == "http-server") {
    event.kind = Kind::HttpServer;
    if (!(error = needCount(words, 2, 2, "a name and an address prefix")).empty()) return error;
    const std::string& prefix = words[3];
    // rfind with position 0 can match only at the start, so this tests the beginning of the prefix
    // and does not scan the rest.
    if (prefix.rfind("http://", 0) != 0 && prefix.rfind("https://", 0) != 0) {
      return "server address '" + prefix + "' does not start with http:// or https://";
    }
    event.name = words[2];
    event.text = prefix;
    context.servers.insert(event.name);
    return "";
  }
  if (command == "http") {
    event.kind = Kind::HttpAnswer;
    if (words.size() < 4) return "'http' takes a server name and a status or drop";
    event.name = words[2];
    if (!context.servers.count(event.name)) return "unknown server '" + event.name + "' (declare it with http-server)";
    // A dropped answer has no status, so `value` is left alone and describe() prints `drop` in its
    // place.
    if (words[3] == "drop") {
      event.dropped = true;
    } else if (!parseInt(words[3], event.value) || event.value < 100 || event.value > 599) {
      return "HTTP status '" + words[3] + "' is not 100 to 599 or drop";
    }
    return parseAnswerOptions(words, 4, rest, event);
  }
  if (command == "video") {
    event.kind = Kind::Video;
    if (!(error = needCount(words, 1, 1, "rewarded, not-rewarded, load-failure or show-failure")).empty()) return error;
    static const std::set<std::string> outcomes = {"rewarded", "not-rewarded", "load-failure", "show-failure"};
    if (!outcomes.count(words[2])) {
      return "unknown video outcome '" + words[2] + "' (rewarded, not-rewarded, load-failure, show-failure)";
    }
    event.name = words[2];
    return "";
  }
  if (command == "expect-scene") {
    event.kind = Kind::ExpectScene;
    if (!(error = needCount(words, 1, 1, "a scene name")).empty()) return error;
    event.name = words[2];
    return "";
  }
  if (command == "expect-dialog") {
    event.kind = Kind::ExpectDialog;
    if (!(error = needCount(words, 1, 2, "a window name or none, then optionally open")).empty()) return error;
    event.name = words[2];
    if (words.size() == 4) {
      if (words[3] != "open" || event.name == "none")
        return "'expect-dialog " + event.name + "' takes nothing or open after it";
      event.text = words[3];
    }
    return "";
  }
  if (command == "expect-seen") {
    event.kind = Kind::ExpectSeen;
    return parseSeen(words, rest, event);
  }
  if (command == "expect-state") {
    event.kind = Kind::ExpectState;
    return parseState(words, event);
  }
  if (command == "wait-for") {
    if (words.size() < 4) return "'wait-for' takes seconds and a check";
    double seconds = 0;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!parseDouble(words[2], seconds) || !(seconds > 0) || seconds > MaxWaitSeconds) {
      return "wait '" + words[2] + "' is not seconds above 0 and up to " + std::to_string(MaxWaitSeconds);
    }
    // The check reads as if it stood alone on the line.
    std::vector<std::string> check = {words[0]};
    check.insert(check.end(), words.begin() + 3, words.end());
    // For `f10 wait-for 5 expect-scene Name` the list is now `f10 expect-scene Name`. Other
    // commands are refused, among them a second `wait-for`, so the call below goes only one level
    // deep. It still gets the full line, which the log check needs to cut out its text.
    if (check[1] == "wait-for" || check[1].rfind("expect-", 0) != 0) {
      return "'wait-for' waits for a check (expect-scene, expect-dialog, expect-seen, expect-state), not '" + check[1] +
             "'";
    }
    if (!(error = parseFree(check, rest, context, event)).empty()) return error;
    // Set after the check is parsed; the event keeps the check's own kind, and the wait is only
    // this extra value.
    event.waitSeconds = seconds;
    return "";
  }
  return "unknown command '" + command + "'";
}

// Adds at most one event to the script, and adds it only when the whole line is good. Blank lines
// and lines with nothing but a comment succeed without adding one. Events stay in the order of the
// lines and are not sorted by time.
std::string parseLine(const std::string& raw, int lineNumber, ParseContext& context, InputScript& script) {
  // Everything from the first # is cut off before any parsing, so typed text, log texts and HTTP
  // bodies cannot contain that character.
  const std::string line = raw.substr(0, raw.find('#'));
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return "";

  InputEvent event;
  event.line = lineNumber;
  const std::string& when = words[0];
  // An `f` followed by something must be a frame number. A lone `f` goes on to the seconds branch,
  // where its error names both forms.
  if (when.size() > 1 && when[0] == 'f') {
    int64_t frame = 0;
    if (!parseInt(when.substr(1), frame) || frame < 1) return "a frame number is f1 or later, not '" + when + "'";
    event.byFrame = true;
    event.frame = frame;
  } else if (!parseDouble(when, event.seconds) || event.seconds < 0) {
    return "time '" + when + "' is not seconds >= 0 or a frame number like f90";
  }
  if (words.size() < 2) return "a command must follow the time";
  const auto shaped = commands().find(words[1]);
  const std::string error =
      shaped != commands().end() ? parseShaped(shaped->second, words, event) : parseFree(words, line, context, event);
  if (!error.empty()) return error;
  script.events.push_back(std::move(event));
  return "";
}

}  // namespace

// Gives the frame, counted from 1, before which the event is due; `dt` must be above 0. Seconds
// between two frame starts round up: with dt 1/60, 1.51 s is 90.6 frames, which rounds to 91 and
// gives frame 92. Time 0 gives frame 1.
int64_t InputEvent::dueFrame(double dt) const {
  if (byFrame) return frame;
  // Frame k starts at (k - 1) · dt; a small tolerance keeps 1.5 s at frame 91 with dt 1/60. Times beyond
  // any run stay beyond it.
  const double k = std::ceil(seconds / dt - 1e-6);
  // Also true for infinity and NaN, whose conversion to an integer would be undefined.
  if (!(k < 1e18)) return INT64_MAX;
  return static_cast<int64_t>(k) + 1;
}

// Text for people, close to the script's own wording but not meant to be parsed again: touches get
// other names, and numbers print with the stream's six significant digits, so a clock step of
// 1234567 shows as 1.23457e+06.
std::string InputEvent::describe() const {
  std::ostringstream s;
  if (isWait()) s << "wait-for " << waitSeconds << " ";
  switch (kind) {
    case Kind::Tap:
      s << "tap " << id << " (" << x << ", " << y << ")";
      break;
    case Kind::Down:
      s << "touch-began " << id << " (" << x << ", " << y << ")";
      break;
    case Kind::Move:
      s << "touch-moved " << id << " (" << x << ", " << y << ")";
      break;
    case Kind::Up:
      s << "touch-ended " << id << " (" << x << ", " << y << ")";
      break;
    case Kind::Cancel:
      s << "touch-cancelled " << id;
      break;
    case Kind::Key:
      s << "key " << key;
      break;
    case Kind::KeyDown:
      s << "key-pressed " << key;
      break;
    case Kind::KeyUp:
      s << "key-released " << key;
      break;
    case Kind::Background:
      s << "background";
      break;
    case Kind::Foreground:
      s << "foreground";
      break;
    case Kind::ClockStep:
      s << "clock-step " << step;
      break;
    case Kind::Type:
      s << "type " << text;
      break;
    case Kind::Screenshot:
      s << "screenshot " << name;
      break;
    case Kind::End:
      s << "end";
      break;
    case Kind::TapUi:
      s << "tap-ui " << name;
      break;
    case Kind::Drag:
      // Needs a path that is not empty, which the parser ensures. The frame count is one less than
      // the points, so a default swipe with 7 points reads as 6 frames.
      s << "drag (" << path.front().first << ", " << path.front().second << ") to (" << path.back().first << ", "
        << path.back().second << ") over " << path.size() - 1 << " frames";
      break;
    case Kind::Pinch:
      s << "pinch (" << path.front().first << ", " << path.front().second << ")-(" << path2.front().first << ", "
        << path2.front().second << ") to (" << path.back().first << ", " << path.back().second << ")-("
        << path2.back().first << ", " << path2.back().second << ")";
      break;
    case Kind::Return:
      s << "return";
      break;
    case Kind::Edit:
      s << "edit " << name;
      break;
    case Kind::ClockSet:
      s << "clock-set " << value;
      break;
    case Kind::TimeZone:
      s << "tz " << name;
      break;
    case Kind::HttpServer:
      s << "http-server " << name << " " << text;
      break;
    case Kind::HttpAnswer:
      s << "http " << name << " ";
      if (dropped) {
        s << "drop";
      } else {
        s << value;
      }
      if (delayFrames) s << " delay " << delayFrames;
      // Only the size of the body is shown, not its content.
      if (!dropped) s << " body " << text.size() << " bytes";
      break;
    case Kind::Video:
      s << "video " << name;
      break;
    case Kind::TapMold:
      s << "tap-mold";
      if (slot != AnySlot) s << " " << slot;
      break;
    case Kind::DragMorvil:
      s << "drag-morvil " << (slot == AnySlot ? std::string("adult") : std::to_string(slot)) << " "
        << (toSlot == HarvestButton ? std::string("harvest") : std::to_string(toSlot)) << " " << gestureFrames;
      break;
    case Kind::ExpectScene:
      s << "expect-scene " << name;
      break;
    case Kind::ExpectDialog:
      s << "expect-dialog " << name << (text.empty() ? "" : " " + text);
      break;
    case Kind::ExpectSeen:
      s << "expect-seen " << name << (text.empty() ? "" : " " + text);
      break;
    case Kind::ExpectState:
      s << "expect-state " << name;
      // These are the states for which parseState fills `area`; for the others it would print a
      // number the script did not give.
      if (name == "harvests" || name == "new" || name == "volumes" || name == "flag") s << " " << area;
      if (name == "flag") {
        s << (value ? " set" : " unset");
      } else {
        s << " " << value;
      }
      break;
  }
  return s.str();
}

// An estimate of the game time by which the script's last input is over. It takes the maximum over
// all events because they need not be in order of time, and a long gesture can outlast a later
// line. A swipe of 6 frames at f1 ends at 6 · dt, which is 0.1 s with dt 1/60.
double InputScript::lastSeconds(double dt) const {
  double last = 0;
  double held = 0;
  for (const InputEvent& e : events) {
    // A gesture lasts one frame a point after the first.
    const int64_t frames = e.kind == Kind::DragMorvil ? e.gestureFrames + 1
                           : e.path.empty()           ? 0
                                                      : static_cast<int64_t>(e.path.size()) - 1;
    last = std::max(last, static_cast<double>(e.dueFrame(dt) - 1 + frames) * dt);
    // Each wait counts with its full time, as if none held early. Input that ends at 10 s with
    // waits of 5 and 3 seconds gives 18.
    held += e.waitSeconds;
  }
  return last + held;
}

ScriptParseResult parseInputScript(const std::string& text) {
  ScriptParseResult result;
  std::istringstream in(text);
  int lineNumber = 0;
  ParseContext context;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted too, so the number in an error is the one an editor
    // shows.
    ++lineNumber;
    const std::string error = parseLine(line, lineNumber, context, result.script);
    if (!error.empty()) {
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
      // The lines before the error were already added; clearing them keeps a caller from running
      // the first part of a faulty script.
      result.script.events.clear();
      return result;
    }
  }
  return result;
}

ScriptParseResult loadInputScript(const std::string& path) {
  ScriptParseResult result;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.error = "cannot read script " + path;
    return result;
  }
  // Read in pieces: a folder fails on its first read, and an endless source (a device, a pipe that
  // never closes) stops at the limit instead of filling the memory.
  std::string text;
  std::array<char, 65536> piece;
  // The last piece is usually short: read() then reports failure although bytes arrived, and
  // gcount() keeps them. A file of 70000 bytes gives 65536, then 4464, then 0, which ends the
  // loop.
  while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
    text.append(piece.data(), static_cast<size_t>(file.gcount()));
    // Tested after each piece, so the text can pass the limit by less than one piece before it is
    // refused.
    if (text.size() > MaxScriptBytes) {
      result.error = "script " + path + " is larger than " + std::to_string(MaxScriptBytes) + " bytes";
      return result;
    }
  }
  // A normal end of file sets the eof and fail bits but not the bad bit, so this tells a real read
  // error from the end.
  if (file.bad()) {
    result.error = "cannot read script " + path;
    return result;
  }
  result = parseInputScript(text);
  // Set after the parse, because the assignment above replaces the whole result. A script that
  // failed to parse carries its path as well.
  result.script.file = path;
  return result;
}

}  // namespace host
