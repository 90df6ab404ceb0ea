#pragma once
// Scene transitions. While it runs, a transition is the director's running scene: it enters the new scene
// at its start (the old one goes on updating) and hands over to the new scene when its duration has passed.
// TransitionFade covers the old scene with a colour in the first half and uncovers the new one in the second.

#include "platform/engine/Color.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 public:
  static TransitionScene* create(float duration, Scene* scene);
  bool initWithDuration(float duration, Scene* scene);
  ~TransitionScene() override;

  // Enters the new scene; the old one gets onExitTransitionDidStart.
  void onEnter() override;
  void onExit() override;
  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

  Scene* getInScene() const { return inScene_; }
  Scene* getOutScene() const { return outScene_; }
  float getDuration() const { return duration_; }
  double getElapsed() const { return elapsed_; }
  // Progress 0..1.
  float getProgress() const;
  bool isStarted() const { return started_; }
  bool isFinished() const;

  // Director only.
  void setOutScene(Scene* scene);
  void advance(float dt);

 private:
  Scene* inScene_ = nullptr;   // retained
  Scene* outScene_ = nullptr;  // retained
  float duration_ = 0;
  double elapsed_ = 0;
  bool started_ = false;
  bool frameSeen_ = false;
};

class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
  static TransitionFade* create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }
  bool initWithDuration(float duration, Scene* scene, const Color3B& color);

  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

  const Color3B& getFadeColor() const { return color_; }
  // Opacity of the covering colour: 0 → 255 over the first half, 255 → 0 over the second.
  uint8_t getFadeOpacity() const;
  // The scene shown under the colour: the old one in the first half, the new one in the second.
  Scene* getShownScene() const;

 private:
  Color3B color_;
  V3F_C4B_T2F_Quad quad_{};
  QuadCommand command_;
};

}  // namespace engine
