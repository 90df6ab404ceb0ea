#include "data/MsgpackScan.h"

#include <vector>

namespace msgscan {
namespace {

uint64_t bigEndian(const uint8_t* p, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// One object's header: either a container with `count` elements (maps count keys and values) or a
// leaf of `length` bytes in all.
struct Header {
  enum Kind { Leaf, Array, Map, Invalid } kind = Leaf;
  size_t headerLength = 1;  // bytes before the payload or the elements
  uint64_t count = 0;       // elements of a container
  uint64_t payload = 0;     // bytes after the header of a leaf
};

// Reads the header at p[0..available); false when it is incomplete.
bool readHeader(const uint8_t* p, size_t available, Header& h) {
  const uint8_t b = p[0];
  auto sized = [&](size_t lengthBytes, size_t extra) {
    h.headerLength = 1 + lengthBytes + extra;
    if (available < h.headerLength) return false;
    h.payload = bigEndian(p + 1, lengthBytes);
    return true;
  };
  auto container = [&](Header::Kind kind, size_t lengthBytes) {
    h.kind = kind;
    h.headerLength = 1 + lengthBytes;
    if (available < h.headerLength) return false;
    h.count = bigEndian(p + 1, lengthBytes);
    return true;
  };
  if (b <= 0x7F || b >= 0xE0) return true;  // fixints
  if (b <= 0x8F) {
    h.kind = Header::Map;
    h.count = b & 0x0F;
    return true;
  }
  if (b <= 0x9F) {
    h.kind = Header::Array;
    h.count = b & 0x0F;
    return true;
  }
  if (b <= 0xBF) {
    h.payload = b & 0x1F;
    return true;
  }
  switch (b) {
    case 0xC0:
    case 0xC2:
    case 0xC3:
      return true;
    case 0xC4:
      return sized(1, 0);
    case 0xC5:
      return sized(2, 0);
    case 0xC6:
      return sized(4, 0);
    case 0xC7:
      return sized(1, 1);
    case 0xC8:
      return sized(2, 1);
    case 0xC9:
      return sized(4, 1);
    case 0xCA:
    case 0xCE:
    case 0xD2:
      h.payload = 4;
      return true;
    case 0xCB:
    case 0xCF:
    case 0xD3:
      h.payload = 8;
      return true;
    case 0xCC:
    case 0xD0:
      h.payload = 1;
      return true;
    case 0xCD:
    case 0xD1:
      h.payload = 2;
      return true;
    case 0xD4:
      h.payload = 2;
      return true;
    case 0xD5:
      h.payload = 3;
      return true;
    case 0xD6:
      h.payload = 5;
      return true;
    case 0xD7:
      h.payload = 9;
      return true;
    case 0xD8:
      h.payload = 17;
      return true;
    case 0xD9:
      return sized(1, 0);
    case 0xDA:
      return sized(2, 0);
    case 0xDB:
      return sized(4, 0);
    case 0xDC:
      return container(Header::Array, 2);
    case 0xDD:
      return container(Header::Array, 4);
    case 0xDE:
      return container(Header::Map, 2);
    case 0xDF:
      return container(Header::Map, 4);
    default:
      h.kind = Header::Invalid;
      return true;  // 0xC1
  }
}

}  // namespace

size_t completePrefixLength(const uint8_t* data, size_t size, const msgpack::unpack_limit& limit) {
  std::vector<uint64_t> open;  // elements still to read, per open container
  open.reserve(limit.depth() < 64 ? limit.depth() : 64);
  size_t pos = 0;
  while (pos < size) {
    const size_t objectStart = pos;
    open.clear();
    uint64_t pending = 1;  // objects still needed to complete this top-level object
    while (pending > 0) {
      if (pos >= size) return size;
      Header h;
      if (!readHeader(data + pos, size - pos, h)) return size;
      if (h.kind == Header::Invalid) return size;
      const bool isContainer = h.kind == Header::Array || h.kind == Header::Map;
      if (isContainer) {
        const bool refused = h.kind == Header::Array ? h.count > limit.array() : h.count > limit.map();
        if (refused || open.size() >= limit.depth()) return size;
        pos += h.headerLength;
        const uint64_t elements = h.kind == Header::Map ? 2 * h.count : h.count;
        pending = pending - 1 + elements;
        if (pending > size - pos) return objectStart;
        if (elements != 0) {
          open.push_back(elements);
          continue;
        }
      } else {
        if (h.payload > size - pos - h.headerLength) return size;  // incomplete: nothing allocated
        pos += h.headerLength + h.payload;
        pending -= 1;
      }
      // One element completed: close every container it finishes.
      while (!open.empty() && --open.back() == 0) open.pop_back();
    }
  }
  return size;
}

}  // namespace msgscan
