// One frame of particle work: emission, ageing, removal, motion and quad building.

#include "platform/engine/Engine.h"
#include "toolkit/ParticleSystemQuad.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A busy emitter of `capacity` particles that stays full: every particle that dies is replaced.
qfglib::mod::ParticleSystemQuad* makeBusyEmitter(int capacity) {
  auto* e = qfglib::mod::ParticleSystemQuad::createWithTotalParticles(capacity);
  // This reference belongs to the caller; runFrames gives it back after its loop.
  e->retain();
  e->setTextureWithRect(nullptr, engine::Rect(0, 0, 16, 16));
  e->setPositionType(qfglib::mod::ParticleSystem::PositionType::FREE);
  e->setDuration(qfglib::mod::ParticleSystem::DURATION_INFINITY);
  // Lives last 0.75 to 1.25 s, so a full emitter of 100 loses about 100 particles a second. A rate
  // of 200 a second outpaces that and keeps it at capacity.
  e->setEmissionRate(static_cast<float>(capacity) * 2.0f);
  e->setLife(1.0f);
  e->setLifeVar(0.25f);
  e->setPosVar(engine::Vec2(40, 40));
  e->setSpeed(60.0f);
  e->setSpeedVar(20.0f);
  e->setAngle(90.0f);
  e->setAngleVar(180.0f);
  e->setGravity(engine::Vec2(0, -100));
  e->setTangentialAccelVar(10.0f);
  e->setStartSize(1.0f);
  e->setStartSizeVar(0.5f);
  e->setEndSize(0.2f);
  e->setStartSpinVar(90.0f);
  e->setEndSpin(90.0f);
  e->setStartColor(engine::Color4F(1, 0.8f, 0.4f, 1));
  e->setStartColorVar(engine::Color4F(0, 0.1f, 0.2f, 0));
  e->setEndColor(engine::Color4F(1, 0.5f, 0.2f, 0));
  e->setOpacityModifyRGB(true);
  // 120 steps make two seconds, longer than the longest life of 1.25 s, so the measured frames
  // start with a mix of ages instead of one fresh generation.
  for (int i = 0; i < 120; ++i) e->update(kFrame);
  return e;
}

void runFrames(benchmark::State& state, int emitters, int capacity) {
  std::vector<qfglib::mod::ParticleSystemQuad*> all;
  for (int i = 0; i < emitters; ++i) all.push_back(makeBusyEmitter(capacity));
  int64_t particles = 0;
  for (auto _ : state) {
    for (auto* e : all) {
      e->update(kFrame);
      // Counted after every update, so the sum covers all emitters over all frames; ten full
      // emitters of 100 add 1000 a frame.
      particles += e->getParticleCount();
    }
    benchmark::DoNotOptimize(all.front()->getQuads());
  }
  state.counters["particles/frame"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
  // Seconds per particle; shown in ns.
  state.counters["per_particle"] =
      benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Google Benchmark may call this function several times while it settles the iteration count, so
  // each call gives up its own emitters.
  for (auto* e : all) e->release();
  engine::AutoreleasePool::getInstance()->clear();
}

// The goal: 10 emitters of 100 particles each within 0.3 ms a frame.
void BM_TenEmittersOfAHundred(benchmark::State& state) { runFrames(state, 10, 100); }
BENCHMARK(BM_TenEmittersOfAHundred)->Unit(benchmark::kMicrosecond);

// The same 1000 particles as the ten emitters together, so the difference between the two results
// shows the cost of each extra emitter.
void BM_OneEmitterOfAThousand(benchmark::State& state) { runFrames(state, 1, 1000); }
BENCHMARK(BM_OneEmitterOfAThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
