/*
 * Loads an animation file into shared bytes, verifies them once and hands out a root that points
 * into those bytes. The root copies nothing, so a caller must hold the SharedBytes for as long as
 * it uses the root or anything reached through it. The path helpers build the names of the files
 * that an animation refers to.
 */
#include "toolkit/AnimationFile.h"

#include "platform/engine/FileUtils.h"

// Struct layouts are part of the file format.
static_assert(sizeof(QFGLib::InstanceRef) == 4);
static_assert(sizeof(QFGLib::EffectRef) == 4);
static_assert(sizeof(QFGLib::Cell) == 28);
static_assert(sizeof(QFGLib::TextureSize) == 8);
static_assert(sizeof(QFGLib::InterpolationParam) == 20);
static_assert(sizeof(QFGLib::ColorValue) == 5);
static_assert(sizeof(QFGLib::VertexValue) == 16);
static_assert(sizeof(QFGLib::BoundingBox) == 16);

namespace AnimationFile {

bool verify(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return false;
  flatbuffers::Verifier verifier(data, size);
  return QFGLib::VerifyAnimationFileBuffer(verifier);
}

SharedBytes load(const std::string& path) {
  auto bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
  if (!verify(bytes.data(), bytes.size())) return nullptr;
  return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

const QFGLib::AnimationFile* root(const SharedBytes& bytes) {
  // An empty buffer has no root offset to read, so it must be turned away before the accessor.
  if (!bytes || bytes->empty()) return nullptr;
  return QFGLib::GetAnimationFile(bytes->data());
}

AnimationNodeKind nodeKind(uint16_t stored) {
  return stored <= 3 ? static_cast<AnimationNodeKind>(stored) : AnimationNodeKind::Group;
}

std::string directoryOf(std::string_view path) {
  const auto slash = path.rfind('/');
  // The slash is kept so that names can be appended directly: "gr/a/b.bin" gives "gr/a/", "b.bin"
  // gives an empty string.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string instancePath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path.append(name).append(".bin");
  return path;
}

std::string emitterPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path.append(name).append(".bef");
  return path;
}

}  // namespace AnimationFile
