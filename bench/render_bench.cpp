// One 1080 × 1920 frame drawn into pixels by the engine stand-in's CPU renderer: the notice scene as the
// desktop host runs it, and the award dialog open over it.

#include "dialogs/AwardDialog.h"
#include "host/HostRunner.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

host::HostRunner* game() {
  static host::HostRunner* runner = [] {
    char folder[] = "/tmp/glimmer-render-XXXXXX";
    host::HostOptions options;
    options.assets = GLIMMER_PACK_DIR;
    options.writable = std::string(mkdtemp(folder) ? folder : "/tmp") + "/";
    options.clock = 1682910000;
    options.tz = "Asia/Tokyo";
    auto* run = new host::HostRunner(options);
    if (!run->start()) return static_cast<host::HostRunner*>(nullptr);
    run->run(90);  // the notice scene, settled
    return run;
  }();
  return runner;
}

// Draws the running scene as it stands (no game time passes), as a frame does.
void drawFrames(benchmark::State& state) {
  engine::Canvas canvas(1080, 1920);
  engine::Director* director = engine::Director::getInstance();
  const engine::GLView* view = director->getOpenGLView();
  canvas.setPointMapping(engine::Vec2::ZERO, view->getScaleX(), view->getScaleY());
  engine::Renderer* renderer = director->getRenderer();
  state.SetLabel(game()->runningSceneName());
  for (auto _ : state) {
    renderer->setFrameCanvas(&canvas);
    director->getRunningScene()->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->setFrameCanvas(nullptr);
    benchmark::DoNotOptimize(canvas.getPixel(540, 960));
  }
}

void BM_NoticeSceneFrame(benchmark::State& state) {
  if (!game() || game()->runningSceneName() != "NoticeScene") {
    state.SkipWithError("the host did not reach the notice scene");
    return;
  }
  drawFrames(state);
}

// The award dialog opened over the notice scene, once for every run.
bool dialogOpen() {
  static const bool open = [] {
    if (!game() || !AwardDialog::show(AwardDialog::Trophy, 2, nullptr)) return false;
    game()->run(60);
    return game()->runningSceneName() == "NoticeScene";
  }();
  return open;
}

void BM_DialogOverTheNoticeFrame(benchmark::State& state) {
  if (!dialogOpen()) {
    state.SkipWithError("no award dialog over the notice scene");
    return;
  }
  drawFrames(state);
}

BENCHMARK(BM_NoticeSceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogOverTheNoticeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
