// Evaluating animation frames: one file of 60 sprites, each driven by 10 interpolated float tracks.

#include "tests/toolkit/AnimationFileBuilder.h"
#include "toolkit/AnimationSpritePlayer.h"

#include <benchmark/benchmark.h>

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
  // Seconds per node-attribute; the goal is 300 such frames in 0.5 ms (about 2.8 ns each).
  state.counters["per_node_attribute"] =
      benchmark::Counter(static_cast<double>(kNodes * kTracksPerNode),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimationFrameLinear(benchmark::State& state) { evaluateFrames(state, InterpolationKind::Linear); }
void BM_AnimationFrameHermite(benchmark::State& state) { evaluateFrames(state, InterpolationKind::Hermite); }
void BM_AnimationFrameBezier(benchmark::State& state) { evaluateFrames(state, InterpolationKind::Bezier); }
BENCHMARK(BM_AnimationFrameLinear);
BENCHMARK(BM_AnimationFrameHermite);
BENCHMARK(BM_AnimationFrameBezier);

}  // namespace
