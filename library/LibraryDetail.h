#pragma once
// The collection book's detail view: one page per harvested creature kind of a list, shown one at a
// time and turned by swipes with a 0.2 s slide. A page shows the picture, name, index label, kind
// background, rarity, harvest count and nutrients, the survey gauge with its bonus pins and the
// descriptions the memo bonuses unlock. On leaving the stage the creatures seen while new are marked
// viewed and reported to the opener. Main thread only.

#include "platform/engine/LayerColor.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class AnimationSpriteNode;
class BaseScene;
class LayoutBox;

namespace GameData::Morvil {
struct MorvilEntry;
}

class LibraryDetail : public engine::LayerColor {
 public:
  using ClosedCallback = std::function<void(const std::unordered_set<uint32_t>&)>;
  // Makes the survey bonus list of a creature (the survey screens provide it).
  using BonusDialogFactory = std::function<engine::Node*(uint32_t morvilId)>;
  enum State : int32_t { Constructed = 0, Entering = 1, Open = 2, Leaving = 3 };

  static constexpr const char* PagePath = "gr/library/anim/Lib_detail/Detail.bin";
  static constexpr const char* PinPath = "gr/library/anim/Lib_detail/Pin.bin";
  static constexpr uint32_t HeartCellId = 0x7a84b7b7;
  static constexpr float SlideDuration = 0.2f;
  static constexpr float LineFadeDelay = 0.5f;
  static constexpr float LineFadeDuration = 2.0f;

  struct PinRow {
    uint32_t flag;
    uint32_t cellId;
    int thresholdField;  // 0 to 5: stage1 to stage6
  };
  static const PinRow PinRows[6];

  // Null when allocation or init fails; the caller shows it with DialogUtils::showAsModal.
  static LibraryDetail* create(uint32_t areaId, const std::vector<uint32_t>& ids, uint32_t startId,
                               ClosedCallback onClosed);
  ~LibraryDetail() override;

  // False when the colour layer fails or the running scene is no scene base.
  virtual bool init(const std::vector<uint32_t>& ids, uint32_t startId, ClosedCallback onClosed);

  void onEnter() override;
  // The pages leave first (completing the viewed set); then the set is written and reported once.
  void onExit() override;
  void update(float dt) override;

  // One page, autoreleased and not added; null without a creature entry or survey record.
  AnimationSpriteNode* createDetail(uint32_t id);
  // The bonus pins of the page's gauge.
  static void setRewardIcons(AnimationSpriteNode* gauge, const GameData::Morvil::MorvilEntry* entry);
  // The pin's x: rounded half away from zero; xMin when the last threshold is 0.
  static float pinX(float xMin, float xMax, uint32_t threshold, uint32_t last);
  // Only while open and no slide runs; a page that cannot be built changes nothing.
  void gotoNextPage();
  void gotoPrevPage();
  void closeAllDetails();
  void setupGuideButton();
  // Only while open: every page leaves, the layer fades out, the buttons hide.
  void closeDialog();

  static void setBonusDialogFactory(BonusDialogFactory factory);

  int32_t getState() const { return state; }
  int32_t getCurrentIndex() const { return currentIndex; }
  AnimationSpriteNode* getCurrentPage() const { return currentPage; }
  engine::Node* getPageContainer() const { return pageContainer; }
  AnimationSpriteNode* getGuideNode() const { return guideNode; }
  AnimationUiFactory::UiTable& getUiTable() { return uiTable; }
  const std::unordered_set<uint32_t>& getViewedIds() const { return viewedIds; }

 private:
  explicit LibraryDetail(uint32_t areaId) : areaId(areaId) {}
  void turnPage(bool next);
  void setupDescriptions(AnimationSpriteNode* page, const GameData::Morvil::MorvilEntry* entry, uint32_t& flags);
  void onProgressButton(uint32_t id);
  void onHintButton(uint32_t id);
  void onExtraButton(uint32_t id);

  int32_t currentIndex = 0;
  uint32_t areaId = 0;
  std::vector<uint32_t> morvilIds;
  engine::Node* pageContainer = nullptr;
  AnimationSpriteNode* currentPage = nullptr;  // retained
  AnimationSpriteNode* guideNode = nullptr;    // retained
  AnimationSpriteNode* closeButton = nullptr;  // retained
  AnimationSpriteNode* guideButton = nullptr;  // retained
  AnimationUiFactory::UiTable uiTable;
  int32_t state = Constructed;
  ClosedCallback onClosed;
  std::unordered_set<uint32_t> viewedIds;
  BaseScene* scene = nullptr;      // the scene it opened on; not held (the scene holds this node)
  LayoutBox* layoutBox = nullptr;  // retained
  bool reported = false;
};
