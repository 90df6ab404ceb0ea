/*
 * Separates the picture options from the rest of the command line in a single pass and answers,
 * frame by frame, whether a picture is due. Arguments it does not know go to `rest` in their
 * order, for the next parser. The first bad value ends the pass, so options and `rest` are
 * complete only when `error` is empty.
 */
#include "host/PictureOptions.h"

#include "host/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace host {

bool PictureOptions::wants(int64_t frame) const {
  // The test for `every` comes first because 0 means unset and would divide by zero. With every =
  // 90, frames 90 and 180 match; a frame listed in `at` matches whatever `every` is.
  return (every > 0 && frame % every == 0) || std::find(at.begin(), at.end(), frame) != at.end();
}

std::string PictureOptions::fileNameFor(int64_t frame) {
  char name[40];
  // Six digits is a minimum width: frame 90 gives "frame-000090.png" and longer numbers simply
  // widen the name. The buffer has room for any 64-bit number.
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  return name;
}

PictureParse takePictureOptions(const std::vector<std::string>& args) {
  PictureParse result;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--screenshot-at" || arg == "--screenshot-every" || arg == "--screenshot-dir";
    if (arg == "--real-font-metrics") {
      result.options.realFontMetrics = true;
      continue;
    }
    if (!takesValue) {
      result.rest.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      result.error = arg + " needs a value";
      return result;
    }
    // The next argument is taken as the value even if it looks like an option, and the increment
    // keeps the loop from reading it again.
    const std::string& value = args[++i];
    if (arg == "--screenshot-dir") {
      if (value.empty()) {
        result.error = "--screenshot-dir needs a folder";
        return result;
      }
      result.options.dir = value;
    } else if (arg == "--screenshot-every") {
      if (!parseInt(value, result.options.every) || result.options.every < 1) {
        result.error = "--screenshot-every takes a whole number of frames >= 1, not '" + value + "'";
        return result;
      }
    } else {
      std::istringstream in(value);
      // getline yields an empty item between two commas, so "90,,180" is refused, but none after a
      // final comma, so "90," passes. Repeating the option adds to the list.
      for (std::string item; std::getline(in, item, ',');) {
        int64_t frame = 0;
        if (!parseInt(item, frame) || frame < 1) {
          result.error = "--screenshot-at takes frame numbers >= 1, not '" + item + "'";
          return result;
        }
        result.options.at.push_back(frame);
      }
      if (result.options.at.empty()) {
        result.error = "--screenshot-at needs at least one frame";
        return result;
      }
    }
  }
  return result;
}

std::string pictureUsage() {
  return "  --screenshot-at FRAME[,FRAME...]  write a picture of these frames (frame-NNNNNN.png)\n"
         "  --screenshot-every N              write a picture of every Nth frame\n"
         "  --screenshot-dir DIR              folder of the pictures (default: the writable folder)\n"
         "  --real-font-metrics               lay labels out with the font's own metrics\n"
         "  script command: WHEN screenshot NAME writes NAME.png of that frame\n"
         "  log lines: picture PATH (written), picture failed PATH\n";
}

}  // namespace host
