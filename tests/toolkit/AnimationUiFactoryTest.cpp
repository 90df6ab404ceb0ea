// Widgets made from nested animation nodes: registration walks, the three kinds' looks and values, and
// the per-widget touch listeners fed through the GL view.

#include "platform/engine/Engine.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using animtest::File;
using animtest::Part;
using Kind = AnimationUiFactory::Kind;

using animtest::nodeOf;

Part at(float x, float y) {
  Part part;
  part.base = animtest::Base{};
  part.base->x = x;
  part.base->y = y;
  return part;
}

animtest::Node instanceOf(const std::string& name, int16_t parent) {
  animtest::Node node = nodeOf(AnimationNodeKind::Instance, name, parent);
  node.instance = QFGLib::InstanceRef(0, 1);  // strings: "Btn", "off"
  return node;
}

class AnimationUiFactoryTest : public toolkittest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    putPicture("sheet.png", 100, 20);
    // The widget file: one touchable 10 x 10 sprite and the looks.
    File button = animtest::spriteFile(0, 1, {{"off", 1, 2, {at(0, 0)}}, {"on", 1, 2, {at(0, 0)}}});
    button.nodes = {nodeOf(AnimationNodeKind::Sprite, "face", -1, 0x10)};
    putFile("Btn.bin", animtest::build(button));
  }

  // root, button_ok (100,100), checkbox_a (200,100), radio_1 (300,100), radio_2 (400,100),
  // panel > radio_3 (500,100), plain (600,100).
  AnimationSpriteNode* screen() {
    File file = animtest::spriteFile(0, 1, {});
    file.nodes = {nodeOf(AnimationNodeKind::Group, "root"),
                  instanceOf("button_ok", 0),
                  instanceOf("checkbox_a", 0),
                  instanceOf("radio_1", 0),
                  instanceOf("radio_2", 0),
                  nodeOf(AnimationNodeKind::Group, "panel", 0),
                  instanceOf("radio_3", 5),
                  instanceOf("plain", 0),
                  nodeOf(AnimationNodeKind::Sprite, "button_sprite", 0, 0x10)};
    file.animations = {{"main",
                        1,
                        2,
                        {at(0, 0), at(100, 100), at(200, 100), at(300, 100), at(400, 100), at(0, 0), at(500, 100),
                         at(600, 100), at(700, 100)}}};
    file.strings = {"Btn", "off"};
    putFile("Screen.bin", animtest::build(file));
    AnimationSpriteNode* node = AnimationSpriteNode::create(fileDir() + "Screen.bin", "main");
    EXPECT_NE(node, nullptr);
    scene()->addChild(node);
    frames(1);
    return node;
  }

  static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
  static void tap(float x, float y, int id = 0) {
    view()->touchBegan(id, engine::Vec2(x, y));
    view()->touchEnded(id, engine::Vec2(x, y));
  }
};

TEST_F(AnimationUiFactoryTest, NamesDecideTheKindInOrder) {
  EXPECT_EQ(AnimationUiFactory::kindOf("button_x"), Kind::Button);
  EXPECT_EQ(AnimationUiFactory::kindOf("checkbox_button_x"), Kind::Button) << "a button first";
  EXPECT_EQ(AnimationUiFactory::kindOf("x_checkbox_y"), Kind::Checkbox);
  EXPECT_EQ(AnimationUiFactory::kindOf("radio_2"), Kind::RadioButton);
  EXPECT_EQ(AnimationUiFactory::kindOf("plain"), Kind::None);
}

TEST_F(AnimationUiFactoryTest, RegisterUi2WalksEveryNestedNodeAndGroupsRadiosPerFile) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "p_", node, true);
  for (const char* key : {"p_button_ok", "p_checkbox_a", "p_radio_1", "p_radio_2", "p_radio_3"}) {
    EXPECT_NE(table.find(key), nullptr) << key;
  }
  EXPECT_EQ(table.find("p_plain"), nullptr);
  EXPECT_EQ(table.find("p_button_sprite"), nullptr) << "a plain sprite is never a widget";
  EXPECT_EQ(table.idToUi.size(), 5u);
  EXPECT_EQ(table.nameToId.at("p_button_ok"), 0u);
  auto radio1 = std::dynamic_pointer_cast<AnimUiRadioButton>(table.find("p_radio_1"));
  auto radio3 = std::dynamic_pointer_cast<AnimUiRadioButton>(table.find("p_radio_3"));
  ASSERT_TRUE(radio1 && radio3);
  EXPECT_EQ(radio1->getGroup(), radio3->getGroup()) << "one group per file, whatever the parent";
  EXPECT_EQ(radio1->getGroup()->size(), 3u);
}

