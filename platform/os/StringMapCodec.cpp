/*
 * Writes a string map as length-prefixed bytes and reads it back through a Reader that checks each
 * length before touching the data. Decoding fills a local map first, so a failure halfway leaves
 * the caller's map alone.
 */
#include "platform/os/StringMapCodec.h"

#include <utility>

namespace os {
namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  // Low byte first, whatever the machine's byte order: 258 is written as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const std::string& text) {
  putU32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

struct Reader {
  const std::vector<uint8_t>& in;
  size_t pos;

  bool u32(uint32_t& v) {
    // pos never passes in.size(), so this subtraction cannot wrap, whereas adding a huge length to
    // pos could.
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[pos + i]) << (8 * i);
    pos += 4;
    return true;
  }
  bool text(std::string& out) {
    uint32_t n = 0;
    if (!u32(n) || in.size() - pos < n) return false;
    out.assign(reinterpret_cast<const char*>(in.data() + pos), n);
    pos += n;
    return true;
  }
};

}  // namespace

void appendStringMap(std::vector<uint8_t>& out, const std::map<std::string, std::string>& values) {
  putU32(out, static_cast<uint32_t>(values.size()));
  for (const auto& [k, v] : values) {
    putText(out, k);
    putText(out, v);
  }
}

bool decodeStringMap(const std::vector<uint8_t>& bytes, size_t offset, std::map<std::string, std::string>& values) {
  if (offset > bytes.size()) return false;
  Reader r{bytes, offset};
  uint32_t count = 0;
  if (!r.u32(count)) return false;
  std::map<std::string, std::string> out;
  for (uint32_t i = 0; i < count; ++i) {
    std::string k, v;
    if (!r.text(k) || !r.text(v)) return false;
    out[std::move(k)] = std::move(v);
  }
  // Bytes left over after the last entry fail the whole decode.
  if (r.pos != bytes.size()) return false;
  values = std::move(out);
  return true;
}

}  // namespace os
