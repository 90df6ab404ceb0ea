#pragma once
// One page-turning list of a collection book bundle: the creature kinds of a survey area (100, 200,
// then the area's rare kinds) or of the ZVK set, six slots to a page in a fixed order. A harvested
// kind shows a cell, another one a placeholder (with a hint button for a mutant). Tapping a cell opens
// the detail when browsing, or the favourite or room-figure confirmation. Main thread only.

#include "data/MorvilDataUtils.h"
#include "platform/engine/LayerColor.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class AnimationSpriteNode;
class BaseScene;

namespace engine {
class Label;
}
namespace GameData::Morvil {
struct MorvilEntry;
}

class LibraryList : public engine::LayerColor {
 public:
  enum State : int32_t { Constructed = 0, Entering = 1, Idle = 2, Leaving = 3 };
  static constexpr uint32_t MorvilsPerPage = 6;
  static constexpr const char* BackgroundPath = "gr/library/anim/Lib_list/List_bg.bin";
  static constexpr const char* PagePath = "gr/library/anim/Lib_list/List.bin";
  static constexpr const char* PlaceholderPath = "gr/library/anim/Lib_list/Bg_line.bin";

  // Null when init fails.
  static LibraryList* create(uint32_t area, bool appendZvkPages, std::shared_ptr<AnimationUiFactory::UiTable> table,
                             MorvilDataUtils::Filter filter);
  ~LibraryList() override;

  // False only when the colour layer fails.
  virtual bool init(uint32_t area, bool appendZvkPages, MorvilDataUtils::Filter filter);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // From any state: the background leaves, then the list removes itself.
  void closeDialog();
  // Only while the list is visible.
  void gotoNextPage();
  void gotoPrevPage();
  void updatePageNumber();
  // The harvested kinds of the area in list order, then the harvested ZVK kinds.
  std::vector<uint32_t> getHarvestedMorvilIds() const;
  void tryToShowFirstTimeMessage();
  // The slot key prefix: area, "_", slot number, "_".
  static std::string slotPrefix(uint32_t area, uint32_t slot);
  // The cell file of a kind: 1 mutant, 2 ZVK, anything else the ordinary cell.
  static const char* cellPath(int kind);

  int32_t getState() const { return state; }
  int32_t getCurrentPageIndex() const { return currentPageIndex; }
  int32_t getPageCount() const { return pageCount; }
  const std::vector<uint32_t>& getAreaMorvilIds() const { return areaMorvilIds; }
  const std::vector<uint32_t>& getZvkMorvilIds() const { return zvkMorvilIds; }
  const std::vector<AnimationSpriteNode*>& getPages() const { return pages; }
  const std::vector<std::vector<uint32_t>>& getPageIds() const { return pageIds; }
  engine::Label* getPageNumberLabel() const { return pageNumberLabel; }
  AnimationSpriteNode* getBackground() const { return background; }
  const std::map<uint32_t, engine::Node*>& getNewMarks() const { return newMarks; }
  // What the detail's callback does: hides the viewed marks and has the new flags recomputed.
  void onDetailClosed(const std::unordered_set<uint32_t>& viewed);

 private:
  LibraryList() = default;
  void createPages(const std::vector<uint32_t>& ids, bool zvkPages, MorvilDataUtils::Filter filter);
  AnimationSpriteNode* createPage(const std::vector<uint32_t>& ids, uint32_t pageIndex, bool zvkPages,
                                  MorvilDataUtils::Filter filter);
  AnimationSpriteNode* createCell(const GameData::Morvil::MorvilEntry* entry, uint32_t id);
  void turnPage(bool next);
  void onCell(uint32_t id, MorvilDataUtils::Filter filter);
  static void onHint(uint32_t id);

  uint32_t areaId = 0;
  int32_t currentPageIndex = 0;
  int32_t pageCount = 0;
  std::vector<uint32_t> areaMorvilIds;
  std::vector<uint32_t> zvkMorvilIds;
  AnimationSpriteNode* background = nullptr;  // child
  std::vector<AnimationSpriteNode*> pages;    // retained
  std::vector<std::vector<uint32_t>> pageIds;
  engine::Label* pageNumberLabel = nullptr;  // retained
  std::shared_ptr<AnimationUiFactory::UiTable> uiTable;
  int32_t state = Constructed;
  std::map<uint32_t, engine::Node*> newMarks;  // retained
  BaseScene* scene = nullptr;                  // the scene it opened on; not held (the scene holds this node)
};
