#pragma once
// Pieces the collection book's screens share: the rarity table, black labels on anchors, pictures
// that load asynchronously and fade in, the bottom layout box with its close and guide buttons, and
// the swipe and back-key listeners. Main thread only.

#include "toolkit/AnimationUiFactory.h"
#include "toolkit/EventListenerGesture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AnimationSpriteNode;
class BaseScene;
class LayoutBox;

namespace engine {
class Node;
class Vec2;
}  // namespace engine

namespace libraryutils {

constexpr const char* CloseButtonPath = "gr/common/anim/common/UiCloseButton.bin";
constexpr const char* GuideButtonPath = "gr/common/anim/common/UiGuideButton.bin";
constexpr const char* GuidePath = "gr/library/anim/Lib_list/Guide.bin";
constexpr int LayoutBoxZOrder = 90000;
constexpr float SwipeThreshold = 100;
constexpr float FadeDuration = 0.2f;
constexpr uint8_t DimOpacity = 144;
constexpr float PictureFadeDuration = 0.1f;
// Common flag: the collection book's first-time message was closed.
constexpr uint32_t FirstTimeFlag = 10;

// 1 "first" to 5 "fifth"; "" for any other rarity.
const std::string& rarityAnimationName(uint32_t rarity);

// The running scene when it is a scene base, else null.
BaseScene* runningBaseScene();

// The ids in order, cut into groups of `perPage` (the last one shorter); none for no ids.
std::vector<std::vector<uint32_t>> pageGroups(const std::vector<uint32_t>& ids, size_t perPage);

// A black label of the system font added to the anchor; nothing without an anchor. The label or null.
engine::Node* addLabel(engine::Node* anchor, const std::string& text, float fontSize, const engine::Vec2& anchorPoint);

// Each time the anchor enters the stage (only the first time when `once`), the picture at `path` loads
// through the texture cache; on arrival a sprite of it, scaled and at opacity 0, joins the anchor and
// fades in. The anchor stays retained until its load completes. An empty path loads nothing.
void loadPictureOnEnter(engine::Node* anchor, const std::string& path, float scale, bool once);

// A box the size of the scene's margin rectangle, anchored bottom-left at its origin, added to `owner`.
LayoutBox* addLayoutBox(engine::Node* owner, const BaseScene* scene);

// The close button, registered with `prefix` (swallowing), at the bottom from the right of the box;
// its "button_close" widget runs `onClose`. Null when the file is missing.
AnimationSpriteNode* addCloseButton(AnimationUiFactory::UiTable& table, const std::string& prefix, LayoutBox* box,
                                    std::function<void()> onClose);

struct Guide {
  AnimationSpriteNode* node = nullptr;    // the overlay, hidden, child of the owner
  AnimationSpriteNode* button = nullptr;  // the checkbox, child of the box
};
// The guide overlay at the scene's centre (a touch anywhere unticks the checkbox and hides it without
// claiming the touch) and its checkbox at the bottom from the left of the box, registered with `prefix`.
Guide addGuide(engine::Node* owner, AnimationUiFactory::UiTable& table, const std::string& prefix, LayoutBox* box,
               const BaseScene* scene);

// Every widget cancelled and no active widget.
void cancelWidgets(AnimationUiFactory::UiTable& table);

// A swipe listener (threshold 100 points) at the node's scene-graph priority: left and right only, after
// cancelling every widget of the table.
void addPageSwipeListener(engine::Node* node, AnimationUiFactory::UiTable* table, std::function<void()> next,
                          std::function<void()> previous);

// The back key calls `onBack` and never goes further down.
void addBackKeyListener(engine::Node* node, std::function<void()> onBack);

}  // namespace libraryutils
