/*
 * Feeds hand-written and packed byte streams to MsgpackReader and checks how each read ends: Read,
 * Incomplete or Unreadable. The first tests walk a stream object by object, skipping the contents,
 * and compare the number of objects read and the final outcome. The last one reads values into
 * typed variables to fix which conversions are accepted. The order of bytes matters throughout,
 * because whichever problem the reader meets first decides the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/MsgpackReader.h"
#include "tests/data/StateImages.h"

namespace {

using Outcome = MsgpackReader::Outcome;

// Skips top-level objects until the stream ends or one does not read: how many were read, and how the
// walk ended (Read when every byte was read).
struct Walk {
  size_t objects = 0;
  // Starts as Read so that an empty stream, which never enters the loop, counts as fully read.
  Outcome end = Outcome::Read;
  bool operator==(const Walk&) const = default;
};

MsgpackReader readerOver(const std::string& bytes) {
  const size_t n = bytes.size();
  // The limits follow the stream length n: n array elements, n / 2 map pairs, and a depth of 32.
  // Each element takes at least one byte and each pair two, so a larger count could never be
  // filled. The reader is given a pointer into the string, which therefore has to outlive it.
  return MsgpackReader(reinterpret_cast<const uint8_t*>(bytes.data()), n, {n, n / 2, 32});
}

Walk walk(const std::string& bytes) {
  MsgpackReader reader = readerOver(bytes);
  Walk result;
  while (reader.hasBytesLeft()) {
    result.end = reader.readObject([](MsgpackReader& r) { r.skip(); });
    // The outcome is stored before leaving, and the failed object is not counted.
    if (result.end != Outcome::Read) break;
    ++result.objects;
  }
  return result;
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(MsgpackReaderTest, ObjectsWhoseClaimsCannotFitAreIncompleteAtTheirHeader) {
  // The explicit length is needed because the bytes contain a zero, which would end a plain C
  // string.
  const std::string claim900k("\xDD\x00\x0D\xBB\xA0", 5);  // an array of 900000 elements
  // A count above the limit is Unreadable; one within the limit but beyond the bytes left is
  // Incomplete. The 15-pair map shows the difference: the stream has 31 bytes, so 31 / 2 = 15
  // pairs are allowed, but 30 objects cannot fit in the 20 bytes that follow. With only 3 bytes
  // the limit is 1 pair, and the same header is Unreadable. In the nested case each claim of
  // 900000 is within the limit, but two together already exceed the million bytes.
  struct Row {
    const char* what;
    std::string bytes;
    Walk walk;
  } rows[] = {
      {"complete objects", std::string("\x92\x01\xA2hi\x81\x01\xC3\xCB", 9) + std::string(8, '\0'), {3, Outcome::Read}},
      {"nested claims of nearly the whole stream",
       std::string("\xDC\x00\x1D", 3) + repeat(claim900k, 30) + std::string(1000000, '\xC0'),
       {0, Outcome::Incomplete}},
      {"a later object that cannot complete", std::string("\x91\x01\x01\x93\x01\x02", 6), {2, Outcome::Incomplete}},
      {"an incomplete trailing object", std::string("\x90\x92\x01", 3), {1, Outcome::Incomplete}},
      {"a 15-pair fixmap claims 30 objects", "\xA9ninebytes\x8F" + std::string(20, '\x01'), {1, Outcome::Incomplete}},
      {"an empty map and array", std::string("\x80\x90\xDE\x00\x00", 5), {3, Outcome::Read}},
      // What msgpack-c refuses by itself is malformed, even where the stream is short too.
      {"a count over the limit", std::string("\xDD\xFF\xFF\xFF\xFF", 5), {0, Outcome::Unreadable}},
      {"a map count over the limit", std::string("\x8F\x01\x01", 3), {0, Outcome::Unreadable}},
      {"nesting over the depth", repeat("\x91", 40) + "\x90", {0, Outcome::Unreadable}},
      {"nesting at the depth", repeat("\x91", 32) + "\x01", {1, Outcome::Read}},
      {"an empty container over the depth", repeat("\x91", 32) + "\x90", {0, Outcome::Unreadable}},
      {"a malformed byte", std::string("\x91\xC1", 2), {0, Outcome::Unreadable}},
      {"a malformed byte before a claim that cannot fit",
       std::string("\x92\xC1\xDC\x00\xFF", 5),
       {0, Outcome::Unreadable}},
      {"a claim that cannot fit before a malformed byte",
       std::string("\x92\xDC\x00\x12\xC1", 5) + std::string(15, '\x01'),
       {0, Outcome::Incomplete}},
      // Strings and binaries wait for their bytes and allocate nothing until complete.
      {"a string longer than the stream", std::string("\x92\xDB\x7F\xFF\xFF\xFF", 6), {0, Outcome::Incomplete}},
      {"an extension cut in its header", std::string("\x91\xC8\x00", 3), {0, Outcome::Incomplete}},
  };
  for (const Row& row : rows) EXPECT_EQ(walk(row.bytes), row.walk) << row.what;
}

TEST(MsgpackReaderTest, EveryKindOfObjectIsSkippedWhole) {
  const std::string body = stateimages::packed([](auto& p) {
    p.pack_array(3);
    p.pack_map(2);
    p.pack(1u);
    p.pack("a");
    p.pack(2u);
    // The empty array is the value of key 2 and completes the map.
    p.pack_array(0);
    p.pack(-70000);
    p.pack(std::string(300, 'x'));
    p.pack(0x53465250u);
    p.pack_array(3);
    p.pack(0.5);
    p.pack(1.5f);
    p.pack_bin(2);
    p.pack_bin_body("\x01\x02", 2);
    // Three bytes need an extension header with a length field, while four bytes have a fixed-size
    // form, so both header layouts are skipped.
    p.pack_ext(3, 7);
    p.pack_ext_body("abc", 3);
    p.pack_ext(4, 7);
    p.pack_ext_body("abcd", 4);
    p.pack(uint64_t{1} << 63);
    p.pack(int64_t{-1} << 40);
    p.pack_nil();
  });
  // The eight are the outer array, the integer, the second array, two extensions, two 64-bit
  // integers and nil. A skip that stopped short inside a container would change the count.
  EXPECT_EQ(walk(body), (Walk{8, Outcome::Read}));
}

// A value of the wrong type is unreadable once its object is whole, and incomplete while it is not.
TEST(MsgpackReaderTest, ConversionsAndWhenAWrongTypeCounts) {
  const auto readU32 = [](const std::string& bytes, uint32_t& out) {
    MsgpackReader reader = readerOver(bytes);
    return reader.readObject([&](MsgpackReader& r) {
      r.enterArray();
      // Reads just the first of two elements; the second is left for readObject to check, which is
      // why a bad byte there still changes the outcome.
      r.read(out);
    });
  };
  uint32_t value = 0;
  EXPECT_EQ(readU32(std::string("\x92\xD0\x05\xC1", 4), value), Outcome::Unreadable);
  EXPECT_EQ(readU32(std::string("\x92\xD0\x05\x01", 4), value), Outcome::Read);
  EXPECT_EQ(value, 5u);  // a non-negative signed form is an unsigned value
  // 0xFF is -1, which no unsigned type can hold. In the next case the second element lacks its
  // length bytes, so the object is not whole and Incomplete wins.
  EXPECT_EQ(readU32(std::string("\x92\xFF\x01", 3), value), Outcome::Unreadable);
  EXPECT_EQ(readU32(std::string("\x92\xFF\xDC", 3), value), Outcome::Incomplete);
  // The value is 2^32, one more than a uint32_t can hold.
  EXPECT_EQ(readU32(std::string("\x92\xCF\x00\x00\x00\x01\x00\x00\x00\x00\x01", 11), value), Outcome::Unreadable);

  struct Row {
    std::string bytes;
    float expected;
  } floats[] = {{std::string("\xCA\x3F\x00\x00\x00", 5), 0.5f},
                {std::string("\xCB\x40\x04\x00\x00\x00\x00\x00\x00", 9), 2.5f},
                {std::string("\x07", 1), 7.0f},
                {std::string("\xD1\xFF\x00", 3), -256.0f}};
  const auto readOne = [](const std::string& bytes, auto& out) {
    MsgpackReader reader = readerOver(bytes);
    return reader.readObject([&](MsgpackReader& r) { r.read(out); });
  };
  int8_t small = 0;
  // The bytes hold -256, below the int8_t minimum of -128; the same bytes are accepted as a float
  // above.
  EXPECT_EQ(readOne(std::string("\xD1\xFF\x00", 3), small), Outcome::Unreadable);
  std::string text;
  ASSERT_EQ(readOne(std::string("\xC4\x02hi", 4), text), Outcome::Read);
  EXPECT_EQ(text, "hi");
  bool flag = false;
  // An integer 1 is not taken as true.
  EXPECT_EQ(readOne(std::string("\x01", 1), flag), Outcome::Unreadable);
  for (const Row& row : floats) {
    float out = 0;
    ASSERT_EQ(readOne(row.bytes, out), Outcome::Read);
    // Exact comparison works because each expected value is representable in a float.
    EXPECT_EQ(out, row.expected);
  }
}

}  // namespace
