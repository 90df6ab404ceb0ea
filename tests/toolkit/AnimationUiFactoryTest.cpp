// Widgets made from nested animation nodes: registration walks, the three kinds' looks and values, and
// the per-widget touch listeners fed through the GL view.

#include "platform/audio/AudioKitControl.h"
#include "platform/engine/Engine.h"
#include "services/SoundManager.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using animtest::File;
using animtest::Part;
using Kind = AnimationUiFactory::Kind;

using animtest::nodeOf;

// Sets only the position. The other fields of the base keep the defaults of Base, so a part made
// here differs from another in x and y alone.
Part at(float x, float y) {
  Part part;
  part.base = animtest::Base{};
  part.base->x = x;
  part.base->y = y;
  return part;
}

// The two numbers are indexes into the strings of the file that holds the node, not names. A file
// that uses this helper must therefore put the widget file's name at strings[0] and the
// animation's name at strings[1]; with another order the instance would point at the wrong file or
// animation.
animtest::Node instanceOf(const std::string& name, int16_t parent) {
  animtest::Node node = nodeOf(AnimationNodeKind::Instance, name, parent);
  node.instance = QFGLib::InstanceRef(0, 1);  // strings: "Btn", "off"
  return node;
}

// Fixture for widget tests: SetUp writes the widget file, a helper builds and shows a screen that
// refers to it, the test registers that screen in a UiTable, and tap() sends touches through the
// GL view. The widget file has to exist before a screen is created, as the screen's instances
// refer to it by name.
class AnimationUiFactoryTest : public toolkittest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    putPicture("sheet.png", 100, 20);
    // The widget file: one touchable 10 x 10 sprite and the looks.
    File button = animtest::spriteFile(0, 1, {{"off", 1, 2, {at(0, 0)}}, {"on", 1, 2, {at(0, 0)}}});
    // A parent of -1 makes "face" the root. The file has this one node, which is why both looks
    // above carry exactly one part.
    button.nodes = {nodeOf(AnimationNodeKind::Sprite, "face", -1, 0x10)};
    putFile("Btn.bin", animtest::build(button));
  }

  // root, button_ok (100,100), checkbox_a (200,100), radio_1 (300,100), radio_2 (400,100),
  // panel > radio_3 (500,100), plain (600,100).
  AnimationSpriteNode* screen() {
    // A node's position in the list is its index, and the last number given to instanceOf or
    // nodeOf is the parent's index. "panel" is the sixth entry, index 5, so radio_3 names 5 as its
    // parent while the others name 0. Inserting a node before "panel" means changing that 5.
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
    // One part per node, in node order: nine nodes, nine parts. "panel" is the sixth and sits at
    // (0,0), so radio_3's (500,100) is the same point inside the panel and on the screen, and the
    // tests can tap there directly.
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

  // A file of widget instances (each of `widgetFile`, at its point) under one group root, shown.
  AnimationSpriteNode* widgets(const std::string& file, const std::vector<std::pair<std::string, engine::Vec2>>& named,
                               const std::string& widgetFile = "Btn") {
    File f = animtest::spriteFile(0, 1, {});
    f.nodes = {nodeOf(AnimationNodeKind::Group, "root")};
    // The first part belongs to the root. The loop then adds a node and its part together, which
    // keeps both lists the same length and in the same order.
    std::vector<Part> parts = {at(0, 0)};
    for (const auto& [name, point] : named) {
      f.nodes.push_back(instanceOf(name, 0));
      parts.push_back(at(point.x, point.y));
    }
    f.animations = {{"main", 1, 2, parts}};
    f.strings = {widgetFile, "off"};
    putFile(file, animtest::build(f));
    AnimationSpriteNode* node = AnimationSpriteNode::create(fileDir() + file, "main");
    EXPECT_NE(node, nullptr);
    // EXPECT_NE records a failure but lets the function run on, so null must be kept away from
    // addChild. Callers that go on to use the result check it again with ASSERT_NE.
    if (node) scene()->addChild(node);
    frames(1);
    return node;
  }
  // The sound kit started with the pack's bank; the log cleared.
  static void startSound() {
    auto& sound = qfglib::SoundManager::getInstance();
    // The manager is a singleton that outlives a single test, so an earlier test may have
    // initialized it already.
    if (!sound.isInitialized()) sound.initialize();
    sound.loadBank("audio/se/se_bank.ckb");
    audio::AudioKitControl::clearLog();
  }
  // Counts from the last clearLog(), so a test compares totals that grow with each step and not
  // single events.
  static size_t soundsPlayed() { return audio::AudioKitControl::log().count("Sound::play"); }

  static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
  // Presses and releases at one point with no move and no frame between. The id is the finger's; 0
  // is the one the widgets answer to.
  static void tap(float x, float y, int id = 0) {
    view()->touchBegan(id, engine::Vec2(x, y));
    view()->touchEnded(id, engine::Vec2(x, y));
  }
};

