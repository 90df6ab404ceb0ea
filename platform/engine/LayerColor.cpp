/*
 * Draws one quad whose corners follow the content size and whose corner colours follow the
 * displayed colour and opacity. The create and init variants end in the three-argument
 * initWithColor, filling in transparent black or the window size where none is given.
 */
#include "platform/engine/LayerColor.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  const Size win = Director::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  // Must follow Layer::init, which sets the window size and would overwrite this one.
  setContentSize(Size(width, height));
  return true;
}

// Overridden so that the quad never lags behind the size, including the call made by Layer::init.
void LayerColor::setContentSize(const Size& size) {
  Layer::setContentSize(size);
  quad_.bl.vertices = {0, 0, 0};
  quad_.br.vertices = {size.width, 0, 0};
  quad_.tl.vertices = {0, size.height, 0};
  quad_.tr.vertices = {size.width, size.height, 0};
}

void LayerColor::updateColor() {
  const Color4B c(getDisplayedColor(), getDisplayedOpacity());
  quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  // The vertex colours are not multiplied by alpha, hence the non-premultiplied blend.
  command_.init(getGlobalZOrder(), 0, getGLProgramState(), BlendFunc::ALPHA_NON_PREMULTIPLIED, &quad_, 1, transform,
                flags);
  renderer->addCommand(&command_);
}

}  // namespace engine
