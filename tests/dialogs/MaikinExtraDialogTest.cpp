// The special-creature card: headlines with the creature's, the player's and the first-harvest area's
// names, description and picture, the factory's id, the share button and closing with result 0.

#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MaikinExtraDialog.h"
#include "tests/dialogs/CardFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::CardFixture;

// Adds nothing to the card fixture. The headlines below count on the player name "Mika" that is in
// place after its set-up.
class MaikinExtraDialogTest : public CardFixture {};

TEST_F(MaikinExtraDialogTest, CardCarriesNamesDescriptionAndPicture) {
  // The map goes from creature id to area id, and area 5 appears as "ほしの浜" in the second headline.
  // It has to be filled before the dialog is created, as the texts are read right after that.
  GameState::getInstance()->zvkHarvestAreas[9001] = 5;
  auto* dialog = dynamic_cast<MaikinExtraDialog*>(DialogFactory::createDialog({"MaikinExtra", "9001"}, nullptr));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textAt(dialog, "null_text_box"), "マボロシタケを発見！");
  EXPECT_EQ(textAt(dialog, "null_text_box_1"), "Mikaさんがほしの浜で発見");
  EXPECT_EQ(textAt(dialog, "null_text_box_2"), "森の奥にひそむ、まぼろしのモルビル。");
  // The file name splits the id: 9001 / 100 is 90, written as 0090, and 9001 % 100 is 1, written
  // as 01.
  EXPECT_EQ(pictureAt(dialog, "null_mrv_pos"), "gr/morvil/img/library/mrvl_0090_01.webp");
  const struct {
    const char* node;
    float size;
  } fonts[] = {{"null_text_box", 24}, {"null_text_box_1", 24}, {"null_text_box_2", 32}};
  // Left and top alignment start each text in the same corner of its box, however long the names
  // filled into it are.
  for (const auto& f : fonts) {
    const engine::Label* label = labelsAt(dialog, f.node).front();
    EXPECT_EQ(label->getSystemFontSize(), f.size) << f.node;
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT) << f.node;
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP) << f.node;
  }
}

TEST_F(MaikinExtraDialogTest, NoStoredHarvestAreaLeavesTheAreaNameEmpty) {
  // No area is stored for 9002. The sentence keeps its fixed parts and the place of the name stays
  // blank, so the card can still be shown.
  MaikinExtraDialog* dialog = MaikinExtraDialog::create(9002, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textAt(dialog, "null_text_box_1"), "Mikaさんがで発見");
  EXPECT_EQ(textAt(dialog, "null_text_box"), "ヒカリタケを発見！");
  EXPECT_EQ(pictureAt(dialog, "null_mrv_pos"), "gr/morvil/img/library/mrvl_0090_02.webp");
}

TEST_F(MaikinExtraDialogTest, MalformedFactoryStringsOrUnknownCreatureMakeNoDialog) {
  // In order: no id, no number, digits with a letter after them, and a well-formed id that no
  // creature has.
  const std::vector<std::vector<std::string>> cases = {
      {"MaikinExtra"},
      {"MaikinExtra", "zvk"},
      {"MaikinExtra", "9001x"},
      {"MaikinExtra", "4242"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(DialogFactory::createDialog(args, nullptr), nullptr) << args.back();
  }
}

TEST_F(MaikinExtraDialogTest, ShareLogsEachTimeAndTheCardStaysOpenUntilClosed) {
  MaikinExtraDialog* dialog = MaikinExtraDialog::create(9001, recorder());
  ASSERT_TRUE(DialogUtils::showAsModal(dialog));
  frameUntilOpen(dialog);
  shareTwice(dialog, dialog->getIgnoreNodesForScreenshot());
  // 9001 % 100 is not 0: the analytics name carries the variant.
  const std::string event = R"x(analytics::LogEvent("share_maikin", "morvil_name", "マボロシタケ(1)"))x";
  // The remainder is 1, hence the "(1)" after the name. Two shares give two equal entries, unlike
  // the events of the name dialog, which are logged once ever.
  EXPECT_EQ(analytics(), (std::vector<std::string>{event, event}));
  EXPECT_EQ(dialog->getState(), NewDialog::Open);

  tapNode(dialog, "button_close");
  frameUntilGone(dialog);
  EXPECT_EQ(results, std::vector<int>{0});
  // The taps on the share and close buttons were used up by the card.
  EXPECT_EQ(touchesBelow, 0);
}

}  // namespace
