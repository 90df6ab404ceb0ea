#include "host/InputScript.h"

#include "host/NumberText.h"

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace host {
namespace {

using Kind = InputEvent::Kind;

struct CommandShape {
  Kind kind;
  // i id, x/y point, k key, s seconds, w one word of text, n file name; optional trailing id with "[i]"
  const char* args;
};

const std::map<std::string, CommandShape>& commands() {
  static const std::map<std::string, CommandShape> table = {
      {"tap", {Kind::Tap, "xy[i]"}},           {"down", {Kind::Down, "ixy"}},
      {"move", {Kind::Move, "ixy"}},           {"up", {Kind::Up, "ixy"}},
      {"cancel", {Kind::Cancel, "i"}},         {"key", {Kind::Key, "k"}},
      {"keydown", {Kind::KeyDown, "k"}},       {"keyup", {Kind::KeyUp, "k"}},
      {"background", {Kind::Background, ""}},  {"foreground", {Kind::Foreground, ""}},
      {"clock-step", {Kind::ClockStep, "s"}},  {"type", {Kind::Type, "w"}},
      {"screenshot", {Kind::Screenshot, "n"}}, {"end", {Kind::End, ""}},
  };
  return table;
}

// Letters, digits, '-', '_' and '.', not starting with '.': it cannot leave the screenshot folder.
bool plainFileName(const std::string& name) {
  if (name.empty() || name.size() > 120 || name[0] == '.') return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

std::string parseLine(const std::string& raw, int lineNumber, InputScript& script) {
  std::string line = raw.substr(0, raw.find('#'));
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return "";

  InputEvent event;
  event.line = lineNumber;
  const std::string& when = words[0];
  if (when.size() > 1 && when[0] == 'f') {
    int64_t frame = 0;
    if (!parseInt(when.substr(1), frame) || frame < 1) return "a frame number is f1 or later, not '" + when + "'";
    event.byFrame = true;
    event.frame = frame;
  } else if (!parseDouble(when, event.seconds) || event.seconds < 0) {
    return "time '" + when + "' is not seconds >= 0 or a frame number like f90";
  }
  if (words.size() < 2) return "a command must follow the time";
  const auto found = commands().find(words[1]);
  if (found == commands().end()) return "unknown command '" + words[1] + "'";
  event.kind = found->second.kind;

  const std::string shape = found->second.args;
  size_t next = 2;
  bool optional = false;
  for (char c : shape) {
    if (c == '[') {
      optional = true;
      continue;
    }
    if (c == ']') continue;
    if (next >= words.size()) {
      if (optional) break;
      return "'" + words[1] + "' needs more arguments";
    }
    const std::string& arg = words[next++];
    double number = 0;
    int64_t whole = 0;
    switch (c) {
      case 'i':
        if (!parseInt(arg, whole) || whole < 0 || whole > 1000) return "touch id '" + arg + "' is not 0 to 1000";
        event.id = static_cast<int>(whole);
        break;
      case 'x':
      case 'y':
        if (!parseDouble(arg, number) || std::fabs(number) > std::numeric_limits<float>::max()) {
          return "coordinate '" + arg + "' is not a number";
        }
        (c == 'x' ? event.x : event.y) = static_cast<float>(number);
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
      case 'w':
        event.text = arg;
        break;
      case 'n':
        if (!plainFileName(arg)) return "screenshot name '" + arg + "' is not a plain file name";
        event.name = arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".png") == 0 ? arg : arg + ".png";
        break;
      default:
        break;
    }
  }
  if (next != words.size()) return "too many arguments for '" + words[1] + "'";
  script.events.push_back(event);
  return "";
}

}  // namespace

int64_t InputEvent::dueFrame(double dt) const {
  if (byFrame) return frame;
  // Frame k starts at (k - 1) · dt; a small tolerance keeps 1.5 s at frame 91 with dt 1/60. Times beyond
  // any run stay beyond it.
  const double k = std::ceil(seconds / dt - 1e-6);
  if (!(k < 1e18)) return INT64_MAX;
  return static_cast<int64_t>(k) + 1;
}

std::string InputEvent::describe() const {
  std::ostringstream s;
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
  }
  return s.str();
}

double InputScript::lastSeconds(double dt) const {
  double last = 0;
  for (const InputEvent& e : events) {
    last = std::max(last, static_cast<double>(e.dueFrame(dt) - 1) * dt);
  }
  return last;
}

ScriptParseResult parseInputScript(const std::string& text) {
  ScriptParseResult result;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::string error = parseLine(line, lineNumber, result.script);
    if (!error.empty()) {
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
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
  while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
    text.append(piece.data(), static_cast<size_t>(file.gcount()));
    if (text.size() > MaxScriptBytes) {
      result.error = "script " + path + " is larger than " + std::to_string(MaxScriptBytes) + " bytes";
      return result;
    }
  }
  if (file.bad()) {
    result.error = "cannot read script " + path;
    return result;
  }
  return parseInputScript(text);
}

}  // namespace host
