// The award dialog: the factory's type word and area id, texts and picture of each type, the share
// button (event, picture, stays open) and closing with result 0.

#include "dialogs/AwardDialog.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/RenderTexture.h"
#include "tests/dialogs/CardFixture.h"
#include "toolkit/ShareUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using testdialogs::CardFixture;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AwardDialogTest : public CardFixture {};

// Only the exact word "Medal" makes a medal. Any other word used here, lower-case "medal" and the
// empty one included, ends up as a trophy instead of being refused.
TEST_F(AwardDialogTest, FactoryWordChoosesTheTypeAndTheIdTheArea) {
  const struct {
    std::vector<std::string> args;
    std::string picture;
    std::string text;
  } cases[] = {
      {{"Award", "Medal", "3"}, "gr/common/img/award/medal_0003_X.webp", "いずみの原のモルビルをすべて見つけました。"},
      {{"Award", "Trophy", "5"}, "gr/common/img/award/trophy_0005_X.webp", "ほしの浜のモルビルをすべて調査しました。"},
      {{"Award", "medal", "1"},
       "gr/common/img/award/trophy_0001_X.webp",
       "はじまりの森のモルビルをすべて調査しました。"},
      {{"Award", "", "2"}, "gr/common/img/award/trophy_0002_X.webp", "きりの谷のモルビルをすべて調査しました。"},
  };
  for (const auto& c : cases) {
    // The cast gives null both when no dialog was made and when it is of another type, so the
    // assertion below covers the two.
    auto* dialog = dynamic_cast<AwardDialog*>(DialogFactory::createDialog(c.args, nullptr));
    ASSERT_NE(dialog, nullptr) << c.args[1];
    EXPECT_EQ(pictureAt(dialog, "null_item_pos"), c.picture);
    EXPECT_EQ(textAt(dialog, "null_text_box"), c.text);
    EXPECT_EQ(textAt(dialog, "null_player_name"), "Mika 殿");
    for (const char* node : {"null_text_box", "null_player_name"}) {
      const engine::Label* label = labelsAt(dialog, node).front();
      EXPECT_EQ(label->getSystemFontSize(), 24);
      EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
      EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    }
  }
}

// The id is padded with zeros to four digits but never shortened: 12 becomes 0012 and 123456 stays
// whole.
TEST_F(AwardDialogTest, PicturePathHasTheWordAndFourDigitsAtLeast) {
  EXPECT_EQ(AwardDialog::getAwardImagePath(AwardDialog::Medal, 12), "gr/common/img/award/medal_0012_X.webp");
  EXPECT_EQ(AwardDialog::getAwardImagePath(AwardDialog::Trophy, 0), "gr/common/img/award/trophy_0000_X.webp");
  EXPECT_EQ(AwardDialog::getAwardImagePath(AwardDialog::Medal, 123456), "gr/common/img/award/medal_123456_X.webp");
}

