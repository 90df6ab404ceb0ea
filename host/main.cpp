// glimmer-host: the desktop program that drives the game frame by frame and prints what it observes.

#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/InputScript.h"
#include "host/PictureOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const host::PictureParse pictures = host::takePictureOptions(args);
  if (!pictures.error.empty()) {
    std::fprintf(stderr, "glimmer-host: %s\n", pictures.error.c_str());
    return 2;
  }
  const host::ParseResult parsed = host::parseHostOptions(pictures.rest);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "glimmer-host: %s\n", parsed.error.c_str());
    return 2;
  }
  const host::HostOptions& options = parsed.options;
  if (options.help) {
    std::fputs(host::hostUsage().c_str(), stdout);
    std::fputs(host::pictureUsage().c_str(), stdout);
    return 0;
  }

  host::InputScript script;
  if (!options.script.empty()) {
    host::ScriptParseResult loaded = host::loadInputScript(options.script);
    if (!loaded.error.empty()) {
      std::fprintf(stderr, "glimmer-host: %s: %s\n", options.script.c_str(), loaded.error.c_str());
      return 2;
    }
    script = std::move(loaded.script);
  }

  host::HostRunner runner(options);
  runner.setPictures(pictures.options);
  runner.setEcho(options.verbosity > 0);
  // Without --frames or --seconds: five seconds, or one second past the script's last event.
  const int64_t frames = options.frameCount(std::max(5.0, script.lastSeconds(options.dt) + 1.0));
  runner.setScript(std::move(script));
  if (!runner.start()) {
    std::fprintf(stderr, "glimmer-host: %s\n", runner.error().c_str());
    return 1;
  }
  runner.run(frames);
  if (options.verbosity > 0) {
    std::printf("glimmer-host: ran %lld frames (%.3f s of game time) on %s, writable %s; running scene %s\n",
                static_cast<long long>(runner.frame()), runner.seconds(), options.assets.c_str(),
                options.writable.c_str(), runner.runningSceneName().c_str());
  }
  return 0;
}
