// Paged messages in the dialog base: page turning by buttons, taps and the back key, the button set
// on the last page only, and the layout of text lines, big lines and pictures.

#include "dialogs/MessageDialog.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/os/Browser.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using testdialogs::DialogFixture;

// Walks paged messages through the dialog base and reads the outcome from the node tree: which
// buttons are visible, where the text block sits and how its elements stack. `show` puts a message
// on the scene's modal layer, `pageState` sums up the page in a short string and `textBlock` finds
// the lines of the current page. Turning a page changes what the page root holds, so tests fetch
// the block again after each turn. Input counts only once the dialog is open.
class DialogPagesTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // The list of opened addresses is global, so it is emptied on both sides of a test to keep one
    // test's taps out of the next.
    os::clearOpenedURLs();
  }
  void TearDown() override {
    os::clearOpenedURLs();
    DialogFixture::TearDown();
  }

  MessageDialog* show(MessageDialog::ButtonType type, const std::string& id,
                      const std::vector<std::string>& args = {}) {
    MessageDialog* dialog = MessageDialog::create(type, id, args, recorder());
    EXPECT_NE(dialog, nullptr) << id;
    // A null dialog is passed on to the caller after the failed expectation, but never added to
    // the scene.
    if (dialog) scene->addChildAsModalDialog(dialog);
    return dialog;
  }

  // Page, previous, next and button set visibility.
  static std::string pageState(const NewDialog* dialog) {
    // The middle one of three pages reads "1 prev next", the last "2 prev set". Pages count from
    // 0.
    return std::to_string(dialog->getCurrentPage()) + (visible(dialog, "button_prev") ? " prev" : "") +
           (visible(dialog, "button_next") ? " next" : "") + (dialog->getButtonSet()->isVisible() ? " set" : "");
  }

  // The page's text block: the last child of the page root.
  static engine::Node* textBlock(const NewDialog* dialog) { return dialog->getPageRoot()->getChildren().back(); }
};

TEST_F(DialogPagesTest, ThreePagesTurnByTapsButtonsAndTheBackKey) {
  MessageDialog* dialog = show(MessageDialog::Ok, "TEST_PAGES", {"x"});
  ASSERT_NE(dialog, nullptr);
  dialog->retain();
  ASSERT_EQ(dialog->getPages().size(), 3u);
  EXPECT_EQ(pageState(dialog), "0 next");
  // Six frames leave the dialog still entering, so the three inputs that follow must all be
  // ignored.
  frame(6);
  tapNode(dialog, "button_next");
  backKey();
  tapBackground();
  EXPECT_EQ(dialog->getCurrentPage(), 0) << "nothing turns while entering";
  frameUntilOpen(dialog);

  tapBackground();
  EXPECT_EQ(pageState(dialog), "1 prev next") << "a tap outside every widget turns the page";
  tapNode(dialog, "button_prev");
  EXPECT_EQ(pageState(dialog), "0 next");
  backKey();
  EXPECT_EQ(pageState(dialog), "1 prev next") << "the back key turns the page before the last";
  tapNode(dialog, "button_next");
  EXPECT_EQ(pageState(dialog), "2 prev set");
  tapBackground();
  EXPECT_EQ(pageState(dialog), "2 prev set") << "the last page stays";
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
  EXPECT_EQ(touchesBelow, 0);
  tapNode(dialog, "button_ok");
  frameUntilGone(dialog);
  // "ok" gives 1, whereas closing with the back key gives 0.
  EXPECT_EQ(results, std::vector<int>{1});
  dialog->release();
}

