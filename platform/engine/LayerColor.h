#pragma once
// A solid colour rectangle; its colour is the node colour, its alpha the node opacity. Cascaded opacity
// stays off unless set, so fading it does not fade its children.

#include "platform/engine/Layer.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/VertexTypes.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // Transparent black over the window.
  static LayerColor* create();
  // The window size.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);
  bool init(const Color4B& color) { return initWithColor(color); }
  bool init(const Color4B& color, float width, float height) { return initWithColor(color, width, height); }

  void setContentSize(const Size& size) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }

 protected:
  void updateColor() override;

 private:
  V3F_C4B_T2F_Quad quad_{};
  QuadCommand command_;
};

}  // namespace engine
