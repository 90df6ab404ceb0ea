// The map and the shelves on the engine stand-in over the sample pack: one frame of the map scene with
// a marker for every listed area while two fingers pinch, and entering the shelf scene with every award
// of every listed area (build, set-up and the first frame).
#include <benchmark/benchmark.h>

#include "data/GameState.h"
#include "data/SurveyAreaListData.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "scenes/MapScene.h"
#include "scenes/MapView.h"
#include "scenes/SceneFactory.h"
#include "scenes/ShelfScene.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets up the shared engine and game singletons for one benchmark and tears them down again.
// Declare it first in the benchmark, so that it outlives every use of the scene.
class Bed {
 public:
  Bed() {
    engine::FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
    dir_ = std::filesystem::temp_directory_path() / "glimmer_room_map_shelf_bench";
    std::filesystem::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    engine::Director* director = engine::Director::getInstance();
    // The director is shared by the whole process, so it is reset before this benchmark's view
    // goes in.
    director->reset();
    view_ = engine::GLView::createWithFrameSize("bench", engine::Size(1080, 1920));
    // 1080 / 640 is a scale of 1.6875, and 1920 / 1.6875 is 1137.7778, so the design size fills
    // the frame with the same scale on both axes.
    view_->setDesignResolutionSize(640, 1137.7778f, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view_);

    // Every listed area with a record and both awards; tutorials behind the player.
    GameState* game = GameState::getInstance();
    // Comes before the records and flags below, which are set on the initialized state.
    game->initialize();
    for (uint32_t id : SurveyAreaListData::getInstance()->getSurveyAreaIds()) {
      game->getSurveyAreaStateCreateIfNotExist(id)->flags |= SurveyAreaState::Medal | SurveyAreaState::Trophy;
    }
    for (flagtype::CommonFlag flag :
         {MapScene::MapTutorialFlag, ShelfScene::ShelfTutorialFlag, ShelfScene::ExtraShelfTutorialFlag}) {
      game->setCommonFlag(flag);
    }
  }
  ~Bed() {
    // The reset comes before the folder goes, so the scene is dropped while its writable folder
    // still exists.
    engine::Director::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }

  // Steps by a fixed time, however long the frame really took.
  static void frame() { engine::Director::getInstance()->mainLoop(kFrame); }
  engine::GLView* view() const { return view_; }

 private:
  std::filesystem::path dir_;
  engine::GLView* view_ = nullptr;
};

void BM_MapFrameDuringPinch(benchmark::State& state) {
  Bed bed;
  MapScene* map = MapScene::create(nullptr);
  if (!map || !map->getMapView()) {
    state.SkipWithError("no map");
    return;
  }
  engine::Director::getInstance()->runWithScene(map);
  // One frame runs before the touches, so they arrive once the scene has started.
  Bed::frame();
  // The fingers start 120 apart, around x = 320.
  bed.view()->touchBegan(0, engine::Vec2(260, 560));
  bed.view()->touchBegan(1, engine::Vec2(380, 560));
  Bed::frame();
  const float minZoom = map->getMapView()->getZoomScale();
  float maxZoom = minZoom;
  float spread = 0;
  float step = 2;
  for (auto _ : state) {
    spread += step;
    // The step flips one move past either limit, so spread swings between -2 and 122. The gap is
    // 120 + 2 * spread, from 116 to 364, and stays positive, so the fingers never cross.
    if (spread > 120 || spread < 0) step = -step;
    bed.view()->touchMoved(0, engine::Vec2(260 - spread, 560));
    bed.view()->touchMoved(1, engine::Vec2(380 + spread, 560));
    Bed::frame();
    maxZoom = std::max(maxZoom, map->getMapView()->getZoomScale());
  }
  bed.view()->touchEnded(0, engine::Vec2(260 - spread, 560));
  bed.view()->touchEnded(1, engine::Vec2(380 + spread, 560));
  state.counters["markers"] = static_cast<double>(map->getMapView()->getMarkers().size());
  // A value above 1 shows that the pinch really zoomed the map.
  state.counters["zoomed"] = maxZoom / minZoom;
}

void BM_EnterShelfWithEveryAward(benchmark::State& state) {
  Bed bed;
  engine::Director* director = engine::Director::getInstance();
  // A first shelf is entered outside the timing, so every timed pass replaces a running scene.
  director->runWithScene(createSceneOf<ShelfScene>());
  Bed::frame();
  size_t awards = 0;
  for (auto _ : state) {
    engine::Scene* shelf = createSceneOf<ShelfScene>();
    if (!shelf) {
      state.SkipWithError("no shelf");
      return;
    }
    director->replaceScene(shelf);
    Bed::frame();
    // Read after the frame that enters the scene. The factory returns the base type, and the cast
    // relies on it having built a ShelfScene.
    awards = static_cast<ShelfScene*>(shelf)->getUiTable().idToUi.size();
  }
  state.counters["widgets"] = static_cast<double>(awards);
}

BENCHMARK(BM_MapFrameDuringPinch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterShelfWithEveryAward)->Unit(benchmark::kMillisecond);

}  // namespace