TEST_F(DialogPagesTest, BackOnTheLastPageClosesWithNoResult) {
  MessageDialog* dialog = show(MessageDialog::YesNo, "TEST_PAGES");
  frameUntilOpen(dialog);
  // Two presses turn from page 0 to page 2; only the third, on the last page, closes the dialog.
  backKey();
  backKey();
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
  backKey();
  EXPECT_EQ(dialog->getState(), NewDialog::Leaving);
  frameUntilGone(dialog);
  EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(DialogPagesTest, AOnePageMessageShowsNoPageButtonsAndTheSetAtOnce) {
  MessageDialog* dialog = show(MessageDialog::Close, "EXIT_APP");
  EXPECT_EQ(pageState(dialog), "0 set");
}

TEST_F(DialogPagesTest, PagesTakeTheirArgumentsAndTopAndBottomPictures) {
  MessageDialog* dialog = show(MessageDialog::Ok, "TEST_PAGES", {"x"});
  const engine::Rect area = dialog->getDrawableRect();
  // The area is centred on the origin, so its 240 of height run from 120 down to -120. The picture
  // and text positions below follow from that.
  EXPECT_EQ(area.size, engine::Size(480, 240));
  EXPECT_EQ(dialog->getPages()[0].text.find("%{0}"), std::string::npos);
  EXPECT_NE(dialog->getPages()[0].text.find("x"), std::string::npos);
  // Page 1: top picture, then the text block.
  ASSERT_EQ(dialog->getPageRoot()->getChildrenCount(), 2u);
  auto* top = dynamic_cast<engine::Sprite*>(dialog->getPageRoot()->getChildren().front());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getPosition(), engine::Vec2(0, 120));
  EXPECT_EQ(top->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
  const float line = textBlock(dialog)->getChildren().front()->getContentSize().height;
  // Between the picture's foot (0) and the area's foot (-120), centred.
  EXPECT_FLOAT_EQ(textBlock(dialog)->getPositionY(), -60 + line / 2);
  frameUntilOpen(dialog);
  tapBackground();
  auto* bottom = dynamic_cast<engine::Sprite*>(dialog->getPageRoot()->getChildren().front());
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->getPosition(), engine::Vec2(0, -120));
  EXPECT_EQ(bottom->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
  // The same sum mirrored: the picture at the foot leaves the strip from 0 to 120, whose centre is
  // 60.
  EXPECT_FLOAT_EQ(textBlock(dialog)->getPositionY(), 60 + line / 2);
}

TEST_F(DialogPagesTest, TextLinesBigLinesAndPicturesStackWithGapsBetweenKinds) {
  MessageDialog* dialog = show(MessageDialog::Close, "TUTORIAL_INVESTIGATION");
  const auto& elements = textBlock(dialog)->getChildren();
  ASSERT_EQ(elements.size(), 4u);
  auto* first = dynamic_cast<engine::Label*>(elements[0]);
  auto* big = dynamic_cast<engine::Label*>(elements[1]);
  ASSERT_TRUE(first && big);
  EXPECT_EQ(first->getSystemFontSize(), 30);
  EXPECT_EQ(big->getSystemFontSize(), 46);
  EXPECT_EQ(big->getString().find("%big:"), std::string::npos);
  EXPECT_EQ(first->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
  EXPECT_EQ(first->getColor(), engine::Color3B::BLACK);
  EXPECT_EQ(first->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
  const float h0 = elements[0]->getContentSize().height;
  const float h1 = elements[1]->getContentSize().height;
  const float h2 = elements[2]->getContentSize().height;
  EXPECT_EQ(h2, 120) << "the picture";
  EXPECT_FLOAT_EQ(elements[0]->getPositionY(), 0);
  EXPECT_FLOAT_EQ(elements[1]->getPositionY(), -h0) << "text lines stack without a gap";
  EXPECT_FLOAT_EQ(elements[2]->getPositionY(), -(h0 + h1 + 24));
  // The picture's 120 and a second gap follow: with the same lines, -(115 + 120 + 24) = -259.
  EXPECT_FLOAT_EQ(elements[3]->getPositionY(), -(h0 + h1 + 24 + h2 + 24));
  const float total = h0 + h1 + 24 + h2 + 24 + elements[3]->getContentSize().height;
  // The big window's area is 600 high; its top picture 120.
  EXPECT_FLOAT_EQ(textBlock(dialog)->getPositionY(), (180.0f - 300.0f) / 2 + total / 2);
  for (engine::Node* element : elements) EXPECT_EQ(element->getPositionX(), 0);
}

TEST_F(DialogPagesTest, APictureWithOneAddressOpensItWhenTapped) {
  MessageDialog* dialog = show(MessageDialog::Close, "TUTORIAL_INVESTIGATION");
  frameUntilOpen(dialog);
  tapBackground();
  ASSERT_EQ(dialog->getCurrentPage(), 1);
  const auto& elements = textBlock(dialog)->getChildren();
  ASSERT_EQ(elements.size(), 2u);
  engine::Node* holder = elements[1];
  // A linked picture is wrapped in a holder of the picture's size, with the button in the middle
  // at (150, 60).
  EXPECT_EQ(holder->getContentSize(), engine::Size(300, 120));
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  engine::Node* button = holder->getChildren().front();
  EXPECT_EQ(button->getPosition(), engine::Vec2(150, 60));
  // The button's position is relative to the holder, so the holder has to convert it to a world
  // point.
  tapAt(holder->convertToWorldSpace(button->getPosition()));
  EXPECT_EQ(os::openedURLs(), std::vector<std::string>{"https://example.invalid/info"});
  // The button takes the tap; otherwise it would also count as a tap outside every widget, which
  // turns the page.
  EXPECT_EQ(dialog->getCurrentPage(), 1);
}

TEST_F(DialogPagesTest, PictureSpecsSplitAtRunsOfSeparators) {
  MessageDialog* dialog = show(MessageDialog::Close, "EXIT_APP");
  const std::string picture = "gr/common/img/message/msg_link.webp";
  const struct {
    std::string spec;
    bool linked;
  } cases[] = {
      {picture, false},
      {picture + ";https://example.invalid/a", true},
      {picture + ";;;https://example.invalid/a", true},
      {picture + ";https://example.invalid/a;more", false},
  };
  // A run of semicolons counts as one separator, so ";;;" still leaves a picture and one address.
  // With a third part such as "more" the picture stays plain.
  for (const auto& c : cases) {
    const auto [kind, element] = dialog->createImageElementFromString(c.spec);
    ASSERT_NE(element, nullptr) << c.spec;
    EXPECT_EQ(kind, NewDialog::PictureElement);
    EXPECT_EQ(element->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    // A plain picture is the sprite itself, while a linked one is the holder node, so the failed
    // cast tells them apart.
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(element) == nullptr, c.linked) << c.spec;
  }
  EXPECT_EQ(dialog->createImageElementFromString("gr/common/img/message/none.webp").second, nullptr)
      << "a missing picture gives no element";
  EXPECT_EQ(dialog->createObjectFromLine("").first, NewDialog::TextElement) << "an empty line is an empty label";
}

}  // namespace
