// glimmer-host: the desktop program that drives the game frame by frame and prints what it observes.

#include "backup/BackupWiring.h"
#include "data/GameState.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/InputScript.h"
#include "host/Monkey.h"
#include "host/PictureOptions.h"
#include "library/LibraryWiring.h"
#include "survey/SurveyScene.h"
#include "survey/SurveyWiring.h"

#include <cstdio>
#include <string>
#include <vector>

// Exit codes: 2 when options, script or start-up fail, 1 when a run fails, 0 otherwise; a monkey
// run supplies its own status. Picture options are parsed first because their parser passes on the
// arguments that the host's parser must see. The script is loaded and checked against the options
// before a runner exists, so such mistakes are reported without starting the game.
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
  // Help comes after both error checks, so a parse error wins over it.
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
  // This runs without a script file too, with an empty script.
  if (const std::string problem = host::checkScriptAgainstOptions(options, script); !problem.empty()) {
    std::fprintf(stderr, "glimmer-host: %s: %s\n", options.script.c_str(), problem.c_str());
    return 2;
  }

  installSurveyScenes();
  installBackupScreens();
  installLibraryScreens();
  host::HostRunner runner(options);
  runner.setPictures(pictures.options);
  runner.setEcho(options.verbosity > 0);
  // The frame count is read from the script, so it must be taken before the next line moves the
  // script into the runner.
  const int64_t frames = *options.frameCount(script);
  runner.setScript(std::move(script));
  if (!runner.start()) {
    std::fprintf(stderr, "glimmer-host: %s\n", runner.error().c_str());
    return 2;
  }
  // The count is looked up after start() has succeeded; zero prints nothing.
  if (const uint64_t count = GameState::getInstance()->serializeCount; count > 0 && options.verbosity > 0) {
    std::printf("glimmer-host: resumed from save count %llu\n", static_cast<unsigned long long>(count));
  }
  if (options.monkey) {
    // runMonkey drives the frames itself, so this branch returns without reaching run() and
    // finish() below.
    const int status = host::runMonkey(runner, *options.monkey, frames, SurveyScene::createScene);
    if (status == 0 && options.verbosity > 0) {
      std::printf("glimmer-host: monkey run ended on %s\n", runner.runningSceneName().c_str());
    }
    return status;
  }
  runner.run(frames);
  runner.finish();
  // Checked after finish(), so a failure recorded by either call turns into exit code 1.
  if (!runner.failure().empty()) {
    std::fprintf(stderr, "glimmer-host: %s\n", runner.failure().c_str());
    return 1;
  }
  if (options.verbosity > 0) {
    std::printf("glimmer-host: ran %lld frames (%.3f s of game time) on %s, writable %s; running scene %s\n",
                static_cast<long long>(runner.frame()), runner.seconds(), options.assets.c_str(),
                options.writable.c_str(), runner.runningSceneName().c_str());
  }
  return 0;
}
