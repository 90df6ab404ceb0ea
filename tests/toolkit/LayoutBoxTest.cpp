// Layout boxes pack nodes by their bounding rectangles along the free rectangle's edges; labels come in
// the one system font, centred, without a box.

#include "data/StringTableData.h"
#include "platform/engine/Label.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"
#include "toolkit/LayoutBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Base = LayoutBox::LayoutBase;
using Direction = LayoutBox::LayoutDirection;

// Checks where LayoutBox puts nodes, how its free rectangle shrinks, and how LabelUtils sets up
// labels. A node is placed so that its rectangle, given relative to its position, touches the
// chosen edges of the free rectangle, whose width then drops by the rectangle's width. The packing
// test sends its rows through one box, so each expected value builds on the rows before it. The
// other tests make their own box or labels.
class LayoutBoxTest : public toolkittest::SceneTest {};

TEST_F(LayoutBoxTest, NodesMeetTheFreeRectanglesEdgesByTheirRectangles) {
  LayoutBox* box = LayoutBox::create(engine::Size(640, 88));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getFreeRect(), engine::Rect(0, 0, 640, 88));
  // Third row traced: the free rectangle runs from x 200 to 640, and the node's rectangle reaches
  // 50 right of and 25 above its position. Meeting the right and top edges puts it at (640 - 50,
  // 88 - 25) = (590, 63), and 440 - 100 leaves a width of 340. Reordering the rows changes the
  // expected values.
  const struct {
    std::string name;
    engine::Size resize;  // applied first when not zero
    engine::Rect relative;
    Base base;
    Direction direction;
    engine::Vec2 position;
    // The free width is not clamped: 300 points taken from the remaining 240 leave -60. An unknown
    // base and direction leave it as it was.
    engine::Rect free;
  } rows[] = {
      {"top from the left", {}, {0, 0, 100, 50}, LayoutBox::Top, LayoutBox::Left, {0, 38}, {100, 0, 540, 88}},
      {"bottom from the left", {}, {0, 0, 100, 50}, LayoutBox::Bottom, LayoutBox::Left, {100, 0}, {200, 0, 440, 88}},
      {"centred node, top from the right",
       {},
       {-50, -25, 100, 50},
       LayoutBox::Top,
       LayoutBox::Right,
       {590, 63},
       {200, 0, 340, 88}},
      {"rectangle off its position, bottom from the left",
       {},
       {10, 5, 100, 50},
       LayoutBox::Bottom,
       LayoutBox::Left,
       {190, -5},
       {300, 0, 240, 88}},
      {"unknown base and direction",
       {},
       {0, 0, 100, 50},
       static_cast<Base>(7),
       static_cast<Direction>(-1),
       {0, 0},
       {300, 0, 240, 88}},
      {"more than fits, from the right",
       {},
       {0, 0, 300, 50},
       LayoutBox::Bottom,
       LayoutBox::Right,
       {240, 0},
       {300, 0, -60, 88}},
      {"setSize forgets what was added",
       {320, 60},
       {0, 0, 100, 50},
       LayoutBox::Top,
       LayoutBox::Left,
       {0, 10},
       {100, 0, 220, 60}},
  };
  for (const auto& row : rows) {
    if (row.resize.width > 0) {
      box->setSize(row.resize);
      EXPECT_EQ(box->getContentSize(), row.resize) << row.name;
      EXPECT_EQ(box->getFreeRect(), engine::Rect(0, 0, row.resize.width, row.resize.height)) << row.name;
    }
    engine::Node* node = engine::Node::create();
    box->addNodeWithRect(node, row.relative, row.base, row.direction);
    EXPECT_EQ(node->getParent(), box) << row.name;
    EXPECT_EQ(node->getPosition(), row.position) << row.name;
    EXPECT_EQ(box->getFreeRect(), row.free) << row.name;
  }
  // The first node keeps its place through the later additions and through setSize, which resets
  // just the free rectangle.
  EXPECT_EQ(box->getChildren()[0]->getPosition(), engine::Vec2(0, 38)) << "nodes added stay where they are";
}

TEST_F(LayoutBoxTest, AnAnimationNodeIsPlacedByItsRelativeRectangle) {
  LayoutBox* box = LayoutBox::create(engine::Size(640, 88));
  AnimationSpriteNode* node = AnimationSpriteNode::create("gr/common/anim/common/UiBack_small.bin", "");
  ASSERT_NE(node, nullptr);
  const engine::Rect r = node->getRelativeRect();
  // With a width of 0 the check on the free width below would hold even if nothing had been taken
  // away.
  ASSERT_GT(r.size.width, 0);
  box->addAnimationSpriteNode(node, LayoutBox::Top, LayoutBox::Right);
  // The position plus the rectangle's far corner has to land on the box's top right corner,
  // wherever the file puts its origin.
  EXPECT_FLOAT_EQ(node->getPositionX() + r.getMaxX(), 640);
  EXPECT_FLOAT_EQ(node->getPositionY() + r.getMaxY(), 88);
  EXPECT_FLOAT_EQ(box->getFreeRect().size.width, 640 - r.size.width);
  box->addAnimationSpriteNode(nullptr, LayoutBox::Top, LayoutBox::Left);
  // A null node is ignored, so just the first one is counted.
  EXPECT_EQ(box->getChildrenCount(), 1u);
}

TEST_F(LayoutBoxTest, LabelsUseTheSystemFontCentredWithoutABox) {
  const std::string key = "AWARD_MEDAL_TEXT";
  const engine::Color4B white(255, 255, 255, 255);
  for (const bool fromKey : {false, true}) {
    engine::Label* label = fromKey ? LabelUtils::createLabelWithKey(key, 28, engine::Vec2(0.5f, 1), white)
                                   : LabelUtils::createLabel("Hollow", 28, engine::Vec2(0.5f, 1), white);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), fromKey ? StringTableData::getInstance()->getString(key) : "Hollow");
    // Without this, a key missing from the table could pass, since both sides of the comparison
    // above would be the same empty text.
    EXPECT_FALSE(label->getString().empty());
    EXPECT_EQ(label->getSystemFontName(), "Thonburi");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 28);
    EXPECT_EQ(label->getDimensions(), engine::Size::ZERO);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 1)) << "hangs from its anchor";
    EXPECT_EQ(label->getTextColor(), white);
  }
}

}  // namespace
