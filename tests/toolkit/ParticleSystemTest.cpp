// The emitter's simulation: random draws, emission counting, motion, per-particle rules, removal
// and life cycle.

#include "platform/os/Rand.h"
#include "tests/toolkit/ParticleTestSupport.h"
#include "toolkit/ParticleRandom.h"
#include "toolkit/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using particletest::EmitterTest;
using particletest::kFrame;
using qfglib::mod::ParticleRandom;
using qfglib::mod::ParticleSystem;

// Steps emitters by hand and compares their particle arrays with values worked out from the
// settings. Expected random values come from a separate stream started at seed 0 and consumed in
// the emitter's order, so adding, dropping or moving a draw breaks the tests. Particles enter
// through addParticles() or through emission inside update(), and update() also moves, ages and
// removes them. Unless a test sets a rate, its emitter adds nothing by itself, which leaves the
// particles under test undisturbed.
std::vector<float> streamFromZero(int n) {
  ParticleRandom random(0);
  std::vector<float> r(n);
  for (auto& v : r) v = random.next();
  return r;
}

class ParticleSystemTest : public EmitterTest {};

// Two particles at 19 draws each use 38. The first 34 go property by property, so r[0] and r[1]
// are the two lives: 1 + 0.5 x -0.99993896 = 0.50003 for particle 0. The last four alternate angle
// and speed. The angle takes its draw even though it comes out as exactly 0.
TEST_F(ParticleSystemTest, DrawsEachPropertyForAllNewParticlesThenInterleavesAngleAndSpeed) {
  auto* e = makeEmitter();
  e->setLife(1.0f);
  e->setLifeVar(0.5f);
  e->setSpeed(100.0f);
  e->setSpeedVar(20.0f);
  e->setEndSize(0.0f);  // drawn: 19 draws a particle
  e->addParticles(2);
  const auto r = streamFromZero(38);
  const auto& p = e->getParticleData();
  EXPECT_EQ(p.timeToLive[0], 1.0f + 0.5f * r[0]);
  EXPECT_EQ(p.timeToLive[1], 1.0f + 0.5f * r[1]);
  // Angle 0: the speed is all x. Particle 0 takes draws 34 (angle) and 35 (speed), particle 1 36 and 37.
  EXPECT_EQ(p.dirX[0], 100.0f + 20.0f * r[35]);
  EXPECT_EQ(p.dirX[1], 100.0f + 20.0f * r[37]);
  EXPECT_EQ(p.dirY[0], 0.0f);
}

// Leaving out the end size saves one draw a particle, so 36 are used and the angle and speed pairs
// move up by two, from 34 to 32. Particle 0 then takes its speed from draw 33 and particle 1 from
// draw 35.
TEST_F(ParticleSystemTest, EndSizeMinusOneConsumesNoDraws) {
  auto* e = makeEmitter();
  e->setSpeed(100.0f);
  e->setSpeedVar(20.0f);
  e->addParticles(2);
  const auto r = streamFromZero(36);
  EXPECT_EQ(e->getParticleData().dirX[0], 100.0f + 20.0f * r[33]);
  EXPECT_EQ(e->getParticleData().dirX[1], 100.0f + 20.0f * r[35]);
}

// One particle is due every 1/30 s, which is two frames, so 600 frames give 300. The life of 100 s
// outlasts the 10 s of the run, so the change in the count is the number of births.
TEST_F(ParticleSystemTest, RateThirtyAtSixtyFramesEmitsEveryOtherFrame) {
  auto* e = makeEmitter(1000);
  e->setLife(100.0f);
  e->setEmissionRate(30.0f);
  std::vector<int> perFrame;
  for (int frame = 0; frame < 600; ++frame) {
    const int before = e->getParticleCount();
    e->update(kFrame);
    perFrame.push_back(e->getParticleCount() - before);
  }
  EXPECT_EQ((std::vector<int>{perFrame.begin(), perFrame.begin() + 4}), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(e->getParticleCount(), 300);
}

TEST_F(ParticleSystemTest, EmissionStopsAtTheLimitAndTheCounterWaitsWhileFull) {
  auto* e = makeEmitter(5);
  e->setLife(100.0f);
  e->setEmissionRate(60.0f);
  for (int frame = 0; frame < 5; ++frame) e->update(kFrame);
  ASSERT_EQ(e->getParticleCount(), 5);
  EXPECT_TRUE(e->isFull());
  // A counter that kept growing while the emitter is full would release a burst as soon as a slot
  // came free.
  const float counter = e->getEmissionCounter();
  for (int frame = 0; frame < 30; ++frame) e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 5);
  EXPECT_EQ(e->getEmissionCounter(), counter);
}

