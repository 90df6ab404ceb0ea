// One frame of 300 animation nodes of 10 sprites each: the player evaluates, the node applies the
// records to its sprites (cells, positions, rotation, opacity). Goal: under 1 ms a frame.

#include "platform/engine/Engine.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "toolkit/AnimationSpriteNode.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kNodes = 300;
constexpr int kSprites = 10;

SharedBytes tenSpriteFile() {
  animtest::Animation animation{"normal", 1, 121, {}};
  for (int sprite = 0; sprite < kSprites; ++sprite) {
    const float v = static_cast<float>(sprite);
    animtest::Part part;
    part.tracks.emplace();
    // The first and last keys are equal, so the loop closes without a jump: sprite 3 goes from 3
    // to 43 and back to 3.
    part.tracks->push_back(animtest::floatTrack(AttributeKind::X, {0, 60, 120}, {v, v + 40, v}));
    part.tracks->push_back(animtest::floatTrack(AttributeKind::Y, {0, 60, 120}, {v, v - 20, v}));
    part.tracks->push_back(animtest::floatTrack(AttributeKind::Rotation, {0, 120}, {0, 360}));
    part.tracks->push_back(animtest::floatTrack(AttributeKind::Opacity, {0, 60, 120}, {1, 0.5f, 1}));
    part.tracks->push_back(animtest::ubyteTrack(AttributeKind::Cell, {0, 40, 80}, {0, 1, 2}));
    animation.parts.push_back(part);
  }
  return animtest::build(animtest::spriteFile(kSprites, 3, {animation}));
}

void BM_AnimationNodesFrame(benchmark::State& state) {
  engine::FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
  // The file is built once and the same bytes are handed to all the nodes.
  const SharedBytes data = tenSpriteFile();
  std::vector<AnimationSpriteNode*> nodes;
  for (int i = 0; i < kNodes; ++i) {
    // The level-up directory holds a "sheet.png".
    auto* node = AnimationSpriteNode::create(data, "gr/survey/anim/textanim/", "normal");
    // The nodes have no parent, so this reference keeps them alive once the pool is cleared; the
    // loop at the end gives it back.
    node->retain();
    nodes.push_back(node);
  }
  // Emptying the pool here keeps the leftovers of the setup out of the timed loop.
  engine::AutoreleasePool::getInstance()->clear();
  for (auto _ : state) {
    // Calling update directly leaves the scheduler and the drawing out of the measurement.
    for (auto* node : nodes) node->update(1.0f / 60);
    benchmark::ClobberMemory();
  }
  // One iteration counts as 300 * 10 = 3000 items, so the reported rate is sprites per second.
  state.SetItemsProcessed(state.iterations() * kNodes * kSprites);
  for (auto* node : nodes) node->release();
}
BENCHMARK(BM_AnimationNodesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
