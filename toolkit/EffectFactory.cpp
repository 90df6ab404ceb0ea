/*
 * Turns the bytes of a particle file into a configured emitter. The file variant reads the bytes
 * and works out the texture's directory, then passes both to the data variant, which verifies the
 * buffer before reading a field and copies the values into the emitter one by one. Most emitters
 * come back stopped, so the caller starts them.
 */
#include "toolkit/EffectFactory.h"

#include "particle_generated.h"
#include "platform/engine/Engine.h"

#include <flatbuffers/flatbuffers.h>

using qfglib::mod::ParticleSystem;
using qfglib::mod::ParticleSystemQuad;

namespace {

constexpr float kWarmUpStep = 0.016666668f;

engine::Vec2 toVec2(const QFGLib::Particle::EffectPoint& p) { return engine::Vec2(p.x(), p.y()); }

engine::Color4F toColor(const QFGLib::Particle::EffectColor& c) { return engine::Color4F(c.r(), c.g(), c.b(), c.a()); }

}  // namespace

// The bytes may end with this call because the emitter keeps none of them.
ParticleSystemQuad* EffectFactory::createParticleFromFile(const std::string& path, EffectPositionType type,
                                                          bool keepEndless) {
  const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
  if (bytes.empty()) return nullptr;
  const size_t slash = path.rfind('/');
  // The slash is kept so that a file name can be appended directly: "fx/a/b.bef" gives "fx/a/",
  // and "b.bef" gives an empty directory.
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return createParticleFromData(bytes.data(), bytes.size(), directory, type, keepEndless);
}

ParticleSystemQuad* EffectFactory::createParticleFromData(const uint8_t* data, size_t size,
                                                          const std::string& directory, EffectPositionType type,
                                                          bool keepEndless) {
  if (!data) return nullptr;
  // The verifier also checks every required field (texture, its file and rectangle, the points and
  // the colours).
  flatbuffers::Verifier verifier(data, size);
  // Everything below dereferences nested tables without null tests and relies on this check.
  if (!QFGLib::Particle::VerifyParticleEffectDataBuffer(verifier)) return nullptr;
  const auto* effect = QFGLib::Particle::GetParticleEffectData(data);
  const auto* picture = effect->texture();

  // The order matters: the texture's blend rules run before the additive flag sets the pair itself.
  ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(effect->total_particles());
  if (!system) return nullptr;
  system->setDuration(effect->duration());
  engine::Texture2D* texture =
      engine::Director::getInstance()->getTextureCache()->addImage(directory + picture->file()->str());
  const auto* rect = picture->rect();
  system->setTextureWithRect(texture, engine::Rect(rect->x(), rect->y(), rect->width(), rect->height()));
  system->setEmissionRate(effect->emission_rate());
  system->setLife(effect->life());
  system->setLifeVar(effect->life_var());
  system->setSpeed(effect->speed());
  system->setSpeedVar(effect->speed_var());
  system->setAngle(effect->angle());
  system->setAngleVar(effect->angle_var());
  system->setPosition(toVec2(*effect->position()));
  system->setPosVar(toVec2(*effect->position_var()));
  system->setStartSize(effect->start_size());
  system->setStartSizeVar(effect->start_size_var());
  system->setEndSize(effect->end_size());
  system->setEndSizeVar(effect->end_size_var());
  system->setStartColor(toColor(*effect->start_color()));
  system->setStartColorVar(toColor(*effect->start_color_var()));
  system->setEndColor(toColor(*effect->end_color()));
  system->setEndColorVar(toColor(*effect->end_color_var()));
  system->setGravity(toVec2(*effect->gravity()));
  system->setRotationIsDir(effect->rotation_is_dir());
  system->setTangentialAccel(effect->tangential_accel());
  system->setTangentialAccelVar(effect->tangential_accel_var());
  system->setStartSpin(effect->start_spin());
  system->setStartSpinVar(effect->start_spin_var());
  system->setEndSpin(effect->end_spin());
  system->setEndSpinVar(effect->end_spin_var());
  system->setBlendAdditive(effect->blend_additive());
  // Folds unknown values into the grouped type before the cast, so a type of 7 becomes 2.
  system->setPositionType(static_cast<ParticleSystem::PositionType>(get_position_type(type)));
  // Both conditions must hold for the emitter to keep running: duration 2 with keepEndless set is
  // stopped, and so is an endless one without it.
  if (!(keepEndless && effect->duration() == ParticleSystem::DURATION_INFINITY)) system->stopSystem();
  // Only a default: a caller that wants to reuse the emitter can switch it off afterwards, as
  // EffectCache does when autoRemove is false.
  system->setAutoRemoveOnFinish(true);
  return system;
}

int EffectFactory::get_position_type(int type) {
  if (type == FREE) return 0;
  if (type == RELATIVE) return 1;
  return 2;
}

// Moves the emitter ahead in small frame-sized steps rather than one long one, so particles are
// born and age as they would on screen. 90 steps amount to 1.5 seconds; zero or a negative count
// does nothing. All steps run within this call, so its cost grows with their number.
void EffectFactory::warmUpParticleSystem(ParticleSystem* system, int steps) {
  for (int i = 0; i < steps; ++i) system->update(kWarmUpStep);
}
