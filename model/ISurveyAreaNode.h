#pragma once
// The area artwork node as the model uses it. The survey scene's SurveyAreaNode implements it; the
// model keeps it retained, adds the scoop node to it, converts touches into its space and registers
// its touch listener on it.

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"

class ISurveyAreaNode : public engine::Node {
 public:
  // Drops the previous artwork and shows the file at `path` playing `animation`; takes the box, the
  // gimmick, the harvesting layer, the clipping line, the target rectangle and the creature anchors.
  virtual void loadSurveyArea(const std::string& path, const std::string& animation) = 0;
  // A named node of the artwork or its nested animations; none when missing.
  virtual engine::Node* getNodeByName(const std::string& name) const = 0;
  // The box plays "move", then "normal"; nothing without a box.
  virtual void shakeBox() = 0;
  // The box's "null_marker_pos" node; none without a box or without that node.
  virtual engine::Node* getMarkerPositionNode() const = 0;
  // The screen-fixed clipping layer in which flights and the replant markers are drawn.
  virtual engine::Node* getHarvestingNode() const = 0;
  // Where harvested creatures land, in scene coordinates.
  virtual const engine::Rect& getTargetRect() const = 0;
};
