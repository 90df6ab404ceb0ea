#pragma once
// Emitters for tests: made, retained for the test's length and released with the autorelease pool.

#include "platform/engine/Engine.h"
#include "platform/os/Rand.h"
#include "toolkit/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <vector>

namespace particletest {

constexpr float kFrame = 1.0f / 60.0f;

class EmitterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto* e : held_) e->release();
    held_.clear();
    engine::AutoreleasePool::getInstance()->clear();
  }

  // A quad emitter that emits nothing until told: rate 0, every variance 0, gravity mode, grouped.
  qfglib::mod::ParticleSystemQuad* makeEmitter(int capacity = 10) {
    auto* e = qfglib::mod::ParticleSystemQuad::createWithTotalParticles(capacity);
    EXPECT_NE(e, nullptr);
    e->retain();
    held_.push_back(e);
    e->setPositionType(qfglib::mod::ParticleSystem::PositionType::GROUPED);
    e->setDuration(qfglib::mod::ParticleSystem::DURATION_INFINITY);
    e->setLife(10.0f);
    e->setEndSize(qfglib::mod::ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    e->setStartSize(1.0f);
    e->setStartColor(engine::Color4F(1, 1, 1, 1));
    e->setEndColor(engine::Color4F(1, 1, 1, 1));
    return e;
  }

  engine::Node* makeNode() {
    auto* n = engine::Node::create();
    n->retain();
    held_.push_back(n);
    return n;
  }

  // Every batch of particles starts from seed 0.
  os::ScopedRand zeroSeed_{[] { return 0; }};

 private:
  std::vector<engine::Ref*> held_;
};

}  // namespace particletest