// The scaled limit is cut to a whole number and then held to the storage: 10 x 0.25 = 2.5 allows
// 2, and 10 x 3 = 30 allows 10. The factor 1e12 gives a product no int can hold, so it must be
// limited before it is converted.
TEST_F(ParticleSystemTest, CountFactorScalesTheLimitButNeverBeyondTheStorage) {
  const struct {
    float factor;
    int most;  // of a capacity of 10
  } cases[] = {{1.0f, 10}, {0.5f, 5}, {0.25f, 2}, {0.0f, 0}, {3.0f, 10}, {1e12f, 10}};
  for (const auto& c : cases) {
    auto* e = makeEmitter(10);
    e->setLife(100.0f);
    e->setEmissionRate(600.0f);
    ParticleSystem::setTotalParticleCountFactor(c.factor);
    for (int frame = 0; frame < 10; ++frame) e->update(kFrame);
    // The factor is static and acts on all emitters, so it goes back to 1 before the check.
    ParticleSystem::setTotalParticleCountFactor(1.0f);
    EXPECT_EQ(e->getParticleCount(), c.most) << c.factor;
  }
}

TEST_F(ParticleSystemTest, AStoredTotalAboveTheStorageEmitsOnlyWhatFits) {
  // The base class's total only stores the value.
  auto* base = ParticleSystem::createWithTotalParticles(4);
  ASSERT_NE(base, nullptr);
  base->setLife(100.0f);
  base->setEmissionRate(600.0f);
  base->setTotalParticles(40);
  // Ten frames at 600 a second would make 100 particles, so the four slots of storage are what
  // stops emission, not the stored total of 40.
  for (int frame = 0; frame < 10; ++frame) base->update(kFrame);
  EXPECT_EQ(base->getParticleCount(), 4);
}

TEST_F(ParticleSystemTest, HalfSecondAtRateTenEmitsEverySixthFrameAndStopsInFrameThirty) {
  auto* e = makeEmitter(100);
  e->setLife(100.0f);
  e->setEmissionRate(10.0f);
  e->setDuration(0.5f);
  std::vector<int> emittingFrames;
  int stoppedIn = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    const int before = e->getParticleCount();
    const bool wasActive = e->isActive();
    e->update(kFrame);
    if (e->getParticleCount() > before) emittingFrames.push_back(frame);
    if (wasActive && !e->isActive()) stoppedIn = frame;
  }
  // One particle every 0.1 s is one every sixth frame. Frame 30 both emits and stops, so emission
  // has to come before the duration check within an update.
  EXPECT_EQ(emittingFrames, (std::vector<int>{6, 12, 18, 24, 30}));
  EXPECT_EQ(stoppedIn, 30);  // 30 × float(1/60) = 0.500000179 > 0.5
  // Stopping sets the elapsed time to the duration itself, which removes the small overshoot.
  EXPECT_EQ(e->getElapsed(), 0.5f);
}

// The run lasts a full second against a duration of 0.1 s. Elapsed time advances with emission, so
// an emitter without a rate does not run out.
TEST_F(ParticleSystemTest, RateZeroNeverCountsElapsedTime) {
  auto* e = makeEmitter();
  e->setDuration(0.1f);
  for (int frame = 0; frame < 60; ++frame) e->update(kFrame);
  EXPECT_TRUE(e->isActive());
  EXPECT_EQ(e->getElapsed(), 0.0f);
}

// Each step changes the velocity first and then moves by the new velocity, so gravity adds up as 1
// + 2 + ... + k = k(k + 1) / 2 steps. With k = 45 the height is 37.5 - 8.625 = 28.875; moving
// before accelerating would give 29.25. The flip changes the sign of the position but not of the
// stored velocity.
TEST_F(ParticleSystemTest, GravityMotionFollowsSemiImplicitEulerInClosedForm) {
  for (const int flip : {1, -1}) {
    SCOPED_TRACE(flip);
    auto* e = makeEmitter();
    e->setGravity(engine::Vec2(0.0f, -30.0f));
    e->setSpeed(50.0f);
    e->setAngle(90.0f);
    e->setYCoordFlipped(flip);
    e->addParticles(1);
    const auto& p = e->getParticleData();
    const float v0 = p.dirY[0];
    const int k = 45;
    for (int i = 0; i < k; ++i) e->update(kFrame);
    const double dt = kFrame;
    EXPECT_NEAR(p.dirY[0], v0 + k * -30.0 * dt, 1e-3);
    EXPECT_NEAR(p.y[0], flip * (k * v0 * dt + -30.0 * dt * dt * k * (k + 1) / 2.0), 1e-3);
  }
}

