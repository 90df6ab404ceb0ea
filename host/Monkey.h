#pragma once
// Random input for long robustness runs: taps, swipes, back keys and trips to the background, drawn
// from one seeded generator so a run repeats. Drives a started HostRunner through its public input.

#include <cstdint>
#include <functional>
#include <random>

namespace engine {
class Scene;
}  // namespace engine

namespace host {

class HostRunner;

class Monkey {
 public:
  Monkey(HostRunner& runner, uint32_t seed);

  // Input for the next frame (if any), then the frame.
  void step();
  // Lifts a finger still down and comes back from the background: no input is left in flight.
  void stop();

 private:
  void startAction();

  HostRunner& runner_;
  std::mt19937 random_;
  float width_ = 0;
  float height_ = 0;
  // A swipe in progress: the frames left and the finger's position and step per frame.
  int swipeFrames_ = 0;
  float x_ = 0, y_ = 0, stepX_ = 0, stepY_ = 0;
  int backgroundFrames_ = 0;  // frames left in the background
};

// A monkey run of `frames` frames on a started runner, then its checks: input stops, the survey scene
// (made by `surveyScene`) is entered and must leave on the back key within 30 s of game time; the most
// live engine objects of the last tenth of the run, and the resident memory at the end, must stay within
// a bound of those of the first tenth. Prints its figures on stderr (each hour of game time and at the end),
// so stdout holds only the log, which repeats; 0 when every check held, else 1 with the reason on stderr.
int runMonkey(HostRunner& runner, uint32_t seed, int64_t frames, const std::function<engine::Scene*()>& surveyScene);

}  // namespace host
