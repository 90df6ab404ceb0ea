#pragma once
// The window stand-in: frame size in pixels (set by the host), design resolution and policy, visible size,
// safe area, scissor state, and the entry points through which the host injects touches and keys.
// Sizes are computed in single precision.

#include "platform/engine/Event.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vec2.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Touch;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

class GLView : public Ref {
 public:
  // Frame of the reference phone, 1080 × 1920 pixels, until the host sets another.
  static GLView* create(const std::string& viewName);
  static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);
  bool init(const std::string& viewName, const Size& frameSize);
  ~GLView() override;

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

  const std::string& getViewName() const { return viewName_; }
  const Size& getFrameSize() const { return frameSize_; }
  void setFrameSize(float width, float height);

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // Design points to frame pixels.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Fixed width: (design w, frame h · design w / frame w); fixed height: (frame w · design h / frame h,
  // design h); before any design resolution: the frame size.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
  // Safe area in design points, from the host's pixel insets.
  void setSafeAreaInsets(float leftPx, float topPx, float rightPx, float bottomPx);
  Rect getSafeAreaRect() const;

  // Scissor state (never raw graphics calls).
  bool isScissorEnabled() const { return scissorEnabled_; }
  void setScissorEnabled(bool enabled) { scissorEnabled_ = enabled; }
  // In design points; the rectangle of the last setScissorInPoints.
  Rect getScissorRect() const { return scissorRect_; }
  void setScissorInPoints(float x, float y, float w, float h);

  // No virtual-reality renderer here.
  bool isVR() const { return false; }
  void* getVR() const { return nullptr; }
  bool isOpenGLReady() const { return true; }
  void end() {}

  // Input from the host. Design points (origin bottom-left):
  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id);
  // Frame pixels (origin top-left, y down), several touches at once.
  void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
  void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
  void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
  void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
  Vec2 frameToDesign(float x, float y) const;
  void keyPressed(KeyCode key);
  void keyReleased(KeyCode key);
  // Ids of the touches that are down.
  std::vector<int> getActiveTouchIds() const;

 private:
  void updateScale();
  void dispatchTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& touches);

  std::string viewName_;
  Size frameSize_;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
  bool scissorEnabled_ = false;
  Rect scissorRect_;
  std::map<int, Touch*> touches_;  // retained while down
};

}  // namespace engine
