/*
 * Lays out a scene around the safe area and an optional banner strip at the bottom, and handles
 * its entry, exit and replacement. The presence of bannerStrip drives the geometry: while it is
 * set, the layout rectangles start higher by the banner's height. refreshBanner therefore settles
 * the strip first and moves the two layout boxes after it, both in init and on each entry. The
 * boxes, the modal layer and the strip are each held by a reference of the scene's own, besides
 * the child list, which releaseAndClear gives back.
 */
#include "scenes/BaseScene.h"

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "data/StateFileManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/GLConstants.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TransitionScene.h"
#include "services/AdManager.h"
#include "services/AppConstants.h"
#include "services/SoundManager.h"
#include "services/VersionUtils.h"

#include <cfloat>
#include <cmath>

namespace {

engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }

// Null when no block is stored under the tag or the block has another type; callers treat both as
// no debug settings.
const DebugAidState* debugAid() {
  const auto& block = GameState::getInstance()->getExtraState(DebugAidState::Tag);
  return dynamic_cast<const DebugAidState*>(block.get());
}

// Height of the banner ad in pixels: the high 32 bits of the packed size, signed.
int32_t bannerPixelHeight(int64_t packed) { return static_cast<int32_t>(static_cast<uint64_t>(packed) >> 32); }
// The low 32 bits are the width: a packed 0x0000003200000140 is 320 wide and 50 high.
int32_t bannerPixelWidth(int64_t packed) { return static_cast<int32_t>(static_cast<uint64_t>(packed) & 0xffffffffu); }

template <typename T>
void releaseAndClear(T*& ref) {
  if (ref) ref->release();
  ref = nullptr;
}

}  // namespace

BaseScene::~BaseScene() {
  releaseAndClear(topBox);
  releaseAndClear(bottomBox);
  releaseAndClear(modalLayer);
  // The children go before the texture purge, so that textures only they were using can count as
  // unused.
  removeAllChildren();
  engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
  releaseAndClear(bannerStrip);
}

bool BaseScene::init() {
  if (!Scene::init()) return false;
  const engine::Rect margin = getScreenRectWithMargin();

  // Both boxes get their size here once; refreshLayout later moves them but does not resize them.
  bottomBox = LayoutBox::create(margin.size);
  topBox = LayoutBox::create(margin.size);
  modalLayer = engine::Node::create();
  if (!bottomBox || !topBox || !modalLayer) {
    // None of the three has been retained yet, so the pointers are cleared; otherwise the
    // destructor would release references this scene never took.
    bottomBox = topBox = nullptr;
    modalLayer = nullptr;
    return false;
  }
  bottomBox->retain();
  topBox->retain();
  modalLayer->retain();

  bottomBox->setAnchorPoint(engine::Vec2(0, 0));
  bottomBox->setPosition(margin.origin);
  addChild(bottomBox, LayoutBoxZOrder);
  // Anchored at its top left corner, so it hangs down from the point refreshLayout gives it. That
  // position is first set through refreshBanner below.
  topBox->setAnchorPoint(engine::Vec2(0, 1));
  addChild(topBox, LayoutBoxZOrder);
  addChild(modalLayer, ModalLayerZOrder);

  refreshBanner();
  return true;
}

void BaseScene::onEnter() {
  Scene::onEnter();
  refreshBanner();

  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // A scene can be entered more than once; without this removal each entry would add a listener
  // and transitionFinished would run several times for one event.
  if (afterSetNextSceneListener) dispatcher->removeEventListener(afterSetNextSceneListener);
  afterSetNextSceneListener = engine::EventListenerCustom::create(engine::Director::EVENT_AFTER_SET_NEXT_SCENE,
                                                                  [this](engine::EventCustom* event) {
                                                                    if (event->getCurrentTarget() == this)
                                                                      transitionFinished();
                                                                  });
  dispatcher->addEventListenerWithSceneGraphPriority(afterSetNextSceneListener, this);

  if (const DebugAidState* aid = debugAid()) engine::Director::getInstance()->setDisplayStats(aid->displayStats);
}

void BaseScene::onExit() {
  Scene::onExit();
  // Saved after the base class has handled the exit, so state changed during that step is
  // included.
  StateFileManager::getInstance()->saveState();
}

// ---- geometry

engine::Rect BaseScene::getScreenRect() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  return engine::Rect(0, 0, visible.width, visible.height);
}

// Design units per frame pixel, taken from the axis the resolution policy fixes: a design width of
// 640 on a 1280 pixel frame gives 0.5. It is 0 without a view or with an empty frame, so check it
// before dividing by it.
float BaseScene::getScreenRatio() const {
  const engine::GLView* glView = view();
  if (!glView) return 0;
  const engine::Size& frame = glView->getFrameSize();
  const engine::Size& design = glView->getDesignResolutionSize();
  if (glView->getResolutionPolicy() == engine::ResolutionPolicy::FIXED_WIDTH) {
    return frame.width > 0 ? design.width / frame.width : 0;
  }
  return frame.height > 0 ? design.height / frame.height : 0;
}