TEST_F(AnimationUiFactoryTest, NamesDecideTheKindInOrder) {
  EXPECT_EQ(AnimationUiFactory::kindOf("button_x"), Kind::Button);
  EXPECT_EQ(AnimationUiFactory::kindOf("checkbox_button_x"), Kind::Button) << "a button first";
  // The word may stand in the middle of the name; it doesn't have to be a prefix.
  EXPECT_EQ(AnimationUiFactory::kindOf("x_checkbox_y"), Kind::Checkbox);
  EXPECT_EQ(AnimationUiFactory::kindOf("radio_2"), Kind::RadioButton);
  EXPECT_EQ(AnimationUiFactory::kindOf("plain"), Kind::None);
}

TEST_F(AnimationUiFactoryTest, RegisterUi2WalksEveryNestedNodeAndGroupsRadiosPerFile) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  // The prefix is put in front of the node's own name to form the key, so "button_ok" is found as
  // "p_button_ok".
  AnimationUiFactory::registerUi2(table, "p_", node, true);
  for (const char* key : {"p_button_ok", "p_checkbox_a", "p_radio_1", "p_radio_2", "p_radio_3"}) {
    EXPECT_NE(table.find(key), nullptr) << key;
  }
  EXPECT_EQ(table.find("p_plain"), nullptr);
  EXPECT_EQ(table.find("p_button_sprite"), nullptr) << "a plain sprite is never a widget";
  // One button, one checkbox and three radio buttons. "plain" is an instance whose name matches no
  // kind, and "button_sprite" has a matching name but is no instance.
  EXPECT_EQ(table.idToUi.size(), 5u);
  // Ids start at 0 and follow the node order. Id 0 is thus a real widget, which is why a table's
  // activeId uses -1 for none.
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
  // radio_3 hangs under "panel" and the other two under "root", so grouping by parent gives one
  // group of two and another for radio_3.
  EXPECT_NE(radio1->getGroup(), radio3->getGroup());
  EXPECT_EQ(radio1->getGroup()->size(), 2u);
  const uint64_t first = table.nameToId.at("button_ok");
  // A second walk over the same nodes makes five more widgets under new ids, 5 + 5 = 10, while
  // each name goes on pointing at the id it got first.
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

  // While the finger is down, activeId holds the id of the pressed widget, here 0 for button_ok.
  // The tap above has already put it back to -1.
  view()->touchBegan(0, engine::Vec2(100, 100));
  EXPECT_EQ(table.activeId, 0);
  // The sprite is 10 x 10, so 50 units away is well outside and (101,101) is inside again. Leaving
  // doesn't end the press: coming back before the release still decides.
  view()->touchMoved(0, engine::Vec2(150, 150));
  view()->touchMoved(0, engine::Vec2(101, 101));
  view()->touchEnded(0, engine::Vec2(101, 101));
  EXPECT_EQ(decided, 2) << "left and came back";

  view()->touchBegan(0, engine::Vec2(100, 100));
  view()->touchEnded(0, engine::Vec2(150, 150));
  EXPECT_EQ(decided, 2) << "released outside";

  // No other finger is down and no widget is held at this point, so it is the touch id 1 alone
  // that keeps the button from deciding.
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
  // A cancelled touch frees the table as a release does. Without that, the tap on the checkbox
  // below would be refused.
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
  // 5 is stored as 1, so callers may pass a nonzero value and read back plain on or off.
  box.setValue(5);
  EXPECT_EQ(box.getValue(), 1);

  auto r1 = table.find("radio_1");
  auto r2 = table.find("radio_2");
  auto r3 = table.find("radio_3");
  tap(300, 100);
  EXPECT_EQ(r1->getValue(), 1);
  // Pressing radio_2 turns radio_1 off and remembers what was selected before: index 0, radio_1's
  // place in the group. The indexes run radio_1 0, radio_2 1, radio_3 2.
  tap(400, 100);
  EXPECT_EQ(r1->getValue(), 0);
  EXPECT_EQ(r2->getValue(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<AnimUiRadioButton>(r2)->getRememberedIndex(), 0);
  // A press that is taken back restores the earlier selection.
  auto radio3 = std::dynamic_pointer_cast<AnimUiRadioButton>(r3);
  const int offLook = r3->getNode()->getAnimationIndex();
  // Called directly and not through a touch, so the test can look at the state between press and
  // cancel. The selection moves at the press already, which is why cancelled() has something to
  // undo.
  radio3->touched();
  EXPECT_EQ(r2->getValue(), 0);
  EXPECT_NE(r3->getNode()->getAnimationIndex(), offLook);
  radio3->cancelled();
  EXPECT_EQ(r2->getValue(), 1);
  EXPECT_EQ(r3->getValue(), 0);
  EXPECT_EQ(r3->getNode()->getAnimationIndex(), offLook) << "the last member looks off again";
  // setValue changes one member only.
  r3->setValue(1);
  // radio_2 and radio_3 are both on now. Only a press keeps a single member selected; code that
  // uses setValue has to turn the other member off itself.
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
  // No frame runs between this read and the next one, so a different number could only come from
  // the animation being started again.
  const float frame = face->getCurrentFrameNumber();
  box.setValue(1);  // the value it holds: no replay
  EXPECT_EQ(face->getCurrentFrameNumber(), frame);
  box.setValue(0);
  EXPECT_EQ(face->getAnimationIndex(), off);
  // Without a node every refresh is ignored.
  box.releaseAnimNode();
  box.setValue(1);
  // The value lives in the widget and not in its node, so it still changes when there is nothing
  // left to draw it.
  EXPECT_EQ(box.getValue(), 1);
  EXPECT_EQ(box.getNode(), nullptr);
}

