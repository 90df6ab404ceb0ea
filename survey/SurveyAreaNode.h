#pragma once
// The node that shows the current area's artwork: one animation file per area and weather, with the
// harvest box, an optional tappable gimmick, the creature anchors, the landing rectangle and the
// screen-fixed clipping layer in which creatures in flight are drawn. It keeps no game state.

#include <string>
#include <vector>

#include "model/ISurveyAreaNode.h"

class AnimationSpriteNode;
class GameModel;
class StableClippingNode;
namespace engine {
class Touch;
}

class SurveyAreaNode final : public ISurveyAreaNode {
 public:
  static constexpr int harvestingNodeZOrder = 100;
  static constexpr int MaximumAnchors = 50;

  // Autoreleased; none when initialisation fails.
  static SurveyAreaNode* create();
  bool init() override;
  ~SurveyAreaNode() override;

  void loadSurveyArea(const std::string& path, const std::string& animation) override;
  engine::Node* getNodeByName(const std::string& name) const override;
  void shakeBox() override;
  engine::Node* getMarkerPositionNode() const override;
  engine::Node* getHarvestingNode() const override;
  const engine::Rect& getTargetRect() const override { return targetRect_; }

  // The gimmick's reaction to a touch that began on the scene (the model is not consulted).
  void processTouch(GameModel* model, const engine::Touch* touch);
  void resetGimmick();

  AnimationSpriteNode* getAreaAnimation() const { return areaAnimation_; }
  AnimationSpriteNode* getBox() const { return box_; }
  AnimationSpriteNode* getGimmick() const { return gimmick_; }
  const std::vector<engine::Node*>& getMorvilSlots() const { return morvilSlots_; }
  int getGimmickTouchCount() const { return gimmickTouchCount_; }

 private:
  SurveyAreaNode() = default;
  void reset();
  void refreshClippingRegion();
  void setTargetRect();
  void setMorvilSlots();
  void releaseAnchors();

  AnimationSpriteNode* areaAnimation_ = nullptr;
  StableClippingNode* harvestingNode_ = nullptr;
  AnimationSpriteNode* box_ = nullptr;
  engine::Rect targetRect_;
  std::vector<engine::Node*> morvilSlots_;
  AnimationSpriteNode* gimmick_ = nullptr;
  int gimmickTouchCount_ = 0;
};