TEST_F(AnimationUiFactoryTest, RegisterUiGroupsRadiosPerParentAndKeepsTheFirstKey) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi(table, "", node, true);
  auto radio1 = std::dynamic_pointer_cast<AnimUiRadioButton>(table.find("radio_1"));
  auto radio3 = std::dynamic_pointer_cast<AnimUiRadioButton>(table.find("radio_3"));
  ASSERT_TRUE(radio1 && radio3);
  EXPECT_NE(radio1->getGroup(), radio3->getGroup());
  EXPECT_EQ(radio1->getGroup()->size(), 2u);
  const uint64_t first = table.nameToId.at("button_ok");
  AnimationUiFactory::registerUi(table, "", node, true);
  EXPECT_EQ(table.nameToId.at("button_ok"), first);
  EXPECT_EQ(table.idToUi.size(), 10u);
}

TEST_F(AnimationUiFactoryTest, ButtonDecidesOnReleaseInsideAndCancelsOutside) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  int decided = 0;
  table.find("button_ok")->decidedCallback = [&](AnimUi&) { ++decided; };

  tap(100, 100);
  EXPECT_EQ(decided, 1);
  EXPECT_EQ(table.activeId, -1);

  view()->touchBegan(0, engine::Vec2(100, 100));
  EXPECT_EQ(table.activeId, 0);
  view()->touchMoved(0, engine::Vec2(150, 150));
  view()->touchMoved(0, engine::Vec2(101, 101));
  view()->touchEnded(0, engine::Vec2(101, 101));
  EXPECT_EQ(decided, 2) << "left and came back";

  view()->touchBegan(0, engine::Vec2(100, 100));
  view()->touchEnded(0, engine::Vec2(150, 150));
  EXPECT_EQ(decided, 2) << "released outside";

  tap(100, 100, 1);
  EXPECT_EQ(decided, 2) << "only the first finger";
}

TEST_F(AnimationUiFactoryTest, OneWidgetPerTableHoldsATouch) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, false);
  int checks = 0;
  table.find("checkbox_a")->decidedCallback = [&](AnimUi&) { ++checks; };
  view()->touchBegan(0, engine::Vec2(100, 100));  // the button holds the touch
  ASSERT_EQ(table.activeId, 0);
  AnimUi& box = *table.find("checkbox_a");
  box.setValue(0);
  view()->touchCancelled(0);
  EXPECT_EQ(table.activeId, -1);
  tap(200, 100);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(box.getValue(), 1) << "a checkbox toggles on touch-down";
  tap(200, 100);
  EXPECT_EQ(box.getValue(), 0);
}

TEST_F(AnimationUiFactoryTest, CheckboxAndRadioValues) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  AnimUi& box = *table.find("checkbox_a");
  box.setValue(5);
  EXPECT_EQ(box.getValue(), 1);

  auto r1 = table.find("radio_1");
  auto r2 = table.find("radio_2");
  auto r3 = table.find("radio_3");
  tap(300, 100);
  EXPECT_EQ(r1->getValue(), 1);
  tap(400, 100);
  EXPECT_EQ(r1->getValue(), 0);
  EXPECT_EQ(r2->getValue(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<AnimUiRadioButton>(r2)->getRememberedIndex(), 0);
  // A press that is taken back restores the earlier selection.
  auto radio3 = std::dynamic_pointer_cast<AnimUiRadioButton>(r3);
  const int offLook = r3->getNode()->getAnimationIndex();
  radio3->touched();
  EXPECT_EQ(r2->getValue(), 0);
  EXPECT_NE(r3->getNode()->getAnimationIndex(), offLook);
  radio3->cancelled();
  EXPECT_EQ(r2->getValue(), 1);
  EXPECT_EQ(r3->getValue(), 0);
  EXPECT_EQ(r3->getNode()->getAnimationIndex(), offLook) << "the last member looks off again";
  // setValue changes one member only.
  r3->setValue(1);
  EXPECT_EQ(r2->getValue(), 1);
}

TEST_F(AnimationUiFactoryTest, LooksFollowTheShownStateWithoutRestarting) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  AnimUi& box = *table.find("checkbox_a");
  AnimationSpriteNode* face = box.getNode();
  const int off = face->getAnimationIndex();
  box.setValue(1);
  const int on = face->getAnimationIndex();
  EXPECT_NE(on, off);
  frames(3);
  const float frame = face->getCurrentFrameNumber();
  box.setValue(1);  // the value it holds: no replay
  EXPECT_EQ(face->getCurrentFrameNumber(), frame);
  box.setValue(0);
  EXPECT_EQ(face->getAnimationIndex(), off);
  // Without a node every refresh is ignored.
  box.releaseAnimNode();
  box.setValue(1);
  EXPECT_EQ(box.getValue(), 1);
  EXPECT_EQ(box.getNode(), nullptr);
}

TEST_F(AnimationUiFactoryTest, DestroyingTheTableReleasesNodesAndListeners) {
  AnimationSpriteNode* node = screen();
  int decided = 0;
  {
    AnimationUiFactory::UiTable table;
    AnimationUiFactory::registerUi2(table, "", node, true);
    table.find("button_ok")->decidedCallback = [&](AnimUi&) { ++decided; };
  }
  tap(100, 100);
  EXPECT_EQ(decided, 0);
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  EXPECT_TRUE(dispatcher->getListenersForTarget(node->getNodeByName("button_ok")).empty());
}

}  // namespace