TEST_F(AnimationUiFactoryTest, DestroyingTheTableReleasesNodesAndListeners) {
  AnimationSpriteNode* node = screen();
  int decided = 0;
  {
    // The inner scope destroys the table while the scene keeps the nodes. The tap afterwards lands
    // on a button that is still shown, and nothing may answer it. The counter is declared outside,
    // so the callback's reference would stay valid even if it did fire.
    AnimationUiFactory::UiTable table;
    AnimationUiFactory::registerUi2(table, "", node, true);
    table.find("button_ok")->decidedCallback = [&](AnimUi&) { ++decided; };
  }
  tap(100, 100);
  EXPECT_EQ(decided, 0);
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  EXPECT_TRUE(dispatcher->getListenersForTarget(node->getNodeByName("button_ok")).empty());
}

TEST_F(AnimationUiFactoryTest, AWidgetWhoseKeyALaterOneTookIsReleasedWithTheTable) {
  // A page shown, then taken down and replaced by the next one with the same keys, as paged dialogs do.
  AnimationSpriteNode* first = widgets("First.bin", {{"button_ok", {100, 100}}});
  ASSERT_NE(first, nullptr);
  auto* firstButton = first->getNodeByName("button_ok");
  ASSERT_NE(firstButton, nullptr);
  // Keeps the button alive after its page is removed, so that its listeners and its reference
  // count can still be read at the end.
  firstButton->retain();
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  {
    AnimationUiFactory::UiTable table;
    AnimationUiFactory::registerUi2(table, "", first, true);
    first->removeFromParent();
    AnimationSpriteNode* second = widgets("Second.bin", {{"button_ok", {100, 100}}});
    ASSERT_NE(second, nullptr);
    // The key now leads to the second page's widget. The first page's widget can't be reached by
    // name any more, yet it still has to let go of its node when the table is destroyed.
    AnimationUiFactory::registerUi2(table, "", second, true);
    EXPECT_EQ(table.find("button_ok")->getNode(), second->getNodeByName("button_ok"));
    frames(1);
  }
  // The dispatcher drops removed listeners only after a frame, so one has to run before the
  // listeners and the count are read.
  frames(1);
  EXPECT_TRUE(dispatcher->getListenersForTarget(firstButton).empty());
  EXPECT_EQ(firstButton->getReferenceCount(), 1u) << "only the test holds the first page's button";
  firstButton->release();
}

