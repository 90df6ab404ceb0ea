#pragma once
// The 64-byte header in front of every saved-game image: magic "GHGS", format version, a CRC-32 over
// the header and a SHA-1 digest of the body. All integers are little-endian on disk; fromBytes/toBytes
// encode them explicitly, so the in-memory layout never leaks into the file.

#include <array>
#include <cstddef>
#include <cstdint>

class GameStateHeader {
 public:
  static constexpr size_t Size = 64;
  static constexpr uint32_t Magic = 0x53474847;  // "GHGS" read little-endian
  // Written format version 1.61; bytes 6 and 7 (0 and 7) are written and ignored by readers.
  static constexpr uint8_t MajorVersion = 1;
  static constexpr uint8_t MinorVersion = 61;
  static constexpr uint8_t VersionByte3 = 0;
  static constexpr uint8_t VersionByte4 = 7;
  // Bytes 4 to 7 as one little-endian word, as the integrity check hands it on.
  static constexpr uint32_t CurrentVersionWord = 0x07003D01;

  using Digest = std::array<uint8_t, 20>;
  using Bytes = std::array<uint8_t, Size>;

  // Magic and version, every other byte 0.
  GameStateHeader();
  // Magic, version, count, digest and length of the body; then the CRC is stored.
  GameStateHeader(const uint8_t* body, uint32_t length, uint64_t serializeCount);

  static GameStateHeader fromBytes(const uint8_t* bytes);
  Bytes toBytes() const;

  static Digest getSha1Hash(const uint8_t* data, size_t length);

  void updateHeaderCrc();
  // CRC-32 of the 64 bytes as they stand.
  uint32_t getHeaderCrc() const;

  bool isStateTypeValid() const { return magic == Magic; }
  // Major 0 with any minor, or major 1 with minor 0 to 61.
  bool isStateVersionValid() const;
  bool isHeaderCrcValid() const;
  // Type, version and CRC, in that order.
  bool isHeaderValid() const { return isStateTypeValid() && isStateVersionValid() && isHeaderCrcValid(); }
  bool isHashMatched(const uint8_t* body, size_t length) const { return getSha1Hash(body, length) == bodyDigest; }

  uint32_t versionWord() const;

  uint32_t magic = Magic;
  std::array<uint8_t, 4> version{};
  uint32_t headerCrc = 0;
  uint32_t reserved0 = 0;
  uint64_t serializeCount = 0;
  Digest bodyDigest{};
  uint32_t bodyLength = 0;
  std::array<uint8_t, 16> reserved1{};
};

// Offsets of the fields in the file; the struct keeps the same order and size.
namespace statehdr {
inline constexpr size_t MagicOffset = 0;
inline constexpr size_t VersionOffset = 4;
inline constexpr size_t CrcOffset = 8;
inline constexpr size_t CountOffset = 16;
inline constexpr size_t DigestOffset = 24;
inline constexpr size_t LengthOffset = 44;
inline constexpr size_t ReservedOffset = 48;
}  // namespace statehdr

static_assert(sizeof(GameStateHeader) == GameStateHeader::Size);
static_assert(offsetof(GameStateHeader, headerCrc) == statehdr::CrcOffset);
static_assert(offsetof(GameStateHeader, serializeCount) == statehdr::CountOffset);
static_assert(offsetof(GameStateHeader, bodyDigest) == statehdr::DigestOffset);
static_assert(offsetof(GameStateHeader, bodyLength) == statehdr::LengthOffset);
static_assert(offsetof(GameStateHeader, reserved1) == statehdr::ReservedOffset);

// Result of the full check of an image in memory. On failure the low 32 bits hold the reason and the
// high half is 0; on success the low half is 0 and the high half holds the version word, so the whole
// value is non-zero either way. Test it with integrityReason, never against 0.
namespace integrity {
inline constexpr uint32_t Ok = 0;
inline constexpr uint32_t TooShort = 2;
inline constexpr uint32_t BadMagic = 4;
inline constexpr uint32_t BadCrc = 5;
inline constexpr uint32_t BadVersion = 6;
inline constexpr uint32_t BadLength = 8;
inline constexpr uint32_t BadDigest = 9;
}  // namespace integrity

inline uint32_t integrityReason(uint64_t result) { return static_cast<uint32_t>(result); }
inline uint32_t integrityVersion(uint64_t result) { return static_cast<uint32_t>(result >> 32); }

// Reads only the given bytes; safe on any thread.
uint64_t checkStateImageIntegrity(const uint8_t* image, size_t size);
// The checks before the digest (size, magic, version, CRC, body length) of an image of `size` bytes
// whose first 64 bytes are `header`: its reason, integrity::Ok when they pass. Lets a reader reject a
// file from its header and size before reading it whole.
uint32_t checkStateHeader(const uint8_t* header, size_t size);
