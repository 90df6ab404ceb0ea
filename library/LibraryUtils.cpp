/*
 * Free functions that attach shared parts to a node owned by the caller and report what they made.
 * Widgets go into the caller's table under a prefix and are then looked up by the same prefixed
 * name to receive their callbacks. The listeners and callbacks keep references to that table and
 * to nodes, so the table has to live as long as the nodes they are attached to. Most of the
 * functions accept a missing scene, box or anchor and do less instead of failing.
 */
#include "library/LibraryUtils.h"

#include "platform/engine/Retained.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "scenes/BaseScene.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"
#include "toolkit/LayoutBox.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace libraryutils {

// Slot 0 doubles as the answer for out-of-range values: 3 gives third, while 0 and 6 both give the
// empty string. The array is static, so the returned reference stays valid.
const std::string& rarityAnimationName(uint32_t rarity) {
  static const std::array<std::string, 6> names{"", "first", "second", "third", "fourth", "fifth"};
  return rarity < names.size() ? names[rarity] : names[0];
}

std::vector<std::vector<uint32_t>> pageGroups(const std::vector<uint32_t>& ids, size_t perPage) {
  std::vector<std::vector<uint32_t>> groups;
  // A step of zero would never advance the loop below.
  if (perPage == 0) return groups;
  // The end of each group is capped at the list size: 13 ids at 6 per page give 0 to 5, 6 to 11
  // and then 12 alone.
  for (size_t start = 0; start < ids.size(); start += perPage) {
    groups.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(start),
                        ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), start + perPage)));
  }
  return groups;
}

BaseScene* runningBaseScene() { return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()); }

// Accepts a null anchor so that callers can pass the result of a node lookup straight in.
engine::Node* addLabel(engine::Node* anchor, const std::string& text, float fontSize, const engine::Vec2& anchorPoint) {
  if (!anchor) return nullptr;
  engine::Label* label = LabelUtils::createLabel(text, fontSize, anchorPoint, engine::Color4B::BLACK);
  if (label) anchor->addChild(label);
  return label;
}

void loadPictureOnEnter(engine::Node* anchor, const std::string& path, float scale, bool once) {
  if (!anchor || path.empty()) return;
  // Shared on the heap because the callback captures by value and may be copied; every copy has to
  // see the same flag.
  auto started = std::make_shared<bool>(false);
  anchor->setOnEnterCallback([anchor, path, scale, once, started]() {
    // Stops a second request when the anchor leaves and enters again before the first load has
    // answered.
    if (once && *started) return;
    *started = true;
    // Held by the request, so a request dropped unanswered lets go of the anchor too.
    auto held = retainedRef(anchor);
    engine::Director::getInstance()->getTextureCache()->addImageAsync(
        path, [anchor, held, scale, once](engine::Texture2D* texture) {
          if (texture) {
            if (engine::Sprite* sprite = engine::Sprite::createWithTexture(texture)) {
              sprite->setScale(scale);
              sprite->setOpacity(0);
              sprite->runAction(engine::FadeIn::create(PictureFadeDuration));
              anchor->addChild(sprite);
            }
          }
          // Runs whether or not a texture arrived, so with once set a failed load is not tried
          // again.
          if (once) anchor->setOnEnterCallback(nullptr);
        });
  });
}

LayoutBox* addLayoutBox(engine::Node* owner, const BaseScene* scene) {
  // Without a scene the box covers the whole screen rectangle, with no margin taken off.
  const engine::Rect rect = scene ? scene->getScreenRectWithMargin() : BaseScene::getScreenRect();
  LayoutBox* box = LayoutBox::create(rect.size);
  if (!box) return nullptr;
  box->setAnchorPoint(engine::Vec2(0, 0));
  box->setPosition(rect.origin);
  owner->addChild(box, LayoutBoxZOrder);
  return box;
}

AnimationSpriteNode* addCloseButton(AnimationUiFactory::UiTable& table, const std::string& prefix, LayoutBox* box,
                                    std::function<void()> onClose) {
  AnimationSpriteNode* button = AnimationSpriteNode::create(CloseButtonPath, "");
  if (!button) return nullptr;
  // Registering fills the table, so it has to come before the lookup of button_close below.
  AnimationUiFactory::registerUi2(table, prefix, button, true);
  if (box) box->addAnimationSpriteNode(button, LayoutBox::Bottom, LayoutBox::Right);
  if (auto widget = table.find(prefix + "button_close")) {
    widget->decidedCallback = [onClose = std::move(onClose)](AnimUi&) { onClose(); };
  }
  return button;
}

Guide addGuide(engine::Node* owner, AnimationUiFactory::UiTable& table, const std::string& prefix, LayoutBox* box,
               const BaseScene* scene) {
  Guide guide;
  const std::string key = prefix + "checkbox_guide";
  guide.node = AnimationSpriteNode::create(GuidePath, "");
  if (guide.node) {
    AnimationSpriteNode* node = guide.node;
    node->setVisible(false);
    if (scene) node->setPosition(scene->getScreenPos(SceneScreen::Center));
    owner->addChild(node);
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // The table is captured by reference and has to outlive the overlay. The checkbox is looked up
    // at touch time because it is registered only further down, after this listener is made.
    touch->onTouchBegan = [node, &table, key](engine::Touch*, engine::Event*) {
      if (auto checkbox = table.find(key)) checkbox->setValue(0);
      node->setVisible(false);
      // Returning false leaves the touch to the listeners below, so the press that hides the guide
      // can still work a button.
      return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, node);
  }
  guide.button = AnimationSpriteNode::create(GuideButtonPath, "");
  if (guide.button) {
    AnimationUiFactory::registerUi2(table, prefix, guide.button, true);
    if (box) box->addAnimationSpriteNode(guide.button, LayoutBox::Bottom, LayoutBox::Left);
    if (auto checkbox = table.find(key)) {
      // The button is created even when the overlay could not be, hence the null check. Unticking
      // only hides the overlay; ticking also restarts its animation.
      checkbox->decidedCallback = [node = guide.node](AnimUi& widget) {
        if (!node) return;
        node->setVisible(widget.getValue() != 0);
        if (widget.getValue() != 0) node->setAnimation("normal");
      };
    }
  }
  return guide;
}

void cancelWidgets(AnimationUiFactory::UiTable& table) {
  for (auto& [id, widget] : table.idToUi) widget->cancelled();
  table.activeId = -1;
}

void addPageSwipeListener(engine::Node* node, AnimationUiFactory::UiTable* table, std::function<void()> next,
                          std::function<void()> previous) {
  EventListenerGesture* gesture = EventListenerGesture::create();
  if (!gesture) return;
  gesture->setSwipeThreshouldDistance(SwipeThreshold);
  gesture->onSwipe = [table, next = std::move(next),
                      previous = std::move(previous)](EventListenerGesture::SwipeDirection direction) {
    // Vertical swipes leave before the cancel, so they do not interrupt a widget that is being
    // pressed.
    if (direction != EventListenerGesture::Left && direction != EventListenerGesture::Right) return;
    // A swipe may begin on a button. Cancelling before the page turns keeps that press from also
    // counting as a decision.
    if (table) cancelWidgets(*table);
    if (direction == EventListenerGesture::Left) {
      next();
    } else {
      previous();
    }
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(gesture, node);
}

void addBackKeyListener(engine::Node* node, std::function<void()> onBack) {
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [onBack = std::move(onBack)](engine::KeyCode key, engine::Event* event) {
    // Other keys pass through untouched to the listeners further down.
    if (key != engine::KeyCode::KEY_BACK) return;
    onBack();
    event->stopPropagation();
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
}

}  // namespace libraryutils
