/*
 * Simulates an emitter's particles, which fill the front slots of its arrays without gaps. Each
 * update emits, ages, removes the dead and only then moves the rest, so the quad hook works on
 * live particles. Emission turns elapsed time into a whole number of particles and carries the
 * fraction over to later frames. New particles go in after the last live one, and removal fills
 * holes from that same end. The loops index the arrays unchecked, so initWithTotalParticles has to
 * succeed before the first update.
 */
#include "toolkit/ParticleSystem.h"

#include "platform/os/Rand.h"
#include "toolkit/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace qfglib::mod {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// Below this distance from the origin a particle has no radial direction.
constexpr float kMinRadialLength = 2e-37f;

// The raw pointers stay valid because onEnter retains an emitter before listing it and onExit
// erases it before releasing it.
std::vector<ParticleSystem*> gAllInstances;
float gTotalParticleCountFactor = 1.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Change per second that reaches `to` at the end of a life; a particle born dead never moves.
float perSecond(float from, float to, float life) { return life > 0.0f ? (to - from) / life : 0.0f; }

}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
  return createEmitter<ParticleSystem>(numberOfParticles);
}

const std::vector<ParticleSystem*>& ParticleSystem::getAllParticleSystems() { return gAllInstances; }

// Takes effect at each emitter's next emission. Particles above a lowered limit are not cut; they
// live out their lives.
void ParticleSystem::setTotalParticleCountFactor(float factor) { gTotalParticleCountFactor = factor; }

ParticleSystem::~ParticleSystem() {
  particleData_.release();
  if (texture_) texture_->release();
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
  totalParticles_ = numberOfParticles;
  particleData_.release();
  if (!particleData_.init(numberOfParticles)) return false;
  allocatedParticles_ = numberOfParticles;
  isActive_ = true;
  blendFunc_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  positionType_ = PositionType::FREE;
  emitterMode_ = Mode::GRAVITY;
  autoRemoveOnFinish_ = false;
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdateWithPriority(UPDATE_PRIORITY);
  retain();
  gAllInstances.push_back(this);
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
  auto it = std::find(gAllInstances.begin(), gAllInstances.end(), this);
  if (it != gAllInstances.end()) {
    gAllInstances.erase(it);
    // Balances the retain in onEnter, hence only for a listed emitter. It comes last because it
    // may drop the final reference.
    release();
  }
}

void ParticleSystem::setScaleX(float scaleX) { Node::setScaleX(scaleX); }
void ParticleSystem::setScaleY(float scaleY) { Node::setScaleY(scaleY); }
void ParticleSystem::setScale(float scale) { Node::setScale(scale); }
void ParticleSystem::setRotation(float rotation) { Node::setRotation(rotation); }

// A zero step ages nothing, but it still drops particles whose life is already 0, such as those
// left by resetSystem.
void ParticleSystem::updateWithNoTime() { update(0.0f); }

void ParticleSystem::start() { resetSystem(); }
void ParticleSystem::stop() { stopSystem(); }

void ParticleSystem::resetSystem() {
  isActive_ = true;
  elapsed_ = 0.0f;
  // The particles keep their slots until the removal pass, which runs after emission, so a full
  // emitter adds nothing in the first update after a reset.
  std::fill_n(particleData_.timeToLive, particleCount_, 0.0f);
}

void ParticleSystem::stopSystem() {
  isActive_ = false;
  elapsed_ = duration_;
  emitCounter_ = 0.0f;
}

bool ParticleSystem::isBlendAdditive() const {
  return blendFunc_.src == engine::GL_SRC_ALPHA && blendFunc_.dst == engine::GL_ONE;
}

void ParticleSystem::setBlendAdditive(bool additive) {
  if (additive) {
    blendFunc_ = engine::BlendFunc::ADDITIVE;
  } else if (texture_ && !texture_->hasPremultipliedAlpha()) {
    blendFunc_ = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
  } else {
    blendFunc_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  }
}

void ParticleSystem::setTexture(engine::Texture2D* texture) {
  // Setting the same texture again also leaves the blend function untouched.
  if (texture_ == texture) return;
  if (texture) texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const engine::BlendFunc& blendFunc) {
  if (blendFunc_.src == blendFunc.src && blendFunc_.dst == blendFunc.dst) return;
  blendFunc_ = blendFunc;
  updateBlendFunc();
}

