#pragma once
// Particle emitter: a node that, while in the running scene, emits particles at a rate for a duration,
// gives each new particle a randomised life, position, direction, speed, size, spin and colour, moves
// and ages them every frame (gravity mode or radius mode), drops the dead ones and asks its drawing
// subclass to rebuild its quads. The base class draws nothing (ParticleSystemQuad does).

#include "platform/engine/Engine.h"
#include "toolkit/ParticleData.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace qfglib::mod {

class ParticleSystem : public engine::Node, public engine::TextureHolder, public engine::Playable {
 public:
  enum class Mode { GRAVITY = 0, RADIUS = 1 };
  // FREE: particles keep their place in the running scene when the emitter moves; RELATIVE: their
  // place in the emitter's parent; GROUPED: they move with the emitter.
  enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

  static constexpr float DURATION_INFINITY = -1.0f;
  static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
  static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
  // Scheduler priority of every emitter's per-frame update (after the priority-0 animation nodes).
  static constexpr int UPDATE_PRIORITY = 1;

  // Autoreleased, or null when the storage cannot be allocated.
  static ParticleSystem* createWithTotalParticles(int numberOfParticles);

  // Emitters currently in the running scene (each retained while listed).
  static const std::vector<ParticleSystem*>& getAllParticleSystems();
  // Multiplies the total particles when emission decides how many may be alive; 1.0 at start.
  static void setTotalParticleCountFactor(float factor);

  // Node.
  bool init() override;  // initWithTotalParticles(150)
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  void setScale(float scale) override;
  using Node::setScale;
  void setRotation(float rotation) override;
  // Particle colours are premultiplied by alpha when the quads are built.
  void setOpacityModifyRGB(bool value) override { opacityModifyRGB_ = value; }
  bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

  // Drawing hooks; the base class does nothing.
  virtual void updateParticleQuads() {}
  virtual void postStep() {}
  // update(0).
  virtual void updateWithNoTime();

