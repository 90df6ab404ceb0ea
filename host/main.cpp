// glimmer-host: the desktop program that drives the game frame by frame.

#include "host/HostOptions.h"
#include "platform/engine/FileUtils.h"
#include "platform/java/JavaVm.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const host::ParseResult parsed = host::parseHostOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "glimmer-host: %s\n", parsed.error.c_str());
    return 2;
  }
  const host::HostOptions& options = parsed.options;
  if (options.help) {
    std::fputs(host::hostUsage().c_str(), stdout);
    return 0;
  }

  // The host app's Java side: without it every host call gives its neutral answer.
  if (!javahost::startJvm()) std::fprintf(stderr, "glimmer-host: no JVM; host calls give neutral answers\n");

  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(options.assets);
  files->setWritablePath(options.writable);
  if (!files->isFileExist("gd/rk.bin")) {
    std::fprintf(stderr, "glimmer-host: no asset pack at %s (gd/rk.bin missing)\n", options.assets.c_str());
    return 1;
  }

  const int64_t frames = options.frameCount(5.0);
  double gameTime = 0;
  for (int64_t i = 0; i < frames; ++i) gameTime += options.dt;
  if (options.verbosity > 0) {
    std::printf("glimmer-host: ran %lld frames (%.2f s of game time) on %s; no scene runs yet\n",
                static_cast<long long>(frames), gameTime, options.assets.c_str());
  }
  return 0;
}
