#pragma once
// How one area update turns the wall-clock time since the last update into simulation steps. A short
// gap is one ordinary step; a longer one (an absence, a frame hitch) is replayed in catch-up chunks,
// then one ordinary step of 0 s follows so the frame's animations still advance.

namespace TimeReplay {

inline constexpr float SingleStepLimit = 0.1f;       // below this, one ordinary step
inline constexpr int MaxChunks = 10000;              // time left after these is dropped
inline constexpr float RestEpsilon = 1.1920929e-7f;  // 2^-23: the replay is done below this
inline constexpr float ChunkWithoutFood = 60.0f;

// Calls step(seconds, catchUp) for every step of an update of `elapsed` seconds (never negative).
// chunkLimit() gives the longest chunk and is asked again before every chunk, so a chunk that runs the
// food out changes the length of the next one.
template <class ChunkLimit, class Step>
void run(float elapsed, ChunkLimit&& chunkLimit, Step&& step) {
  if (elapsed < SingleStepLimit) {
    step(elapsed, false);
    return;
  }
  float rest = elapsed;
  for (int i = 0; i < MaxChunks; ++i) {
    const float limit = chunkLimit();
    const float chunk = rest < limit ? rest : limit;
    step(chunk, true);
    rest = rest - chunk > 0.0f ? rest - chunk : 0.0f;
    if (rest < RestEpsilon) break;
  }
  step(0.0f, false);
}

}  // namespace TimeReplay
