#pragma once
// A textured rectangle: a texture, a rectangle of it in points (origin top-left of the picture) and the
// quad it draws (corners top-left, bottom-left, top-right, bottom-right, in the node's space). The quad is
// rebuilt from the rectangle by setTextureRect and may be edited afterwards through getQuad().
// The default program is the built-in position-texture-colour program without the matrix.

#include "platform/engine/Node.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/TextureHolder.h"
#include "platform/engine/VertexTypes.h"

#include <string>

namespace engine {

class Texture2D;

class Sprite : public Node, public TextureHolder {
 public:
  // Without a texture; content size zero.
  static Sprite* create();
  // Null when the picture is missing or unreadable.
  static Sprite* create(const std::string& path);
  static Sprite* create(const std::string& path, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

  bool init() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect);
  bool initWithFile(const std::string& path);
  bool initWithFile(const std::string& path, const Rect& rect);
  ~Sprite() override;

  // The whole texture becomes the rectangle and the content size. Null removes the texture.
  void setTexture(Texture2D* texture) override;
  // Through the texture cache; a missing picture leaves the sprite without a texture.
  void setTexture(const std::string& path);
  Texture2D* getTexture() const override { return texture_; }
  void setBlendFunc(const BlendFunc& blend) override { blend_ = blend; }
  const BlendFunc& getBlendFunc() const override { return blend_; }

  // Sets the rectangle and the content size (the rectangle's size) and rebuilds the quad.
  virtual void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  void setFlippedX(bool flipped);
  void setFlippedY(bool flipped);
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  V3F_C4B_T2F_Quad& getQuad() { return quad_; }
  const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }

  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateColor() override;
  // Rebuilds positions and texture coordinates from the rectangle, size and flips.
  void updateQuad();

 private:
  void updateBlendFunc();

  Texture2D* texture_ = nullptr;  // retained
  Rect rect_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  bool opacityModifyRGB_ = true;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  V3F_C4B_T2F_Quad quad_{};
  QuadCommand command_;
};

}  // namespace engine
