#pragma once
// A picture stretched by nine slices: the corners keep their size, the edges stretch along one axis and
// the centre (the cap insets rectangle, in points of the picture) along both. Drawn as up to nine quads.

#include "platform/engine/Node.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/VertexTypes.h"

#include <array>
#include <string>

namespace engine {

class Texture2D;

class NineSliceSprite : public Node {
 public:
  // Null when the picture is missing.
  static NineSliceSprite* create(const std::string& path, const Rect& capInsets);
  bool init(const std::string& path, const Rect& capInsets);
  ~NineSliceSprite() override;

  void setContentSize(const Size& size) override;
  const Rect& getCapInsets() const { return capInsets_; }
  Texture2D* getTexture() const { return texture_; }
  const std::array<V3F_C4B_T2F_Quad, 9>& getQuads() const { return quads_; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateColor() override;

 private:
  void rebuild();

  Texture2D* texture_ = nullptr;  // retained
  Size original_;
  Rect capInsets_;
  std::array<V3F_C4B_T2F_Quad, 9> quads_{};
  QuadCommand command_;
};

}  // namespace engine
