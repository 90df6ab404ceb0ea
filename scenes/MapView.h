#pragma once
// The zoomable survey-area map: the map picture with one marker per listed area. The marker's file
// tells the area's state; each carries a name box (with a leader line for some areas), a "new" mark and
// a "current_area" mark, and keeps one size on screen at every zoom. A tap opens the fitting area window
// (go there, open it with Dr points, or the rank it needs), the first tap on a priced and on an unpriced
// area each after a tutorial. A drag of more than 8 points cancels the press. Main thread only.

#include "data/CommonFlag.h"
#include "toolkit/AnimationUiFactory.h"
#include "toolkit/ModScrollView.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AnimationSpriteNode;
class MapScene;

namespace engine {
class Sprite;
}

class MapView : public ModScrollView, public ModScrollViewDelegate {
 public:
  enum MarkerType : int {
    Current = 0,  // never chosen: the current area shows its "current_area" mark instead
    Medal = 1,
    Trophy = 2,
    Closed = 3,
    Locked = 4,
    RankLocked = 5,
    Unvisited = 6,
    Visited = 7,
    BizarreArea = 8,
  };

  static constexpr const char* MapPicturePath = "gr/map/img/map.webp";
  static constexpr const char* NameBoxPath = "gr/map/img/nineslice.webp";
  static constexpr const char* MarkerButton = "button_marker";
  static constexpr const char* NewMark = "new";
  static constexpr const char* CurrentMark = "current_area";
  static constexpr const char* FontName = "xx";
  static constexpr float NameFontSize = 34;
  static constexpr float NameBoxGap = 18;
  static constexpr float DragCancelDistance = 8;
  static constexpr float MaxZoomFactor = 3;

  static constexpr flagtype::CommonFlag LockedAreaTutorialFlag = 16;
  static constexpr flagtype::CommonFlag AreaReleaseTutorialFlag = 51;

  // Kind to marker file.
  static const std::map<MarkerType, std::string> MarkerFileMap;
  // Areas whose name box sits left of the marker.
  static const std::set<uint32_t> LeftLabelAreaIds;
  // Areas whose name box is moved by (dx, dy), with a leader line to it.
  static const std::map<uint32_t, std::pair<float, float>> LabelOffsetMap;

  // Construct, init, autorelease; null when init fails.
  static MapView* create(MapScene* owner, const engine::Rect& rect);

  // The kind a marker of this area shows now.
  static MarkerType markerTypeOf(uint32_t areaId);

  ~MapView() override;
  using ModScrollView::init;
  virtual bool init(MapScene* owner, const engine::Rect& rect);

  // Zoom reset to fill the rectangle's height, scrolled to the current area.
  void initializeView(const engine::Rect& rect);
  // initializeView for the running scene's screen without the banner area.
  void refreshView();
  void setScrollPosToCurrentSurveyArea();
  // Rebuilds every marker.
  void updateMarkers();

  void scrollViewDidZoom(ModScrollView* view) override;
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

  // The reaction to a marker tap.
  void showAppropriateDialog(uint32_t areaId);
  void showAppropriateDialogSub(uint32_t areaId);

  const std::vector<AnimationSpriteNode*>& getMarkers() const { return markers; }
  // The marker of an area, or null.
  AnimationSpriteNode* getMarker(uint32_t areaId) const;
  engine::Sprite* getMapSprite() const { return mapSprite; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }

 private:
  std::vector<AnimationSpriteNode*> createMarkers();
  AnimationSpriteNode* createMarker(MarkerType kind, uint32_t areaId, const std::string& name);
  void applyMarkerScale();
  void releaseMarkers();
  void buy(uint32_t areaId);

  MapScene* owner = nullptr;  // not retained: the scene holds the view
  engine::Sprite* mapSprite = nullptr;
  AnimationUiFactory::UiTable uiTable;
  engine::Vec2 dragStartLocation;
  engine::Node* markerLayer = nullptr;
  std::vector<AnimationSpriteNode*> markers;  // retained
  std::map<AnimationSpriteNode*, uint32_t> markerAreas;
};