  // When set, the emitter removes itself from its parent the moment a removal pass takes its particle
  // count from at least one to zero.
  virtual bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  virtual void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish_ = value; }

  // Gravity mode.
  virtual const engine::Vec2& getGravity() const { return gravity_; }
  virtual void setGravity(const engine::Vec2& gravity) { gravity_ = gravity; }
  virtual float getSpeed() const { return speed_; }
  virtual void setSpeed(float speed) { speed_ = speed; }
  virtual float getSpeedVar() const { return speedVar_; }
  virtual void setSpeedVar(float speedVar) { speedVar_ = speedVar; }
  virtual float getTangentialAccel() const { return tangentialAccel_; }
  virtual void setTangentialAccel(float t) { tangentialAccel_ = t; }
  virtual float getTangentialAccelVar() const { return tangentialAccelVar_; }
  virtual void setTangentialAccelVar(float t) { tangentialAccelVar_ = t; }
  virtual float getRadialAccel() const { return radialAccel_; }
  virtual void setRadialAccel(float t) { radialAccel_ = t; }
  virtual float getRadialAccelVar() const { return radialAccelVar_; }
  virtual void setRadialAccelVar(float t) { radialAccelVar_ = t; }
  virtual bool getRotationIsDir() const { return rotationIsDir_; }
  virtual void setRotationIsDir(bool t) { rotationIsDir_ = t; }
  // Radius mode.
  virtual float getStartRadius() const { return startRadius_; }
  virtual void setStartRadius(float startRadius) { startRadius_ = startRadius; }
  virtual float getStartRadiusVar() const { return startRadiusVar_; }
  virtual void setStartRadiusVar(float startRadiusVar) { startRadiusVar_ = startRadiusVar; }
  virtual float getEndRadius() const { return endRadius_; }
  virtual void setEndRadius(float endRadius) { endRadius_ = endRadius; }
  virtual float getEndRadiusVar() const { return endRadiusVar_; }
  virtual void setEndRadiusVar(float endRadiusVar) { endRadiusVar_ = endRadiusVar; }
  // Degrees per second.
  virtual float getRotatePerSecond() const { return rotatePerSecond_; }
  virtual void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
  virtual float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
  virtual void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }

  virtual bool isActive() const { return isActive_; }
  // True exactly when the blend function is (source alpha, one).
  virtual bool isBlendAdditive() const;
  // Sets the blend function directly: additive (source alpha, one); otherwise (one, one minus source
  // alpha) for a premultiplied texture or none, else (source alpha, one minus source alpha).
  virtual void setBlendAdditive(bool value);

  virtual int getTotalParticles() const { return totalParticles_; }
  // The base class only stores the total (the quad class grows its storage).
  virtual void setTotalParticles(int totalParticles) { totalParticles_ = totalParticles; }

  // Texture holder. A new texture is retained (the old one released) and the blend rules re-run.
  engine::Texture2D* getTexture() const override { return texture_; }
  void setTexture(engine::Texture2D* texture) override;
  void setBlendFunc(const engine::BlendFunc& blendFunc) override;
  const engine::BlendFunc& getBlendFunc() const override { return blendFunc_; }

  // Playable: start = resetSystem, stop = stopSystem.
  void start() override;
  void stop() override;

  // Capacity n; every property back at its default, active, gravity mode, free positions.
  virtual bool initWithTotalParticles(int numberOfParticles);

  // Paused emitters keep moving and ageing their particles but add none; the emission counter still
  // drains, so a pause loses emissions.
  virtual bool isPaused() const { return paused_; }
  virtual void pauseEmissions() { paused_ = true; }
  virtual void resumeEmissions() { paused_ = false; }

  // Opacity-modifies-RGB and, with the default blend, a straight-alpha texture's blend function
  // follow the texture; nothing without a texture.
  virtual void updateBlendFunc();

  // Active, elapsed 0; the live particles vanish on the next update.
  void resetSystem();
  // Inactive, emission counter 0, elapsed := duration; live particles finish their lives.
  void stopSystem();
  bool isFull() const { return particleCount_ == totalParticles_; }
  // Appends up to `count` randomised particles (nothing while paused); the batch's random stream is
  // seeded from os::rand(). Public for tests and tools.
  void addParticles(int count);

  int getParticleCount() const { return particleCount_; }
  int getAllocatedParticles() const { return allocatedParticles_; }
  // Read-only view of the particle arrays; slots 0 to getParticleCount() - 1 are live.
  const ParticleData& getParticleData() const { return particleData_; }

  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  float getElapsed() const { return elapsed_; }
  float getEmissionCounter() const { return emitCounter_; }
  const engine::Vec2& getSourcePosition() const { return sourcePosition_; }
  void setSourcePosition(const engine::Vec2& pos) { sourcePosition_ = pos; }
  const engine::Vec2& getPosVar() const { return posVar_; }
  void setPosVar(const engine::Vec2& pos) { posVar_ = pos; }
  float getLife() const { return life_; }
  void setLife(float life) { life_ = life; }
  float getLifeVar() const { return lifeVar_; }
  void setLifeVar(float lifeVar) { lifeVar_ = lifeVar; }
  float getAngle() const { return angle_; }
  void setAngle(float angle) { angle_ = angle; }
  float getAngleVar() const { return angleVar_; }
  void setAngleVar(float angleVar) { angleVar_ = angleVar; }
  Mode getEmitterMode() const { return emitterMode_; }
  void setEmitterMode(Mode mode) { emitterMode_ = mode; }
  float getStartSize() const { return startSize_; }
  void setStartSize(float startSize) { startSize_ = startSize; }
  float getStartSizeVar() const { return startSizeVar_; }
  void setStartSizeVar(float sizeVar) { startSizeVar_ = sizeVar; }
  float getEndSize() const { return endSize_; }
  void setEndSize(float endSize) { endSize_ = endSize; }
  float getEndSizeVar() const { return endSizeVar_; }
  void setEndSizeVar(float sizeVar) { endSizeVar_ = sizeVar; }
  const engine::Color4F& getStartColor() const { return startColor_; }
  void setStartColor(const engine::Color4F& color) { startColor_ = color; }
  const engine::Color4F& getStartColorVar() const { return startColorVar_; }
  void setStartColorVar(const engine::Color4F& color) { startColorVar_ = color; }
  const engine::Color4F& getEndColor() const { return endColor_; }
  void setEndColor(const engine::Color4F& color) { endColor_ = color; }
  const engine::Color4F& getEndColorVar() const { return endColorVar_; }
  void setEndColorVar(const engine::Color4F& color) { endColorVar_ = color; }
  // Degrees clockwise.
  float getStartSpin() const { return startSpin_; }
  void setStartSpin(float spin) { startSpin_ = spin; }
  float getStartSpinVar() const { return startSpinVar_; }
  void setStartSpinVar(float pinVar) { startSpinVar_ = pinVar; }
  // Spin rate, degrees per second clockwise.
  float getEndSpin() const { return endSpin_; }
  void setEndSpin(float endSpin) { endSpin_ = endSpin; }
  float getEndSpinVar() const { return endSpinVar_; }
  void setEndSpinVar(float endSpinVar) { endSpinVar_ = endSpinVar; }
  // Particles per second.
  float getEmissionRate() const { return emissionRate_; }
  void setEmissionRate(float rate) { emissionRate_ = rate; }
  PositionType getPositionType() const { return positionType_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  // 1 or -1, applied to every position step.
  int getYCoordFlipped() const { return yCoordFlipped_; }
  void setYCoordFlipped(int flipped) { yCoordFlipped_ = flipped; }

 protected:
  ParticleSystem() = default;
  ~ParticleSystem() override;

  // Construct, initWithTotalParticles, autorelease; null on failure.
  template <typename T>
  static T* createEmitter(int numberOfParticles) {
    T* system = new (std::nothrow) T();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
      system->autorelease();
      return system;
    }
    delete system;
    return nullptr;
  }

  bool autoRemoveOnFinish_ = false;
  float elapsed_ = 0.0f;
  engine::Vec2 gravity_;
  float speed_ = 0.0f;
  float speedVar_ = 0.0f;
  float tangentialAccel_ = 0.0f;
  float tangentialAccelVar_ = 0.0f;
  float radialAccel_ = 0.0f;
  float radialAccelVar_ = 0.0f;
  bool rotationIsDir_ = false;
  float startRadius_ = 0.0f;
  float startRadiusVar_ = 0.0f;
  float endRadius_ = 0.0f;
  float endRadiusVar_ = 0.0f;
  float rotatePerSecond_ = 0.0f;
  float rotatePerSecondVar_ = 0.0f;
  ParticleData particleData_;
  float emitCounter_ = 0.0f;
  int allocatedParticles_ = 0;
  bool isActive_ = true;
  int particleCount_ = 0;
  float duration_ = 0.0f;
  engine::Vec2 sourcePosition_;
  engine::Vec2 posVar_;
  float life_ = 0.0f;
  float lifeVar_ = 0.0f;
  float angle_ = 0.0f;
  float angleVar_ = 0.0f;
  Mode emitterMode_ = Mode::GRAVITY;
  float startSize_ = 0.0f;
  float startSizeVar_ = 0.0f;
  float endSize_ = 0.0f;
  float endSizeVar_ = 0.0f;
  engine::Color4F startColor_{0, 0, 0, 0};
  engine::Color4F startColorVar_{0, 0, 0, 0};
  engine::Color4F endColor_{0, 0, 0, 0};
  engine::Color4F endColorVar_{0, 0, 0, 0};
  float startSpin_ = 0.0f;
  float startSpinVar_ = 0.0f;
  float endSpin_ = 0.0f;
  float endSpinVar_ = 0.0f;
  float emissionRate_ = 0.0f;
  int totalParticles_ = 0;
  engine::Texture2D* texture_ = nullptr;
  engine::BlendFunc blendFunc_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  bool opacityModifyRGB_ = false;
  int yCoordFlipped_ = 1;
  PositionType positionType_ = PositionType::FREE;
  bool paused_ = false;

 private:
  void emit(float dt);
  // Drops dead particles; true when the emitter removed itself (the update must end at once).
  bool removeDeadParticles();
  void moveParticles(float dt);
};

}  // namespace qfglib::mod