void ParticleSystem::updateBlendFunc() {
  if (!texture_) return;
  opacityModifyRGB_ = false;
  const auto& premultiplied = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  // Any other blend function, additive included, is kept as set, with opacityModifyRGB_ false.
  if (blendFunc_.src == premultiplied.src && blendFunc_.dst == premultiplied.dst) {
    if (texture_->hasPremultipliedAlpha()) {
      opacityModifyRGB_ = true;
    } else {
      // Colours of a straight-alpha texture are not yet multiplied by alpha, so a source factor of
      // one would add them in full even where the texture is transparent.
      blendFunc_ = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
  }
}

void ParticleSystem::addParticles(int count) {
  if (paused_) return;
  // os::rand() is called once per unpaused call, even when count turns out to be 0.
  ParticleRandom random(static_cast<uint32_t>(os::rand()));
  // Never beyond the storage, whatever the stored total or the count factor say.
  count = std::clamp(count, 0, allocatedParticles_ - particleCount_);
  const int first = particleCount_;
  const int end = first + count;
  // The new slots hold stale or uninitialised values until the loops below fill them. Life is
  // drawn first because the per-second changes divide by it.
  particleCount_ = end;
  ParticleData& p = particleData_;

  // Each property is drawn for every new particle before the next property.
  for (int i = first; i < end; ++i) p.timeToLive[i] = std::max(0.0f, random.vary(life_, lifeVar_));
  for (int i = first; i < end; ++i) p.x[i] = random.vary(sourcePosition_.x, posVar_.x);
  for (int i = first; i < end; ++i) p.y[i] = random.vary(sourcePosition_.y, posVar_.y);

  float* const colors[] = {p.r, p.g, p.b, p.a};
  float* const deltas[] = {p.dr, p.dg, p.db, p.da};
  const float starts[] = {startColor_.r, startColor_.g, startColor_.b, startColor_.a};
  const float startVars[] = {startColorVar_.r, startColorVar_.g, startColorVar_.b, startColorVar_.a};
  const float ends[] = {endColor_.r, endColor_.g, endColor_.b, endColor_.a};
  const float endVars[] = {endColorVar_.r, endColorVar_.g, endColorVar_.b, endColorVar_.a};
  for (int c = 0; c < 4; ++c) {
    for (int i = first; i < end; ++i) colors[c][i] = clamp01(random.vary(starts[c], startVars[c]));
  }
  // The end colours wait in the delta arrays until every one is drawn.
  for (int c = 0; c < 4; ++c) {
    for (int i = first; i < end; ++i) deltas[c][i] = clamp01(random.vary(ends[c], endVars[c]));
  }
  for (int c = 0; c < 4; ++c) {
    // Turns the waiting end colour into a rate: red going from 1 to 0 over a life of 2 seconds
    // gives -0.5 per second.
    for (int i = first; i < end; ++i) deltas[c][i] = perSecond(colors[c][i], deltas[c][i], p.timeToLive[i]);
  }

  for (int i = first; i < end; ++i) p.size[i] = std::max(0.0f, random.vary(startSize_, startSizeVar_));
  // The marker is compared exactly. This branch draws no random numbers, so every later property
  // gets different values from the same seed than it would with an end size.
  if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
    std::fill(p.dSize + first, p.dSize + end, 0.0f);
  } else {
    for (int i = first; i < end; ++i) {
      const float endSize = std::max(0.0f, random.vary(endSize_, endSizeVar_));
      p.dSize[i] = perSecond(p.size[i], endSize, p.timeToLive[i]);
    }
  }

  for (int i = first; i < end; ++i) p.rotation[i] = random.vary(startSpin_, startSpinVar_);
  for (int i = first; i < end; ++i) p.dRotation[i] = random.vary(endSpin_, endSpinVar_);

  // Records where the emitter stood at birth, in world or parent coordinates; grouped particles
  // keep the default value. moveParticles does not change it.
  engine::Vec2 startPosition;
  if (positionType_ == PositionType::FREE) {
    startPosition = convertToWorldSpace(engine::Vec2::ZERO);
  } else if (positionType_ == PositionType::RELATIVE) {
    startPosition = getPosition();
  }
  std::fill(p.startX + first, p.startX + end, startPosition.x);
  std::fill(p.startY + first, p.startY + end, startPosition.y);

  // Only the arrays of the current mode are filled, so the mode has to stay the same while
  // particles are alive.
  if (emitterMode_ == Mode::RADIUS) {
    // The x and y drawn above last only until moveParticles, which recomputes them from angle and
    // radius.
    for (int i = first; i < end; ++i) p.radius[i] = random.vary(startRadius_, startRadiusVar_);
    for (int i = first; i < end; ++i) p.angle[i] = random.vary(angle_, angleVar_) * kDegreesToRadians;
    for (int i = first; i < end; ++i) {
      p.angularSpeed[i] = random.vary(rotatePerSecond_, rotatePerSecondVar_) * kDegreesToRadians;
    }
    if (endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS) {
      std::fill(p.dRadius + first, p.dRadius + end, 0.0f);
    } else {
      for (int i = first; i < end; ++i) {
        p.dRadius[i] = perSecond(p.radius[i], random.vary(endRadius_, endRadiusVar_), p.timeToLive[i]);
      }
    }
  } else {
    for (int i = first; i < end; ++i) p.radialAccel[i] = random.vary(radialAccel_, radialAccelVar_);
    for (int i = first; i < end; ++i) p.tangentialAccel[i] = random.vary(tangentialAccel_, tangentialAccelVar_);
    for (int i = first; i < end; ++i) {
      const float a = random.vary(angle_, angleVar_) * kDegreesToRadians;
      const float s = random.vary(speed_, speedVar_);
      p.dirX[i] = std::cos(a) * s;
      p.dirY[i] = std::sin(a) * s;
      // Converts a counterclockwise angle from the x axis into a clockwise one from upright,
      // replacing the start spin: direction 90 gives rotation 0, direction 0 gives 90. Taking it
      // from the velocity means a negative speed also turns the particle round.
      if (rotationIsDir_) p.rotation[i] = 90.0f - std::atan2(p.dirY[i], p.dirX[i]) * kRadiansToDegrees;
    }
  }
}