// The area id must be present and consist of digits alone, so a letter, a sign, an empty string or
// a trailing space is refused. 99999999999 is refused too, being too large for 32 bits.
TEST_F(AwardDialogTest, MalformedFactoryStringsMakeNoDialog) {
  const std::vector<std::vector<std::string>> cases = {
      {"Award"},
      {"Award", "Medal"},
      {"Award", "Medal", "x3"},
      {"Award", "Medal", "-1"},
      {"Award", "Medal", ""},
      {"Award", "Medal", "3 "},
      {"Award", "Medal", "99999999999"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(DialogFactory::createDialog(args, nullptr), nullptr) << args.size() << " " << args.back();
  }
}

// An unknown area does not stop the dialog from being made. The list gives an empty name, so the
// sentence begins directly after the place of the name, and the picture is left out.
TEST_F(AwardDialogTest, AreaMissingFromTheListGivesAnEmptyName) {
  AwardDialog* dialog = AwardDialog::create(AwardDialog::Medal, 12, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textAt(dialog, "null_text_box"), "のモルビルをすべて見つけました。");
  EXPECT_EQ(pictureAt(dialog, "null_item_pos"), "") << "area 12 has no picture in the pack";
}

TEST_F(AwardDialogTest, ShareLogsAndSharesEachTimeWithoutTheButtonsAndStaysOpen) {
  ASSERT_TRUE(AwardDialog::show(AwardDialog::Trophy, 2, recorder()));
  auto* dialog = shown<AwardDialog>();
  ASSERT_NE(dialog, nullptr);
  frameUntilOpen(dialog);
  shareTwice(dialog, dialog->getIgnoreNodesForScreenshot());
  // Two equal entries show that each share is logged anew, with the area's name and not its id.
  EXPECT_EQ(analytics(), (std::vector<std::string>{R"(analytics::LogEvent("share_trophy", "sa_name", "きりの谷"))",
                                                   R"(analytics::LogEvent("share_trophy", "sa_name", "きりの谷"))"}));
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
  // The callback must stay silent, because sharing leaves the dialog open and a result belongs to
  // closing.
  EXPECT_TRUE(results.empty());
}

// Compares the shared picture with a second drawing of the same window in which the buttons are
// visible. The two may differ only inside the button boxes, which shows both that the buttons were
// hidden and that nothing else was.
TEST_F(AwardDialogTest, TheSharedPictureShowsTheWindowAndNotItsButtons) {
  ASSERT_TRUE(AwardDialog::show(AwardDialog::Trophy, 2, recorder()));
  auto* dialog = shown<AwardDialog>();
  ASSERT_NE(dialog, nullptr);
  frameUntilOpen(dialog);
  const std::string path = engine::FileUtils::getInstance()->getWritablePath() + ShareUtils::PictureFileName;
  // Removes any picture left by an earlier share, which could otherwise be read below in place of
  // the new one.
  std::remove(path.c_str());
  tapNode(dialog, "button_share");
  frame(2);
  const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
  const engine::DecodeResult shared = engine::PictureDecoder::decode(bytes.data(), bytes.size());
  ASSERT_NE(shared.image, nullptr) << shared.error;

  // The same crop of the window drawn with its buttons shown.
  const std::vector<engine::Node*> buttons = dialog->getIgnoreNodesForScreenshot();
  // The box is measured while the buttons are hidden, to get the same crop as the shared picture.
  // They are restored straight afterwards, because the drawing below needs them visible.
  const ShareUtils::Visibility visible = ShareUtils::hideNodes(buttons);
  const engine::Rect box = engine::getCascadeBoundingBox(dialog->getWindow());
  ShareUtils::restoreNodesVisibility(buttons, visible);
  const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
  engine::RenderTexture* target = engine::RenderTexture::create(box.size.width, box.size.height);
  // Moves the view to the origin of the box, so that a target of the box's size holds the window
  // and not a corner of the screen.
  target->setVirtualViewport(box.origin, engine::Rect(0, 0, screen.width, screen.height),
                             engine::Rect(0, 0, screen.width, screen.height));
  target->begin();
  dialog->getWindow()->visit();
  target->end();
  const engine::PixelImage withButtons = target->getCanvas().toImage();
  // Equal sizes are required before the loops, which use one index for both pictures.
  ASSERT_EQ(shared.image->width, withButtons.width);
  ASSERT_EQ(shared.image->height, withButtons.height);

  // Pixels under a button differ; every other pixel is the window's, and the window is drawn.
  std::vector<engine::Rect> buttonBoxes;
  for (engine::Node* button : buttons) buttonBoxes.push_back(engine::getCascadeBoundingBox(button));
  size_t opaque = 0, underButtons = 0, changed = 0, elsewhereChanged = 0;
  for (int y = 0; y < withButtons.height; ++y) {
    for (int x = 0; x < withButtons.width; ++x) {
      const size_t i = static_cast<size_t>(y) * withButtons.width + x;
      // Picture rows run downwards while engine coordinates run upwards, so y is flipped; the half
      // takes the centre of the pixel. In a picture 100 high, row 0 lies 99.5 above the box origin
      // and row 99 lies 0.5 above it.
      const engine::Vec2 point(box.origin.x + x + 0.5f, box.origin.y + withButtons.height - y - 0.5f);
      const bool underButton = std::any_of(buttonBoxes.begin(), buttonBoxes.end(),
                                           [&](const engine::Rect& r) { return r.containsPoint(point); });
      const bool differs = shared.image->argb[i] != withButtons.argb[i];
      // The top byte of an ARGB value is its alpha; 200 of 255 and more counts as opaque here,
      // which leaves room for slightly translucent parts.
      opaque += (shared.image->argb[i] >> 24) >= 200 ? 1 : 0;
      underButtons += underButton ? 1 : 0;
      (underButton ? changed : elsewhereChanged) += differs ? 1 : 0;
    }
  }
  EXPECT_GT(opaque, shared.image->argb.size() / 2) << "the window is drawn, not a transparent picture";
  ASSERT_GT(underButtons, 0u);
  // Half is enough, since a button need not fill its bounding box and a pixel can have the same
  // colour with and without it. Outside the boxes no difference at all is accepted.
  EXPECT_GT(changed, underButtons / 2) << "the buttons are missing from the shared picture";
  EXPECT_EQ(elsewhereChanged, 0u);
}

TEST_F(AwardDialogTest, CloseButtonAndBackKeyReportZero) {
  for (bool useBack : {false, true}) {
    // Cleared for each pass, so the comparison with a single 0 also fails if a dialog reports
    // twice.
    results.clear();
    ASSERT_TRUE(AwardDialog::show(AwardDialog::Medal, 1, recorder()));
    auto* dialog = shown<AwardDialog>();
    ASSERT_NE(dialog, nullptr);
    frameUntilOpen(dialog);
    tapBackground();
    frame();
    EXPECT_EQ(dialog->getState(), NewDialog::Open) << "no pages: a tap outside the buttons does nothing";
    if (useBack) {
      backKey();
    } else {
      tapNode(dialog, "button_close");
    }
    frameUntilGone(dialog);
    EXPECT_EQ(results, std::vector<int>{0}) << useBack;
  }
  // Neither the taps nor the back key may reach what lies under the dialog, in either pass.
  EXPECT_EQ(touchesBelow, 0);
  EXPECT_TRUE(keysBelow.empty());
}

TEST_F(AwardDialogTest, ShowOutsideASceneBaseShowsNothing) {
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  // Lets the scene change take effect before show is called, so that show meets the plain scene.
  frame(2);
  EXPECT_FALSE(AwardDialog::show(AwardDialog::Medal, 1, recorder()));
  // Runs on for a while to catch a dialog or a result that would only arrive in a later frame.
  frame(30);
  EXPECT_TRUE(results.empty());
}

}  // namespace
