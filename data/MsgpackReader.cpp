/*
 * Decodes msgpack elements from a byte range, moving the position forward and throwing on anything
 * it cannot accept. Each element is bounds-checked before its payload is used, then consumed by
 * leafRead or, for a container, by checkContainer. Both keep pending_, the number of elements the
 * top-level object still needs, which readObject uses to finish or reject it. Skipping walks the
 * same structure without converting values.
 */
#include "data/MsgpackReader.h"

#include <cstring>

namespace {

// The big-endian number in the 1, 2, 4 or 8 bytes at p.
uint64_t bigEndian(const uint8_t* p, size_t bytes) {
  switch (bytes) {
    case 1:
      return p[0];
    case 2:
      return uint64_t{p[0]} << 8 | p[1];
    case 4:
      return uint64_t{p[0]} << 24 | uint64_t{p[1]} << 16 | uint64_t{p[2]} << 8 | p[3];
    default:
      return bigEndian(p, 4) << 32 | bigEndian(p + 4, 4);
  }
}

// What follows a byte from 0xC0 to 0xDF.
struct Form {
  enum Kind : uint8_t { Fixed, Sized, Array, Map, Invalid } kind;
  uint8_t bytes;      // Fixed: the whole element; Sized: the length field; Array, Map: the count field
  uint8_t extra = 0;  // Sized: bytes between the length field and the payload (an extension's type)
};
// Indexed by the byte minus 0xC0, so the order of the rows is the format itself.
constexpr Form kForms[32] = {
    // nil, never used, false, true
    {Form::Fixed, 1},
    {Form::Invalid, 0},
    {Form::Fixed, 1},
    {Form::Fixed, 1},
    // bin 8, 16, 32; ext 8, 16, 32
    {Form::Sized, 1},
    {Form::Sized, 2},
    {Form::Sized, 4},
    {Form::Sized, 1, 1},
    {Form::Sized, 2, 1},
    {Form::Sized, 4, 1},
    // float 32, 64; uint 8, 16, 32, 64; int 8, 16, 32, 64
    {Form::Fixed, 5},
    {Form::Fixed, 9},
    {Form::Fixed, 2},
    {Form::Fixed, 3},
    {Form::Fixed, 5},
    {Form::Fixed, 9},
    {Form::Fixed, 2},
    {Form::Fixed, 3},
    {Form::Fixed, 5},
    {Form::Fixed, 9},
    // fixext 1, 2, 4, 8, 16
    {Form::Fixed, 3},
    {Form::Fixed, 4},
    {Form::Fixed, 6},
    {Form::Fixed, 10},
    {Form::Fixed, 18},
    // str 8, 16, 32; array 16, 32; map 16, 32
    {Form::Sized, 1},
    {Form::Sized, 2},
    {Form::Sized, 4},
    {Form::Array, 2},
    {Form::Array, 4},
    {Form::Map, 2},
    {Form::Map, 4},
};

}  // namespace

MsgpackReader::MsgpackReader(const uint8_t* data, size_t size, const Limits& limits)
    : pos_(data), end_(data + size), limits_(limits) {
  // skip keeps a fixed array of MaximumDepth counters, so a larger limit from the caller would let
  // it write past the end.
  if (limits_.depth > MaximumDepth) limits_.depth = MaximumDepth;
}

// Call this once pos_ is past the header but before depth_ is raised: the space check counts the
// bytes after the header, and the depth check asks whether one more container may open. At the
// limit even an empty container is refused.
uint64_t MsgpackReader::checkContainer(uint64_t count, bool isMap) {
  if (count > (isMap ? limits_.map : limits_.array) || depth_ >= limits_.depth) fail(Failure::Malformed);
  const uint64_t elements = isMap ? 2 * count : count;
  // The container stops being a needed element and its contents take its place. A top-level map of
  // 3 pairs turns 1 into 6, so fewer than 6 bytes left means it can never complete.
  pending_ = pending_ - 1 + elements;
  if (pending_ > static_cast<uint64_t>(end_ - pos_)) fail(Failure::Incomplete);
  return elements;
}

uint32_t MsgpackReader::enterMap() {
  const uint8_t b = peek();
  uint64_t count = 0;
  if ((b & 0xF0) == 0x80) {
    count = b & 0x0F;
    ++pos_;
  } else if (b == 0xDE || b == 0xDF) {
    const size_t bytes = b == 0xDE ? 2 : 4;
    need(1 + bytes);
    count = bigEndian(pos_ + 1, bytes);
    pos_ += 1 + bytes;
  } else {
    fail(Failure::Mistyped);
  }
  checkContainer(count, true);
  ++depth_;
  return static_cast<uint32_t>(count);
}

