/*
 * Loads an area's animation, finds the box, gimmick and creature anchors in it by name, and holds
 * its own retain on each. A load first drops what was found in the previous animation, so node
 * pointers from the getters belong to one load. The clipping layer is the exception: init makes it
 * once, and a load hangs it under the new box. Clipping region and landing rectangle are measured
 * in world coordinates during the load, so they fit the node's placement at that moment.
 */
#include "survey/SurveyAreaNode.h"

#include <cstdio>
#include <new>

#include "platform/engine/Director.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/StableClippingNode.h"

SurveyAreaNode* SurveyAreaNode::create() {
  auto* node = new (std::nothrow) SurveyAreaNode();
  if (node && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool SurveyAreaNode::init() {
  if (!Node::init()) return false;
  harvestingNode_ = StableClippingNode::create();
  if (!harvestingNode_) return false;
  // This retain keeps the layer alive while it has no parent: before the first load, during a
  // reset, and when the artwork has no box or no "back" node.
  harvestingNode_->retain();
  harvestingNode_->setCascadeOpacityEnabled(true);
  return true;
}

SurveyAreaNode::~SurveyAreaNode() {
  if (gimmick_) gimmick_->release();
  releaseAnchors();
  if (box_) box_->release();
  if (harvestingNode_) harvestingNode_->release();
  if (areaAnimation_) areaAnimation_->release();
}

void SurveyAreaNode::releaseAnchors() {
  for (engine::Node* anchor : morvilSlots_) anchor->release();
  morvilSlots_.clear();
}

void SurveyAreaNode::reset() {
  // The layer is kept across loads, with its schedule: it is re-attached under the next box.
  harvestingNode_->removeFromParentAndCleanup(false);
  if (box_) {
    box_->release();
    box_ = nullptr;
  }
  releaseAnchors();
  if (gimmick_) {
    gimmick_->setAnimation("normal");
    gimmickTouchCount_ = 0;
    gimmick_->release();
    gimmick_ = nullptr;
  }
  if (areaAnimation_) {
    removeChild(areaAnimation_);
    areaAnimation_->release();
    areaAnimation_ = nullptr;
  }
}

void SurveyAreaNode::loadSurveyArea(const std::string& path, const std::string& animation) {
  reset();
  areaAnimation_ = AnimationSpriteNode::create(path, "");
  if (!areaAnimation_) return;
  areaAnimation_->retain();
  areaAnimation_->setAnimation(animation, false);
  // Attached before the measurements below, because a node-to-world transform covers only the
  // parents a node already has.
  addChild(areaAnimation_);
  box_ = dynamic_cast<AnimationSpriteNode*>(areaAnimation_->getNodeByName("box"));
  if (box_) {
    box_->retain();
    box_->setAnimation("normal");
  }
  gimmick_ = dynamic_cast<AnimationSpriteNode*>(areaAnimation_->getNodeByNameRecursive("gimmick"));
  if (gimmick_) {
    gimmick_->retain();
    gimmick_->setAnimation("normal");
  }
  if (box_) {
    if (engine::Node* back = box_->getNodeByName("back")) back->addChild(harvestingNode_, harvestingNodeZOrder);
  }
  refreshClippingRegion();
  setTargetRect();
  setMorvilSlots();
}

engine::Node* SurveyAreaNode::getNodeByName(const std::string& name) const {
  return areaAnimation_ ? areaAnimation_->getNodeByNameRecursive(name) : nullptr;
}

void SurveyAreaNode::shakeBox() {
  if (!box_) return;
  box_->setAnimation("move");
  box_->setNextAnimation("normal");
}

engine::Node* SurveyAreaNode::getMarkerPositionNode() const {
  return box_ ? box_->getNodeByName("null_marker_pos") : nullptr;
}

engine::Node* SurveyAreaNode::getHarvestingNode() const { return harvestingNode_; }

void SurveyAreaNode::refreshClippingRegion() {
  engine::Node* vanish = box_ ? box_->getNodeByName("vanish") : nullptr;
  if (!vanish) return;
  const float vy = vanish->getNodeToWorldTransform().m[13];
  const engine::Director* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size size = director->getVisibleSize();
  // Raising the bottom edge by vy and cutting the height by the same amount leaves the top edge
  // where it was. With origin 0, height 1000 and vy 300, the region starts at 300 and is 700 high.
  harvestingNode_->setClippingRegion(engine::Rect(origin.x, origin.y + vy, size.width, size.height - vy));
}

void SurveyAreaNode::setTargetRect() {
  engine::Node* target = box_ ? box_->getNodeByName("target") : nullptr;
  if (!target) return;
  engine::Vec3 scale;
  engine::Quaternion rotation;
  engine::Vec3 translation;
  if (!target->getNodeToWorldTransform().decompose(&scale, &rotation, &translation)) return;
  // The target's world scale is taken as width and height, centred on its position: scale 200 by
  // 100 at (320, 400) gives a rectangle from (220, 350) to (420, 450).
  targetRect_ = engine::Rect(translation.x - scale.x / 2, translation.y - scale.y / 2, scale.x, scale.y);
}

void SurveyAreaNode::setMorvilSlots() {
  releaseAnchors();
  if (!areaAnimation_) return;
  for (int n = 0; n < MaximumAnchors; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "null_morvil_%02d", n);
    engine::Node* found = areaAnimation_->getNodeByName(name);
    // A name not found in the area animation itself is looked for one level down, in nested
    // animations. Absent numbers leave no gap in the list: with only 00 and 02 present, 02 sits at
    // index 1.
    for (int i = 0; !found && i < areaAnimation_->getNumberOfNodes(); ++i) {
      if (auto* nested = dynamic_cast<AnimationSpriteNode*>(areaAnimation_->getNode(i)))
        found = nested->getNodeByName(name);
    }
    if (!found) continue;
    found->setName(name);
    found->retain();
    morvilSlots_.push_back(found);
  }
}

void SurveyAreaNode::processTouch(GameModel*, const engine::Touch* touch) {
  if (!gimmick_ || !gimmick_->isHit(touch)) return;
  // A gimmick with "mugen" can be tapped without limit and does not advance the count; a tap while
  // it is playing is dropped.
  if (gimmick_->hasAnimation("mugen")) {
    if (gimmick_->isPlaying()) return;
    gimmick_->setAnimation("mugen");
    gimmick_->setNextAnimation("normal");
    return;
  }
  const int old = gimmickTouchCount_++;
  // The first two taps play "touch", the third plays "action", and later ones do nothing until a
  // reset. Without a "touch" animation the first tap plays "action" and the count jumps to 3,
  // which ends the sequence at once.
  if (old == 0 || old == 1) {
    if (gimmick_->hasAnimation("touch")) {
      gimmick_->setAnimation("touch");
      gimmick_->setNextAnimation("normal");
    } else {
      gimmickTouchCount_ = 3;
      gimmick_->setAnimation("action");
    }
  } else if (old == 2) {
    gimmick_->setAnimation("action");
  }
}

void SurveyAreaNode::resetGimmick() {
  if (!gimmick_) return;
  gimmick_->setAnimation("normal");
  gimmickTouchCount_ = 0;
}
