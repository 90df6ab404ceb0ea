#pragma once
// The player's room, the hub between the survey and everything else: the room picture with the chosen
// creature figure on its spot, a guide picture (shown with a tutorial on the first visit), and the ways
// to the survey, the map, the shelf, the collection book, the player card, the settings dialog, the
// other-apps page and the figure choice. A badge on the map bar shows while a new area exists. Main
// thread only.

#include "data/CommonFlag.h"
#include "scenes/BaseScene.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <functional>
#include <string>

class AnimationSpriteNode;

namespace engine {
class Event;
}

class RoomScene : public BaseScene {
 public:
  static constexpr const char* RoomPath = "gr/room/anim/room/Room.bin";
  static constexpr const char* BackBarPath = "gr/common/anim/common/UiBackButton.bin";
  static constexpr const char* MapBarPath = "gr/room/anim/room/UiMapButton.bin";
  static constexpr const char* ShelfBarPath = "gr/room/anim/room/UiShelfButton.bin";
  static constexpr const char* GuideBarPath = "gr/common/anim/common/UiGuideButton.bin";
  static constexpr const char* FigurePath = "gr/morvil/anim/morvil/mrv00.bin";
  static constexpr const char* FigureStartAnimation = "mrv01a";
  static constexpr const char* FigureAnimation = "mrv_figure";
  static constexpr const char* FigureSheet = "mrv_s001a.png";
  static constexpr const char* FigureSpot = "figure_pos";
  static constexpr const char* BadgeNode = "notification";
  static constexpr int FigureTag = 1234;
  static constexpr float FadeSeconds = 0.2f;
  // The maker's site (a deployment setting, ending with "hollow/") and the other-apps page under it.
  static const char* const UrlPrefix;
  static constexpr const char* UrlSuffix = "app/other/";

  static constexpr flagtype::CommonFlag RoomTutorialFlag = 12;
  static constexpr flagtype::CommonFlag FigureTutorialFlag = 13;

  // The collection book index with a filter (0 browse, 2 choose the room figure), the player card, and
  // the settings dialog (its skip-entry flag): each a dialog not yet shown, or null when none can be
  // made. Until set, each gives null.
  using LibraryFactory = std::function<engine::Node*(int filter)>;
  using LicenseCardFactory = std::function<engine::Node*()>;
  using PreferencesFactory = std::function<engine::Node*(bool skipEnter)>;
  static constexpr int LibraryBrowse = 0;
  static constexpr int LibraryFigure = 2;

  // Where the back button and the back key lead: the survey scene of the current area. Until set it
  // gives no scene (the room stays). Null restores that.
  static void setSurveySceneFactory(SceneFactory factory);
  static void setLibraryFactory(LibraryFactory factory);
  static void setLicenseCardFactory(LicenseCardFactory factory);
  static void setPreferencesFactory(PreferencesFactory factory);

  // Construct, init(false), autorelease; null when init fails.
  static RoomScene* create();
  // The same, as a scene factory (the map's way back).
  static engine::Scene* createScene();
  // The room with the settings dialog already open.
  static RoomScene* createWithPreferences();

  // "ja": prefix + suffix; any other language: prefix + code + "/" + suffix.
  static std::string getOtherUrl();

  ~RoomScene() override;
  using BaseScene::init;
  virtual bool init(bool withPreferences);
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void transitionFinished() override;
  void reloadSelf() override;

  // The figure choice: its tutorial once, then the collection book in figure mode.
  void doSetFigureTask();

  AnimationSpriteNode* getRoom() const { return room; }
  AnimationSpriteNode* getMapBar() const { return mapBar; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }

 private:
  void setupButtons();
  AnimationSpriteNode* addBar(const char* path, LayoutBox::LayoutDirection direction, bool beforeAdding = false);
  void onWidget(const char* name, std::function<void(AnimUi&)> handler);
  void openModal(engine::Node* dialog);
  void doSetFigureTaskSub();
  void tryToShowFirstTimeMessage();
  void updateMapButton();
  void setFigure(uint32_t creature, uint32_t area);
  static AnimationSpriteNode* createFigure(uint32_t creature, uint32_t area);
  void goBack();

  AnimationSpriteNode* room = nullptr;    // retained
  AnimationSpriteNode* mapBar = nullptr;  // retained
  AnimationUiFactory::UiTable uiTable;
  uint32_t figureCreature = 0;
  uint32_t figureArea = 0;
};