TEST_F(AnimationUiFactoryTest, SelectPlaysWhenAWidgetIsTouchedOrEnteredNotWhenDecided) {
  startSound();
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  for (const bool playSe : {true, false}) {
    for (auto& [id, widget] : table.idToUi) widget->playSe = playSe;
    audio::AudioKitControl::clearLog();
    // Scales the expected totals: with sound on they run 1, 1, 2, 2, 3, 4 through the steps below,
    // and with it off they stay 0.
    const size_t one = playSe ? 1 : 0;
    view()->touchBegan(0, engine::Vec2(100, 100));
    EXPECT_EQ(soundsPlayed(), one) << "touched";
    view()->touchMoved(0, engine::Vec2(150, 150));
    EXPECT_EQ(soundsPlayed(), one) << "left";
    view()->touchMoved(0, engine::Vec2(101, 101));
    EXPECT_EQ(soundsPlayed(), 2 * one) << "entered";
    view()->touchEnded(0, engine::Vec2(101, 101));
    EXPECT_EQ(soundsPlayed(), 2 * one) << "decided";
    tap(200, 100);
    EXPECT_EQ(soundsPlayed(), 3 * one) << "a checkbox: on touch-down only";
    tap(300, 100);
    EXPECT_EQ(soundsPlayed(), 4 * one) << "a radio button: on touch-down only";
  }
}

TEST_F(AnimationUiFactoryTest, ATransitionLookLeadsIntoItsState) {
  // The file keeps its animations by name: off 0, off_transition 1, on 2, on_transition 3.
  File looks = animtest::spriteFile(0, 1,
                                    {{"off", 1, 2, {at(0, 0)}},
                                     {"on", 1, 2, {at(0, 0)}},
                                     {"on_transition", 0, 2, {at(0, 0)}},
                                     {"off_transition", 0, 2, {at(0, 0)}}});
  looks.nodes = {nodeOf(AnimationNodeKind::Sprite, "face", -1, 0x10)};
  putFile("BtnT.bin", animtest::build(looks));
  AnimationSpriteNode* node = widgets("Looks.bin", {{"button_t", {100, 100}}}, "BtnT");
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  AnimationSpriteNode* face = table.find("button_t")->getNode();
  ASSERT_NE(face, nullptr);
  // Registration shows the "off" state directly, without its transition. Transitions play only on
  // a change of state.
  EXPECT_EQ(face->getAnimationIndex(), 0);
  view()->touchBegan(0, engine::Vec2(100, 100));
  EXPECT_EQ(face->getAnimationIndex(), 3);
  // Enough frames for the transition to run out, after which the widget switches to the state's
  // own animation by itself.
  frames(10);
  EXPECT_EQ(face->getAnimationIndex(), 2) << "then the state itself";
  view()->touchEnded(0, engine::Vec2(100, 100));
  EXPECT_EQ(face->getAnimationIndex(), 1);
  frames(10);
  EXPECT_EQ(face->getAnimationIndex(), 0);
}

