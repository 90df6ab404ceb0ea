// Particle-effect files turned into emitters: every field in its place, defaults of absent fields,
// the keep-endless rule, blending, paths and invalid files.

#include "particle_generated.h"
#include "platform/engine/Engine.h"
#include "platform/os/Rand.h"
#include "tests/support/PackPaths.h"
#include "tests/support/TempDir.h"
#include "toolkit/EffectFactory.h"

#include <gtest/gtest.h>

#include <flatbuffers/flatbuffers.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fb = QFGLib::Particle;
using qfglib::mod::ParticleSystem;
using qfglib::mod::ParticleSystemQuad;

// Relative to the pack and ending in a slash, because picture names are appended to it directly.
constexpr const char* kPackDir = "gr/survey/anim/effect/";

// The numbers differ from field to field, so two properties swapped on the way from file to
// emitter show up as a failed comparison. The halves are exact in a float, and the colors are
// compared with the same literals, so plain equality is enough.
struct Fields {
  int total = 17;
  float rate = 2.5f;
  float duration = 3.5f;
  float life = 4.5f;
  float lifeVar = 5.5f;
  fb::EffectPoint position{6.5f, 7.5f};
  fb::EffectPoint positionVar{8.5f, 9.5f};
  float speed = 10.5f;
  float speedVar = 11.5f;
  float angle = 12.5f;
  float angleVar = 13.5f;
  float startSpin = 14.5f;
  float startSpinVar = 15.5f;
  float endSpin = 16.5f;
  float endSpinVar = 17.5f;
  fb::EffectPoint gravity{18.5f, 19.5f};
  float tangential = 20.5f;
  float tangentialVar = 21.5f;
  float startSize = 22.5f;
  float startSizeVar = 23.5f;
  float endSize = 24.5f;
  float endSizeVar = 25.5f;
  fb::EffectColor startColor{0.01f, 0.02f, 0.03f, 0.04f};
  fb::EffectColor startColorVar{0.05f, 0.06f, 0.07f, 0.08f};
  fb::EffectColor endColor{0.09f, 0.10f, 0.11f, 0.12f};
  fb::EffectColor endColorVar{0.13f, 0.14f, 0.15f, 0.16f};
  bool rotationIsDir = true;
  bool additive = true;
  std::string file = "particle.png";
  fb::EffectRect rect{0, 0, 16, 16};
};

