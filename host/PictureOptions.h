#pragma once
// The desktop host's picture options, taken out of the command line before the other options:
//   --screenshot-at FRAME[,FRAME...]  pictures of these frames (1 is the first)
//   --screenshot-every N              a picture of every Nth frame
//   --screenshot-dir DIR              where they go (default: the writable folder)
//   --real-font-metrics               labels lay out with the font's own metrics
// Pictures are PNG files named by frame number ("frame-000090.png"); the frame loop draws pixels only
// for the frames asked for.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct PictureOptions {
  std::vector<int64_t> at;
  int64_t every = 0;
  std::string dir;
  bool realFontMetrics = false;

  bool wants(int64_t frame) const;
  static std::string fileNameFor(int64_t frame);
};

struct PictureParse {
  PictureOptions options;
  std::vector<std::string> rest;  // every other argument, in order
  std::string error;              // empty on success
};

PictureParse takePictureOptions(const std::vector<std::string>& args);
std::string pictureUsage();

}  // namespace host
