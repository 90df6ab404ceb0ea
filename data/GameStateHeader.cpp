/*
 * Builds, encodes and checks the header of a saved-game image. When writing, the constructor fills
 * the fields from the body and stores the CRC last, and toBytes gives the bytes for the file. When
 * reading, checkStateHeader decodes and tests the header alone, and checkStateImageIntegrity then
 * hashes the body. Both sides compute the CRC with its own field at 0.
 */
#include "data/GameStateHeader.h"

#include <openssl/sha.h>
#include <boost/crc.hpp>

#include <cstring>

namespace {

// Shifts make the result independent of the host's byte order: 0x07003D01 is written as 01 3D 00
// 07.
void putLe32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}
void putLe64(uint8_t* out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t getLe32(const uint8_t* in) {
  uint32_t value = 0;
  // Starts at the highest byte, so each step moves the earlier ones up by 8 bits.
  for (int i = 3; i >= 0; --i) value = value << 8 | in[i];
  return value;
}
uint64_t getLe64(const uint8_t* in) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | in[i];
  return value;
}

uint32_t crc32(const uint8_t* data, size_t length) {
  boost::crc_32_type crc;
  crc.process_bytes(data, length);
  return crc.checksum();
}

}  // namespace

GameStateHeader::GameStateHeader() : version{MajorVersion, MinorVersion, VersionByte3, VersionByte4} {}

GameStateHeader::GameStateHeader(const uint8_t* body, uint32_t length, uint64_t count) : GameStateHeader() {
  serializeCount = count;
  bodyDigest = getSha1Hash(body, length);
  bodyLength = length;
  // Must come last, since the CRC covers the fields set above. A later change to any field needs
  // another call.
  updateHeaderCrc();
}

// Decodes without judging the values. The caller must supply at least 64 readable bytes.
GameStateHeader GameStateHeader::fromBytes(const uint8_t* bytes) {
  GameStateHeader header;
  header.magic = getLe32(bytes + statehdr::MagicOffset);
  std::memcpy(header.version.data(), bytes + statehdr::VersionOffset, 4);
  header.headerCrc = getLe32(bytes + statehdr::CrcOffset);
  // Reserved fields are kept as read because the CRC covers them; dropping a non-zero one would
  // make the check fail.
  header.reserved0 = getLe32(bytes + 12);
  header.serializeCount = getLe64(bytes + statehdr::CountOffset);
  std::memcpy(header.bodyDigest.data(), bytes + statehdr::DigestOffset, header.bodyDigest.size());
  header.bodyLength = getLe32(bytes + statehdr::LengthOffset);
  std::memcpy(header.reserved1.data(), bytes + statehdr::ReservedOffset, header.reserved1.size());
  return header;
}

// The fields fill the array completely: 4 + 4 + 4 + 4 + 8 + 20 + 4 + 16 = 64 bytes.
GameStateHeader::Bytes GameStateHeader::toBytes() const {
  Bytes bytes{};
  putLe32(bytes.data() + statehdr::MagicOffset, magic);
  std::memcpy(bytes.data() + statehdr::VersionOffset, version.data(), 4);
  putLe32(bytes.data() + statehdr::CrcOffset, headerCrc);
  putLe32(bytes.data() + 12, reserved0);
  putLe64(bytes.data() + statehdr::CountOffset, serializeCount);
  std::memcpy(bytes.data() + statehdr::DigestOffset, bodyDigest.data(), bodyDigest.size());
  putLe32(bytes.data() + statehdr::LengthOffset, bodyLength);
  std::memcpy(bytes.data() + statehdr::ReservedOffset, reserved1.data(), reserved1.size());
  return bytes;
}

GameStateHeader::Digest GameStateHeader::getSha1Hash(const uint8_t* data, size_t length) {
  static_assert(SHA_DIGEST_LENGTH == std::tuple_size_v<Digest>);
  static const uint8_t empty = 0;
  Digest digest{};
  // An empty body may come with a null pointer, so SHA1 gets a real address and a length of 0.
  SHA1(length != 0 ? data : &empty, length, digest.data());
  return digest;
}

void GameStateHeader::updateHeaderCrc() {
  // The old value must not enter the new checksum.
  headerCrc = 0;
  headerCrc = getHeaderCrc();
}

uint32_t GameStateHeader::getHeaderCrc() const {
  const Bytes bytes = toBytes();
  return crc32(bytes.data(), bytes.size());
}

// Versions 1.61 and 0.200 pass; 1.62 and 2.0 do not.
bool GameStateHeader::isStateVersionValid() const {
  return version[0] == 0 || (version[0] == 1 && version[1] <= MinorVersion);
}

bool GameStateHeader::isHeaderCrcValid() const {
  // Works on a copy, so the stored CRC survives for the comparison.
  GameStateHeader copy = *this;
  copy.headerCrc = 0;
  return copy.getHeaderCrc() == headerCrc;
}

uint32_t GameStateHeader::versionWord() const { return getLe32(version.data()); }

// The size test comes first: it makes the 64-byte read valid and keeps the subtraction below from
// wrapping. An image of 164 bytes must state a body length of 100.
uint32_t checkStateHeader(const uint8_t* image, size_t size) {
  if (image == nullptr || size < GameStateHeader::Size) {
    return integrity::TooShort;
  }
  const GameStateHeader header = GameStateHeader::fromBytes(image);
  if (!header.isStateTypeValid()) return integrity::BadMagic;
  if (!header.isStateVersionValid()) return integrity::BadVersion;
  if (!header.isHeaderCrcValid()) return integrity::BadCrc;
  if (size - GameStateHeader::Size != header.bodyLength) return integrity::BadLength;
  return integrity::Ok;
}

uint64_t checkStateImageIntegrity(const uint8_t* image, size_t size) {
  if (const uint32_t reason = checkStateHeader(image, size); reason != integrity::Ok) return reason;
  const GameStateHeader header = GameStateHeader::fromBytes(image);
  // The header check has already matched bodyLength to the image size, so the hash stays inside
  // the image.
  if (!header.isHashMatched(image + GameStateHeader::Size, header.bodyLength)) return integrity::BadDigest;
  // Widened before the shift, as shifting a 32-bit value by 32 is undefined. Version word
  // 0x07003D01 gives 0x07003D0100000000.
  return uint64_t{header.versionWord()} << 32;
}
