// The creature detail: pages with their gauge pins, descriptions and new marks, paging by swipes, and
// the viewed creatures written and reported once when it leaves.

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MaikinExtraDialog.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryDetail.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>
#include <vector>

namespace {

using librarytest::LibraryFixture;
using Ids = std::unordered_set<uint32_t>;

constexpr const char* kPin = "gr/library/anim/Lib_detail/Pin.bin";

// Drives a real detail on the modal layer frame by frame, so that a check can catch one exact
// moment of entering, sliding or leaving.
class LibraryDetailTest : public LibraryFixture {
 protected:
  // Opens the detail of area `area` and steps until it is open.
  LibraryDetail* open(uint32_t area, const std::vector<uint32_t>& ids, uint32_t start) {
    // Each run of the callback appends one set, so the size of `reports` tells how often details
    // reported, not just which creatures they named.
    LibraryDetail* detail =
        LibraryDetail::create(area, ids, start, [this](const Ids& viewed) { reports.push_back(viewed); });
    EXPECT_NE(detail, nullptr);
    if (!detail) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(detail));
    // Stops at the first frame in the open state. A detail still entering after 60 frames fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 60 && detail->getState() != LibraryDetail::Open; ++i) frame();
    EXPECT_EQ(detail->getState(), LibraryDetail::Open);
    return detail;
  }
  // Needs an open detail, because closeDialog does nothing in the other states. The node may be
  // freed once it has left its parent, so `detail` must not be used after this call.
  void close(LibraryDetail* detail) {
    detail->closeDialog();
    frameUntilGone(detail);
  }
  // `ids` must be the list the detail was created with. An index outside it, even a negative one
  // made huge by the cast, makes at() throw rather than name a wrong creature.
  static uint32_t pageId(const LibraryDetail* detail, const std::vector<uint32_t>& ids) {
    return ids.at(static_cast<size_t>(detail->getCurrentIndex()));
  }
  // A page without a gauge gives an empty list, which the size check in the gauge test then
  // reports. Pins come in child order, and the expected positions rely on that order.
  static std::vector<engine::Node*> pins(const AnimationSpriteNode* page) {
    const AnimationSpriteNode* gauge = child(page, "button_progress");
    return gauge ? gauge->getNodeByName("pin_origin")->getChildren() : std::vector<engine::Node*>{};
  }

  std::vector<Ids> reports;
};

TEST(LibraryDetailPinTest, PositionsRoundHalfAwayFromZeroAndAZeroLastThresholdPutsEveryPinAtTheStart) {
  struct Case {
    float xMin, xMax;
    uint32_t threshold, last;
    float x;
  };
  // The position is xMin + (xMax - xMin) * threshold / last, rounded as a whole. For 1 of 3 it is
  // -200 + 133.3 = -66.7, so -67. For -5..0 at 1 of 2 it is -2.5, so -3; rounding the offset 2.5
  // to 3 first would give -2. With last 0 even threshold 7 stays at xMin.
  const Case cases[] = {
      {-200, 200, 0, 5, -200}, {-200, 200, 5, 5, 200}, {-200, 200, 1, 3, -67},  {-200, 200, 3, 8, -50},
      {0, 5, 1, 2, 3},         {-5, 0, 1, 2, -3},      {-200, 200, 0, 0, -200}, {-200, 200, 7, 0, -200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryDetail::pinX(c.xMin, c.xMax, c.threshold, c.last), c.x)
        << c.xMin << ".." << c.xMax << " " << c.threshold << "/" << c.last;
  }
}

