#pragma once
// The drawing emitter: every frame turns each live particle into one textured, coloured, rotated quad
// and hands the live quads to the renderer in one quad command. A particle of size 1 shows the texture
// rectangle at its own size in points.

#include "platform/engine/Engine.h"
#include "toolkit/ParticleSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qfglib::mod {

class ParticleSystemQuad : public ParticleSystem {
 public:
  // Autoreleased, or null when the storage cannot be allocated.
  // Quads are indexed with 16 bits: 4 vertices a particle keep this many within 65,536.
  static constexpr int kMaxParticles = 16384;

  // Null for a count below 0 or above kMaxParticles.
  static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
  // Capacity 150.
  static ParticleSystemQuad* create();

  bool initWithTotalParticles(int numberOfParticles) override;

  // Texture and the rectangle of it (points, origin at the top-left of the image) that is the particle
  // picture: sets the quad size basis and the texture coordinates. A null texture is allowed.
  void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect);
  // The whole texture.
  void setTexture(engine::Texture2D* texture) override;
  // Texture coordinates of every quad from the whole texture; nothing without one.
  void updateTexCoords();
  // Texture coordinates of every quad from rect; without a texture they are relative to rect itself.
  void initTexCoordsWithRect(const engine::Rect& rect);

  // Grows the storage when n exceeds the allocation; emission rate := total / life; then resetSystem.
  // A count below 0 or above kMaxParticles is ignored.
  void setTotalParticles(int totalParticles) override;

  void updateParticleQuads() override;
  // Quads live in memory only; nothing to upload.
  void postStep() override {}
  // One quad command with the live quads, when there is at least one.
  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
  std::string getDescription() const;

  // Texture rectangle size in points; (0, 0) until a texture is set.
  const engine::Size& getTextureRectSize() const { return rectSize_; }
  // One quad per allocated particle; the first getParticleCount() are current.
  const engine::V3F_C4B_T2F_Quad* getQuads() const { return quads_.get(); }
  // Six indexes per quad: 4q, 4q+1, 4q+2, 4q+3, 4q+2, 4q+1.
  const uint16_t* getIndices() const { return indices_.get(); }

 protected:
  friend class ParticleSystem;  // its creator constructs this class
  ParticleSystemQuad() = default;
  ~ParticleSystemQuad() override = default;

 private:
  // Replaces the quad and index arrays with cleared ones for `count` quads; false, changing nothing,
  // when an allocation fails.
  bool allocateQuads(int count);
  void initIndices(int count);

  engine::Size rectSize_;
  std::unique_ptr<engine::V3F_C4B_T2F_Quad[]> quads_;
  std::unique_ptr<uint16_t[]> indices_;
  engine::QuadCommand quadCommand_;
};

}  // namespace qfglib::mod
