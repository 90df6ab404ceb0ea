#pragma once
// The collection book opened at one survey area: a modal layer holding the area's creature list and,
// when allowed and a ZVK creature has been harvested, a ZVK list with two switch buttons, plus a close
// button and a guide. It owns the widget table its lists share. Main thread only.

#include "data/MorvilDataUtils.h"
#include "platform/engine/LayerColor.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <memory>

class AnimationSpriteNode;
class LayoutBox;
class LibraryList;

class LibraryBundle : public engine::LayerColor, public create_func<LibraryBundle> {
 public:
  using create_func<LibraryBundle>::create;

  static constexpr const char* SurveySwitchPath = "gr/library/anim/Lib_list/UiSurvey.bin";
  static constexpr const char* ZvkSwitchPath = "gr/library/anim/Lib_list/UiZVK.bin";
  static constexpr const char* Prefix = "common_";
  static constexpr int ListHolderTag = 5678;

  LibraryBundle();
  ~LibraryBundle() override;

  // False only when the colour layer fails. The survey screen opens the current area with the switch
  // allowed and filter 0; an index entry opens its area without the switch.
  bool init(uint32_t areaId, bool zvkSwitchAllowed, MorvilDataUtils::Filter filter);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Nothing when closing already: fade out, the lists on show leave, every button hides.
  void closeDialog();
  void updateNotificationIcons();
  bool isClosing() const { return closing; }

  LibraryList* getAreaList() const { return areaList; }
  LibraryList* getZvkList() const { return zvkList; }
  AnimationSpriteNode* getSurveySwitchButton() const { return surveySwitchButton; }
  AnimationSpriteNode* getZvkSwitchButton() const { return zvkSwitchButton; }
  AnimationSpriteNode* getGuideNode() const { return guideNode; }
  AnimationSpriteNode* getCloseButton() const { return closeButton; }
  AnimationSpriteNode* getGuideButton() const { return guideButton; }
  AnimationUiFactory::UiTable& getUiTable() const { return *uiTable; }

 private:
  void setupLayoutBox();
  void setupCloseButton();
  void setupSwitchLibButtons();
  void setupGuideButton();
  void createNormalLibrary();
  void createZvkLibrary();
  // Shows the ZVK list (true) or the area's list.
  void switchTo(bool zvk);

  uint32_t areaId = 0;
  bool zvkSwitch = false;
  MorvilDataUtils::Filter filter = MorvilDataUtils::Browse;
  LayoutBox* layoutBox = nullptr;                     // retained
  AnimationSpriteNode* surveySwitchButton = nullptr;  // retained
  AnimationSpriteNode* zvkSwitchButton = nullptr;     // retained
  AnimationSpriteNode* closeButton = nullptr;         // retained
  AnimationSpriteNode* guideButton = nullptr;         // retained
  AnimationSpriteNode* guideNode = nullptr;           // retained
  LibraryList* areaList = nullptr;                    // retained
  LibraryList* zvkList = nullptr;                     // retained
  engine::Node* listHolder = nullptr;                 // retained
  bool closing = false;
  std::shared_ptr<AnimationUiFactory::UiTable> uiTable;
};
