/*
 * Checks how many leading bytes of a msgpack stream the scan passes on. It cuts before the first
 * object whose claimed elements cannot fit in the remaining bytes, and leaves malformed or
 * over-limit input in the prefix for the unpacker to refuse. One test uses small hand-written
 * streams with known cut points, the other a packed body that must pass whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/MsgpackScan.h"
#include "tests/data/StateImages.h"

namespace {

size_t scan(const std::string& bytes) {
  const size_t n = bytes.size();
  // The arguments are the limits for array, map, string, binary and extension sizes, then depth.
  // Map pairs get n / 2 because each needs at least two bytes.
  const msgpack::unpack_limit limit(n, n / 2, n, n, n, 32);
  return msgscan::completePrefixLength(reinterpret_cast<const uint8_t*>(bytes.data()), n, limit);
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(MsgpackScanTest, CutsBeforeObjectsWhoseClaimsCannotFit) {
  const std::string claim900k("\xDD\x00\x0D\xBB\xA0", 5);  // an array of 900000 elements
  struct Row {
    const char* what;
    std::string bytes;
    // Counted in bytes, not objects. In the later-object case [1] takes two bytes and 1 takes one,
    // so the cut is at 3, before an array that claims three elements with two bytes left.
    size_t prefix;
  } rows[] = {
      {"complete objects", std::string("\x92\x01\xA2hi\x81\x01\xC3\xCB", 9) + std::string(8, '\0'), 17},
      {"nested claims of nearly the whole stream",
       std::string("\xDC\x00\x1D", 3) + repeat(claim900k, 30) + std::string(1000000, '\xC0'), 0},
      {"a later object that cannot complete", std::string("\x91\x01\x01\x93\x01\x02", 6), 3},
      {"an incomplete trailing object", std::string("\x90\x92\x01", 3), 1},
      {"a 15-pair fixmap claims 30 objects", "\xA9ninebytes\x8F" + std::string(20, '\x01'), 10},
      {"an empty map and array", std::string("\x80\x90\xDE\x00\x00", 5), 5},
      // What msgpack-c refuses by itself is handed on whole, so it reports the error.
      {"a count over the limit", std::string("\xDD\xFF\xFF\xFF\xFF", 5), 5},
      {"nesting over the depth", repeat("\x91", 40) + "\x90", 41},
      {"a malformed byte", std::string("\x91\xC1", 2), 2},
      // Strings and binaries wait for their bytes and allocate nothing until complete.
      {"a string longer than the stream", std::string("\x92\xDB\x7F\xFF\xFF\xFF", 6), 6},
      {"an extension cut in its header", std::string("\x91\xC8\x00", 3), 3},
  };
  for (const Row& row : rows) EXPECT_EQ(scan(row.bytes), row.prefix) << row.what;
}

TEST(MsgpackScanTest, RealImagesPassWhole) {
  const std::string body = stateimages::packed([](auto& p) {
    p.pack_array(3);
    // The map's second value is the empty array, so the outer array still holds three elements:
    // the map, -70000 and the long string.
    p.pack_map(2);
    p.pack(1u);
    p.pack("a");
    p.pack(2u);
    p.pack_array(0);
    p.pack(-70000);
    p.pack(std::string(300, 'x'));
    p.pack(0x53465250u);
    p.pack_array(3);
    p.pack(0.5);
    p.pack(1.5f);
    p.pack_bin(2);
    p.pack_bin_body("\x01\x02", 2);
  });
  // Any smaller result would mean that a container's count was weighed wrongly against the bytes
  // after it.
  EXPECT_EQ(scan(body), body.size());
}

}  // namespace
