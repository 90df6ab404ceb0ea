// The design resolution from the frame size, in single precision.

#include "scenes/DesignResolution.h"

#include <gtest/gtest.h>

namespace {

using engine::ResolutionPolicy;

// Feeds frame sizes to the design resolution rule and checks the resulting size and which side is
// held fixed. The free side follows the frame's ratio: 1080 x 1920 gives 640 * 1920 / 1080 =
// 1137.7778. Some rows sit exactly on a limit, where rounding decides the policy.
TEST(DesignResolutionTest, EdgeCases) {
  struct Row {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
  };
  const Row rows[] = {
      {1080, 1920, 640, 1137.7778f, ResolutionPolicy::FIXED_WIDTH},
      {1080, 2400, 576, 1280, ResolutionPolicy::FIXED_HEIGHT},
      {1080, 2160, 640, 1280, ResolutionPolicy::FIXED_WIDTH},  // 640/r = 1280 exactly
      {640, 1136, 640, 1136, ResolutionPolicy::FIXED_HEIGHT},  // r equals the threshold
      {1200, 1920, 710, 1136, ResolutionPolicy::FIXED_HEIGHT},
      {800, 1136, 800, 1136, ResolutionPolicy::FIXED_HEIGHT},  // 1136·r = 800 exactly in float
      {1536, 2048, 800, 1066.6666f, ResolutionPolicy::FIXED_WIDTH},
  };
  for (const Row& row : rows) {
    const DesignResolution d = DesignResolution::fromFrameSize(row.frameW, row.frameH);
    EXPECT_FLOAT_EQ(d.width, row.designW) << row.frameW << "x" << row.frameH;
    EXPECT_FLOAT_EQ(d.height, row.designH) << row.frameW << "x" << row.frameH;
    EXPECT_EQ(d.policy, row.policy) << row.frameW << "x" << row.frameH;
  }
}

TEST(DesignResolutionTest, EightHundredByElevenThirtySixWouldFixTheWidthInDouble) {
  // The float quotient lies slightly above the true ratio, so its exact product with 1136 passes
  // 800; rounded to float, the product is 800 again.
  const float r = 800.0f / 1136.0f;
  EXPECT_GT(1136.0 * static_cast<double>(r), 800.0) << "the pitfall this guards against";
  EXPECT_EQ(DesignResolution::fromFrameSize(800, 1136).policy, ResolutionPolicy::FIXED_HEIGHT);
}

TEST(DesignResolutionTest, AFrameWithoutAreaGivesTheReferenceDesign) {
  // One zero side is enough to get the fallback size.
  const DesignResolution d = DesignResolution::fromFrameSize(0, 1920);
  EXPECT_FLOAT_EQ(d.width, 640);
  EXPECT_FLOAT_EQ(d.height, 1136);
}

}  // namespace
