// Evaluating animation frames: one file of 60 sprites, each driven by 10 interpolated float tracks.
// One player evaluated again and again (everything stays in the first-level cache), and one frame
// of 300 players (goal: 0.5 ms linear, 0.8 ms hermite), where what a frame reads comes from the outer
// caches.

#include "tests/toolkit/AnimationFileBuilder.h"
#include "toolkit/AnimationSpritePlayer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kNodes = 60;
constexpr int kTracksPerNode = 10;

SharedBytes sixtyNodeFile(InterpolationKind interp) {
  constexpr AttributeKind kinds[kTracksPerNode] = {
      AttributeKind::X,       AttributeKind::Y,       AttributeKind::Rotation,      AttributeKind::ScaleX,
      AttributeKind::ScaleY,  AttributeKind::Opacity, AttributeKind::AnchorAdjustX, AttributeKind::AnchorAdjustY,
      AttributeKind::OffsetX, AttributeKind::OffsetY};
  animtest::Animation animation{"normal", 1, 121, {}};
  for (int node = 0; node < kNodes; ++node) {
    animtest::Part part;
    part.tracks.emplace();
    for (const auto kind : kinds) {
      const float v = static_cast<float>(node);
      part.tracks->push_back(animtest::floatTrack(kind, {0, 30, 60, 90, 120}, {v, v + 1, v - 1, v + 2, v}, interp));
    }
    animation.parts.push_back(part);
  }
  return animtest::build(animtest::spriteFile(kNodes, 1, {animation}));
}

void evaluateFrames(benchmark::State& state, InterpolationKind interp) {
  AnimationSpritePlayer player(sixtyNodeFile(interp));
  AnimationSpritePlayer::SpriteParams records;
  player.initSpriteParams(records);
  player.setAnimation("normal", records);
  for (auto _ : state) {
    player.updateForce(records, 1.0f / 60);
    benchmark::DoNotOptimize(records.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kNodes * kTracksPerNode);
  // Seconds per node-attribute (300 frames in 0.5 ms is about 2.8 ns each).
  state.counters["per_node_attribute"] =
      benchmark::Counter(static_cast<double>(kNodes * kTracksPerNode),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame of 300 animations, each its own player of the same file.
void evaluateManyFrames(benchmark::State& state, InterpolationKind interp) {
  constexpr int kAnimations = 300;
  const SharedBytes file = sixtyNodeFile(interp);
  std::vector<AnimationSpritePlayer> players;
  std::vector<AnimationSpritePlayer::SpriteParams> records(kAnimations);
  players.reserve(kAnimations);
  for (int i = 0; i < kAnimations; ++i) {
    players.emplace_back(file);
    players.back().initSpriteParams(records[i]);
    players.back().setAnimation("normal", records[i]);
    // Spread the animations over the loop, as independent nodes would be.
    players.back().updateForce(records[i], static_cast<float>(i % 120) / 30);
  }
  for (auto _ : state) {
    for (int i = 0; i < kAnimations; ++i) players[i].updateForce(records[i], 1.0f / 60);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kAnimations * kNodes * kTracksPerNode);
}

void BM_AnimationFrameLinear(benchmark::State& state) { evaluateFrames(state, InterpolationKind::Linear); }
void BM_AnimationFrameHermite(benchmark::State& state) { evaluateFrames(state, InterpolationKind::Hermite); }
void BM_AnimationFrameBezier(benchmark::State& state) { evaluateFrames(state, InterpolationKind::Bezier); }
BENCHMARK(BM_AnimationFrameLinear);
BENCHMARK(BM_AnimationFrameHermite);
BENCHMARK(BM_AnimationFrameBezier);
void BM_Animation300FramesLinear(benchmark::State& state) { evaluateManyFrames(state, InterpolationKind::Linear); }
void BM_Animation300FramesHermite(benchmark::State& state) { evaluateManyFrames(state, InterpolationKind::Hermite); }
BENCHMARK(BM_Animation300FramesLinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animation300FramesHermite)->Unit(benchmark::kMicrosecond);

}  // namespace
