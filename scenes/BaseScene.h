#pragma once
// The base of every full-screen scene: screen geometry (safe area, 8-point margin, banner area, nine
// anchor points), header and footer layout boxes, the modal layer for dialogs and overlays, the banner
// strip, the guarded fade replacement, the transitionFinished hook, and a save whenever it leaves the
// stage. Main thread only.

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Scene.h"
#include "toolkit/LayoutBox.h"
#include "toolkit/ModalHost.h"
#include "toolkit/SceneScreen.h"

#include <functional>

class AnimationSpriteNode;

namespace engine {
class EventListenerCustom;
class Sprite;
}  // namespace engine

class BaseScene : public engine::Scene, public SceneScreen, public ModalHost {
 public:
  // Local draw orders among the scene's children; content uses the default order.
  static constexpr int LayoutBoxZOrder = 90000;
  static constexpr int ModalLayerZOrder = 110000;
  static constexpr int BannerStripZOrder = 200000;
  static constexpr float ScreenMargin = 8;
  static constexpr float BannerExtraPoints = 12;
  static constexpr const char* BannerStripTexture = "gr/common/img/misc/banner.webp";

  // Makes the next scene; null when its set-up failed.
  using SceneFactory = std::function<engine::Scene*()>;

  ~BaseScene() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // ---- geometry, in design points
  // (0, 0, visible size); needs no scene.
  static engine::Rect getScreenRect();
  float getBannerHeight() const;
  float getBannerBgHeight(bool force) const;
  engine::Rect getScreenRectWithMargin() const;
  engine::Rect getDrawableRect() const;
  engine::Rect getFullScreenRectWithoutAd() const;
  engine::Vec2 getFullScreenCenter() const;
  engine::Vec2 getScreenPos(ScreenPos pos) const;
  engine::Vec2 getScreenPosWithMargin(ScreenPos pos) const override;
  engine::Vec2 getScreenPosSub(ScreenPos pos, float margin, float bottomOffset) const;
  engine::Rect getScreenSafeRect() const;
  engine::Rect getScreenRectSub(float margin, float bottomOffset) const;
  engine::Vec2 getFullScreenBottom() const;
  // Design points per frame pixel along the fixed axis.
  float getScreenRatio() const;
  LayoutBox* createLayoutNode() const;
  // Point `pos` of a rectangle.
  static engine::Vec2 getRectPos(const engine::Rect& rect, ScreenPos pos);

  // ---- layout and layers
  void addUiToTop(AnimationSpriteNode* node, LayoutBox::LayoutDirection direction);
  void addUiToBottom(AnimationSpriteNode* node, LayoutBox::LayoutDirection direction);
  void addChildAsModalDialog(engine::Node* node) override;
  bool isModalLayerEmpty() const override;
  engine::Node* getModalLayer() const { return modalLayer; }
  LayoutBox* getTopBox() const { return topBox; }
  LayoutBox* getBottomBox() const { return bottomBox; }
  void refreshLayout();

  // ---- banner area
  // Base decision: shown only when a DebugAidState banner override is set and non-zero.
  virtual void refreshBanner();
  void showBanner(bool show);
  // The strip behind the banner, or null when the height is not positive or the picture is missing.
  engine::Sprite* createBanner(float height) const;
  engine::Sprite* getBannerStrip() const { return bannerStrip; }

  // ---- music
  void playBgm(const std::string& path);
  void stopBgm();

  // ---- scene change
  // Fades into the factory's scene; false when a replacement was already started or the factory is
  // empty or gave no scene (a later request may then try again).
  bool replaceScene(const SceneFactory& factory, float duration, const engine::Color3B& colour);
  bool isReplacing() const { return replacing; }
  // Called once this scene has become the running scene after its entry fade.
  virtual void transitionFinished() {}
  // Rebuilds the running scene (after a restore).
  virtual void reloadSelf() {}

  // A listener bound to this scene: each back-key press runs `handler` and goes no further.
  void listenForBackKey(std::function<void()> handler);

 protected:
  BaseScene() = default;

 private:
  // ρ · (12 points in pixels + banner pixel height).
  float bannerAreaHeight() const;

  engine::Sprite* bannerStrip = nullptr;  // retained
  LayoutBox* topBox = nullptr;            // retained
  LayoutBox* bottomBox = nullptr;         // retained
  engine::Node* modalLayer = nullptr;     // retained
  bool replacing = false;
  engine::EventListenerCustom* afterSetNextSceneListener = nullptr;
};
