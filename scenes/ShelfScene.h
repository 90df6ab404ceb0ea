#pragma once
// The award shelves: every medal and trophy as a button that opens its award dialog, then five special
// items, on pages of shelves 800 points apart that slide on horizontal swipes. The last page is kept in
// the saved game; one-time tutorials; a guide picture when there is more than one page. The back button
// and the back key return to the room. Main thread only.

#include "data/CommonFlag.h"
#include "dialogs/AwardDialog.h"
#include "scenes/BaseScene.h"
#include "toolkit/AnimationUiFactory.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AnimationSpriteNode;

namespace engine {
class Label;
}

class ShelfScene : public BaseScene {
 public:
  using SpecialItemParam = const char*;  // the item's picture
  static constexpr std::array<SpecialItemParam, 5> SpecialItemParams = {
      "gr/common/img/item/item_m_001_L.webp", "gr/common/img/item/item_m_002_L.webp",
      "gr/common/img/item/item_m_003_L.webp", "gr/common/img/item/item_m_004_L.webp",
      "gr/common/img/item/item_kappa_L.webp"};

  static constexpr const char* ShelfPath = "gr/room/anim/shelf/Shelf.bin";
  static constexpr const char* AwardButtonPath = "gr/common/anim/common/UiGenButton.bin";
  static constexpr const char* AwardButtonSheet = "placeholder.png";
  static constexpr const char* AwardButton = "button_generic";
  static constexpr const char* GuidePath = "gr/library/anim/Lib_list/Guide.bin";
  static constexpr const char* BackBarPath = "gr/common/anim/common/UiBackButton.bin";
  static constexpr const char* GuideBarPath = "gr/common/anim/common/UiGuideButton.bin";
  static constexpr const char* AwardPictureDirectory = "gr/common/img/award/";
  static constexpr int AwardsPerPage = 20;
  static constexpr int ItemsPerPage = 4;
  static constexpr float PageWidth = 800;
  static constexpr float SlideSeconds = 0.2f;
  static constexpr float SwipeThreshold = 100;
  static constexpr float PageLabelFontSize = 26;
  static constexpr float FadeSeconds = 0.2f;
  static constexpr flagtype::CommonFlag ShelfTutorialFlag = 15;
  static constexpr flagtype::CommonFlag ExtraShelfTutorialFlag = 41;

  // "medal_%04d_L.webp" or "trophy_%04d_L.webp".
  static std::string awardFileName(AwardDialog::Type type, uint32_t areaId);

  ~ShelfScene() override;
  bool init() override;
  void transitionFinished() override;

  // Slides by `delta` pages (clamped); nothing while a slide runs.
  void changePage(int delta);

  int getCurrentPage() const { return currentPage; }
  int getNumberOfPages() const { return numberOfPages; }
  engine::Node* getShelvesContainer() const { return shelvesContainer; }
  AnimationSpriteNode* getGuideOverlay() const { return guideOverlay; }
  engine::Label* getPageLabel() const { return pageLabel; }
  AnimationSpriteNode* getNavigationBar() const { return navigationBar; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }

 private:
  void setupShelves();
  void setupNavigationBar();
  void setupPageLabels();
  void setupBackButton();
  void setupGuideButton();
  std::vector<engine::Node*> createAwards();
  engine::Node* createAward(AwardDialog::Type type, uint32_t areaId);
  static std::vector<engine::Node*> createSpecialItems();
  static AnimationSpriteNode* createShelf();
  static void putItemToShelf(engine::Node* shelf, int index, engine::Node* item, const char* base);
  void updatePageNumber();
  void tryToShowFirstTimeMessage();
  void tryToShowExtraShelfMessage();
  void goBack();

  AnimationUiFactory::UiTable uiTable;
  AnimationSpriteNode* navigationBar = nullptr;  // retained
  AnimationSpriteNode* guideOverlay = nullptr;
  engine::Node* shelvesContainer = nullptr;
  engine::Label* pageLabel = nullptr;
  int currentPage = 0;
  int numberOfPages = 1;
};
