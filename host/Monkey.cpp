#include "host/Monkey.h"

#include "host/HostRunner.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Ref.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace host {
namespace {

constexpr int BackKey = 6;
constexpr int SwipeId = 1;

// Resident memory of this process in bytes; 0 when unknown.
size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int failed(const std::string& why) {
  std::fprintf(stderr, "glimmer-host: monkey: %s\n", why.c_str());
  return 1;
}

}  // namespace

Monkey::Monkey(HostRunner& runner, uint32_t seed) : runner_(runner), random_(seed) {
  const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (view) {
    width_ = view->getDesignResolutionSize().width;
    height_ = view->getDesignResolutionSize().height;
  }
}

void Monkey::step() {
  if (swipeFrames_ > 0) {
    x_ += stepX_;
    y_ += stepY_;
    if (--swipeFrames_ > 0) {
      runner_.touchMove(SwipeId, x_, y_);
    } else {
      runner_.touchUp(SwipeId, x_, y_);
    }
  } else if (backgroundFrames_ > 0) {
    if (--backgroundFrames_ == 0) runner_.foreground();
  } else if (std::uniform_int_distribution<int>(0, 19)(random_) == 0) {
    startAction();  // about three a second at 60 frames a second
  }
  runner_.step();
}

void Monkey::startAction() {
  std::uniform_real_distribution<float> across(0, width_), up(0, height_);
  const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
  const std::vector<engine::EditBox*>& boxes = engine::EditBox::getLiveBoxes();
  if (!boxes.empty() && pick < 30) {
    // The keyboard: letters of either width, some deleted again, and return now and then.
    static const char* const letters[] = {"a", "Z", "7", " ", "\xe3\x81\x82", "\xe6\xa3\xae", "\xf0\x9f\x8d\x84"};
    if (pick < 10) {
      boxes.back()->backspace(std::uniform_int_distribution<size_t>(1, 30)(random_));
    } else {
      std::string text;
      for (int n = std::uniform_int_distribution<int>(1, 4)(random_); n > 0; --n) {
        text += letters[std::uniform_int_distribution<size_t>(0, std::size(letters) - 1)(random_)];
      }
      runner_.type(text);
    }
    if (pick < 5 || pick >= 25) runner_.pressReturn();
  } else if (pick < 40) {
    // A widget on the screen, so the buttons lead on to the other scenes.
    const std::vector<std::pair<float, float>> points = runner_.widgetPoints();
    if (points.empty()) return runner_.tap(across(random_), up(random_));
    const auto& [x, y] = points[std::uniform_int_distribution<size_t>(0, points.size() - 1)(random_)];
    runner_.tap(x, y);
  } else if (pick < 75) {
    runner_.tap(across(random_), up(random_));
  } else if (pick < 90) {
    x_ = across(random_);
    y_ = up(random_);
    swipeFrames_ = std::uniform_int_distribution<int>(2, 20)(random_);
    stepX_ = (across(random_) - x_) / static_cast<float>(swipeFrames_);
    stepY_ = (up(random_) - y_) / static_cast<float>(swipeFrames_);
    runner_.touchDown(SwipeId, x_, y_);
  } else if (pick < 99) {
    // On the title the back key asks to quit, and a stray tap on yes would end the run.
    if (runner_.runningSceneName() != "TitleScene") runner_.key(BackKey);
  } else {
    backgroundFrames_ = std::uniform_int_distribution<int>(1, 600)(random_);
    runner_.background();
  }
}

void Monkey::stop() {
  if (swipeFrames_ > 0) {
    swipeFrames_ = 0;
    runner_.touchUp(SwipeId, x_, y_);
  }
  if (backgroundFrames_ > 0) {
    backgroundFrames_ = 0;
    runner_.foreground();
  }
}