// Builds a complete effect file in memory. The arguments are positional, and many neighbours are
// floats, so the compiler would not notice two of them exchanged; the order has to follow the
// generated function's.
std::vector<uint8_t> buildEffect(const Fields& f) {
  flatbuffers::FlatBufferBuilder fbb;
  const auto texture = fb::CreateParticleEffectTexture(fbb, fbb.CreateString(f.file), &f.rect);
  const auto root = fb::CreateParticleEffectData(
      fbb, texture, f.total, f.rate, f.duration, f.life, f.lifeVar, &f.position, &f.positionVar, f.speed, f.speedVar,
      f.angle, f.angleVar, f.startSpin, f.startSpinVar, f.endSpin, f.endSpinVar, &f.gravity, f.tangential,
      f.tangentialVar, f.startSize, f.startSizeVar, f.endSize, f.endSizeVar, &f.startColor, &f.startColorVar,
      &f.endColor, &f.endColorVar, f.rotationIsDir, f.additive);
  fbb.Finish(root);
  // Copies the bytes out, since the builder owns its buffer and is destroyed on return.
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

// Only the required fields, plus the capacity and rate when given (field 2 is the last one written).
std::vector<uint8_t> buildMinimalEffect(int total, float rate, bool withGravity = true) {
  flatbuffers::FlatBufferBuilder fbb;
  const fb::EffectRect rect{0, 0, 16, 16};
  // The string and the texture table are finished before StartTable, because FlatBuffers doesn't
  // allow one object to be built inside another.
  const auto texture = fb::CreateParticleEffectTexture(fbb, fbb.CreateString("particle.png"), &rect);
  const fb::EffectPoint zero{0, 0};
  const fb::EffectColor white{1, 1, 1, 1};
  const auto start = fbb.StartTable();
  fbb.AddOffset(fb::ParticleEffectData::VT_TEXTURE, texture);
  // The last argument is the field's default, and a value equal to it is not written. A total of 0
  // therefore leaves the field out of the file altogether, and the rate below works the same way.
  fbb.AddElement<int32_t>(fb::ParticleEffectData::VT_TOTAL_PARTICLES, total, 0);
  fbb.AddElement<float>(fb::ParticleEffectData::VT_EMISSION_RATE, rate, 0.0f);
  fbb.AddStruct(fb::ParticleEffectData::VT_POSITION, &zero);
  fbb.AddStruct(fb::ParticleEffectData::VT_POSITION_VAR, &zero);
  // Leaving out this required field gives a buffer that is well formed except for the one gap.
  if (withGravity) fbb.AddStruct(fb::ParticleEffectData::VT_GRAVITY, &zero);
  fbb.AddStruct(fb::ParticleEffectData::VT_START_COLOR, &white);
  fbb.AddStruct(fb::ParticleEffectData::VT_START_COLOR_VAR, &white);
  fbb.AddStruct(fb::ParticleEffectData::VT_END_COLOR, &white);
  fbb.AddStruct(fb::ParticleEffectData::VT_END_COLOR_VAR, &white);
  fbb.Finish(flatbuffers::Offset<fb::ParticleEffectData>(fbb.EndTable(start)));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

class EffectFactoryTest : public testsupport::WritableFolderTest {
 protected:
  // The tests never release the emitters they get. Clearing the pool drops the autoreleased ones
  // before the base class tears down the folder.
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    testsupport::WritableFolderTest::TearDown();
  }

  // The type is a plain int so that a test can pass values outside the enum, such as 7 or -1.
  ParticleSystemQuad* fromBytes(const std::vector<uint8_t>& bytes, int type = 0, bool keepEndless = false,
                                const std::string& dir = kPackDir) {
    return EffectFactory::createParticleFromData(bytes.data(), bytes.size(), dir,
                                                 static_cast<EffectFactory::EffectPositionType>(type), keepEndless);
  }

  // As a member it is in force before SetUp and until the fixture is destroyed. A source that
  // always returns 0 keeps the emitters' random part the same from run to run.
  os::ScopedRand zeroSeed_{[] { return 0; }};
};

TEST_F(EffectFactoryTest, EveryFieldLandsInItsProperty) {
  const Fields f;
  auto* e = fromBytes(buildEffect(f));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getTotalParticles(), 17);
  EXPECT_EQ(e->getAllocatedParticles(), 17);
  EXPECT_EQ(e->getEmissionRate(), 2.5f);
  EXPECT_EQ(e->getDuration(), 3.5f);
  EXPECT_EQ(e->getLife(), 4.5f);
  EXPECT_EQ(e->getLifeVar(), 5.5f);
  EXPECT_EQ(e->getPosition(), engine::Vec2(6.5f, 7.5f));
  EXPECT_EQ(e->getPosVar(), engine::Vec2(8.5f, 9.5f));
  // The file's position moves the emitter node itself, checked above; the point that particles
  // start from, relative to the node, stays at zero.
  EXPECT_EQ(e->getSourcePosition(), engine::Vec2::ZERO);
  EXPECT_EQ(e->getSpeed(), 10.5f);
  EXPECT_EQ(e->getSpeedVar(), 11.5f);
  EXPECT_EQ(e->getAngle(), 12.5f);
  EXPECT_EQ(e->getAngleVar(), 13.5f);
  EXPECT_EQ(e->getStartSpin(), 14.5f);
  EXPECT_EQ(e->getStartSpinVar(), 15.5f);
  EXPECT_EQ(e->getEndSpin(), 16.5f);
  EXPECT_EQ(e->getEndSpinVar(), 17.5f);
  EXPECT_EQ(e->getGravity(), engine::Vec2(18.5f, 19.5f));
  EXPECT_EQ(e->getTangentialAccel(), 20.5f);
  EXPECT_EQ(e->getTangentialAccelVar(), 21.5f);
  EXPECT_EQ(e->getStartSize(), 22.5f);
  EXPECT_EQ(e->getStartSizeVar(), 23.5f);
  EXPECT_EQ(e->getEndSize(), 24.5f);
  EXPECT_EQ(e->getEndSizeVar(), 25.5f);
  EXPECT_EQ(e->getStartColor(), engine::Color4F(0.01f, 0.02f, 0.03f, 0.04f));
  EXPECT_EQ(e->getStartColorVar(), engine::Color4F(0.05f, 0.06f, 0.07f, 0.08f));
  EXPECT_EQ(e->getEndColor(), engine::Color4F(0.09f, 0.10f, 0.11f, 0.12f));
  EXPECT_EQ(e->getEndColorVar(), engine::Color4F(0.13f, 0.14f, 0.15f, 0.16f));
  EXPECT_TRUE(e->getRotationIsDir());
  EXPECT_TRUE(e->isBlendAdditive());
  EXPECT_NE(e->getTexture(), nullptr);
  // The size comes from the 16 x 16 rectangle in the file.
  EXPECT_EQ(e->getTextureRectSize().width, 16.0f);
  // Not in the file: defaults.
  EXPECT_EQ(e->getRadialAccel(), 0.0f);
  EXPECT_EQ(e->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
  EXPECT_TRUE(e->isAutoRemoveOnFinish());
  EXPECT_FALSE(e->isActive());
  // The emitter is handed over stopped, with its elapsed time already at the full duration of 3.5.
  EXPECT_EQ(e->getElapsed(), 3.5f);
}

TEST_F(EffectFactoryTest, PositionTypeComesFromTheCaller) {
  // One buffer serves all the cases, as the file says nothing about the position type. 0 and 1
  // have a meaning of their own, and the other values tried, below and above, fall to GROUPED.
  const auto bytes = buildEffect(Fields{});
  const std::pair<int, ParticleSystem::PositionType> cases[] = {
      {0, ParticleSystem::PositionType::FREE},     {1, ParticleSystem::PositionType::RELATIVE},
      {2, ParticleSystem::PositionType::GROUPED},  {7, ParticleSystem::PositionType::GROUPED},
      {-1, ParticleSystem::PositionType::GROUPED},
  };
  for (const auto& [given, expected] : cases) {
    auto* e = fromBytes(bytes, given);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getPositionType(), expected) << given;
    EXPECT_EQ(EffectFactory::get_position_type(given), static_cast<int>(expected));
  }
}