// Adds up in pixels, then converts: at a ratio of 0.5, 20 pixels of extra space and a 100 pixel ad
// make 60 design units.
float BaseScene::bannerAreaHeight() const {
  const float pixels = VersionUtils::pointsToPixels(BannerExtraPoints) +
                       static_cast<float>(bannerPixelHeight(AdManager::getInstance()->getBannerAdSizeInPixels()));
  return getScreenRatio() * pixels;
}

float BaseScene::getBannerHeight() const { return bannerStrip ? bannerAreaHeight() : 0; }

// Unlike getBannerHeight this includes the safe area's bottom inset, because the strip is drawn
// from the very edge of the screen. With force it answers before a strip exists, which showBanner
// needs to size a new one.
float BaseScene::getBannerBgHeight(bool force) const {
  if (!bannerStrip && !force) return 0;
  return bannerAreaHeight() + getScreenSafeRect().origin.y;
}

engine::Rect BaseScene::getScreenSafeRect() const {
  const engine::GLView* glView = view();
  return glView ? glView->getSafeAreaRect() : engine::Rect();
}

// bottomOffset raises the lower edge only. A safe area at (0, 40) of 640 x 1000 with margin 10 and
// offset 60 gives origin (10, 110) and size 620 x 920, so the top edge stays 10 below the safe
// area's top at 1040.
engine::Rect BaseScene::getScreenRectSub(float margin, float bottomOffset) const {
  const engine::Rect s = getScreenSafeRect();
  return engine::Rect(s.origin.x + margin, s.origin.y + margin + bottomOffset, s.size.width - 2 * margin,
                      s.size.height - 2 * margin - bottomOffset);
}

engine::Rect BaseScene::getScreenRectWithMargin() const { return getScreenRectSub(ScreenMargin, getBannerHeight()); }

engine::Rect BaseScene::getDrawableRect() const { return getScreenRectSub(0, getBannerHeight()); }

engine::Rect BaseScene::getFullScreenRectWithoutAd() const {
  const engine::Rect screen = getScreenRect();
  const float h = getBannerBgHeight(false);
  if (h > FLT_EPSILON) return engine::Rect(0, h, screen.size.width, screen.size.height - h);
  return screen;
}

engine::Vec2 BaseScene::getFullScreenCenter() const {
  const engine::Rect screen = getScreenRect();
  return engine::Vec2(screen.size.width / 2, screen.size.height / 2);
}

engine::Vec2 BaseScene::getFullScreenBottom() const { return engine::Vec2(getScreenRect().size.width / 2, 0); }

engine::Vec2 BaseScene::getRectPos(const engine::Rect& r, ScreenPos pos) {
  const float x = r.origin.x;
  const float y = r.origin.y;
  const float w = r.size.width;
  const float h = r.size.height;
  switch (pos) {
    case BottomLeft:
      return engine::Vec2(x, y);
    case BottomCenter:
      return engine::Vec2(x + w / 2, y);
    case BottomRight:
      return engine::Vec2(x + w, y);
    case MiddleLeft:
      return engine::Vec2(x, y + h / 2);
    case MiddleRight:
      return engine::Vec2(x + w, y + h / 2);
    case Center:
      return engine::Vec2(x + w / 2, y + h / 2);
    case TopLeft:
      return engine::Vec2(x, y + h);
    case TopCenter:
      return engine::Vec2(x + w / 2, y + h);
    case TopRight:
      return engine::Vec2(x + w, y + h);
  }
  // A value outside the enumerators falls back to the bottom left corner.
  return engine::Vec2(x, y);
}

engine::Vec2 BaseScene::getScreenPos(ScreenPos pos) const { return getScreenPosSub(pos, 0, 0); }

engine::Vec2 BaseScene::getScreenPosWithMargin(ScreenPos pos) const {
  return getScreenPosSub(pos, ScreenMargin, getBannerHeight());
}

engine::Vec2 BaseScene::getScreenPosSub(ScreenPos pos, float margin, float bottomOffset) const {
  return getRectPos(getScreenRectSub(margin, bottomOffset), pos);
}

LayoutBox* BaseScene::createLayoutNode() const {
  const engine::Rect margin = getScreenRectWithMargin();
  LayoutBox* box = LayoutBox::create(margin.size);
  if (box) box->setPosition(margin.origin);
  return box;
}

// ---- layout and layers

void BaseScene::addUiToTop(AnimationSpriteNode* node, LayoutBox::LayoutDirection direction) {
  if (topBox) topBox->addAnimationSpriteNode(node, LayoutBox::Top, direction);
}

void BaseScene::addUiToBottom(AnimationSpriteNode* node, LayoutBox::LayoutDirection direction) {
  if (bottomBox) bottomBox->addAnimationSpriteNode(node, LayoutBox::Bottom, direction);
}

