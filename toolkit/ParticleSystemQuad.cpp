/*
 * Keeps one quad per allocated particle and fills it along two paths: texture coordinates and
 * indices change with the texture or the capacity, while positions and colours are rewritten from
 * the particle data by updateParticleQuads. draw then submits the first particleCount_ quads as
 * they were last written. The particle data, quads and indices must have the same capacity, so
 * setTotalParticles replaces all three together when it grows. Initialisation has to succeed
 * before anything writes to the quads.
 */
#include "toolkit/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace qfglib::mod {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// 12 bytes of position, 4 of colour and 8 of texture coordinates; padding or a changed member
// stops the build here.
static_assert(sizeof(engine::V3F_C4B_T2F) == 24, "a vertex is 24 bytes");
static_assert(sizeof(engine::V3F_C4B_T2F_Quad) == 96, "a quad is 96 bytes");

// Truncated, and kept in the byte's range (colours are not clamped while particles age); NaN is 0.
uint8_t colorByte(float v) {
  const float scaled = v * 255.0f;
  // Written as a negated comparison because every comparison with NaN is false, so NaN ends here
  // too.
  if (!(scaled > 0.0f)) return 0;
  // The upper bound is tested before the cast, since converting an out-of-range float to uint8_t
  // is undefined. 0.5 gives 127.5 and so 127; 1.2 gives 306 and so 255.
  return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
  return createEmitter<ParticleSystemQuad>(numberOfParticles);
}

ParticleSystemQuad* ParticleSystemQuad::create() { return createWithTotalParticles(150); }

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
  // At the limit the last quad uses vertices 65,532 to 65,535, the highest a uint16_t index can
  // hold.
  if (numberOfParticles > kMaxParticles) {
    std::fprintf(stderr, "ParticleSystemQuad: %d particles is more than the %d an emitter can draw\n",
                 numberOfParticles, kMaxParticles);
    return false;
  }
  if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
  if (!allocateQuads(numberOfParticles)) return false;
  initIndices(numberOfParticles);
  setGLProgramState(engine::GLProgramState::getOrCreateWithGLProgramName(
      engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  return true;
}

bool ParticleSystemQuad::allocateQuads(int count) {
  // Both arrays stay in locals until both exist, so if one allocation fails the other is freed on
  // return and the members keep their old arrays. The trailing () zeroes the elements.
  std::unique_ptr<engine::V3F_C4B_T2F_Quad[]> quads(new (std::nothrow) engine::V3F_C4B_T2F_Quad[count]());
  std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[static_cast<size_t>(count) * 6]());
  if (!quads || !indices) return false;
  quads_ = std::move(quads);
  indices_ = std::move(indices);
  return true;
}

void ParticleSystemQuad::initIndices(int count) {
  // Two triangles that share the corners base + 1 and base + 2. Quad 2 has base 8 and gets 8, 9,
  // 10 and 11, 10, 9.
  for (int q = 0; q < count; ++q) {
    const auto base = static_cast<uint16_t>(q * 4);
    uint16_t* index = &indices_[static_cast<size_t>(q) * 6];
    index[0] = base;
    index[1] = static_cast<uint16_t>(base + 1);
    index[2] = static_cast<uint16_t>(base + 2);
    index[3] = static_cast<uint16_t>(base + 3);
    index[4] = static_cast<uint16_t>(base + 2);
    index[5] = static_cast<uint16_t>(base + 1);
  }
}

