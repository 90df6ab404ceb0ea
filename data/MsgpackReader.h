#pragma once
// Reads msgpack from outside input straight into values, one element at a time, building no objects.
// The structure is checked as it is read, as msgpack-c's unpacker checks it with the same limits: a count
// over its limit, nesting over the depth and the byte 0xC1 are malformed. Every claimed element needs at
// least one byte, so a container whose elements cannot fit in the bytes left can never complete: it reads
// as incomplete at its header, before anything is allocated for it. Every size a caller allocates for is
// thus bounded by the bytes left.
// Conversions are msgpack-c's: unsigned integers take only non-negative integers that fit, signed ones
// any integer that fits, floats take float and integer forms, booleans only booleans, strings str and bin.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

class MsgpackReader {
 public:
  struct Limits {
    uint64_t array;  // elements of one array
    uint64_t map;    // pairs of one map
    uint32_t depth;  // containers open at once, at most MaximumDepth
  };
  static constexpr uint32_t MaximumDepth = 64;

  // What reading one top-level object gave.
  enum class Outcome : uint8_t {
    Read,
    Incomplete,  // it cannot complete in the bytes left (msgpack-c waits for more)
    Unreadable,  // malformed, or a value of the wrong type or out of range
  };

  MsgpackReader(const uint8_t* data, size_t size, const Limits& limits);

  bool hasBytesLeft() const { return pos_ != end_; }

  // Reads the next top-level object with read(*this); what read leaves of it is skipped. Where reading
  // fails, the object is walked again from its start to tell one that can never complete from the rest:
  // msgpack-c reports a wrong type only once it holds the whole object. Exceptions other than the
  // reader's own pass through.
  template <typename Read>
  Outcome readObject(Read&& read);

  // The rest is for use inside readObject; each read reads one whole element. An array or a map is
  // entered, its elements read (a map's as key, value, key, value...), then left: every enter is
  // matched by a leave once the elements are read.
  uint32_t enterArray();
  uint32_t enterMap();
  void leave() { --depth_; }
  template <typename T>
  void read(T& out);  // integers
  void read(bool& out);
  void read(float& out);
  void read(std::string& out);
  template <typename T>
  void read(std::vector<T>& out);  // an array of the elements
  template <typename T>
  void read(std::set<T>& out);  // an array of the elements
  // One element of any type, its structure checked.
  void skip();
  void skip(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) skip();
  }

 private:
  enum class Failure : uint8_t { Incomplete, Malformed, Mistyped };
  struct Error : std::exception {
    explicit Error(Failure f) : failure(f) {}
    const char* what() const noexcept override { return "unreadable msgpack"; }
    Failure failure;
  };
  [[noreturn]] static void fail(Failure failure) { throw Error(failure); }

  uint8_t peek() const {
    if (pos_ == end_) fail(Failure::Incomplete);
    return *pos_;
  }
  void need(uint64_t bytes) const {
    if (static_cast<uint64_t>(end_ - pos_) < bytes) fail(Failure::Incomplete);
  }
  void leafRead(size_t bytes) {
    pos_ += bytes;
    --pending_;
  }
  // Checks a container header of `count` elements (pairs for a map) against the limits and the bytes
  // left; its elements are needed next. The number of its elements.
  uint64_t checkContainer(uint64_t count, bool isMap);
  // An integer's bits, as msgpack-c holds them: a uint64, or with `negative` an int64 below 0.
  uint64_t readInteger(bool& negative) {
    const uint8_t b = peek();
    if (b <= 0x7F) {
      negative = false;
      leafRead(1);
      return b;
    }
    return readWideInteger(negative);
  }
  uint64_t readWideInteger(bool& negative);
  // One leaf, or a container's header: the container's elements, 0 for a leaf.
  uint64_t skipHeader();

  const uint8_t* pos_;
  const uint8_t* end_;
  Limits limits_;
  uint64_t pending_ = 0;  // elements still needed to complete the current top-level object
  uint32_t depth_ = 0;    // containers open
};

template <typename Read>
MsgpackReader::Outcome MsgpackReader::readObject(Read&& read) {
  const uint8_t* const start = pos_;
  depth_ = 0;
  pending_ = 1;
  try {
    read(*this);
    while (pending_ != 0) skip();
    return Outcome::Read;
  } catch (const Error&) {
  }
  pos_ = start;
  depth_ = 0;
  pending_ = 1;
  try {
    skip();
  } catch (const Error& error) {
    if (error.failure == Failure::Incomplete) return Outcome::Incomplete;
  }
  return Outcome::Unreadable;
}

inline uint32_t MsgpackReader::enterArray() {
  const uint8_t b = peek();
  uint32_t count = 0;
  if ((b & 0xF0) == 0x90) {
    count = b & 0x0F;
    ++pos_;
  } else if (b == 0xDC) {
    need(3);
    count = uint32_t{pos_[1]} << 8 | pos_[2];
    pos_ += 3;
  } else if (b == 0xDD) {
    need(5);
    count = uint32_t{pos_[1]} << 24 | uint32_t{pos_[2]} << 16 | uint32_t{pos_[3]} << 8 | pos_[4];
    pos_ += 5;
  } else {
    fail(Failure::Mistyped);
  }
  checkContainer(count, false);
  ++depth_;
  return count;
}

template <typename T>
void MsgpackReader::read(T& out) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  bool negative = false;
  const uint64_t bits = readInteger(negative);
  if (!negative) {
    if (bits > static_cast<uint64_t>(std::numeric_limits<T>::max())) fail(Failure::Mistyped);
    out = static_cast<T>(bits);
  } else if constexpr (std::is_signed_v<T>) {
    const auto value = static_cast<int64_t>(bits);
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min())) fail(Failure::Mistyped);
    out = static_cast<T>(value);
  } else {
    fail(Failure::Mistyped);
  }
}

template <typename T>
void MsgpackReader::read(std::vector<T>& out) {
  const uint32_t size = enterArray();
  out.assign(size, T{});
  for (T& element : out) read(element);
  leave();
}

template <typename T>
void MsgpackReader::read(std::set<T>& out) {
  const uint32_t size = enterArray();
  std::set<T> result;
  for (uint32_t i = 0; i < size; ++i) {
    T value{};
    read(value);
    result.insert(value);
  }
  leave();
  out.swap(result);
}