// Pins light up by bonus flag, not by harvest count: 1101 has the key and license bonuses and
// lights its first and fourth pins, while 100 has the heart bonus and lights its last. A key
// creature has six pins, the others five.
TEST_F(LibraryDetailTest, GaugePinsFollowTheThresholdsTheKindAndTheBonusFlags) {
  buildSampleSave();
  setFlags(1101, MorvilSurveyState::BonusKey | MorvilSurveyState::BonusLicense);
  setFlags(100, MorvilSurveyState::BonusHeart);
  GameState::getInstance()->morvilSurveyStates[1999] = MorvilSurveyState();  // an entry without thresholds
  struct Case {
    uint32_t id;
    std::vector<float> xs;
    std::vector<bool> on;
  };
  // 1101 is a key creature (stage1 3 to stage6 8 of a -200..200 gauge); 100 has no first threshold; 1999
  // has none at all.
  const Case cases[] = {
      {1101, {-50, 0, 50, 100, 150, 200}, {true, false, false, true, false, false}},
      {100, {-160, -120, -40, 40, 200}, {false, false, false, false, true}},
      {1999, {-200, -200, -200, -200, -200}, {false, false, false, false, false}},
  };
  // The detail is opened on 100 only to have a live object; createDetail below builds pages for
  // ids outside its list without turning to them.
  LibraryDetail* detail = open(1, {100}, 100);
  ASSERT_NE(detail, nullptr);
  for (const Case& c : cases) {
    AnimationSpriteNode* page = detail->createDetail(c.id);
    ASSERT_NE(page, nullptr) << c.id;
    const auto placed = pins(page);
    // Stops the test on a wrong count, since the loop indexes `xs` and `on` by pin. For 1101 the
    // first pin is at -200 + 400 * 3 / 8 = -50 and the last, 8 of 8, at 200.
    ASSERT_EQ(placed.size(), c.xs.size()) << c.id;
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i]->getPositionX(), c.xs[i]) << c.id << " pin " << i;
      EXPECT_EQ(placed[i]->getPositionY(), 20) << c.id << " pin " << i;
      EXPECT_TRUE(plays(dynamic_cast<AnimationSpriteNode*>(placed[i]), kPin, c.on[i] ? "on" : "off"))
          << c.id << " pin " << i;
    }
  }
  close(detail);
}

// Builds the page of 1101 three times with no frame in between: without memos, with both memos for
// the first time, and once more. The difference between the last two comes from flags that the
// second build writes to the survey record.
TEST_F(LibraryDetailTest, DescriptionsFadeInOnTheFirstBuildOnlyAndNeedTheMemoBonuses) {
  buildSampleSave();
  LibraryDetail* detail = open(1, {100}, 100);
  ASSERT_NE(detail, nullptr);

  // No memo: no lines, "investigating" shows.
  setFlags(1101, 0);
  AnimationSpriteNode* page = detail->createDetail(1101);
  ASSERT_NE(page, nullptr);
  // labelText gives "-" when the anchor has no label, so this proves that no line was built, not
  // that a dash is shown.
  EXPECT_EQ(labelText(page->getNodeByName("null_line_1")), "-");
  EXPECT_TRUE(page->getNodeByName("investigating")->isVisible());

  // Both memos: description 1 has two lines, description 2 starts at the third anchor.
  setFlags(1101, MorvilSurveyState::BonusMemo1 | MorvilSurveyState::BonusMemo2);
  // The expected text is looked up through the same tables the game uses, so a change of wording
  // or language does not break the test as long as the memo keeps two lines.
  const std::string memo1 =
      LocalizeManager::getInstance()->getLocalizedString(MorvilData::getInstance()->getMorvilEntry(1101)->memo1(), "");
  const auto lineFeed = memo1.find('\n');
  // Without a line feed the substr calls below would mislead: npos + 1 wraps to 0 and would
  // compare the second line with the whole memo.
  ASSERT_NE(lineFeed, std::string::npos);
  page = detail->createDetail(1101);
  EXPECT_FALSE(page->getNodeByName("investigating")->isVisible());
  EXPECT_EQ(labelText(page->getNodeByName("null_line_1")), memo1.substr(0, lineFeed));
  EXPECT_EQ(labelText(page->getNodeByName("null_line_2")), memo1.substr(lineFeed + 1));
  // Description 2 has a single line, so the third anchor is filled and the fourth stays empty.
  EXPECT_NE(labelText(page->getNodeByName("null_line_3")), "-");
  EXPECT_EQ(labelText(page->getNodeByName("null_line_4")), "-");
  // Checks the first line of each description. No frame has run since the build, so the fade is
  // still at opacity 0 with its one action waiting.
  for (const char* anchor : {"null_line_1", "null_line_3"}) {
    const engine::Node* label = page->getNodeByName(anchor)->getChildren().at(0);
    EXPECT_EQ(label->getOpacity(), 0) << anchor;
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u) << anchor;
  }
  // Masks out the memo bonuses and compares with both bits, so that a build marking just one
  // description as shown fails.
  const uint32_t shown = MorvilSurveyState::Description1Shown | MorvilSurveyState::Description2Shown;
  EXPECT_EQ(GameState::getInstance()->getMorvilSurveyState(1101)->flags & shown, shown);

  // Built again: at once.
  page = detail->createDetail(1101);
  for (const char* anchor : {"null_line_1", "null_line_3"}) {
    const engine::Node* label = page->getNodeByName(anchor)->getChildren().at(0);
    EXPECT_EQ(label->getOpacity(), 255) << anchor;
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u) << anchor;
  }
  close(detail);
}