void ParticleSystemQuad::setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect) {
  // A null texture counts as a change (it clears the current one).
  if (!texture_ || !texture || texture->getName() != texture_->getName()) ParticleSystem::setTexture(texture);
  // Updated even when the texture is unchanged, so a new rectangle on the same texture takes
  // effect. The coordinates come after the texture is set because they are divided by its pixel
  // size.
  rectSize_ = rect.size;
  initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setTexture(engine::Texture2D* texture) {
  const engine::Size size = texture ? texture->getContentSize() : engine::Size();
  setTextureWithRect(texture, engine::Rect(0, 0, size.width, size.height));
}

void ParticleSystemQuad::updateTexCoords() {
  if (!texture_) return;
  const engine::Size size = texture_->getContentSize();
  initTexCoordsWithRect(engine::Rect(0, 0, size.width, size.height));
}

void ParticleSystemQuad::initTexCoordsWithRect(const engine::Rect& pointRect) {
  // The rectangle is in points and the texture size in pixels. At scale 2, a rectangle at (10, 20)
  // of 30 x 40 on a 200 x 200 pixel texture gives left 0.1, right 0.4, top 0.2 and bottom 0.6.
  const float scale = engine::Director::getInstance()->getContentScaleFactor();
  const float x = pointRect.origin.x * scale;
  const float y = pointRect.origin.y * scale;
  const float w = pointRect.size.width * scale;
  const float h = pointRect.size.height * scale;
  float wide = pointRect.size.width;
  float high = pointRect.size.height;
  if (texture_) {
    wide = static_cast<float>(texture_->getPixelsWide());
    high = static_cast<float>(texture_->getPixelsHigh());
  }
  // An empty rectangle without a texture has no coordinates to speak of.
  const float left = wide > 0.0f ? x / wide : 0.0f;
  const float right = wide > 0.0f ? (x + w) / wide : 0.0f;
  const float top = high > 0.0f ? y / high : 0.0f;
  const float bottom = high > 0.0f ? (y + h) / high : 0.0f;
  for (int q = 0; q < totalParticles_ && q < allocatedParticles_; ++q) {
    engine::V3F_C4B_T2F_Quad& quad = quads_[q];
    quad.tl.texCoords = {left, top};
    quad.tr.texCoords = {right, top};
    quad.bl.texCoords = {left, bottom};
    quad.br.texCoords = {right, bottom};
  }
}

// Growing replaces the arrays, so pointers taken earlier from getQuads or getIndices are then
// dangling; a smaller or equal count keeps the storage. A total of 150 with a life of 3 gives an
// emission rate of 50.
void ParticleSystemQuad::setTotalParticles(int totalParticles) {
  if (totalParticles < 0 || totalParticles > kMaxParticles) return;
  if (totalParticles > allocatedParticles_) {
    // Everything is made anew before anything is given up, so a failure leaves the emitter as it was.
    ParticleData grown;
    // allocateQuads must come last: it is the step that changes members, and it runs only once the
    // particle storage has succeeded.
    if (!grown.init(totalParticles) || !allocateQuads(totalParticles)) return;
    grown.copyParticlesFrom(particleData_, particleCount_);
    particleData_.swap(grown);
    // Both counts are set before updateTexCoords because they bound its loop; the new quads are
    // zeroed and need their indices and coordinates written.
    allocatedParticles_ = totalParticles;
    totalParticles_ = totalParticles;
    initIndices(totalParticles);
    updateTexCoords();
  } else {
    totalParticles_ = totalParticles;
  }
  // An emitter without a life gets no rate rather than an infinite one.
  emissionRate_ = life_ > 0.0f ? static_cast<float>(totalParticles_) / life_ : 0.0f;
  resetSystem();
}

void ParticleSystemQuad::updateParticleQuads() {
  if (particleCount_ <= 0) return;
  const ParticleData& p = particleData_;

  engine::Vec2 current;
  if (positionType_ == PositionType::FREE) {
    current = convertToWorldSpace(engine::Vec2::ZERO);
  } else if (positionType_ == PositionType::RELATIVE) {
    current = getPosition();
  }
  // FREE particles store their start in world space, so both the start and the emitter's present
  // origin are brought into node space before they are subtracted.
  const engine::Mat4 worldToNode =
      positionType_ == PositionType::FREE ? getWorldToNodeTransform() : engine::Mat4::IDENTITY;
  const engine::Vec3 currentInNode = worldToNode.transformPoint(engine::Vec3(current.x, current.y, 0.0f));

  const float halfRectW = rectSize_.width * 0.5f;
  const float halfRectH = rectSize_.height * 0.5f;
  for (int i = 0; i < particleCount_; ++i) {
    float px = p.x[i];
    float py = p.y[i];
    if (positionType_ == PositionType::FREE) {
      const engine::Vec3 start = worldToNode.transformPoint(engine::Vec3(p.startX[i], p.startY[i], 0.0f));
      px -= currentInNode.x - start.x;
      py -= currentInNode.y - start.y;
    } else if (positionType_ == PositionType::RELATIVE) {
      // Takes back the emitter's movement since the particle's birth. Born with the emitter at x =
      // 100 and now at 130, an offset of 5 becomes -25, which the node's own position brings to
      // 105.
      px -= current.x - p.startX[i];
      py -= current.y - p.startY[i];
    }

    const float hw = halfRectW * p.size[i];
    const float hh = halfRectH * p.size[i];
    // Negated so that a positive rotation turns clockwise with y pointing up: at 90 degrees the
    // right edge points down.
    const float radians = -p.rotation[i] * kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    engine::V3F_C4B_T2F_Quad& quad = quads_[i];
    // Rotates the corner offset about the particle's centre, then moves it to the particle's
    // position.
    const auto place = [&](engine::V3F_C4B_T2F& vertex, float dx, float dy) {
      vertex.vertices = engine::Vertex3F{dx * c - dy * s + px, dx * s + dy * c + py, 0.0f};
    };
    place(quad.bl, -hw, -hh);
    place(quad.br, hw, -hh);
    place(quad.tr, hw, hh);
    place(quad.tl, -hw, hh);

    const float alpha = p.a[i];
    // With opacityModifyRGB_ the colour is multiplied by alpha before conversion: red 1 at alpha
    // 0.5 is stored as 127, otherwise as 255.
    const float tint = opacityModifyRGB_ ? alpha : 1.0f;
    const engine::Color4B color(colorByte(p.r[i] * tint), colorByte(p.g[i] * tint), colorByte(p.b[i] * tint),
                                colorByte(alpha));
    quad.bl.colors = color;
    quad.br.colors = color;
    quad.tr.colors = color;
    quad.tl.colors = color;
  }
}

void ParticleSystemQuad::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
  if (particleCount_ <= 0) return;
  quadCommand_.init(getGlobalZOrder(), texture_ ? texture_->getName() : 0, getGLProgramState(), blendFunc_,
                    quads_.get(), static_cast<size_t>(particleCount_), transform, flags);
  // The renderer receives the address of a member, not of a local, so the command still exists
  // after draw returns.
  renderer->addCommand(&quadCommand_);
}

std::string ParticleSystemQuad::getDescription() const {
  char text[96];
  std::snprintf(text, sizeof(text), "<ParticleSystemQuad | Tag = %d, Total Particles = %d>", getTag(), totalParticles_);
  return text;
}

}  // namespace qfglib::mod