TEST_F(EffectFactoryTest, OnlyRequiredFieldsGiveASilentEmitterThatNeverStops) {
  auto* e = fromBytes(buildMinimalEffect(0, 0.0f), 0, true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getTotalParticles(), 0);
  EXPECT_EQ(e->getEmissionRate(), 0.0f);
  EXPECT_EQ(e->getDuration(), 0.0f);
  EXPECT_FALSE(e->isActive());
  e->start();
  // Two seconds in steps of a sixtieth. The duration is 0, yet the emitter stays active, because
  // with a rate of 0 it never gets as far as ending; with a rate above 0, as in the next test, a
  // single update stops it.
  for (int i = 0; i < 120; ++i) e->update(1.0f / 60.0f);
  EXPECT_TRUE(e->isActive());
  EXPECT_EQ(e->getParticleCount(), 0);
}

TEST_F(EffectFactoryTest, AbsentDurationEmitsDuringOneUpdateAfterStart) {
  auto* e = fromBytes(buildMinimalEffect(10, 120.0f), 0, true);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->isActive());
  e->setLife(1.0f);  // the file's life is 0: its particles would die at birth
  e->start();
  // 120 particles a second for a sixtieth of a second makes 2, well within the capacity of 10. The
  // duration of 0 is then used up and the emitter goes inactive, but its particles live on.
  e->update(1.0f / 60.0f);
  EXPECT_FALSE(e->isActive());
  EXPECT_EQ(e->getParticleCount(), 2);
  e->start();  // restarting kills the old ones and emits once more
  e->update(1.0f / 60.0f);
  // 2 and not 4: the particles of the first run are gone.
  EXPECT_EQ(e->getParticleCount(), 2);
}

