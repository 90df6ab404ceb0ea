// One frame of a populated scene graph: actions, per-frame updates, keyed callbacks, drawing records.

#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class Ticker : public Node {
 public:
  float total = 0;
  void update(float dt) override { total += dt; }
};

struct SceneGraph {
  Scene* scene = nullptr;
  Texture2D* texture = nullptr;
  int nodes = 0;
};

// `nodeCount` nodes in groups of 50 under 40 layers (half of them sprites), `updates` of them scheduled
// at mixed priorities, `actions` of them running a long move.
SceneGraph buildSceneGraph(int nodeCount, int updates, int actions) {
  Director* director = Director::getInstance();
  // The director is shared by the whole process, so whatever an earlier run left in it is dropped
  // before the new view and scene go in.
  director->reset();
  GLView* view = GLView::createWithFrameSize("bench", Size(1080, 1920));
  view->setDesignResolutionSize(640, 1137.7778f, ResolutionPolicy::FIXED_WIDTH);
  director->setOpenGLView(view);
  SceneGraph graph;
  // The reference from `new` passes to the caller through the returned graph, and the caller has
  // to release it.
  graph.texture = new Texture2D();
  graph.texture->initWithSize(256, 256);
  graph.scene = Scene::create();
  director->runWithScene(graph.scene);
  const int priorities[] = {-200, 0, 0, 0, 1, 200, 300};
  // `made` starts at 1 because the scene itself counts as a node.
  int made = 1, scheduled = 0, moving = 0;
  Node* group = nullptr;
  while (made < nodeCount) {
    // A group counts as a node too. For 2000 nodes, the 1999 besides the scene make 39 full groups
    // of 51 and a 40th group with 9 children.
    if (!group || group->getChildrenCount() == 50) {
      group = Node::create();
      group->setPosition(static_cast<float>(made % 640), static_cast<float>(made % 1137));
      graph.scene->addChild(group, made % 3);
      ++made;
      continue;
    }
    Node* node;
    if (made % 2) {
      node = Sprite::createWithTexture(graph.texture, Rect(0, 0, 32, 32));
    } else {
      node = createAutoreleased<Ticker>();
    }
    node->setPosition(static_cast<float>(made % 97), static_cast<float>(made % 89));
    node->setRotation(static_cast<float>(made % 360));
    group->addChild(node, made % 5 - 2);
    // Multiples of 6 are even, so the nodes scheduled here are always Tickers and never sprites.
    if (scheduled < updates && made % 6 == 0) {
      node->scheduleUpdateWithPriority(priorities[scheduled % 7]);
      ++scheduled;
    }
    if (moving < actions && made % 19 == 0) {
      // The duration is in seconds and far longer than a run, so no move ends and the number of
      // running actions stays the same.
      node->runAction(MoveBy::create(1e7f, Vec2(100, 0)));
      ++moving;
    }
    ++made;
  }
  int delegate = 0;
  // Both callbacks share one target and differ by key. An interval of 0.016 s is shorter than a
  // 1/60 s frame, so the first is due every frame and the second about every sixth.
  director->getScheduler()->schedule([](float) {}, &delegate, 0.016f, false, "SoundManager");
  director->getScheduler()->schedule([](float) {}, &delegate, 0.1f, false, "AdManager");
  director->mainLoop(1.0f / 60.0f);  // the scene starts
  graph.nodes = made;
  return graph;
}

void BM_SceneGraphFrame(benchmark::State& state) {
  SceneGraph graph = buildSceneGraph(2000, 300, 100);
  Director* director = Director::getInstance();
  const auto entries = director->getScheduler()->getUpdateEntries().size();
  const auto actions = director->getActionManager()->getNumberOfRunningActions();
  for (auto _ : state) {
    director->mainLoop(1.0f / 60.0f);
    benchmark::DoNotOptimize(director->getRenderer()->getLastFrameRecords().data());
  }
  state.counters["nodes"] = graph.nodes;
  state.counters["updates"] = static_cast<double>(entries);
  state.counters["actions"] = static_cast<double>(actions);
  // The inverted rate is time divided by iterations times nodes: a frame of 200 microseconds over
  // 2000 nodes shows as 100 ns.
  state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * graph.nodes,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The reset lets go of the scene and its sprites before the creator's reference to their texture
  // is given up.
  director->reset();
  graph.texture->release();
}
BENCHMARK(BM_SceneGraphFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