void ParticleSystem::emit(float dt) {
  // Seconds per particle: 50 particles per second give 0.02. The caller skips emission at rate 0,
  // which would divide by zero here.
  const float rate = 1.0f / emissionRate_;
  // The limit never exceeds the storage (a factor above 1 or a larger stored total would overrun it);
  // it is cut while still a float, since a product beyond int cannot be converted.
  const float wanted = gTotalParticleCountFactor * static_cast<float>(totalParticles_);
  // The fraction is cut off: a factor of 0.5 on 151 particles allows 75 when the storage holds
  // 151.
  const int limit = wanted >= static_cast<float>(allocatedParticles_) ? allocatedParticles_
                    : wanted > 0.0f                                   ? static_cast<int>(wanted)
                                                                      : 0;
  // Time does not build up while the emitter is at its limit, so freed slots are not filled by one
  // large burst.
  if (particleCount_ < limit) {
    emitCounter_ += dt;
    if (emitCounter_ < 0.0f) emitCounter_ = 0.0f;
  }
  // With 0.05 s on the counter and 0.02 s per particle, 2.5 becomes 2 and about 0.01 s remains.
  // The minimum is taken as a float so that a huge quotient never reaches the int cast. The outer
  // maximum covers a count already above a lowered limit.
  const int emitCount =
      std::max(0, static_cast<int>(std::min(static_cast<float>(limit - particleCount_), emitCounter_ / rate)));
  addParticles(emitCount);
  emitCounter_ -= rate * static_cast<float>(emitCount);

  elapsed_ = std::max(0.0f, elapsed_ + dt);
  // Checked after emitting, so the frame that passes the end still emits for its whole dt. The
  // comparison is strict: a duration of 0 emits during one update with positive dt, then stops.
  if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
}

