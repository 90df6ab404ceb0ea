/*
 * Turns a texture and a rectangle in points into one coloured quad and queues it for the renderer.
 * Setting a texture fixes the blend mode first, then the rectangle and texture coordinates, then
 * the vertex colours, since each step reads what an earlier one stored. Positions and coordinates
 * come from updateQuad, colours from updateColor, so either can be refreshed without the other.
 * The sprite keeps its texture retained until it is replaced or the sprite is destroyed.
 */
#include "platform/engine/Sprite.h"

#include "platform/engine/Director.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/GLProgramState.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& path) {
  auto* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithFile(path)) {
    sprite->autorelease();
    return sprite;
  }
  // Reached with null when allocation failed, which delete accepts, or with a sprite whose init
  // failed and which was never autoreleased.
  delete sprite;
  return nullptr;
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
  auto* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithFile(path, rect)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithTexture(texture, rect)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  assignRetained(texture_, texture);
  // Must come before updateColor, which reads the opacityModifyRGB_ flag chosen here.
  updateBlendFunc();
  setTextureRect(rect);
  updateColor();
  return true;
}

bool Sprite::initWithFile(const std::string& path) {
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
  if (!texture) return false;
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& path, const Rect& rect) {
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
  if (!texture) return false;
  return initWithTexture(texture, rect);
}

Sprite::~Sprite() {
  if (texture_) texture_->release();
}

void Sprite::updateBlendFunc() {
  // Having no texture counts as premultiplied. Each texture change runs this again, so a custom
  // blend function or opacity flag has to be set after the texture.
  if (texture_ && !texture_->hasPremultipliedAlpha()) {
    blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    opacityModifyRGB_ = false;
  } else {
    blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    opacityModifyRGB_ = true;
  }
}

void Sprite::setTexture(Texture2D* texture) {
  assignRetained(texture_, texture);
  updateBlendFunc();
  setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
  updateColor();
}

void Sprite::setTexture(const std::string& path) {
  setTexture(Director::getInstance()->getTextureCache()->addImage(path));
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
  updateQuad();
}

void Sprite::setFlippedX(bool flipped) {
  if (flippedX_ == flipped) return;
  flippedX_ = flipped;
  // Rebuilding overwrites positions and texture coordinates edited through getQuad(), but leaves
  // the colours alone.
  updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
  if (flippedY_ == flipped) return;
  flippedY_ = flipped;
  updateQuad();
}

void Sprite::updateQuad() {
  const float w = rect_.size.width, h = rect_.size.height;
  quad_.bl.vertices = {0, 0, 0};
  quad_.br.vertices = {w, 0, 0};
  quad_.tl.vertices = {0, h, 0};
  quad_.tr.vertices = {w, h, 0};
  // Without a texture all coordinates stay 0, and there is no texture size to divide by.
  float left = 0, right = 0, top = 0, bottom = 0;
  if (texture_) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float texW = static_cast<float>(texture_->getPixelsWide());
    const float texH = static_cast<float>(texture_->getPixelsHigh());
    // Points become pixels, then a fraction of the texture: at scale 2 on a 256-pixel-wide
    // texture, x 32 and width 64 give left 64/256 = 0.25 and right 192/256 = 0.75.
    left = rect_.origin.x * scale / texW;
    right = (rect_.origin.x + w) * scale / texW;
    top = rect_.origin.y * scale / texH;
    bottom = (rect_.origin.y + h) * scale / texH;
  }
  // Flipping swaps only the texture coordinates; the corners keep their positions, so the node's
  // box is unchanged.
  if (flippedX_) std::swap(left, right);
  if (flippedY_) std::swap(top, bottom);
  // Node space grows upwards and the picture downwards, so the bottom corners take the larger,
  // unflipped v value.
  quad_.bl.texCoords = {left, bottom};
  quad_.br.texCoords = {right, bottom};
  quad_.tl.texCoords = {left, top};
  quad_.tr.texCoords = {right, top};
}

void Sprite::setOpacityModifyRGB(bool modify) {
  opacityModifyRGB_ = modify;
  updateColor();
}

void Sprite::updateColor() {
  const uint8_t a = getDisplayedOpacity();
  Color4B c(getDisplayedColor(), a);
  if (opacityModifyRGB_) {
    // The product is computed as int, so it cannot overflow a byte: 200 at opacity 128 gives 25600
    // / 255, truncated to 100.
    c.r = static_cast<uint8_t>(c.r * a / 255);
    c.g = static_cast<uint8_t>(c.g * a / 255);
    c.b = static_cast<uint8_t>(c.b * a / 255);
  }
  quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!texture_) return;
  // The command and quad are members, not locals, because the renderer queues a pointer and runs
  // it later.
  command_.init(getGlobalZOrder(), texture_->getName(), getGLProgramState(), blend_, &quad_, 1, transform, flags);
  renderer->addCommand(&command_);
}

}  // namespace engine