// The index goes 2, 0, 2, 1 over four swipes, of which the second is dropped. Each wait of 20
// frames lets a slide finish; without it the next swipe would be ignored too.
TEST_F(LibraryDetailTest, SwipesTurnPagesWithWrapAroundAndASlideIgnoresFurtherSwipes) {
  buildSampleSave();
  const std::vector<uint32_t> ids{100, 200, 1101};
  LibraryDetail* detail = open(1, ids, 1101);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(pageId(detail, ids), 1101u);

  swipe(true);  // the last page wraps to the first
  EXPECT_EQ(pageId(detail, ids), 100u);
  EXPECT_EQ(sounds(), 1u);
  swipe(true);  // during the slide: ignored
  EXPECT_EQ(pageId(detail, ids), 100u);
  frame(20);
  EXPECT_EQ(detail->getPageContainer()->getChildrenCount(), 1u) << "the old page removed itself";
  swipe(false);
  EXPECT_EQ(pageId(detail, ids), 1101u);
  frame(20);
  swipe(false);
  EXPECT_EQ(pageId(detail, ids), 200u);
  // Three sounds for four swipes: the ignored one is silent as well as without effect.
  EXPECT_EQ(sounds(), 3u);
  frame(20);
  close(detail);
}

TEST_F(LibraryDetailTest, OnePageAPageThatCannotBeBuiltAndAMissingStartChangeNothing) {
  buildSampleSave();
  // One creature: no slide, no sound.
  LibraryDetail* detail = open(1, {100}, 100);
  ASSERT_NE(detail, nullptr);
  AnimationSpriteNode* page = detail->getCurrentPage();
  // The turns are called directly, so the refusal is shown to lie in the page turn itself and not
  // in the handling of swipes.
  detail->gotoNextPage();
  detail->gotoPrevPage();
  EXPECT_EQ(detail->getCurrentPage(), page);
  EXPECT_EQ(sounds(), 0u);
  close(detail);

  // 1102 has no survey record: a turn to it changes nothing.
  detail = open(1, {100, 1102}, 100);
  ASSERT_NE(detail, nullptr);
  page = detail->getCurrentPage();
  detail->gotoNextPage();
  // The same pointer means that the old page was kept, not rebuilt. Page and index must stay in
  // step, so a failed build may not move the index either.
  EXPECT_EQ(detail->getCurrentPage(), page);
  EXPECT_EQ(detail->getCurrentIndex(), 0);
  // The log has not been cleared since SetUp, so this zero also covers opening and closing the
  // first detail.
  EXPECT_EQ(sounds(), 0u);
  close(detail);

  // A start id without an entry: an empty detail that still turns to a real page and closes.
  detail = open(1, {5, 100}, 5);
  ASSERT_NE(detail, nullptr);
  // A missing start page does not make create fail, so code using getCurrentPage has to expect
  // null.
  EXPECT_EQ(detail->getCurrentPage(), nullptr);
  detail->gotoNextPage();
  ASSERT_NE(detail->getCurrentPage(), nullptr);
  // The id without an entry still takes up index 0, so the turn lands on 1.
  EXPECT_EQ(detail->getCurrentIndex(), 1);
  frame(20);
  close(detail);
}

TEST_F(LibraryDetailTest, ClosingActsOnlyWhileOpenBackNeverGoesBelowAndAPageTurnWhileLeavingIsRefused) {
  buildSampleSave();
  // Not opened through open(), which would step past the entering state that the first back press
  // needs. The empty callback also shows that a detail can close with nobody to report to.
  LibraryDetail* detail = LibraryDetail::create(1, {100, 200}, 100, {});
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(DialogUtils::showAsModal(detail));
  back();  // entering: swallowed, ignored
  EXPECT_EQ(detail->getState(), LibraryDetail::Entering);
  for (int i = 0; i < 60 && detail->getState() != LibraryDetail::Open; ++i) frame();
  back();
  EXPECT_EQ(detail->getState(), LibraryDetail::Leaving);
  AnimationSpriteNode* page = detail->getCurrentPage();
  detail->gotoNextPage();
  // A second back press while leaving must be swallowed too; `keysBelow` at the end shows that
  // none of the three presses got through.
  back();
  EXPECT_EQ(detail->getCurrentPage(), page);
  EXPECT_FALSE(detail->getGuideNode()->isVisible());
  frameUntilGone(detail);
  EXPECT_TRUE(keysBelow.empty());
  EXPECT_EQ(touchesBelow, 0);
}