bool ParticleSystem::removeDeadParticles() {
  float* const life = particleData_.timeToLive;
  const bool hadParticles = particleCount_ > 0;
  // Lives 2, 0, 3, 0 show the steps: at slot 1 the dead slot 3 is dropped, slot 2 is copied into
  // slot 1, and the count becomes 2. The copied particle is known to be live, so slot 1 needs no
  // second look. Particle order is not kept.
  for (int i = 0; i < particleCount_; ++i) {
    if (life[i] > 0.0f) continue;
    // Fill the hole with the last live particle; trailing dead ones are simply dropped.
    while (particleCount_ > i + 1 && life[particleCount_ - 1] <= 0.0f) --particleCount_;
    --particleCount_;
    if (i < particleCount_) particleData_.copyParticle(i, particleCount_);
  }
  // Without hadParticles, an emitter that has not emitted yet would remove itself on its first
  // update. isActive_ plays no part, so a gap between particles also triggers removal.
  if (hadParticles && particleCount_ == 0 && autoRemoveOnFinish_) {
    unscheduleUpdate();
    // May destroy this emitter.
    if (getParent()) removeFromParentAndCleanup(true);
    return true;
  }
  return false;
}

void ParticleSystem::moveParticles(float dt) {
  ParticleData& p = particleData_;
  const int n = particleCount_;
  const float flip = static_cast<float>(yCoordFlipped_);
  if (emitterMode_ == Mode::GRAVITY) {
    for (int i = 0; i < n; ++i) {
      float radialX = 0.0f;
      float radialY = 0.0f;
      const float length = std::sqrt(p.x[i] * p.x[i] + p.y[i] * p.y[i]);
      // At the origin both directions stay zero, which avoids dividing by zero and leaves gravity
      // as the only acceleration.
      if (length >= kMinRadialLength) {
        radialX = p.x[i] / length;
        radialY = p.y[i] / length;
      }
      // The tangent is the radial direction turned 90 degrees counterclockwise: (1, 0) becomes (0,
      // 1).
      const float tangentialX = -radialY;
      const float tangentialY = radialX;
      // Velocity changes before position, so new speed counts in the same step: from rest, gravity
      // -100 and dt 0.1 give velocity -10 and a move of -1.
      p.dirX[i] += (gravity_.x + radialX * p.radialAccel[i] + tangentialX * p.tangentialAccel[i]) * dt;
      p.dirY[i] += (gravity_.y + radialY * p.radialAccel[i] + tangentialY * p.tangentialAccel[i]) * dt;
      p.x[i] += p.dirX[i] * dt * flip;
      p.y[i] += p.dirY[i] * dt * flip;
    }
  } else {
    for (int i = 0; i < n; ++i) {
      p.angle[i] += p.angularSpeed[i] * dt;
      p.radius[i] += p.dRadius[i] * dt;
      // The minus signs put angle 0 on the left of the origin: radius 50 gives (-50, 0).
      p.x[i] = -std::cos(p.angle[i]) * p.radius[i];
      p.y[i] = -std::sin(p.angle[i]) * p.radius[i] * flip;
    }
  }
  // Colours need no clamp: with time running forward, a particle moves only while it has life
  // left, so it stays between its clamped start and end colours, apart from rounding.
  for (int i = 0; i < n; ++i) p.r[i] += p.dr[i] * dt;
  for (int i = 0; i < n; ++i) p.g[i] += p.dg[i] * dt;
  for (int i = 0; i < n; ++i) p.b[i] += p.db[i] * dt;
  for (int i = 0; i < n; ++i) p.a[i] += p.da[i] * dt;
  for (int i = 0; i < n; ++i) p.size[i] = std::max(0.0f, p.size[i] + p.dSize[i] * dt);
  for (int i = 0; i < n; ++i) p.rotation[i] += p.dRotation[i] * dt;
}

void ParticleSystem::update(float dt) {
  if (isActive_ && emissionRate_ != 0.0f) emit(dt);

  // New particles are aged in the frame of their birth, so one with a life of 0.01 s is gone
  // before drawing if dt is 0.016.
  for (int i = 0; i < particleCount_; ++i) particleData_.timeToLive[i] -= dt;
  // The emitter may already be destroyed here, so no member may be touched after a true result.
  if (removeDeadParticles()) return;
  moveParticles(dt);

  updateParticleQuads();
  // An invisible emitter keeps simulating and rebuilding its quads; only this last hook is
  // skipped.
  if (isVisible()) postStep();
}

}  // namespace qfglib::mod