TEST_F(ParticleSystemTest, RadialAndTangentialAccelerationPointAwayFromAndAroundTheOrigin) {
  auto* e = makeEmitter();
  e->setRadialAccel(60.0f);
  e->setTangentialAccel(120.0f);
  e->addParticles(1);  // at the origin: no radial direction
  // The source position is read at birth, so the particle already added stays at the origin.
  e->setSourcePosition(engine::Vec2(10.0f, 0.0f));
  e->addParticles(1);
  e->update(kFrame);
  const auto& p = e->getParticleData();
  EXPECT_EQ(p.dirX[0], 0.0f);
  EXPECT_EQ(p.dirY[0], 0.0f);
  EXPECT_EQ(p.x[0], 0.0f);
  // From (10, 0) the outward direction is (1, 0) and the tangential one (0, 1), a quarter turn
  // anticlockwise. One frame adds 60 / 60 = 1 to x and 120 / 60 = 2 to y.
  EXPECT_FLOAT_EQ(p.dirX[1], 60.0f * kFrame);
  EXPECT_FLOAT_EQ(p.dirY[1], 120.0f * kFrame);
}

// An end radius of -1 keeps the start radius. With 40 the radius changes by (40 - 100) / 10 = -6 a
// second, so it is 94 after one second. The angle advances on its own, 90 degrees in the same
// time.
TEST_F(ParticleSystemTest, RadiusModeCirclesTheOriginWhileTheRadiusMovesToTheEndRadius) {
  const struct {
    float endRadius;
    int flip;
    float radiusAfterOneSecond;  // of a life of 10 s, from 100
  } cases[] = {{-1.0f, 1, 100.0f}, {40.0f, 1, 94.0f}, {-1.0f, -1, 100.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "end radius " << c.endRadius << " flip " << c.flip);
    auto* e = makeEmitter();
    e->setEmitterMode(ParticleSystem::Mode::RADIUS);
    e->setStartRadius(100.0f);
    e->setEndRadius(c.endRadius);
    e->setRotatePerSecond(90.0f);
    e->setAngle(0.0f);
    e->setYCoordFlipped(c.flip);
    e->addParticles(1);
    for (int i = 0; i < 60; ++i) e->update(kFrame);
    const auto& p = e->getParticleData();
    EXPECT_NEAR(p.radius[0], c.radiusAfterOneSecond, 1e-3);
    // A quarter turn: x = -cos(angle) r, y = -sin(angle) r flip.
    EXPECT_NEAR(p.x[0], 0.0, 1e-3);
    EXPECT_NEAR(p.y[0], -c.radiusAfterOneSecond * c.flip, 1e-3);
  }
}

// One seed per emission step, also when the step adds no particle, and none while paused.
TEST_F(ParticleSystemTest, EveryEmissionStepTakesOneSeed) {
  int seeds = 0;
  // Replaces the random source for this test and counts how often it is asked.
  const os::ScopedRand counting([&] { return ++seeds; });
  auto* e = makeEmitter();
  e->setEmissionRate(30.0f);
  for (int i = 0; i < 4; ++i) e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 2);
  EXPECT_EQ(seeds, 4);
  e->pauseEmissions();
  e->update(kFrame);
  EXPECT_EQ(seeds, 4);
  // Resumed before stopping, so the unchanged count below is due to the stop and not to the pause.
  e->resumeEmissions();
  e->stop();
  e->update(kFrame);
  EXPECT_EQ(seeds, 4);  // inactive: no emission step
}

struct ParticleRule {
  const char* what;
  float endSize;
  float endSpin;
  bool rotationIsDir;
  float angle;
  float expectedSize;      // after one second
  float expectedRotation;  // after one second
};