void BaseScene::addChildAsModalDialog(engine::Node* node) {
  if (modalLayer && node) modalLayer->addChild(node);
}

bool BaseScene::isModalLayerEmpty() const { return !modalLayer || modalLayer->getChildrenCount() == 0; }

void BaseScene::refreshLayout() {
  const engine::Rect m = getScreenRectWithMargin();
  if (bottomBox) bottomBox->setPosition(m.origin);
  // The banner height cancels out in this sum, so showing or hiding the banner moves the bottom
  // box and leaves the top one in place.
  if (topBox) topBox->setPosition(engine::Vec2(m.origin.x, m.origin.y + m.size.height));
}

// ---- banner area

void BaseScene::refreshBanner() {
  const DebugAidState* aid = debugAid();
  // Without a debug block the banner stays hidden, as it does for modes -1 and 0; any other mode
  // shows it.
  const bool show = aid && aid->bannerMode != -1 && aid->bannerMode != 0;
  showBanner(show);
  // Must follow showBanner: the margins depend on whether the strip exists now.
  refreshLayout();
}

void BaseScene::showBanner(bool show) {
  AdManager* ads = AdManager::getInstance();
  if (!show) {
    if (bannerStrip) {
      bannerStrip->removeFromParent();
      releaseAndClear(bannerStrip);
    }
    ads->hideBannerAd();
    return;
  }
  const float ratio = getScreenRatio();
  // The ad is placed in pixels, so the design sizes below are divided by the ratio; a ratio of 0
  // skips the placement.
  if (ratio > 0) {
    const int64_t size = ads->getBannerAdSizeInPixels();
    const engine::Rect screen = getScreenRect();
    const float sy = getScreenSafeRect().origin.y;
    // Centres the ad: a 640 unit screen at ratio 0.5 is 1280 pixels wide, so a 640 pixel ad starts
    // at x = 320.
    const auto x =
        static_cast<int32_t>(std::trunc((screen.size.width / ratio - static_cast<float>(bannerPixelWidth(size))) / 2));
    // Counted from the top of the screen, so that the ad ends where the bottom inset begins:
    // height 1100 and inset 40 at ratio 0.5 with a 100 pixel ad give 2200 - 80 - 100 = 2020.
    const auto y = static_cast<int32_t>(
        std::trunc(screen.size.height / ratio - sy / ratio - static_cast<float>(bannerPixelHeight(size))));
    ads->showBannerAd(AppConstants::AdMobBannerUnitId, x, y);
  }
  // A strip that is already up is kept as it is; a repeated call only places the ad again.
  if (bannerStrip) return;
  engine::Sprite* strip = createBanner(getBannerBgHeight(true));
  if (!strip) return;  // no height yet or no picture: the area stays hidden
  bannerStrip = strip;
  bannerStrip->retain();
  bannerStrip->setPosition(engine::Vec2(getScreenRect().size.width / 2, 0));
  addChild(bannerStrip, BannerStripZOrder);
}

engine::Sprite* BaseScene::createBanner(float height) const {
  // Written as a negation so that NaN is refused along with zero and negative heights.
  if (!(height > 0)) return nullptr;
  engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(BannerStripTexture);
  if (!texture) return nullptr;
  const float textureHeight = texture->getContentSize().height;
  if (!(textureHeight > 0)) return nullptr;
  const float scale = height / textureHeight;
  engine::Sprite* strip =
      engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, getScreenRect().size.width / scale, textureHeight));
  if (!strip) return nullptr;
  // The rectangle can be wider than the texture; GL_REPEAT then tiles the picture across instead
  // of stretching its edge.
  texture->setTexParameters(engine::GL_LINEAR, engine::GL_LINEAR, engine::GL_REPEAT, engine::GL_REPEAT);
  strip->setScale(scale);
  strip->setAnchorPoint(engine::Vec2(0.5f, 0));
  return strip;
}

// ---- music

void BaseScene::playBgm(const std::string& path) { qfglib::SoundManager::getInstance().playBgm(path); }

void BaseScene::stopBgm() { qfglib::SoundManager::getInstance().stopBgm(); }

// ---- scene change

bool BaseScene::replaceScene(const SceneFactory& factory, float duration, const engine::Color3B& colour) {
  if (replacing) return false;
  engine::Scene* next = factory ? factory() : nullptr;
  if (!next) return false;
  // Set only once the factory has delivered a scene, so a failed attempt can be repeated. While it
  // is set, a second request returns before building another scene.
  replacing = true;
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(duration, next, colour));
  return true;
}

void BaseScene::listenForBackKey(std::function<void()> handler) {
  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyPressed = [handler = std::move(handler)](engine::KeyCode key, engine::Event* event) {
    // Other keys return without stopping the event, so further listeners still receive them.
    if (key != engine::KeyCode::KEY_BACK) return;
    handler();
    event->stopPropagation();
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
}