TEST_F(AnimationUiFactoryTest, PressingTheSelectedRadioButtonReplaysItsLookAndDecidesAgain) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  auto radio1 = std::dynamic_pointer_cast<AnimUiRadioButton>(table.find("radio_1"));
  ASSERT_NE(radio1, nullptr);
  int decided = 0;
  radio1->decidedCallback = [&](AnimUi&) { ++decided; };
  tap(300, 100);
  frames(2);
  // Proves the animation has moved on. Otherwise the 0 expected after the second tap would say
  // nothing about a replay.
  ASSERT_GT(radio1->getNode()->getCurrentFrameNumber(), 0);
  tap(300, 100);
  EXPECT_EQ(radio1->getNode()->getCurrentFrameNumber(), 0) << "\"on\" from its start";
  EXPECT_EQ(radio1->getValue(), 1);
  // -1 means nothing was selected before the first press. The second press doesn't overwrite it
  // with the button's own index, 0.
  EXPECT_EQ(radio1->getRememberedIndex(), -1) << "kept from the first press";
  EXPECT_EQ(decided, 2);
  EXPECT_EQ(table.find("radio_2")->getValue(), 0);
}

TEST_F(AnimationUiFactoryTest, ADestroyedGroupMemberIsSkipped) {
  AnimationSpriteNode* node = screen();
  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "", node, true);
  auto radio1 = std::dynamic_pointer_cast<AnimUiRadioButton>(table.find("radio_1"));
  tap(500, 100);  // radio_3, the group's third member
  std::shared_ptr<AnimUi> radio2 = table.find("radio_2");
  radio2->releaseAnimNode();  // its listener goes with its node
  // The id is looked up through nameToId, so this erase must come before the name is removed; in
  // the other order at() would throw.
  table.idToUi.erase(table.nameToId.at("radio_2"));
  table.nameToId.erase("radio_2");
  std::weak_ptr<AnimUi> gone = radio2;
  radio2.reset();
  frames(1);  // the dispatcher lets go of removed listeners after the frame
  // The two other members still share the group, so its expiry shows that the group doesn't keep a
  // member alive.
  ASSERT_TRUE(gone.expired());

  tap(300, 100);
  EXPECT_EQ(radio1->getValue(), 1);
  EXPECT_EQ(table.find("radio_3")->getValue(), 0);
  EXPECT_EQ(radio1->getRememberedIndex(), 2) << "indexes count the destroyed member";
  // Gives the selection back to the remembered index 2. That still finds radio_3, because the
  // destroyed member's place, 1, was not closed up.
  radio1->test(0);
  EXPECT_EQ(radio1->getValue(), 0);
  EXPECT_EQ(table.find("radio_3")->getValue(), 1);
}