// The size runs from 2 to its end over a life of 2 s. An end size of -5 counts as 0, which leaves
// 1 after one second. The end spin is not divided by the life, so 90 gives 90 degrees after a
// second, not 45. A rotation that follows the direction is measured clockwise from up: 90 minus
// the angle.
TEST_F(ParticleSystemTest, PerParticleRules) {
  const ParticleRule rules[] = {
      {"end size -1 keeps the start size", -1.0f, 0.0f, false, 0.0f, 2.0f, 0.0f},
      {"another negative end size aims at nothing", -5.0f, 0.0f, false, 0.0f, 1.0f, 0.0f},
      {"end spin is a rate in degrees per second", -1.0f, 90.0f, false, 0.0f, 2.0f, 90.0f},
      {"rotation follows an upward direction", -1.0f, 0.0f, true, 90.0f, 2.0f, 0.0f},
      {"rotation follows a rightward direction", -1.0f, 0.0f, true, 0.0f, 2.0f, 90.0f},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.what);
    auto* e = makeEmitter();
    e->setLife(2.0f);
    e->setStartSize(2.0f);
    e->setEndSize(rule.endSize);
    e->setEndSpin(rule.endSpin);
    e->setRotationIsDir(rule.rotationIsDir);
    e->setAngle(rule.angle);
    e->setSpeed(10.0f);
    e->addParticles(1);
    for (int i = 0; i < 60; ++i) e->update(kFrame);
    ASSERT_EQ(e->getParticleCount(), 1);
    EXPECT_NEAR(e->getParticleData().size[0], rule.expectedSize, 1e-4);
    EXPECT_NEAR(e->getParticleData().rotation[0], rule.expectedRotation, 1e-3);
  }
}

// Limits apply before the rates are computed: red runs from 1, not 1.5, to 0, and alpha from 1 to
// 0, not -2, so both change by -1 a second. Without this the colour would reach its end too early
// or too late.
TEST_F(ParticleSystemTest, ColoursAreClampedAtBirthAndReachTheEndColourAtTheEndOfLife) {
  auto* e = makeEmitter();
  e->setLife(1.0f);
  e->setStartColor(engine::Color4F(1.5f, 0.5f, 0.0f, 1.0f));
  e->setEndColor(engine::Color4F(0.0f, 0.5f, 1.0f, -2.0f));
  e->setStartSize(1.0f);
  e->setEndSize(3.0f);
  e->addParticles(1);
  const auto& p = e->getParticleData();
  EXPECT_EQ(p.r[0], 1.0f);
  EXPECT_EQ(p.dr[0], -1.0f);
  EXPECT_EQ(p.da[0], -1.0f);
  for (int i = 0; i < 59; ++i) e->update(kFrame);
  ASSERT_EQ(e->getParticleCount(), 1);
  EXPECT_NEAR(p.r[0], 1.0f / 60.0f, 1e-4);
  EXPECT_NEAR(p.g[0], 0.5f, 1e-6);
  EXPECT_NEAR(p.b[0], 59.0f / 60.0f, 1e-4);
  EXPECT_NEAR(p.a[0], 1.0f / 60.0f, 1e-4);
  EXPECT_NEAR(p.size[0], 3.0f - 2.0f / 60.0f, 1e-4);
  // Sixty float steps need not add up to exactly one second, so a second update makes sure the
  // life has run out.
  e->update(kFrame);
  e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 0);
}

// Lives: > 0 alive, 0 dead on the next update.
struct RemovalCase {
  std::vector<float> lives;
  std::vector<float> survivors;  // remaining lives after one update of dt 0.5, in slot order
};

// A dead slot is filled with the last particle, which must then be checked itself. In {5, 0, 7,
// 0}, slot 1 first receives the dead slot 3 and then the 7. In {0, 5, 0, 7}, the 7 lands in slot
// 0, ahead of the 5, so slot order is not kept.
TEST_F(ParticleSystemTest, RemovalKeepsEveryLiveParticle) {
  const RemovalCase cases[] = {
      {{5, 6, 0}, {4.5f, 5.5f}},    {{5, 0, 0}, {4.5f}},          {{0, 6}, {5.5f}}, {{0, 0}, {}},
      {{5, 0, 7, 0}, {4.5f, 6.5f}}, {{0, 5, 0, 7}, {6.5f, 4.5f}},
  };
  for (const auto& c : cases) {
    auto* e = makeEmitter();
    for (const float life : c.lives) {
      // The life is read at birth, so setting it before each single add gives slot i the i-th
      // life.
      e->setLife(life);
      e->addParticles(1);
    }
    e->update(0.5f);
    std::vector<float> left(e->getParticleData().timeToLive, e->getParticleData().timeToLive + e->getParticleCount());
    EXPECT_EQ(left, c.survivors) << "from " << ::testing::PrintToString(c.lives);
  }
}

TEST_F(ParticleSystemTest, StartKillsTheOldParticlesOnTheNextUpdate) {
  auto* e = makeEmitter();
  e->addParticles(3);
  e->stop();
  EXPECT_FALSE(e->isActive());
  e->start();
  EXPECT_TRUE(e->isActive());
  EXPECT_EQ(e->getElapsed(), 0.0f);
  // start() marks the old particles as finished but leaves them counted; the removal pass of the
  // next update takes them out.
  EXPECT_EQ(e->getParticleCount(), 3);
  e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 0);
}

