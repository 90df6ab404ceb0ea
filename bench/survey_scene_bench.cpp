// The survey scene on the engine stand-in over the sample pack: one whole frame of a full 50-slot area
// (3 molds, 5 creatures being harvested, the info panel and the controls, the recorded draw), and
// entering the scene after a week away (area load, artwork, creature nodes, the replay).
#include <benchmark/benchmark.h>

#include "bench/AreaMix.h"

#include <filesystem>
#include <memory>

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "model/MorvilSlot.h"
#include "model/MorvilStates.h"
#include "model/SurveyArea.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/os/SeedSource.h"
#include "survey/SurveyScene.h"

namespace {

using namespace GameObject;

constexpr uint32_t kBenchArea = 98;  // 50 slots, not in the area list
constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kStart = 1682910000;  // 2023-05-01 12:00 in Tokyo

class Bed {
 public:
  Bed() : clock_(kStart * 1000000), seeds_(7) {
    engine::FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
    dir_ = std::filesystem::temp_directory_path() / "glimmer_survey_scene_bench";
    std::filesystem::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    os::setClock(&clock_);
    os::setSeedSource(&seeds_);
  }
  ~Bed() {
    engine::Director::getInstance()->reset();
    os::setSeedSource(nullptr);
    os::setClock(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // A fresh director and view, and a game state in the bench area with its tutorials behind it.
  static void resetGame() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::createWithFrameSize("bench", engine::Size(1080, 1920));
    view->setDesignResolutionSize(640, 1137.7778f, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    EventQueue::getInstance()->finishEvent();
    EventQueue::getInstance()->removeAllEvents();
    GameState* game = GameState::getInstance();
    game->initialize();
    game->surveyAreaId = kBenchArea;
    game->getSurveyAreaStateCreateIfNotExist(kBenchArea)->visits = 1;
    for (flagtype::CommonFlag flag : {1, 17, 18, 19, 20, 22, 23, 30, 42, 43, 44, 50, 53}) game->setCommonFlag(flag);
  }

  // Runs a new survey scene and steps until its weather report has gone and nothing is queued.
  static SurveyScene* enter() {
    SurveyScene* scene = SurveyScene::create();
    engine::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 1200 && scene->getState() != SurveyScene::Normal; ++i) frame();
    EventQueue::getInstance()->finishEvent();
    EventQueue::getInstance()->removeAllEvents();
    return scene;
  }

  static void frame() { engine::Director::getInstance()->mainLoop(kFrame); }

  os::ManualClock& clock() { return clock_; }

 private:
  std::filesystem::path dir_;
  os::ManualClock clock_;
  os::FixedSeedSource seeds_;
};

// 50 slots in mixed states, 3 molds, and 5 adults tapped.
void fillArea(SurveyArea& area) {
  benchmix::fillMixedSlots(area);
  int flights = 0;
  for (size_t i = 0; i < area.getSlots().size() && flights < 5; ++i) {
    MorvilSlot& slot = *area.getSlots()[i];
    if (slot.getMorvilState() != kStateAdult) continue;
    slot.tap();
    ++flights;
  }
}

void BM_SurveySceneFrameFullArea(benchmark::State& state) {
  Bed bed;
  Bed::resetGame();
  SurveyScene* scene = Bed::enter();
  SurveyArea& area = scene->getModel()->getSurveyArea();
  fillArea(area);
  engine::Director* director = engine::Director::getInstance();
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 40) {
      // Harvests end within a second or so: refill so every frame measures the same mix.
      state.PauseTiming();
      EventQueue::getInstance()->finishEvent();
      EventQueue::getInstance()->removeAllEvents();
      fillArea(area);
      frames = 0;
      state.ResumeTiming();
    }
    bed.clock().advanceMicros(16667);
    director->mainLoop(kFrame);
    benchmark::DoNotOptimize(director->getRenderer()->getLastFrameRecords().data());
  }
}
BENCHMARK(BM_SurveySceneFrameFullArea)->Unit(benchmark::kMicrosecond);

// Entering after a week away: set-up, the first frame with the replay, and the weather report's start.
void BM_EnterSurveySceneAfterAWeek(benchmark::State& state) {
  Bed bed;
  Bed::resetGame();
  SurveyScene* first = Bed::enter();
  fillArea(first->getModel()->getSurveyArea());
  first->getModel()->getSurveyArea().saveMorvilStates();
  const auto savedMorvils = GameState::getInstance()->morvilStates;
  const auto savedFood = GameState::getInstance()->foodProperties;
  for (auto _ : state) {
    state.PauseTiming();
    Bed::resetGame();
    GameState* game = GameState::getInstance();
    game->morvilStates = savedMorvils;
    game->foodProperties = savedFood;
    game->lastUpdateDate = bed.clock().nowMicros() / 1000000 - 7 * 24 * 3600;
    state.ResumeTiming();
    SurveyScene* scene = SurveyScene::create();
    engine::Director::getInstance()->runWithScene(scene);
    Bed::frame();
    benchmark::DoNotOptimize(scene->getState());
  }
}
BENCHMARK(BM_EnterSurveySceneAfterAWeek)->Unit(benchmark::kMillisecond);

}  // namespace