TEST_F(EffectFactoryTest, OnlyAnEndlessFileWithKeepEndlessStartsActive) {
  // Of the six combinations, only a duration of -1 together with keepEndless starts active. An
  // endless file without the flag is created stopped, and the flag does nothing for a finite one.
  for (const float duration : {-1.0f, 2.0f, 0.0f}) {
    for (const bool keep : {true, false}) {
      Fields f;
      f.duration = duration;
      auto* e = fromBytes(buildEffect(f), 0, keep);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->isActive(), duration == -1.0f && keep) << duration << " keep " << keep;
      EXPECT_EQ(e->getEmissionCounter(), 0.0f);
    }
  }
}

TEST_F(EffectFactoryTest, FromFileTakesTheTextureFromTheFilesDirectory) {
  auto* e = EffectFactory::createParticleFromFile("gr/survey/anim/effect/eff_drop.bef", EffectFactory::RELATIVE, true);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->getTexture(), nullptr);
  EXPECT_EQ(e->getDuration(), 0.5f);
  EXPECT_FALSE(e->isActive());  // finite: created stopped
  EXPECT_EQ(e->getPositionType(), ParticleSystem::PositionType::RELATIVE);

  auto* endless = EffectFactory::createParticleFromFile("gr/title/anim/title/spark.bef", EffectFactory::FREE, true);
  ASSERT_NE(endless, nullptr);
  EXPECT_TRUE(endless->isActive());
  // No frame is run in this test, so the particles counted below come from the warm-up alone.
  EffectFactory::warmUpParticleSystem(endless, 300);
  EXPECT_GT(endless->getParticleCount(), 0);

  // A file that can't be found gives null and not an empty emitter.
  EXPECT_EQ(EffectFactory::createParticleFromFile("gr/survey/anim/effect/none.bef", EffectFactory::FREE, true),
            nullptr);
}

TEST_F(EffectFactoryTest, AFileWithoutADirectoryFindsItsTextureByName) {
  // A folder of its own, searched first: "c.bef" and its picture at its top.
  const std::string dir = writablePath() + "effects/";
  // The folder must exist before the stream opens a file in it, since ofstream creates files but
  // not directories.
  std::filesystem::create_directories(dir);
  const auto bytes = buildEffect(Fields{});
  std::ofstream(dir + "c.bef", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::filesystem::copy_file(testsupport::packDir() + kPackDir + "particle.png", dir + "particle.png");
  auto* files = engine::FileUtils::getInstance();
  // "c.bef" has no directory part to put in front of the picture's name, so both files can only be
  // found through the search path.
  files->addSearchPath(dir);
  auto* e = EffectFactory::createParticleFromFile("c.bef", EffectFactory::FREE, false);
  // Done before the assertions: ASSERT_NE leaves the test at once when it fails, and the path
  // would then stay in the shared FileUtils for later tests.
  files->clearSearchPaths();
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->getTexture(), nullptr);
}

TEST_F(EffectFactoryTest, AMissingTextureLeavesTheEmitterWithoutOne) {
  Fields f;
  f.file = "missing.png";
  auto* e = fromBytes(buildEffect(f));
  ASSERT_NE(e, nullptr);
  // A missing picture is no reason to refuse the file. The emitter still exists and keeps the
  // rectangle size read from the file.
  EXPECT_EQ(e->getTexture(), nullptr);
  EXPECT_EQ(e->getTextureRectSize().width, 16.0f);
}