// Stopping ends emission, not the particles: the live one goes on ageing, while the cleared
// counter leaves no part of an interval for a later start.
TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndSetsElapsedToTheDuration) {
  auto* e = makeEmitter();
  e->setDuration(2.0f);
  e->setEmissionRate(60.0f);
  e->update(kFrame);
  ASSERT_EQ(e->getParticleCount(), 1);
  e->stop();
  EXPECT_EQ(e->getElapsed(), 2.0f);
  EXPECT_EQ(e->getEmissionCounter(), 0.0f);
  e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 1);
}

TEST_F(ParticleSystemTest, PauseDrainsTheCounterWithoutAddingParticles) {
  auto* e = makeEmitter();
  e->setEmissionRate(60.0f);
  e->pauseEmissions();
  EXPECT_TRUE(e->isPaused());
  for (int i = 0; i < 10; ++i) e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 0);
  // While paused the counter still gives up its whole intervals without creating particles, so
  // less than one is left and resuming does not release ten at once.
  EXPECT_LT(e->getEmissionCounter(), 1.0f / 60.0f);
  e->resumeEmissions();
  e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 1);  // nothing was saved up
}

// Removal needs a pass that starts with particles and ends with none, so an emitter that has not
// emitted yet stays in the scene. A life of 0.02 s survives the first frame with about 0.0033 s
// left and ends in the second, and the emitter goes although it is still active.
TEST_F(ParticleSystemTest, AutoRemoveFiresWhenAPassTakesTheCountToZeroEvenWhileActive) {
  auto* parent = makeNode();
  auto* e = makeEmitter();
  e->setAutoRemoveOnFinish(true);
  parent->addChild(e);
  e->update(kFrame);  // no particle yet: nothing to finish
  EXPECT_EQ(e->getParent(), parent);

  e->setLife(0.02f);
  e->addParticles(1);
  e->update(kFrame);
  EXPECT_EQ(e->getParent(), parent);
  e->update(kFrame);
  EXPECT_TRUE(e->isActive());
  EXPECT_EQ(e->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, AParticleBornDeadIsRemovedInItsFirstUpdate) {
  auto* e = makeEmitter();
  e->setLife(0.0f);
  e->setLifeVar(0.0f);
  e->addParticles(1);
  e->update(kFrame);
  EXPECT_EQ(e->getParticleCount(), 0);
}

// Priority 1 makes the emitter update after nodes at priority 0. Entering adds exactly one
// reference and leaving gives it back; a reference kept after onExit() would hold the emitter in
// memory.
TEST_F(ParticleSystemTest, EnteringTheStageSchedulesAtPriorityOneAndListsTheEmitter) {
  auto* e = makeEmitter();
  const auto before = ParticleSystem::getAllParticleSystems().size();
  const unsigned refs = e->getReferenceCount();
  e->onEnter();
  EXPECT_TRUE(e->isUpdateScheduled());
  EXPECT_EQ(e->getScheduler()->getUpdatePriority(e), ParticleSystem::UPDATE_PRIORITY);
  ASSERT_EQ(ParticleSystem::getAllParticleSystems().size(), before + 1);
  EXPECT_EQ(ParticleSystem::getAllParticleSystems().back(), e);
  EXPECT_EQ(e->getReferenceCount(), refs + 1);
  e->onExit();
  EXPECT_FALSE(e->isUpdateScheduled());
  EXPECT_EQ(ParticleSystem::getAllParticleSystems().size(), before);
  EXPECT_EQ(e->getReferenceCount(), refs);
}

// Effects that set only some properties depend on these values, and changing one alters how they
// look. Storage for all 150 particles is already allocated on creation, and the emitter is active
// at once, before a texture is set.
TEST_F(ParticleSystemTest, InitDefaults) {
  auto* e = qfglib::mod::ParticleSystemQuad::create();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getTotalParticles(), 150);
  EXPECT_EQ(e->getAllocatedParticles(), 150);
  EXPECT_TRUE(e->isActive());
  EXPECT_EQ(e->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_FALSE(e->isBlendAdditive());
  EXPECT_EQ(e->getPositionType(), ParticleSystem::PositionType::FREE);
  EXPECT_EQ(e->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
  EXPECT_FALSE(e->isAutoRemoveOnFinish());
  EXPECT_EQ(e->getYCoordFlipped(), 1);
  EXPECT_EQ(e->getTexture(), nullptr);
  EXPECT_EQ(e->getDescription(), "<ParticleSystemQuad | Tag = -1, Total Particles = 150>");
}

}  // namespace