// Handles the integers that readInteger does not: it has already peeked the byte and taken 0x00 to
// 0x7F.
uint64_t MsgpackReader::readWideInteger(bool& negative) {
  const uint8_t b = *pos_;
  if (b >= 0xE0) {
    negative = true;
    leafRead(1);
    // Widening through int8_t extends the sign, so 0xFF becomes -1 in 64 bits and not 255.
    return static_cast<uint64_t>(int64_t{static_cast<int8_t>(b)});
  }
  if (b < 0xCC || b > 0xD3) fail(Failure::Mistyped);
  const size_t bytes = size_t{1} << (b & 3);  // 0xCC and 0xD0 one byte, ... 0xCF and 0xD3 eight
  need(1 + bytes);
  uint64_t bits = 0;
  switch (bytes) {
    case 1:
      bits = b >= 0xD0 ? static_cast<uint64_t>(int64_t{static_cast<int8_t>(pos_[1])}) : pos_[1];
      break;
    case 2:
      bits = bigEndian(pos_ + 1, 2);
      // The narrow signed cast must come before widening, or the two bytes 0xFF 0xFE would read as
      // 65534 instead of -2.
      if (b >= 0xD0) bits = static_cast<uint64_t>(int64_t{static_cast<int16_t>(bits)});
      break;
    case 4:
      bits = bigEndian(pos_ + 1, 4);
      if (b >= 0xD0) bits = static_cast<uint64_t>(int64_t{static_cast<int32_t>(bits)});
      break;
    default:
      bits = bigEndian(pos_ + 1, 8);
      break;
  }
  // msgpack-c holds a signed form with a value of 0 or more as unsigned.
  negative = b >= 0xD0 && static_cast<int64_t>(bits) < 0;
  leafRead(1 + bytes);
  return bits;
}

void MsgpackReader::read(bool& out) {
  const uint8_t b = peek();
  if (b != 0xC2 && b != 0xC3) fail(Failure::Mistyped);
  out = b == 0xC3;
  leafRead(1);
}

void MsgpackReader::read(float& out) {
  const uint8_t b = peek();
  if (b == 0xCA) {
    need(5);
    const auto bits = static_cast<uint32_t>(bigEndian(pos_ + 1, 4));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    out = static_cast<float>(static_cast<double>(value));  // as msgpack-c holds it
    leafRead(5);
    return;
  }
  if (b == 0xCB) {
    need(9);
    const uint64_t bits = bigEndian(pos_ + 1, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    out = static_cast<float>(value);
    leafRead(9);
    return;
  }
  bool negative = false;
  // Integers are accepted for a float field too; the sign flag decides how the 64 bits are to be
  // interpreted.
  const uint64_t bits = readInteger(negative);
  out = negative ? static_cast<float>(static_cast<int64_t>(bits)) : static_cast<float>(bits);
}

void MsgpackReader::read(std::string& out) {
  const uint8_t b = peek();
  // Counts the type byte plus the length field: 0xDA has two length bytes, so header is 3. The
  // short form keeps its length in the low five bits of the type byte.
  size_t header = 1;
  uint64_t length = 0;
  if (b >= 0xA0 && b <= 0xBF) {
    length = b & 0x1F;
  } else if (b == 0xD9 || b == 0xC4) {
    header = 2;
  } else if (b == 0xDA || b == 0xC5) {
    header = 3;
  } else if (b == 0xDB || b == 0xC6) {
    header = 5;
  } else {
    fail(Failure::Mistyped);
  }
  need(header);
  if (header > 1) length = bigEndian(pos_ + 1, header - 1);
  // Checked before the assignment, so a false length fails here instead of causing a huge
  // allocation or a read past the end.
  need(header + length);
  out.assign(reinterpret_cast<const char*>(pos_ + header), length);
  leafRead(header + length);
}

// Uses a loop and its own counters rather than recursion, so nested input does not consume call
// stack. For [1, [2, 3]] the counters go 2, then 1 after the first number; the inner array adds
// its own 2, and its end also completes the outer array.
void MsgpackReader::skip() {
  uint64_t left[MaximumDepth];  // elements still to skip in each container opened here
  uint32_t open = 0;
  do {
    const uint64_t elements = skipHeader();
    // An empty container returns 0 like a leaf, so it is counted as finished at once and never
    // opened.
    if (elements != 0) {
      left[open++] = elements;
      ++depth_;
      continue;
    }
    // Closing a container completes one element of its parent, so a single leaf may close several
    // levels.
    while (open != 0 && --left[open - 1] == 0) {
      --open;
      --depth_;
    }
  } while (open != 0);
}

uint64_t MsgpackReader::skipHeader() {
  const uint8_t b = peek();
  if (b <= 0x7F || b >= 0xE0) {
    leafRead(1);
    return 0;
  }
  if (b <= 0x9F) {
    ++pos_;
    // Bytes 0x80 to 0x8F are maps and 0x90 to 0x9F arrays, both with the count in the low four
    // bits.
    return checkContainer(b & 0x0F, b <= 0x8F);
  }
  if (b <= 0xBF) {
    need(1 + (b & 0x1F));
    leafRead(1 + (b & 0x1F));
    return 0;
  }
  const Form form = kForms[b - 0xC0];
  switch (form.kind) {
    case Form::Fixed:
      need(form.bytes);
      leafRead(form.bytes);
      return 0;
    case Form::Sized: {
      need(1 + form.bytes);
      // The whole element: type byte, length field, extension type if present, and payload. An ext
      // 8 with 5 payload bytes takes 1 + 1 + 1 + 5 = 8.
      const uint64_t total = 1 + form.bytes + form.extra + bigEndian(pos_ + 1, form.bytes);
      need(total);
      leafRead(total);
      return 0;
    }
    case Form::Array:
    case Form::Map: {
      need(1 + form.bytes);
      const uint64_t count = bigEndian(pos_ + 1, form.bytes);
      pos_ += 1 + form.bytes;
      return checkContainer(count, form.kind == Form::Map);
    }
    case Form::Invalid:
      break;
  }
  fail(Failure::Malformed);
}
