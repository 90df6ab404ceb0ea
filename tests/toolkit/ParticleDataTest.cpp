// Particle storage and the emitters' own random stream.

#include "toolkit/ParticleData.h"
#include "toolkit/ParticleRandom.h"

#include <gtest/gtest.h>

namespace {

using qfglib::mod::ParticleData;
using qfglib::mod::ParticleRandom;

// Checks the random stream and the particle storage that emitters draw on. The random tests repeat
// the generator's arithmetic by hand and compare exactly, so a given seed must keep giving the
// same draws. The storage tests treat ParticleData as parallel arrays in which one index is one
// particle. init() sets the capacity, copies work on whole slots, and both release() and a failed
// init() leave a null x array and a capacity of zero.
TEST(ParticleRandomTest, StreamFromSeedZeroMatchesTheLinearCongruentialSequence) {
  ParticleRandom random(0);
  EXPECT_EQ(random.next(), -0.99993896484375f);
  EXPECT_FLOAT_EQ(random.next(), -0.9371337890625f);
  EXPECT_NEAR(random.next(), -0.3106079102f, 1e-9);
  EXPECT_NEAR(random.next(), 0.3845214844f, 1e-9);
}

TEST(ParticleRandomTest, EveryValueIsAnExactMultipleOfOne16384thInMinusOneToOne) {
  ParticleRandom random(123456789u);
  uint32_t seed = 123456789u;
  for (int i = 0; i < 10000; ++i) {
    // The unsigned product wraps modulo 2^32, and the sequence relies on that. The value comes
    // from the low 15 bits alone: 0 gives -1 and 32767 gives 0.99993896, so 1 itself is out of
    // reach. A float holds all these multiples exactly, which is why the draws can be compared
    // with ASSERT_EQ.
    seed = seed * 134775813u + 1u;
    const float expected = static_cast<float>(seed & 0x7FFF) / 16384.0f - 1.0f;
    const float r = random.next();
    ASSERT_EQ(r, expected) << "draw " << i;
    ASSERT_GE(r, -1.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(ParticleRandomTest, VaryAddsTheScaledDraw) {
  ParticleRandom random(0);
  EXPECT_FLOAT_EQ(random.vary(10.0f, 2.0f), 10.0f + 2.0f * -0.99993896484375f);
  EXPECT_EQ(random.vary(5.0f, 0.0f), 5.0f);
}

TEST(ParticleDataTest, InitAllocatesEveryArrayAndCopyParticleMovesEachOne) {
  ParticleData data;
  EXPECT_EQ(data.getMaxCount(), 0);
  EXPECT_EQ(data.x, nullptr);
  ASSERT_TRUE(data.init(3));
  EXPECT_EQ(data.getMaxCount(), 3);

  float* const arrays[] = {data.x,
                           data.y,
                           data.startX,
                           data.startY,
                           data.r,
                           data.g,
                           data.b,
                           data.a,
                           data.dr,
                           data.dg,
                           data.db,
                           data.da,
                           data.size,
                           data.dSize,
                           data.rotation,
                           data.dRotation,
                           data.timeToLive,
                           data.dirX,
                           data.dirY,
                           data.radialAccel,
                           data.tangentialAccel,
                           data.angle,
                           data.angularSpeed,
                           data.radius,
                           data.dRadius};
  for (size_t k = 0; k < std::size(arrays); ++k) {
    ASSERT_NE(arrays[k], nullptr);
    arrays[k][0] = 0.0f;
    // Slot 2 gets a different number in each array, 1 to 25, so a copy that skips an array or
    // mixes up two of them fails with the index k of the array concerned.
    arrays[k][2] = static_cast<float>(k + 1);
  }
  data.atlasIndex[0] = 0;
  data.atlasIndex[2] = 77;

  // The destination comes first: slot 2 overwrites slot 0.
  data.copyParticle(0, 2);
  for (size_t k = 0; k < std::size(arrays); ++k) EXPECT_EQ(arrays[k][0], static_cast<float>(k + 1)) << k;
  EXPECT_EQ(data.atlasIndex[0], 77u);
}

TEST(ParticleDataTest, ZeroCapacitySucceedsAndNegativeFails) {
  ParticleData data;
  EXPECT_TRUE(data.init(0));
  EXPECT_EQ(data.getMaxCount(), 0);
  EXPECT_FALSE(data.init(-1));
  EXPECT_EQ(data.x, nullptr);
  EXPECT_EQ(data.getMaxCount(), 0);
}

TEST(ParticleDataTest, CopyParticlesFromAndSwapKeepTheLiveSlots) {
  ParticleData small;
  ASSERT_TRUE(small.init(2));
  small.x[0] = 1.0f;
  small.x[1] = 2.0f;
  small.atlasIndex[1] = 9;
  ParticleData big;
  ASSERT_TRUE(big.init(5));
  big.copyParticlesFrom(small, 10);  // cut to the smaller capacity
  EXPECT_EQ(big.x[0], 1.0f);
  EXPECT_EQ(big.x[1], 2.0f);
  EXPECT_EQ(big.atlasIndex[1], 9u);

  // The capacity travels with the arrays. Copying into larger storage and then swapping therefore
  // grows small while its particles keep their slots, and big.release() afterwards frees the old
  // two-slot arrays.
  small.swap(big);
  EXPECT_EQ(small.getMaxCount(), 5);
  EXPECT_EQ(big.getMaxCount(), 2);
  EXPECT_EQ(small.x[1], 2.0f);
  big.release();
  EXPECT_EQ(big.x, nullptr);
  EXPECT_EQ(big.getMaxCount(), 0);
}

}  // namespace
