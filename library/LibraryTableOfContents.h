#pragma once
// The collection book's index: a modal layer listing, six to a page, every survey area with a record
// and a creature the filter admits, then the ZVK set. An entry opens that area's bundle on top. The
// same screen browses (filter 0), chooses the favourite creature (1) and chooses the room figure (2).
// Main thread only.

#include "data/MorvilDataUtils.h"
#include "platform/engine/Component.h"
#include "platform/engine/LayerColor.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <vector>

class AnimationSpriteNode;
class BaseScene;
class LayoutBox;

// Keeps its owner's visibility on the area's cached new-creature flag, every frame.
class NotificationUpdater : public engine::Component {
 public:
  static NotificationUpdater* create(uint32_t areaId);
  ~NotificationUpdater() override;
  bool init() override;
  void update(float dt) override;

 private:
  uint32_t areaId = 0;
};

class LibraryTableOfContents : public engine::LayerColor {
 public:
  enum State : int32_t { Constructed = 0, Entering = 1, Idle = 2, Leaving = 3 };
  static constexpr uint32_t ContentsPerPage = 6;
  static constexpr uint32_t MorvilsPerPage = 6;
  static constexpr const char* ContentsPath = "gr/library/anim/Lib_content/Contents.bin";
  static constexpr const char* PagePath = "gr/library/anim/Lib_content/Lib_content.bin";
  static constexpr const char* EntryPath = "gr/library/anim/Lib_content/UiContent.bin";
  static constexpr int BundleZOrder = 110000;

  // The first argument is not read. Null when the colour layer fails or no entry is admitted.
  static LibraryTableOfContents* create(unsigned int unused, MorvilDataUtils::Filter filter);
  ~LibraryTableOfContents() override;
  virtual bool init(unsigned int unused, MorvilDataUtils::Filter filter);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Only while idle.
  void closeDialog();
  void gotoNextPage();
  void gotoPrevPage();

  // The areas with a record, in table order.
  static std::vector<uint32_t> getAvailableSurveyAreaIds();
  static std::vector<uint32_t> filterSurveyAreaIdsByMorvilFilter(const std::vector<uint32_t>& ids,
                                                                 MorvilDataUtils::Filter filter);
  // The entries: the admitted areas, then the ZVK set when harvested and admitted.
  static std::vector<uint32_t> entryIds(MorvilDataUtils::Filter filter);

  int32_t getState() const { return state; }
  int32_t getCurrentPageIndex() const { return currentPageIndex; }
  const std::vector<AnimationSpriteNode*>& getPages() const { return pages; }
  AnimationSpriteNode* getPageHolder() const { return pageHolder; }
  AnimationSpriteNode* getContents() const { return contents; }
  AnimationSpriteNode* getGuideNode() const { return guideNode; }
  AnimationUiFactory::UiTable& getUiTable() { return uiTable; }

 private:
  LibraryTableOfContents() = default;
  bool createPages(MorvilDataUtils::Filter filter);
  AnimationSpriteNode* createPage(const std::vector<uint32_t>& ids, uint32_t pageNumber, uint32_t pageCount,
                                  MorvilDataUtils::Filter filter);
  AnimationSpriteNode* createContent(uint32_t areaId, MorvilDataUtils::Filter filter);
  void setupGuideButton();
  void openArea(uint32_t areaId, MorvilDataUtils::Filter filter);
  void turnPage(bool next);

  int32_t currentPageIndex = 0;
  AnimationSpriteNode* contents = nullptr;    // retained
  AnimationSpriteNode* pageHolder = nullptr;  // retained
  std::vector<AnimationSpriteNode*> pages;    // retained
  AnimationSpriteNode* guideNode = nullptr;   // retained
  AnimationUiFactory::UiTable uiTable;
  int32_t state = Constructed;
  BaseScene* scene = nullptr;      // the scene it opened on; not held (the scene holds this node)
  LayoutBox* layoutBox = nullptr;  // retained
};
