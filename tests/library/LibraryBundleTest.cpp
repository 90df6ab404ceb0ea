// The area bundle: which lists and switch buttons exist for each opener, switching, the guide that
// opens by itself until the first-time message was closed, closing, and the switch buttons' new marks.

#include "data/GameState.h"
#include "data/MorvilDataUtils.h"
#include "data/ZvkSurveyAreaId.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryBundle.h"
#include "library/LibraryDetail.h"
#include "library/LibraryList.h"
#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

namespace {

using librarytest::LibraryFixture;

// Common flag 10 stands for the first-time message having been closed. It is set for each test so
// that neither the message nor the guide opens by itself; the test about the guide clears it
// again.
class LibraryBundleTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    GameState::getInstance()->setCommonFlag(10);
  }
  // The checks in here are non-fatal because the fatal ASSERT macros can only be used in functions
  // returning void. A failed creation therefore gives null, and callers must test the result
  // before using it. The bundle has run 20 frames by the time it is returned.
  LibraryBundle* open(uint32_t area, bool zvkSwitchAllowed) {
    LibraryBundle* bundle = LibraryBundle::create(area, zvkSwitchAllowed, MorvilDataUtils::Browse);
    EXPECT_NE(bundle, nullptr);
    if (!bundle) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(bundle));
    frame(20);
    return bundle;
  }
  // A null node counts as not shown. A test that expects false must therefore check separately
  // that the node exists, or a missing button would pass as a hidden one.
  static bool shown(const engine::Node* node) { return node && node->isVisible(); }
};

