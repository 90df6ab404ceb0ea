/*
 * Builds a 3 by 3 grid of textured quads from one picture and submits them to the renderer as one
 * command. The geometry is rebuilt on each size change, while a change of displayed colour or
 * opacity rewrites just the vertex colours. Drawing reuses the stored quads, and the node
 * transform goes along with the command.
 */
#include "platform/engine/NineSliceSprite.h"

#include "platform/engine/Director.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/GLProgramState.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"

#include <algorithm>

namespace engine {

NineSliceSprite* NineSliceSprite::create(const std::string& path, const Rect& capInsets) {
  return createAutoreleased<NineSliceSprite>(path, capInsets);
}

// The texture, its size and the insets must be in place before setContentSize runs at the end,
// because that call triggers the first rebuild, which divides by the picture size and reads the
// insets.
bool NineSliceSprite::init(const std::string& path, const Rect& capInsets) {
  if (!Node::init()) return false;
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
  if (!texture) return false;
  assignRetained(texture_, texture);
  original_ = texture->getContentSize();
  capInsets_ = capInsets;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  setContentSize(original_);
  return true;
}

NineSliceSprite::~NineSliceSprite() {
  if (texture_) texture_->release();
}

// The base call comes first because rebuild reads the size back through getContentSize.
void NineSliceSprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  rebuild();
}

void NineSliceSprite::rebuild() {
  if (!texture_) return;
  const Size size = getContentSize();
  // Column and row edges in the picture (points) and in the node.
  const float srcX[4] = {0, capInsets_.getMinX(), capInsets_.getMaxX(), original_.width};
  const float srcY[4] = {0, capInsets_.getMinY(), capInsets_.getMaxY(), original_.height};
  const float left = capInsets_.getMinX(), right = original_.width - capInsets_.getMaxX();
  const float top = capInsets_.getMinY(), bottom = original_.height - capInsets_.getMaxY();
  // With a picture 30 wide, insets from x 10 to 20 and a node 100 wide, the source edges are 0,
  // 10, 20, 30 and the node edges 0, 10, 90, 100: the centre column grows from 10 to 80.
  const float dstX[4] = {0, left, std::max(left, size.width - right), size.width};
  // Picture rows run top-down; node rows bottom-up.
  const float dstY[4] = {size.height, std::max(bottom, size.height - top), bottom, 0};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      V3F_C4B_T2F_Quad& q = quads_[static_cast<size_t>(row * 3 + col)];
      const float u0 = srcX[col] / original_.width, u1 = srcX[col + 1] / original_.width;
      const float v0 = srcY[row] / original_.height, v1 = srcY[row + 1] / original_.height;
      q.tl.vertices = {dstX[col], dstY[row], 0};
      q.tr.vertices = {dstX[col + 1], dstY[row], 0};
      q.bl.vertices = {dstX[col], dstY[row + 1], 0};
      q.br.vertices = {dstX[col + 1], dstY[row + 1], 0};
      q.tl.texCoords = {u0, v0};
      q.tr.texCoords = {u1, v0};
      q.bl.texCoords = {u0, v1};
      q.br.texCoords = {u1, v1};
    }
  }
  // The loop writes positions and texture coordinates but no colours, so they are filled in here.
  updateColor();
}

void NineSliceSprite::updateColor() {
  const uint8_t a = getDisplayedOpacity();
  const Color3B& c = getDisplayedColor();
  // Colour is premultiplied to match the blend function used in draw: a channel of 200 at opacity
  // 128 becomes 200 * 128 / 255 = 100.
  const Color4B color(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                      static_cast<uint8_t>(c.b * a / 255), a);
  for (auto& q : quads_) q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = color;
}

void NineSliceSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!texture_) return;
  // The command is a member because the renderer is handed its address, which has to stay valid
  // after this call returns.
  command_.init(getGlobalZOrder(), texture_->getName(), getGLProgramState(), BlendFunc::ALPHA_PREMULTIPLIED,
                quads_.data(), quads_.size(), transform, flags);
  renderer->addCommand(&command_);
}

}  // namespace engine