// The pages shown are 100, 200, 100 and 9001. The report holds 100 once although it was shown
// twice, leaves out 200 because it was not new, and leaves out 1101 because its page did not come
// up.
TEST_F(LibraryDetailTest, CreaturesSeenWhileNewAreMarkedViewedAndReportedOnce) {
  buildSampleSave();
  GameState* state = GameState::getInstance();
  state->getSurveyAreaState(1)->identify(200);  // seen before
  const std::vector<uint32_t> ids{100, 200, 1101, 9001};
  LibraryDetail* detail = open(1, ids, 100);
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->getCurrentPage()->getNodeByName("new")->isVisible());
  detail->gotoNextPage();
  EXPECT_FALSE(detail->getCurrentPage()->getNodeByName("new")->isVisible()) << "200 was seen before";
  frame(20);
  detail->gotoPrevPage();
  frame(20);
  detail->gotoPrevPage();  // wraps to 9001
  frame(20);
  close(detail);

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (Ids{100, 9001}));
  EXPECT_FALSE(state->isNewMorvil(1, 100));
  EXPECT_TRUE(state->isNewMorvil(1, 1101)) << "never shown";
  EXPECT_FALSE(state->isNewMorvil(1, 9001));
  EXPECT_TRUE(state->getMorvilSurveyState(9001)->hasFlag(MorvilSurveyState::Viewed));

  // Nothing new: an empty report.
  detail = open(1, {100}, 100);
  // The first detail has marked 100 as viewed. The callback still runs on closing, so a receiver
  // must accept an empty set.
  ASSERT_NE(detail, nullptr);
  close(detail);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[1].empty());
}

TEST_F(LibraryDetailTest, PageButtonsOpenTheBonusListTheMutationHintAndTheSpecialCardByKind) {
  buildSampleSave();
  // The sample save has no harvest of 1104, and a creature without a survey record gets no page to
  // turn to.
  harvestIn(1, 1104);
  std::vector<uint32_t> bonusLists;
  // Stands in for the bonus list: it notes the id and returns null, so no dialog covers the page.
  // The factory is shared by the class and refers to a local vector, hence the reset at the end.
  LibraryDetail::setBonusDialogFactory([&bonusLists](uint32_t id) -> engine::Node* {
    bonusLists.push_back(id);
    return nullptr;
  });
  LibraryDetail* detail = open(1, {100, 1104, 9001}, 100);
  ASSERT_NE(detail, nullptr);
  AnimationUiFactory::UiTable& table = detail->getUiTable();
  // Widget keys start with the creature's id, which lets pages of several creatures share the
  // detail's one table.
  ASSERT_TRUE(press(table, "100button_progress"));
  EXPECT_EQ(bonusLists, std::vector<uint32_t>{100});
  ASSERT_TRUE(press(table, "100button_hint"));
  EXPECT_TRUE(modals<MessageDialog>().empty()) << "an ordinary creature has no hint";
  detail->gotoNextPage();
  // The new page's widgets are in the table as soon as the turn begins, before the slide has
  // ended.
  ASSERT_TRUE(press(table, "1104button_hint"));
  ASSERT_EQ(modals<MessageDialog>().size(), 1u);
  EXPECT_EQ(modals<MessageDialog>()[0]->getMessageId(), "MUTATION_HINT");
  frame(20);
  detail->gotoNextPage();
  ASSERT_TRUE(press(table, "9001button_extra"));
  EXPECT_EQ(modals<MaikinExtraDialog>().size(), 1u);
  LibraryDetail::setBonusDialogFactory({});
}

TEST_F(LibraryDetailTest, NoDetailOpensOverASceneWithoutTheSceneBase) {
  buildSampleSave();
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  frame();
  EXPECT_EQ(LibraryDetail::create(1, {100}, 100, {}), nullptr);
}

TEST_F(LibraryDetailTest, PicturesArriveAsynchronouslyAndFadeIn) {
  buildSampleSave();
  // Opened by hand because open() may step up to 60 frames, in which the picture would arrive and
  // finish its fade unseen.
  LibraryDetail* detail = LibraryDetail::create(1, {1101}, 1101, {});
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(DialogUtils::showAsModal(detail));
  engine::Node* anchor = detail->getCurrentPage()->getNodeByName("null_mrv_img");
  EXPECT_EQ(anchor->getChildrenCount(), 0u);
  for (int i = 0; i < 10 && anchor->getChildrenCount() == 0; ++i) frame();
  ASSERT_EQ(anchor->getChildrenCount(), 1u);
  const engine::Node* picture = anchor->getChildren()[0];
  // Caught on the frame the picture was attached, while still fading; ten frames later it must be
  // fully opaque.
  EXPECT_LT(picture->getOpacity(), 255);
  frame(10);
  EXPECT_EQ(picture->getOpacity(), 255);
}

}  // namespace