int runMonkey(HostRunner& runner, uint32_t seed, int64_t frames, const std::function<engine::Scene*()>& surveyScene) {
  constexpr int64_t TrimEvery = 600;
  // Growth allowed from the first tenth to the end: saved-game and cache tables settle in the first.
  constexpr double Growth = 1.25;
  constexpr size_t SlackObjects = 500;
  constexpr size_t SlackBytes = size_t{32} << 20;
  Monkey monkey(runner, seed);
  // The live objects change with the scene shown: the peaks of the first and the last tenth compare.
  const int64_t tenth = std::max<int64_t>(1, frames / 10);
  size_t objectsFirst = 0, objectsLast = 0, bytesFirst = 0;
  // Figures of each hour of game time, on stderr: the resident memory is no part of a repeatable log.
  size_t objectsHour = 0;
  int hours = 0;
  for (int64_t i = 1; i <= frames; ++i) {
    monkey.step();
    if (!runner.failure().empty()) return failed(runner.failure());
    if (runner.isEnded()) return failed("the game ended at frame " + std::to_string(runner.frame()));
    if (i % TrimEvery == 0) runner.dropSeenLogs();
    const size_t live = engine::Ref::liveCount();
    if (i <= tenth) {
      objectsFirst = std::max(objectsFirst, live);
      if (i == tenth) bytesFirst = residentBytes();
    } else if (i > frames - tenth) {
      objectsLast = std::max(objectsLast, live);
    }
    objectsHour = std::max(objectsHour, live);
    if (runner.seconds() >= 3600.0 * (hours + 1)) {
      std::fprintf(stderr,
                   "glimmer-host: monkey hour %d: live objects %zu, at most %zu in the hour; resident %.1f MB\n",
                   ++hours, live, objectsHour, static_cast<double>(residentBytes()) / (1 << 20));
      objectsHour = 0;
    }
  }
  monkey.stop();
  const double played = runner.seconds();

  // No input from here on: whatever the monkey left queued must let the survey scene go.
  const double dt = runner.seconds() / static_cast<double>(std::max<int64_t>(1, runner.frame()));
  const auto framesFor = [dt](double seconds) { return static_cast<int64_t>(seconds / dt) + 1; };
  runner.run(framesFor(5));
  engine::Director::getInstance()->replaceScene(surveyScene());
  if (!runner.runUntil([&] { return runner.runningSceneName() == "SurveyScene"; }, framesFor(10))) {
    return failed("the survey scene did not start (running: " + runner.runningSceneName() + ")");
  }
  const double entered = runner.seconds();
  const bool left = runner.runUntil(
      [&] {
        // A dialog left open takes the back key first: press it again every second.
        const double since = runner.seconds() - entered;
        if (static_cast<int64_t>(since / dt) % framesFor(1) == 0) runner.key(BackKey);
        return runner.runningSceneName() != "SurveyScene";
      },
      framesFor(30));
  if (!left) return failed("the survey scene did not leave within 30 s of the back key");
  runner.dropSeenLogs();

  objectsLast = std::max(objectsLast, engine::Ref::liveCount());
  const size_t bytes = residentBytes();
  std::fprintf(stderr,
               "glimmer-host: monkey seed %u: %.0f s of game time in %lld frames; survey scene left %.2f s after "
               "the first back key; live objects at most %zu in the first tenth, %zu in the last; resident %.1f MB "
               "after the first tenth, %.1f MB at the end\n",
               seed, played, static_cast<long long>(runner.frame()), runner.seconds() - entered, objectsFirst,
               objectsLast, static_cast<double>(bytesFirst) / (1 << 20), static_cast<double>(bytes) / (1 << 20));
  if (static_cast<double>(objectsLast) > static_cast<double>(objectsFirst) * Growth + SlackObjects) {
    return failed("live engine objects grew from " + std::to_string(objectsFirst) + " to " +
                  std::to_string(objectsLast));
  }
  if (bytesFirst && static_cast<double>(bytes) > static_cast<double>(bytesFirst) * Growth + SlackBytes) {
    return failed("resident memory grew from " + std::to_string(bytesFirst) + " to " + std::to_string(bytes) +
                  " bytes");
  }
  return 0;
}

}  // namespace host
