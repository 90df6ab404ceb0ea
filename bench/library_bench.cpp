// The collection book on the engine stand-in over the sample pack: one frame of a creature list being
// dragged with a full page of harvested cells (pictures loaded), and opening a creature detail up to
// its first frame (its picture arrives later, asynchronously).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/GameState.h"
#include "dialogs/DialogUtils.h"
#include "library/LibraryDetail.h"
#include "library/LibraryList.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/os/Clock.h"
#include "scenes/BaseScene.h"
#include "scenes/SceneFactory.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Adds nothing to BaseScene; it only gives createSceneOf a type to build.
class PlainScene : public BaseScene {};

// Sets up the process-wide state that the book needs (files, clock, director, game state) and
// takes it down again. Since that state is shared, only one Bed may exist at a time; each
// benchmark makes its own as a local.
class Bed {
 public:
  Bed() : clock_(1682910000LL * 1000000) {
    engine::FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
    dir_ = std::filesystem::temp_directory_path() / "glimmer_library_bench";
    std::filesystem::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    // The manual clock is installed before the game state is initialized, and nothing here
    // advances it, so time read through it stands still during a run.
    os::setClock(&clock_);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::createWithFrameSize("bench", engine::Size(1080, 1920));
    view->setDesignResolutionSize(640, 1137.7778f, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    GameState* game = GameState::getInstance();
    game->initialize();
    game->setCommonFlag(10);  // the book's first-time message seen
    game->surveyAreaId = 1;
    for (const uint32_t id : {100u, 200u, 1101u, 1102u, 1103u, 1104u}) {
      for (int i = 0; i < 3; ++i) game->harvest(id);
    }
    scene = dynamic_cast<BaseScene*>(createSceneOf<PlainScene>());
    director->runWithScene(scene);
    // One frame runs with the new scene before a benchmark shows a dialog on it.
    frame();
  }
  ~Bed() {
    // The scene goes first, while the game state and the clock are still in place. The clock
    // pointer has to be cleared here because `clock_` is destroyed with this object.
    engine::Director::getInstance()->reset();
    GameState::getInstance()->initialize();
    os::setClock(nullptr);
    std::filesystem::remove_all(dir_);
  }
  static void frame() { engine::Director::getInstance()->mainLoop(kFrame); }

  BaseScene* scene = nullptr;

 private:
  std::filesystem::path dir_;
  os::ManualClock clock_;
};

void BM_CreatureListDragFrame(benchmark::State& state) {
  Bed bed;
  LibraryList* list =
      LibraryList::create(1, false, std::make_shared<AnimationUiFactory::UiTable>(), MorvilDataUtils::Browse);
  if (!list || !DialogUtils::showAsModal(list)) {
    state.SkipWithError("no list");
    return;
  }
  for (int i = 0; i < 30; ++i) Bed::frame();  // idle, pictures in
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  const engine::Vec2 at = bed.scene->getScreenPos(SceneScreen::Center);
  // The touch stays down through the whole loop, so every iteration measures a list in the middle
  // of a drag.
  view->touchBegan(0, at);
  float dx = 0;
  for (auto _ : state) {
    // Offsets are taken from the starting point and do not add up: the first move goes to +20, the
    // next to -20, then +20 again, so the finger travels 40 units between frames after the first.
    dx = dx > 0 ? -20.0f : 20.0f;  // back and forth, below the swipe distance
    view->touchMoved(0, at + engine::Vec2(dx, 0));
    Bed::frame();
  }
  view->touchEnded(0, at);
}

void BM_OpenCreatureDetail(benchmark::State& state) {
  Bed bed;
  const std::vector<uint32_t> ids{100, 200, 1101, 1102, 1103, 1104};
  for (auto _ : state) {
    LibraryDetail* detail = LibraryDetail::create(1, ids, 1101, {});
    if (!detail || !DialogUtils::showAsModal(detail)) {
      state.SkipWithError("no detail");
      // SkipWithError does not leave the function by itself, so the return is needed to keep a
      // null detail from being used below.
      return;
    }
    Bed::frame();
    // Closing the detail and the frame after it are not timed, and they leave the scene without
    // the old detail before the next one opens.
    state.PauseTiming();
    detail->removeFromParent();
    Bed::frame();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_CreatureListDragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCreatureDetail)->Unit(benchmark::kMicrosecond);

}  // namespace
