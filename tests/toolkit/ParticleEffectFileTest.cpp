// The sample pack's particle-effect files: verified, every required field written, and the
// property values their users rely on.

#include "particle_generated.h"
#include "platform/engine/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <flatbuffers/flatbuffers.h>

#include <string>

namespace {

// Loads four effect files of the sample pack through the engine's file layer and compares their
// stored timing and blending with a table. Each buffer is verified before it is read, and the
// picture an effect names must exist in the effect's own folder.
class ParticleEffectFileTest : public testsupport::WritableFolderTest {};

struct PackEffect {
  const char* path;
  float duration;
  float rate;
  bool additive;
};

TEST_F(ParticleEffectFileTest, PackEffectsVerifyAndCarryTheirTiming) {
  const PackEffect effects[] = {
      {"gr/survey/anim/effect/eff_drop.bef", 0.5f, 10.0f, false},
      {"gr/survey/anim/effect/eff_zvk.bef", -1.0f, 30.0f, true},
      {"gr/survey/anim/textanim/spark.bef", 0.3f, 80.0f, true},
      {"gr/title/anim/title/spark.bef", -1.0f, 8.0f, true},
  };
  auto* files = engine::FileUtils::getInstance();
  for (const auto& e : effects) {
    SCOPED_TRACE(e.path);
    const auto bytes = files->getDataFromFile(e.path);
    ASSERT_FALSE(bytes.empty());
    // The accessors below follow offsets stored in the buffer itself, so the check has to come
    // first. They also read in place, so bytes must outlive effect.
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    ASSERT_TRUE(QFGLib::Particle::VerifyParticleEffectDataBuffer(verifier));
    const auto* effect = QFGLib::Particle::GetParticleEffectData(bytes.data());
    EXPECT_EQ(effect->duration(), e.duration);
    EXPECT_EQ(effect->emission_rate(), e.rate);
    EXPECT_EQ(effect->blend_additive(), e.additive);
    EXPECT_GT(effect->total_particles(), 0);
    // The picture sits next to the effect file.
    const std::string path = e.path;
    // The + 1 keeps the slash: "gr/title/anim/title/spark.bef" gives the folder
    // "gr/title/anim/title/", to which the file name is appended.
    const std::string picture = path.substr(0, path.rfind('/') + 1) + effect->texture()->file()->str();
    EXPECT_TRUE(files->isFileExist(picture)) << picture;
    EXPECT_EQ(effect->texture()->rect()->width(), 16.0f);
  }
}

}  // namespace
