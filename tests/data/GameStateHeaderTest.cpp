/*
 * Checks the fixed 64-byte header that precedes the body of a saved state image, and the integrity
 * check that reads both. The digest tests compare getSha1Hash with the well-known SHA-1 test
 * values and with Boost's implementation, while the layout test rebuilds the header CRC with zlib
 * from the serialized bytes. The last two tests damage or re-version one good image from wrapBody
 * and read the packed result of checkStateImageIntegrity, which holds a reason in its low 32 bits
 * and, on success, the version bytes in its high 32 bits.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <boost/uuid/detail/sha1.hpp>

#include <cstring>
#include <string>

#include "data/GameStateHeader.h"
#include "tests/data/StateImages.h"
#include "tests/data/StateTestSupport.h"

namespace {

using stateimages::Bytes;

// The golden images are built with the GameState instance, so this digest test needs the state
// fixture; the other header tests do without it.
class HeaderDigestTest : public statetest::GameStateTest {};

std::string hexDigest(const GameStateHeader::Digest& digest) {
  std::string out;
  // Two hex digits and the terminator. The %02x keeps a leading zero, so byte 0x0A adds "0a" and
  // 20 bytes give 40 characters.
  char buf[3];
  for (uint8_t b : digest) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

TEST(GameStateHeaderTest, DigestIsStandardSha1) {
  const std::string abc = "abc";
  EXPECT_EQ(hexDigest(GameStateHeader::getSha1Hash(reinterpret_cast<const uint8_t*>(abc.data()), abc.size())),
            "a9993e364706816aba3e25717850c26c9cd0d89d");
  // A null pointer is accepted when the length is 0 and gives the digest of the empty message.
  EXPECT_EQ(hexDigest(GameStateHeader::getSha1Hash(nullptr, 0)), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// An implementation independent of the one the header uses.
GameStateHeader::Digest referenceSha1(const uint8_t* data, size_t length) {
  boost::uuids::detail::sha1 sha;
  sha.process_bytes(data, length);
  boost::uuids::detail::sha1::digest_type words;
  sha.get_digest(words);
  GameStateHeader::Digest digest{};
  // The words hold the digest most significant byte first, so byte i comes from word i / 4. For i
  // = 5 that is word 1 shifted right by 16.
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

// The digest of every golden save, and of each length around the block boundaries, matches the
// reference: files written by earlier builds keep their digests.
TEST_F(HeaderDigestTest, DigestMatchesAnIndependentSha1OnTheGoldenSaves) {
  for (const auto& [name, image] : stateimages::goldenImages(*GameState::getInstance())) {
    SCOPED_TRACE(name);
    const GameStateHeader header = GameStateHeader::fromBytes(image.data());
    const uint8_t* body = image.data() + GameStateHeader::Size;
    const size_t length = image.size() - GameStateHeader::Size;
    // The digest stored in the header is compared first, then a freshly computed one, so a wrong
    // stored value and a wrong hash function show up separately.
    EXPECT_EQ(header.bodyDigest, referenceSha1(body, length));
    EXPECT_EQ(GameStateHeader::getSha1Hash(body, length), referenceSha1(body, length));
    // SHA-1 padding needs one byte plus an eight-byte length. A tail of 55 bytes still fits a
    // 64-byte block and 56 spills into another; 119 is the same limit after one full block.
    for (size_t cut :
         {size_t{1}, size_t{55}, size_t{56}, size_t{63}, size_t{64}, size_t{65}, size_t{119}, size_t{128}}) {
      if (cut > length) continue;
      EXPECT_EQ(GameStateHeader::getSha1Hash(body, cut), referenceSha1(body, cut)) << cut;
    }
  }
}

TEST(GameStateHeaderTest, LayoutAndCrcMatchZlib) {
  const std::string check = "123456789";
  // The standard check value of CRC-32 confirms that zlib's function computes the expected variant
  // before it serves as the reference below.
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(check.data()), check.size()), 0xCBF43926u);

  const std::string body = "body bytes";
  // Eight different bytes make the byte order visible: 0x08 at offset 16 and 0x01 at offset 23
  // mean least significant first.
  const GameStateHeader header(reinterpret_cast<const uint8_t*>(body.data()), 10, 0x0102030405060708ull);
  const GameStateHeader::Bytes bytes = header.toBytes();
  // The explicit length 8 is needed because the text contains a zero byte; without it the string
  // would end after six characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 8), std::string("GHGS\x01\x3D\x00\x07", 8));
  EXPECT_EQ(bytes[16], 0x08);
  EXPECT_EQ(bytes[23], 0x01);
  EXPECT_EQ(bytes[44], 10);
  // The digest fills bytes 24 to 43, between the 64-bit value and the body length at 44.
  EXPECT_EQ(std::memcmp(bytes.data() + 24, header.bodyDigest.data(), 20), 0);
  for (size_t i = 48; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  GameStateHeader::Bytes zeroed = bytes;
  // The CRC covers all 64 bytes with its own field, bytes 8 to 11, taken as zero. Leaving the
  // stored value in would give another sum.
  std::memset(zeroed.data() + 8, 0, 4);
  const uint32_t expected = crc32(0, zeroed.data(), 64);
  EXPECT_EQ(header.headerCrc, expected);
  EXPECT_EQ(uint32_t{bytes[8]} | uint32_t{bytes[9]} << 8 | uint32_t{bytes[10]} << 16 | uint32_t{bytes[11]} << 24,
            expected);
  EXPECT_TRUE(header.isHeaderValid());
  EXPECT_TRUE(header.isHashMatched(reinterpret_cast<const uint8_t*>(body.data()), 10));
  EXPECT_FALSE(header.isHashMatched(reinterpret_cast<const uint8_t*>(body.data()), 9));
  EXPECT_EQ(GameStateHeader::fromBytes(bytes.data()).toBytes(), bytes);
}

TEST(GameStateHeaderTest, IntegrityCheckOrderAndCodes) {
  const Bytes good = stateimages::wrapBody("\x91\x01", 5);
  // Reason 0 in the low half means success. The high half is bytes 4 to 7 read least significant
  // first: 01 3D 00 07 becomes 0x07003D01.
  EXPECT_EQ(checkStateImageIntegrity(good.data(), good.size()), 0x07003D01ull << 32);
  EXPECT_EQ(integrityReason(checkStateImageIntegrity(good.data(), good.size())), 0u);

  // A changed header field also breaks the CRC, which is reported as 5 before the digest is looked
  // at. Recomputing it lets a test reach the later check.
  auto withCrcRecomputed = [](Bytes image) {
    GameStateHeader h = GameStateHeader::fromBytes(image.data());
    h.updateHeaderCrc();
    const auto bytes = h.toBytes();
    std::memcpy(image.data(), bytes.data(), 64);
    return image;
  };
  // Each mutation gets its own copy of the good image. The magic and "wrong CRC too" rows leave a
  // stale CRC yet give 4 and 6, so the magic and the version are judged before the CRC.
  struct Row {
    const char* what;
    std::function<Bytes(Bytes)> mutate;
    uint32_t reason;
  } rows[] = {
      {"63 bytes", [](Bytes b) { return Bytes(b.begin(), b.begin() + 63); }, 2},
      {"empty", [](Bytes) { return Bytes(); }, 2},
      {"magic",
       [](Bytes b) {
         b[0] = 'X';
         return b;
       },
       4},
      {"minor 62", [](Bytes b) { return stateimages::withVersion(b, 1, 62); }, 6},
      {"major 2", [](Bytes b) { return stateimages::withVersion(b, 2, 0); }, 6},
      {"major 2 with a wrong CRC too",
       [](Bytes b) {
         b[4] = 2;
         return b;
       },
       6},
      {"CRC field",
       [](Bytes b) {
         b[9] ^= 0x10;
         return b;
       },
       5},
      {"count byte",
       [](Bytes b) {
         b[17] ^= 1;
         return b;
       },
       5},
      {"reserved byte",
       [](Bytes b) {
         b[63] = 1;
         return b;
       },
       5},
      {"ignored version byte",
       [](Bytes b) {
         // The result is 5 and not 6: this byte takes no part in the version decision, but the CRC
         // still covers it.
         b[7] = 8;
         return b;
       },
       5},
      {"one byte more",
       [](Bytes b) {
         // The header stays intact, so the CRC passes and the length comparison reports 8 before
         // the digest can differ.
         b.push_back(0);
         return b;
       },
       8},
      {"one byte less",
       [](Bytes b) {
         b.pop_back();
         return b;
       },
       8},
      {"body altered",
       [](Bytes b) {
         b.back() ^= 1;
         return b;
       },
       9},
      {"digest altered, CRC recomputed",
       [&](Bytes b) {
         b[30] ^= 1;
         return withCrcRecomputed(b);
       },
       9},
  };
  for (const Row& row : rows) {
    const Bytes image = row.mutate(good);
    const uint64_t result = checkStateImageIntegrity(image.data(), image.size());
    // The whole 64-bit value is compared, so a failure must leave the version half zero.
    EXPECT_EQ(result, row.reason) << row.what;
  }
}

TEST(GameStateHeaderTest, AcceptedVersions) {
  const Bytes good = stateimages::wrapBody("\x90");
  struct Row {
    uint8_t major, minor;
    bool accepted;
  } rows[] = {{0, 0, true},  {0, 99, true},  {0, 255, true},  {1, 0, true},  {1, 15, true},
              {1, 61, true}, {1, 62, false}, {1, 255, false}, {2, 0, false}, {255, 0, false}};
  for (const Row& row : rows) {
    const Bytes image = stateimages::withVersion(good, row.major, row.minor);
    const uint64_t result = checkStateImageIntegrity(image.data(), image.size());
    EXPECT_EQ(integrityReason(result), row.accepted ? 0u : 6u) << int(row.major) << "." << int(row.minor);
    if (row.accepted) {
      // Minor goes to the second byte and major to the lowest: version 1.15 gives 0x07000F01.
      EXPECT_EQ(integrityVersion(result), 0x07000000u | uint32_t{row.minor} << 8 | row.major);
    }
  }
}

}  // namespace
