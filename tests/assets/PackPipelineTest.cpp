// The pack pipeline: JSON sources compiled by flatc and placeholder pictures written by packgen.

#include "platform/engine/FileUtils.h"
#include "rank_generated.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <flatbuffers/flatbuffers.h>

namespace {

class PackPipelineTest : public testsupport::WritableFolderTest {};

TEST_F(PackPipelineTest, RankTableBuiltFromJsonReadsBackInPlace) {
  const auto bytes = engine::FileUtils::getInstance()->getDataFromFile("gd/rk.bin");
  ASSERT_FALSE(bytes.empty());
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  // Verified before any field is read, because the accessors follow offsets in the buffer
  // unchecked.
  ASSERT_TRUE(GameData::DrRank::VerifyRootBuffer(verifier));

  const auto* root = GameData::DrRank::GetRoot(bytes.data());
  ASSERT_NE(root->ranks(), nullptr);
  ASSERT_EQ(root->ranks()->size(), 5u);
  EXPECT_EQ(root->ranks()->Get(1)->zvkRateBonus(), 8);
  EXPECT_EQ(root->ranks()->Get(0)->zvkRateBonus(), 0);  // absent scalar reads as 0
  const auto* title = root->ranks()->Get(0)->title()->LookupByKey("zhcn");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text()->str(), "见习研究员");
  const auto* entry = root->zvkIndex()->LookupByKey(9002);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->number(), 2u);
  // An id that is not in the index gives null rather than a neighbouring entry.
  EXPECT_EQ(root->zvkIndex()->LookupByKey(9003), nullptr);
}

TEST_F(PackPipelineTest, PlaceholderPngCarriesItsSize) {
  const auto bytes = engine::FileUtils::getInstance()->getDataFromFile("qfg_success_2108.png");
  // 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk, enough for the reads below.
  ASSERT_GE(bytes.size(), 33u);
  // PNG stores numbers high byte first. Width is at offset 16 and height at 20; 640 is stored as
  // 00 00 02 80, which is 2 * 256 + 128.
  const auto be32 = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  EXPECT_EQ(bytes[1], 'P');
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 360u);
}

TEST_F(PackPipelineTest, MissingFileReadsAsEmpty) {
  auto* files = engine::FileUtils::getInstance();
  EXPECT_TRUE(files->getDataFromFile("gd/none.bin").empty());
  // The path climbs out of the pack and back in, and must not be found although gd/rk.bin itself
  // is there.
  EXPECT_FALSE(files->isFileExist("../pack/gd/rk.bin"));
  EXPECT_EQ(files->getWritablePath(), writablePath());
  // The trailing slash lets callers append a file name directly.
  EXPECT_EQ(files->getWritablePath().back(), '/');
}

}  // namespace