TEST_F(AnimationUiFactoryTest, AWidgetInANestedFileJoinsTheFlatKeysAndAnEqualNameReplacesTheFirst) {
  // This also shows the panel on its own in the scene. That copy is never registered, so it has no
  // widgets and doesn't answer the taps below.
  widgets("Panel.bin", {{"button_deep", {800, 100}}, {"button_ok", {900, 100}}});
  File top = animtest::spriteFile(0, 1, {});
  top.nodes = {nodeOf(AnimationNodeKind::Group, "root"), instanceOf("button_ok", 0),
               nodeOf(AnimationNodeKind::Instance, "holder", 0)};
  top.nodes[2].instance = QFGLib::InstanceRef(2, 3);  // "Panel", "main"
  // The holder sits at (0,0), so the panel's buttons keep their points (800,100) and (900,100)
  // inside the larger file.
  top.animations = {{"main", 1, 2, {at(0, 0), at(100, 100), at(0, 0)}}};
  top.strings = {"Btn", "off", "Panel", "main"};
  putFile("Top.bin", animtest::build(top));
  AnimationSpriteNode* node = AnimationSpriteNode::create(fileDir() + "Top.bin", "main");
  ASSERT_NE(node, nullptr);
  scene()->addChild(node);
  frames(1);

  AnimationUiFactory::UiTable table;
  AnimationUiFactory::registerUi2(table, "p_", node, true);
  // The walk meets three buttons, but the two called button_ok share one key and one id, so two
  // entries remain.
  EXPECT_EQ(table.idToUi.size(), 2u);
  ASSERT_NE(table.find("p_button_deep"), nullptr) << "the same prefix at every depth";
  EXPECT_EQ(table.nameToId.at("p_button_ok"), 0u) << "the first key keeps its id";
  auto* holder = dynamic_cast<AnimationSpriteNode*>(node->getNodeByName("holder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(table.find("p_button_ok")->getNode(), holder->getNodeByName("button_ok")) << "the later widget";

  int decided = 0;
  table.find("p_button_ok")->decidedCallback = [&](AnimUi&) { ++decided; };
  // The first button_ok still has its listener and reacts, but with the widget that was replaced
  // in the table. The callback was set on the later widget, so the count stays 0.
  tap(100, 100);
  EXPECT_EQ(decided, 0) << "the first node keeps its own, replaced widget";
  tap(900, 100);
  EXPECT_EQ(decided, 1);
}

TEST_F(AnimationUiFactoryTest, SwallowingAsAListenerBehindTheWidgetSeesIt) {
  int behind = 0;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // Returning false never claims the touch, so the listener only counts what gets past the
  // widgets. It is attached to the scene, their ancestor, and so comes after them in scene graph
  // order.
  listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    ++behind;
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
  const struct {
    bool swallow;
    engine::Vec2 at;
    int seenBehind;
  } rows[] = {
      {true, {100, 100}, 0},   // a held button swallows
      {false, {100, 100}, 1},  // or lets the touch through
      {false, {200, 100}, 0},  // a checkbox decides on touch-down and stops the touch
      {true, {50, 50}, 1},     // outside every widget
  };
  for (const auto& row : rows) {
    behind = 0;
    AnimationSpriteNode* node = screen();
    {
      // The table goes out of scope before the screen is removed, so each row starts with no
      // widgets left from the row before.
      AnimationUiFactory::UiTable table;
      AnimationUiFactory::registerUi2(table, "", node, row.swallow);
      view()->touchBegan(0, row.at);
      view()->touchEnded(0, row.at);
    }
    node->removeFromParent();
    EXPECT_EQ(behind, row.seenBehind) << "swallow " << row.swallow << " at " << row.at.x;
  }
}

TEST_F(AnimationUiFactoryTest, AnotherTableReactsWhileOneHoldsATouch) {
  AnimationSpriteNode* first = screen();
  AnimationSpriteNode* second = widgets("Second.bin", {{"button_two", {100, 400}}});
  AnimationUiFactory::UiTable one;
  AnimationUiFactory::UiTable two;
  AnimationUiFactory::registerUi2(one, "", first, true);
  AnimationUiFactory::registerUi2(two, "", second, true);
  int decided = 0;
  two.find("button_two")->decidedCallback = [&](AnimUi&) { ++decided; };
  AnimUi& box = *one.find("checkbox_a");
  // Set by hand because the widgets answer to finger 0 only: a real hold would use up the one
  // finger that the taps below need.
  one.activeId = static_cast<int32_t>(one.nameToId.at("button_ok"));  // the first table's button is held
  tap(100, 400);
  EXPECT_EQ(decided, 1);
  EXPECT_EQ(two.activeId, -1);
  tap(200, 100);
  EXPECT_EQ(box.getValue(), 0) << "refused: the first table holds a touch";
  // No release will ever arrive for a hold that was set by hand, so it is taken back here.
  one.activeId = -1;
}

}  // namespace
