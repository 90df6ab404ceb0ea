#include "host/HostOptions.h"

#include "host/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace host {
namespace {

// "YYYY-MM-DDTHH:MM:SSZ" (UTC) or plain epoch seconds.
bool parseClock(const std::string& s, int64_t& out) {
  if (parseInt(s, out)) return true;
  std::tm tm{};
  char zulu = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec, &zulu) != 7 ||
      zulu != 'Z') {
    return false;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  out = static_cast<int64_t>(timegm(&tm));
  return true;
}

}  // namespace

int64_t HostOptions::frameCount(double fallbackSeconds) const {
  if (frames) return *frames;
  const double s = seconds ? *seconds : fallbackSeconds;
  return static_cast<int64_t>(std::ceil(s / dt - 1e-9));
}

ParseResult parseHostOptions(const std::vector<std::string>& args) {
  ParseResult r;
  HostOptions& o = r.options;
  o.assets = defaultAssetDir();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--quiet") {
      o.verbosity = 0;
    } else if (a == "--verbose") {
      o.verbosity = 2;
    } else if (a == "--assets") {
      if (!value(o.assets)) return r;
    } else if (a == "--writable") {
      if (!value(o.writable)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--tz") {
      if (!value(o.tz)) return r;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v)) return r;
      if (!parseInt(v, n) || n < 0) return r.error = "--frames takes a whole number >= 0", r;
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return r;
      if (!parseDouble(v, s) || s < 0) return r.error = "--seconds takes a number >= 0", r;
      o.seconds = s;
    } else if (a == "--dt") {
      double s = 0;
      if (!value(v)) return r;
      if (!parseDouble(v, s) || s <= 0 || s > 1) return r.error = "--dt takes seconds in (0, 1]", r;
      o.dt = s;
    } else if (a == "--frame-size") {
      if (!value(v)) return r;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        return r.error = "--frame-size takes WxH, e.g. 1080x1920", r;
      }
      o.frameWidth = w;
      o.frameHeight = h;
    } else if (a == "--insets") {
      if (!value(v)) return r;
      float l = 0, t = 0, rt = 0, b = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &l, &t, &rt, &b, &tail) != 4 || l < 0 || t < 0 || rt < 0 || b < 0) {
        return r.error = "--insets takes LEFT,TOP,RIGHT,BOTTOM pixels >= 0, e.g. 0,96,0,48", r;
      }
      o.insetLeft = l;
      o.insetTop = t;
      o.insetRight = rt;
      o.insetBottom = b;
    } else if (a == "--density") {
      double d = 0;
      if (!value(v)) return r;
      if (!parseDouble(v, d) || d < 0 || d > 16) return r.error = "--density takes pixels per point in [0, 16]", r;
      o.density = static_cast<float>(d);
    } else if (a == "--lang") {
      if (!value(o.lang)) return r;
      if (o.lang != "ja" && o.lang != "zhtw" && o.lang != "zhcn") return r.error = "--lang takes ja, zhtw or zhcn", r;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--no-activity") {
      o.activity = false;
    } else if (a == "--firebase-fails") {
      o.firebaseFails = true;
    } else if (a == "--clock") {
      int64_t t = 0;
      if (!value(v)) return r;
      if (!parseClock(v, t)) return r.error = "--clock takes epoch seconds or YYYY-MM-DDTHH:MM:SSZ", r;
      o.clock = t;
    } else if (a == "--seed") {
      int64_t n = 0;
      if (!value(v)) return r;
      if (!parseInt(v, n) || n < 0) return r.error = "--seed takes a whole number >= 0", r;
      o.seed = static_cast<uint64_t>(n);
    } else {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  if (o.frames && o.seconds) r.error = "give --frames or --seconds, not both";
  if (o.writable.empty()) o.writable = defaultWritableDir();
  return r;
}

std::string hostUsage() {
  std::ostringstream s;
  s << "usage: glimmer-host [options]\n"
       "Runs the game frame by frame on the desktop.\n\n"
       "  --assets DIR        asset root (default: the sample pack of the build tree)\n"
       "  --writable DIR      writable folder for the saved game and stored values\n"
       "                      (default: "
    << defaultWritableDir()
    << ", created when missing)\n"
       "  --frames N          run N frames\n"
       "  --seconds S         run S seconds of game time\n"
       "  --dt SECONDS        fixed frame delta (default 1/60)\n"
       "  --realtime          pace frames every dt of wall time and pass the measured delta\n"
       "  --frame-size WxH    frame size in pixels (default 1080x1920)\n"
       "  --insets L,T,R,B    safe-area insets in frame pixels (default 0,0,0,0)\n"
       "  --density D         the host activity's pixels per point (default 2.625)\n"
       "  --lang CODE         the device language the host activity reports: ja, zhtw, zhcn\n"
       "  --no-activity       run without a host activity (every host call gives its neutral answer)\n"
       "  --firebase-fails    the analytics SDK cannot create its app\n"
       "  --script FILE       timed input, one event a line: WHEN COMMAND [ARGS]\n"
       "                      WHEN: seconds of game time (1.5) or a frame number (f90)\n"
       "                      tap X Y [ID] | down ID X Y | move ID X Y | up ID X Y | cancel ID\n"
       "                      key CODE | keydown CODE | keyup CODE (6 is the back key)\n"
       "                      background | foreground | clock-step SECONDS | end\n"
       "                      type WORD (into the text field opened last)\n"
       "                      (X, Y in design points, origin bottom-left; # starts a comment)\n"
       "  --clock TIME        fixed start time: epoch seconds or YYYY-MM-DDTHH:MM:SSZ\n"
       "  --tz ZONE           time zone, e.g. Asia/Tokyo\n"
       "  --seed N            seed of the gameplay random generators\n"
       "  --quiet, --verbose  less or more logging\n"
       "  --help              this text\n";
  return s.str();
}

std::string defaultWritableDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/glimmer-hollow/";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/glimmer-hollow/";
}

std::string defaultAssetDir() { return GLIMMER_PACK_DIR; }

}  // namespace host
