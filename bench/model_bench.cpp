// The gameplay model on the headless test bed: one frame of a full area, and the worst-case replay.
#include <benchmark/benchmark.h>

#include "bench/AreaMix.h"

#include <filesystem>

#include "data/GameState.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "platform/engine/FileUtils.h"
#include "tests/model/ModelTestBed.h"

namespace {

using namespace GameObject;

constexpr uint32_t kBenchArea = 98;  // 50 slots
constexpr float kFrame = 1.0f / 60.0f;

class Files {
 public:
  Files() {
    engine::FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
    dir_ = std::filesystem::temp_directory_path() / "glimmer_model_bench";
    std::filesystem::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
  }
  ~Files() { std::filesystem::remove_all(dir_); }

 private:
  std::filesystem::path dir_;
};

// 50 slots in mixed states (sprouts, adults, sowers and mutating kinds, dried), 3 molds, 5 flights.
void fillArea(modeltest::ModelTestBed& bed) {
  SurveyArea& area = bed.area();
  benchmix::fillMixedSlots(area);
  int flights = 0;
  for (size_t i = 0; i < area.getSlots().size() && flights < 5; ++i) {
    MorvilSlot& slot = *area.getSlots()[i];
    if (slot.getMorvilState() != kStateAdult) continue;
    slot.tap();
    static_cast<modeltest::FakeAnimationNode*>(slot.getMorvil()->getNode())->finishAnimation();
    slot.update(0.0f, 0.0f, 0.0f, false);
    static_cast<modeltest::FakeAnimationNode*>(slot.getMorvil()->getNode())->finishAnimation();
    slot.update(0.0f, kFrame, 0.0f, false);
    ++flights;
  }
}

void setCounters(benchmark::State& state, double slotUpdatesPerIteration) {
  // Seconds per slot update (printed with its SI prefix, "n" for nanoseconds).
  state.counters["per_slot_update"] =
      benchmark::Counter(slotUpdatesPerIteration * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One model frame of a full area (the model's update only; animations do not advance).
void BM_ModelFrameFullArea(benchmark::State& state) {
  Files files;
  modeltest::ModelTestBed bed;
  bed.open(kBenchArea);
  fillArea(bed);
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 30) {
      // Flights land within a second: refill so every frame measures the same mix.
      state.PauseTiming();
      fillArea(bed);
      frames = 0;
      state.ResumeTiming();
    }
    SurveyArea::setAutosaveAccumulator(0.0f);
    bed.clock.advanceMicros(16667);
    bed.model->update(kFrame);
  }
  setCounters(state, static_cast<double>(bed.area().getSlots().size()));
}
BENCHMARK(BM_ModelFrameFullArea)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The replay of a long absence on resume: 10,000 chunks over 50 slots with an observer attached.
void BM_ReplayWorstCase(benchmark::State& state) {
  const bool withFood = state.range(0) != 0;
  Files files;
  modeltest::ModelTestBed bed;
  bed.open(kBenchArea);
  for (auto _ : state) {
    state.PauseTiming();
    fillArea(bed);
    GameState::getInstance()->foodProperties = {withFood ? 43200.0f : 0.0f, 3};
    bed.area().update(0.0f);
    bed.away(withFood ? 10000.0 : 600000.0);
    state.ResumeTiming();
    bed.model->update(kFrame);
  }
  setCounters(state, 10001.0 * static_cast<double>(bed.area().getSlots().size()));
}
BENCHMARK(BM_ReplayWorstCase)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
