// glimmer-host: the desktop program that drives the game frame by frame.

#include "host/HostOptions.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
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

  // The window stand-in with the requested frame; the app's start-up picks the design resolution.
  auto* director = engine::Director::getInstance();
  engine::GLView* view = engine::GLView::createWithFrameSize(
      "glimmerHollow", engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
  if (!view) {
    std::fprintf(stderr, "glimmer-host: bad frame size %dx%d\n", options.frameWidth, options.frameHeight);
    return 2;
  }
  director->setOpenGLView(view);

  const int64_t frames = options.frameCount(5.0);
  const float dt = static_cast<float>(options.dt);
  int64_t ran = 0;
  for (; ran < frames && !director->isEnded(); ++ran) director->mainLoop(dt);
  if (options.verbosity > 0) {
    const bool sceneRan = !director->getSceneSwitches().empty();
    std::printf("glimmer-host: ran %lld frames (%.2f s of game time) on %s with a %dx%d frame; %s\n",
                static_cast<long long>(ran), static_cast<double>(ran) * options.dt, options.assets.c_str(),
                options.frameWidth, options.frameHeight,
                sceneRan ? "scenes ran" : "no scene runs yet (the application start-up is not built)");
  }
  return 0;
}