TEST_F(LibraryBundleTest, ListsAndSwitchButtonsExistByOpenerAndZvkHarvest) {
  // The second list needs both conditions: an opener that allows switching and a harvested ZVK
  // creature. The two index rows have the harvest but not the permission, so they get neither the
  // list nor the buttons.
  struct Case {
    const char* name;
    bool zvkHarvested;
    uint32_t area;
    bool switchAllowed;
    bool zvkList;
  };
  const Case cases[] = {
      {"survey screen, no ZVK yet", false, 1, true, false},
      {"survey screen, ZVK harvested", true, 1, true, true},
      {"index entry", true, 1, false, false},
      {"index ZVK entry", true, ZvkSurveyAreaId, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh game state, as a ZVK harvest left over from the case before
    // would change the result. Initializing also makes it necessary to set flag 10 again.
    GameState::getInstance()->initialize();
    GameState::getInstance()->setCommonFlag(10);
    harvestIn(1, 100);
    if (c.zvkHarvested) harvestIn(1, 9001);
    LibraryBundle* bundle = open(c.area, c.switchAllowed);
    ASSERT_NE(bundle, nullptr) << c.name;
    ASSERT_NE(bundle->getAreaList(), nullptr) << c.name;
    EXPECT_TRUE(shown(bundle->getAreaList())) << c.name;
    EXPECT_EQ(bundle->getZvkList() != nullptr, c.zvkList) << c.name;
    EXPECT_EQ(bundle->getZvkSwitchButton() != nullptr, c.zvkList) << c.name;
    EXPECT_EQ(bundle->getSurveySwitchButton() != nullptr, c.zvkList) << c.name;
    if (c.zvkList) {
      EXPECT_FALSE(shown(bundle->getZvkList())) << c.name;
      EXPECT_TRUE(shown(bundle->getZvkSwitchButton())) << c.name;
      EXPECT_FALSE(shown(bundle->getSurveySwitchButton())) << c.name;
      // The two switch buttons share one place, so showing both at once would put one on top of
      // the other.
      EXPECT_EQ(bundle->getZvkSwitchButton()->getPosition(), bundle->getSurveySwitchButton()->getPosition());
    }
    // Opened for the ZVK area itself, the bundle shows the ZVK creatures in its area list, which
    // is why no second list is made there.
    const bool zvkArea = c.area == ZvkSurveyAreaId;
    EXPECT_EQ(bundle->getAreaList()->getZvkMorvilIds().empty(), !zvkArea) << c.name;
    // The bundle is taken out directly, without its closing steps, so that the next case does not
    // open on top of it.
    bundle->removeFromParent();
  }
}

TEST_F(LibraryBundleTest, SwitchingShowsOneListAtATimeKeepsTheirPagesAndStopsWhileClosing) {
  buildSampleSave();
  LibraryBundle* bundle = open(1, true);
  ASSERT_NE(bundle, nullptr);
  ASSERT_NE(bundle->getZvkList(), nullptr);
  LibraryList* area = bundle->getAreaList();
  LibraryList* zvk = bundle->getZvkList();

  ASSERT_TRUE(press(bundle->getUiTable(), "common_button_zvk"));
  EXPECT_FALSE(shown(area));
  EXPECT_TRUE(shown(zvk));
  EXPECT_TRUE(shown(bundle->getSurveySwitchButton()));
  EXPECT_FALSE(shown(bundle->getZvkSwitchButton()));
  // The sound log is emptied first so that the count after the swipe covers the swipe alone. One
  // sound means that one list answered; the page index checked further down shows that the hidden
  // area list did not turn.
  audio::AudioKitControl::clearLog();
  swipe(true);  // the ZVK list has one page; the hidden area list is not turned
  EXPECT_EQ(sounds(), 1u);

  ASSERT_TRUE(press(bundle->getUiTable(), "common_button_survey"));
  EXPECT_TRUE(shown(area));
  EXPECT_FALSE(shown(zvk));
  EXPECT_EQ(area->getCurrentPageIndex(), 0);

  // Back: only the list on show leaves; Back is consumed even while closing.
  back();
  EXPECT_TRUE(bundle->isClosing());
  EXPECT_EQ(area->getState(), LibraryList::Leaving);
  EXPECT_EQ(zvk->getState(), LibraryList::Idle);
  // The casts give the braced list a single element type, which a range-based for needs to deduce
  // it from pointers to different classes.
  for (const engine::Node* node :
       {static_cast<engine::Node*>(bundle->getSurveySwitchButton()),
        static_cast<engine::Node*>(bundle->getZvkSwitchButton()), static_cast<engine::Node*>(bundle->getGuideButton()),
        static_cast<engine::Node*>(bundle->getCloseButton()), static_cast<engine::Node*>(bundle->getGuideNode())}) {
    EXPECT_FALSE(node->isVisible());
  }
  // The switch button is hidden by now, so its action is called directly instead of through a
  // press. The bundle itself has to ignore it while closing.
  bundle->getUiTable().find("common_button_zvk")->decided();
  EXPECT_TRUE(shown(area)) << "no switching while closing";
  // A second Back during closing must not reach the scene underneath; the empty keysBelow at the
  // end proves this for both presses.
  back();
  frameUntilGone(bundle);
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(LibraryBundleTest, TheGuideOpensByItselfUntilTheFirstTimeMessageWasClosedAndATouchHidesIt) {
  GameState::getInstance()->unsetCommonFlag(10);
  buildSampleSave();
  // The bundle is created and shown by hand instead of through open, so the guide is checked right
  // after showing, before the 20 frames that open would run.
  LibraryBundle* bundle = LibraryBundle::create(1, true, MorvilDataUtils::Browse);
  ASSERT_NE(bundle, nullptr);
  ASSERT_TRUE(DialogUtils::showAsModal(bundle));
  EXPECT_EQ(bundle->getUiTable().find("common_checkbox_guide")->getValue(), 1);
  EXPECT_TRUE(shown(bundle->getGuideNode()));
  // The count is taken before the tap because only the difference matters: the tap hides the guide
  // and must not also arrive below the book.
  const int below = touchesBelow;
  tap(scene->getScreenPos(SceneScreen::TopCenter));
  EXPECT_EQ(bundle->getUiTable().find("common_checkbox_guide")->getValue(), 0);
  EXPECT_FALSE(shown(bundle->getGuideNode()));
  EXPECT_EQ(touchesBelow, below) << "the lists block touches below the book";
  bundle->removeFromParent();

  // With a ZVK creature harvested the bundle holds two lists; the message still comes once.
  harvestIn(1, 9001);
  ASSERT_NE(open(1, true), nullptr);
  EXPECT_EQ(modals<MessageDialog>().size(), 1u);
  for (MessageDialog* message : modals<MessageDialog>()) message->removeFromParent();

  // The message above was removed and not closed, so the flag is set by hand to stand for the
  // closing.
  GameState::getInstance()->setCommonFlag(10);
  bundle = open(1, true);
  ASSERT_NE(bundle, nullptr);
  EXPECT_FALSE(shown(bundle->getGuideNode()));
  EXPECT_EQ(bundle->getUiTable().find("common_checkbox_guide")->getValue(), 0);
}

TEST_F(LibraryBundleTest, SwitchMarksFollowTheNewFlagsEveryFrameAndClosingDropsThePictures) {
  buildSampleSave();
  GameState* state = GameState::getInstance();
  LibraryBundle* bundle = open(1, true);
  ASSERT_NE(bundle, nullptr);
  engine::Node* areaMark = bundle->getSurveySwitchButton()->getNodeByName("notification");
  engine::Node* zvkMark = bundle->getZvkSwitchButton()->getNodeByName("notification");
  // Both marks are updated whether or not their button is visible, so a mark is already right when
  // switching brings its button back.
  EXPECT_TRUE(areaMark->isVisible()) << "hidden button, mark followed all the same";
  EXPECT_TRUE(zvkMark->isVisible());

  // The last new ZVK creature viewed in a detail opened from the ZVK list.
  ASSERT_TRUE(press(bundle->getUiTable(), "common_button_zvk"));
  ASSERT_TRUE(press(bundle->getUiTable(), "9999_0_button_cell"));
  LibraryDetail* detail = modals<LibraryDetail>().at(0);
  frame(30);
  detail->closeDialog();
  frameUntilGone(detail);
  // One more frame runs after the detail has gone, because the marks are brought up to date once
  // per frame.
  frame();
  EXPECT_FALSE(zvkMark->isVisible());
  EXPECT_TRUE(areaMark->isVisible());
  ASSERT_TRUE(press(bundle->getUiTable(), "common_button_survey"));
  EXPECT_TRUE(shown(bundle->getZvkSwitchButton()));
  EXPECT_FALSE(zvkMark->isVisible());

  // Area 1's new creatures identified elsewhere: the mark follows once the flag is recomputed.
  for (const uint32_t id : {100u, 200u, 1101u, 1103u}) state->getSurveyAreaState(1)->identify(id);
  // Identifying the creatures is followed by marking area 1 as dirty, since the answer to whether
  // an area has new creatures is cached. Without this call the mark could stay on an old value.
  state->setNewMorvilCacheDirty(1);
  frame();
  EXPECT_FALSE(areaMark->isVisible());

  const std::string picture = MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::LibraryTexture, 100, 1, 1);
  auto* cache = engine::Director::getInstance()->getTextureCache();
  // The picture must be in the cache before closing, otherwise the null check at the end would
  // pass without showing that closing released anything.
  EXPECT_NE(cache->getTextureForKey(picture), nullptr);
  bundle->closeDialog();
  frameUntilGone(bundle);
  EXPECT_EQ(cache->getTextureForKey(picture), nullptr);
}

}  // namespace
