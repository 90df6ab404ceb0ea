// Emitters in a running scene: updated after the priority-0 nodes, drawn once a frame, and able to
// remove themselves from inside their own update.

#include "platform/engine/Engine.h"
#include "platform/os/Rand.h"
#include "toolkit/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qfglib::mod::ParticleSystem;
using qfglib::mod::ParticleSystemQuad;

// Runs an emitter and a plain node in a real scene and has both write to one log, which shows the
// order of their updates within a frame. The director drives everything through tick(): updates
// fill the log and the emitter's quads, then the renderer's records show what was drawn. After
// stop(), further ticks let the last particles die and the emitter leave the scene.
class OrderProbe : public engine::Node {
 public:
  OrderProbe() = default;
  void onEnter() override {
    Node::onEnter();
    scheduleUpdate();
  }
  void update(float) override { log->push_back("node"); }
  // Owned by the test; it must be set before the scene runs, because update() writes through it.
  std::vector<std::string>* log = nullptr;
};

class LoggingEmitter : public ParticleSystemQuad {
 public:
  static LoggingEmitter* make(std::vector<std::string>* log) {
    auto* e = createEmitter<LoggingEmitter>(10);
    e->log_ = log;
    return e;
  }
  // Logs before calling the base, since the base update may take the emitter out of its parent and
  // no member should be touched after that.
  void update(float dt) override {
    log_->push_back("emitter");
    ParticleSystemQuad::update(dt);
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};

class ParticleFrameLoopTest : public ::testing::Test {
 protected:
  // The director is shared by the whole process, so the scene must not stay in it for the next
  // test.
  void TearDown() override { engine::Director::getInstance()->reset(); }
  os::ScopedRand zeroSeed_{[] { return 0; }};
};

TEST_F(ParticleFrameLoopTest, EmitterRunsAfterPriorityZeroDrawsEachFrameAndRemovesItself) {
  auto* director = engine::Director::getInstance();
  std::vector<std::string> log;
  auto* scene = engine::Scene::create();
  auto* emitter = LoggingEmitter::make(&log);
  emitter->setTextureWithRect(nullptr, engine::Rect(0, 0, 4, 4));
  emitter->setDuration(ParticleSystem::DURATION_INFINITY);
  emitter->setEmissionRate(60.0f);
  emitter->setLife(0.05f);
  emitter->setStartSize(1.0f);
  emitter->setAutoRemoveOnFinish(true);
  scene->addChild(emitter);  // registered before the node, still updated after it
  auto* probe = engine::createAutoreleased<OrderProbe>();
  probe->log = &log;
  scene->addChild(probe);
  director->runWithScene(scene);
  director->tick();
  // Drops what the first tick logged, so the next check sees the entries of exactly one frame.
  log.clear();

  director->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"node", "emitter"}));
  const auto& all = ParticleSystem::getAllParticleSystems();
  EXPECT_NE(std::find(all.begin(), all.end(), emitter), all.end());

  const int live = emitter->getParticleCount();
  ASSERT_GT(live, 0);
  const auto& records = director->getRenderer()->getLastFrameRecords();
  const auto quads = std::count_if(records.begin(), records.end(), [](const engine::RenderRecord& r) {
    return r.type == engine::RenderCommand::Type::QUAD;
  });
  EXPECT_EQ(quads, 1);

  emitter->stop();
  // The particles live 0.05 s, and ten ticks give the last of them time to run out.
  for (int i = 0; i < 10; ++i) director->tick();
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the probe is left
  // The emitter may be destroyed by now, so its pointer is just compared, not followed. The
  // reference all still shows the current list.
  EXPECT_EQ(std::find(all.begin(), all.end(), emitter), all.end());
}

}  // namespace