TEST_F(EffectFactoryTest, BlendingFollowsTheAdditiveFlagAndTheTexturesAlpha) {
  enum class Picture { PREMULTIPLIED, STRAIGHT, NONE };
  struct Case {
    bool additive;
    Picture picture;
    engine::BlendFunc blend;
    bool opacityModifiesRGB;
  };
  // With the additive flag the blend is the same for every picture; without it the picture's alpha
  // decides, and no picture counts as premultiplied. Opacity changes the color only when there is
  // a picture and its alpha is premultiplied, whatever the flag says.
  const Case cases[] = {
      {true, Picture::PREMULTIPLIED, engine::BlendFunc::ADDITIVE, true},
      {true, Picture::STRAIGHT, engine::BlendFunc::ADDITIVE, false},
      {true, Picture::NONE, engine::BlendFunc::ADDITIVE, false},
      {false, Picture::PREMULTIPLIED, engine::BlendFunc::ALPHA_PREMULTIPLIED, true},
      {false, Picture::STRAIGHT, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
      {false, Picture::NONE, engine::BlendFunc::ALPHA_PREMULTIPLIED, false},
  };
  // The cache hands out one shared object per picture, so changing the alpha flag on this one also
  // changes it for the emitters that load the same path below.
  auto* cached = engine::Director::getInstance()->getTextureCache()->addImage(std::string(kPackDir) + "particle.png");
  ASSERT_NE(cached, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "additive " << c.additive << " picture " << static_cast<int>(c.picture));
    cached->setPremultipliedAlpha(c.picture != Picture::STRAIGHT);
    Fields f;
    f.additive = c.additive;
    // In this case the cached picture is still marked premultiplied, but the emitter never gets
    // it.
    if (c.picture == Picture::NONE) f.file = "missing.png";
    auto* e = fromBytes(buildEffect(f));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getBlendFunc(), c.blend);
    EXPECT_EQ(e->isOpacityModifyRGB(), c.opacityModifiesRGB);
    EXPECT_EQ(e->isBlendAdditive(), c.additive);
  }
  // The texture stays in the cache after the test, so the flag is put back for whoever uses the
  // picture next.
  cached->setPremultipliedAlpha(true);
}

TEST_F(EffectFactoryTest, InvalidBuffersGiveNoEmitter) {
  const auto good = buildEffect(Fields{});
  // The capacity and rate are valid here, so only the absent gravity can be the cause of the
  // refusal.
  EXPECT_EQ(fromBytes(buildMinimalEffect(10, 1.0f, /*withGravity=*/false)), nullptr);
  // The first half of a good file: it begins like a real one, but its offsets lead past the end.
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  EXPECT_EQ(fromBytes(cut), nullptr);
  EXPECT_EQ(fromBytes(std::vector<uint8_t>(64, 0xFF)), nullptr);
  EXPECT_EQ(fromBytes(std::vector<uint8_t>{}), nullptr);
  EXPECT_EQ(EffectFactory::createParticleFromData(nullptr, 0, "", EffectFactory::FREE, false), nullptr);
  // Capacities below 0 or beyond what 16-bit quad indexes reach.
  for (const int total : {-1, ParticleSystemQuad::kMaxParticles + 1, 5000000}) {
    Fields f;
    f.total = total;
    EXPECT_EQ(fromBytes(buildEffect(f)), nullptr) << total;
  }
  // The limit itself is accepted; one more was refused above.
  Fields largest;
  largest.total = ParticleSystemQuad::kMaxParticles;
  auto* emitter = fromBytes(buildEffect(largest));
  ASSERT_NE(emitter, nullptr);
  // The last quad's indexes still address its own four vertices.
  const uint16_t* last = emitter->getIndices() + (static_cast<size_t>(largest.total) - 1) * 6;
  // Each particle takes four vertices and six indexes. 65532 is 4 x 16383, so the last quad uses
  // vertices 65532 to 65535, and 65535 is the highest number a 16-bit index can hold. One more
  // particle would wrap round to vertex 0.
  EXPECT_EQ(last[0], 65532);
  EXPECT_EQ(last[2], 65534);
}

}  // namespace
