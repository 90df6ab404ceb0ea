// The animation sprite node on the stand-in scene graph: construction, record application,
// opting out of properties, hit testing, events and triggers, texture replacement and cell remaps.

#include "data/LocalizeManager.h"
#include "platform/audio/AudioKitControl.h"
#include "services/NameHash.h"
#include "services/SoundManager.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/AnimationEffect.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/CustomSprite.h"
#include "toolkit/EffectCache.h"
#include "toolkit/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using AnimationSpriteParams::VertexParam;
using animtest::Animation;
using animtest::Base;
using animtest::File;
using animtest::Part;
using engine::Rect;
using engine::Vec2;

constexpr float kOneFrame = 1.0f / 30.0f;  // one animation frame at play speed 1

// The Cell constructor takes the pivot before the rectangle. The helper puts the rectangle first,
// so that tests with no interest in the pivot can leave it out and get 0, 0, which places the
// anchor in the middle of the cell.
QFGLib::Cell cell(float x, float y, float w, float h, float pivotX = 0, float pivotY = 0) {
  return QFGLib::Cell(0, pivotX, pivotY, x, y, w, h);
}

using animtest::nodeOf;

// Without tracks the part holds nothing but its base, so the node keeps the pose given at
// selection. Passing an engaged optional is what gives the part keys to play.
Part partOf(const Base& base, std::optional<std::vector<animtest::Track>> tracks = std::nullopt) {
  Part part;
  part.base = base;
  part.tracks = std::move(tracks);
  return part;
}

// The cell defaults to 0, so a sprite part shows the first cell unless a test says otherwise.
// Passing -1 stands for no cell, which the test on selections without a cell relies on.
Base at(float x, float y, int cellIndex = 0) {
  Base base;
  base.x = x;
  base.y = y;
  base.cell = cellIndex;
  return base;
}

// A file of the given nodes on "sheet.png" (100 x 20), cell i being 10 x 10 at (10 i, 0).
File fileOf(std::vector<animtest::Node> nodes, std::vector<Animation> animations, int cells = 2) {
  // The builder supplies the sheet, the cells and the animations, and its node list is then
  // replaced. The parts of an animation are matched to the nodes by position, so they must be
  // listed in the same order as `nodes`.
  File file = animtest::spriteFile(0, cells, std::move(animations));
  file.nodes = std::move(nodes);
  return file;
}

// Gives each test a scene, a folder for files and one 100 x 20 sheet. A test that needs another
// picture or a nested file writes it before making the node that refers to it.
class AnimationSpriteNodeTest : public toolkittest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    putPicture("sheet.png", 100, 20);
  }

  // Writes the file as `name` into the test folder and makes a node of it.
  AnimationSpriteNode* make(const File& file, const std::string& animation = "", const std::string& name = "a.bin") {
    // The default name means that a second call overwrites the earlier "a.bin", so a test with two
    // different files passes its own name if both should stay on disk. The check is EXPECT because
    // ASSERT cannot be used in a function that returns a value; after a failure the caller still
    // receives the null pointer.
    putFile(name, animtest::build(file));
    AnimationSpriteNode* node = AnimationSpriteNode::create(fileDir() + name, animation);
    EXPECT_NE(node, nullptr);
    return node;
  }

  static CustomSprite* sprite(AnimationSpriteNode* node, int id) {
    // The result is null when the slot is empty and also when the node is of another kind, so a
    // test may use this as a check of the kind.
    return dynamic_cast<CustomSprite*>(node->getNode(id));
  }
};

// Runs on a real resource file with four nodes: "root" with id 0 and its children "text", "spark"
// and "star" with ids 1 to 3. The children cover three kinds: a sprite, a particle system and a
// nested animation.
TEST_F(AnimationSpriteNodeTest, BuildsOneSceneNodePerFileNodeUnderItsParent) {
  auto* node = AnimationSpriteNode::create("gr/survey/anim/textanim/levelup.bin", "levelup");
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->getNumberOfNodes(), 4);
  EXPECT_EQ(node->getDirectory(), "gr/survey/anim/textanim/");
  engine::Node* root = node->getNodeByName("root");
  ASSERT_EQ(root, node->getNode(0));
  EXPECT_EQ(root->getParent(), node);
  EXPECT_EQ(node->getParentId(0), -1);
  EXPECT_TRUE(node->isCascadeOpacityEnabled());
  EXPECT_TRUE(node->isCascadeColorEnabled());

  // Children of node 0 in id order: z order and tag 10 x the children before them.
  const std::vector<std::string> names = {"text", "spark", "star"};
  for (int id = 1; id <= 3; ++id) {
    engine::Node* child = node->getNode(id);
    ASSERT_NE(child, nullptr) << id;
    EXPECT_EQ(child, node->getNodeByName(names[id - 1]));
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(node->getParentId(id), 0);
    EXPECT_EQ(child->getLocalZOrder(), 10 * (id - 1));
    EXPECT_EQ(child->getTag(), 10 * (id - 1));
    EXPECT_TRUE(child->isCascadeOpacityEnabled() && child->isCascadeColorEnabled());
  }
  EXPECT_NE(dynamic_cast<CustomSprite*>(node->getNode(1)), nullptr);
  auto* spark = dynamic_cast<qfglib::mod::ParticleSystem*>(node->getNode(2));
  ASSERT_NE(spark, nullptr);
  EXPECT_FALSE(spark->isActive());  // finite: created stopped
  auto* star = dynamic_cast<AnimationSpriteNode*>(node->getNode(3));
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->getBaseZOrder(), 20);
  EXPECT_EQ(star->getAnimationIndex(), 1);  // "twinkle", selected after "normal"
  // Touchable flags in the user data.
  EXPECT_EQ(star->getNodeByName("star_hit")->getUserData(), reinterpret_cast<void*>(1));
  EXPECT_EQ(node->getNode(1)->getUserData(), nullptr);
  EXPECT_EQ(node->getNodeByName("nothing"), nullptr);
  // With four nodes the last id is 3, so 4 is the first id past the end. It must give null and not
  // read beyond the list.
  EXPECT_EQ(node->getNode(4), nullptr);
}

TEST_F(AnimationSpriteNodeTest, AnEndlessEmitterIsWarmedUpForFiveSeconds) {
  auto* node = AnimationSpriteNode::create("gr/title/anim/title/main.bin", "");
  ASSERT_NE(node, nullptr);
  auto* spark = dynamic_cast<qfglib::mod::ParticleSystem*>(node->getNodeByName("spark"));
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->isActive());
  // Five seconds in 300 steps makes a step of 1/60 s. The elapsed time is a sum of 300 float
  // additions, hence the tolerance of a millisecond in place of an exact comparison.
  EXPECT_NEAR(spark->getElapsed(), 300 * AnimationSpriteNode::kWarmUpStep, 1e-3f);
  EXPECT_GT(spark->getParticleCount(), 0);
}

TEST_F(AnimationSpriteNodeTest, StartAnimationAndUnreadableFiles) {
  const File file = fileOf({nodeOf(AnimationNodeKind::Sprite, "s")},
                           {{"enter", 0, 6, {partOf(at(1, 0))}}, {"normal", 1, 6, {partOf(at(2, 0))}}});
  auto* first = make(file, "");
  // An empty name still selects an animation at creation. The position tells which one was
  // applied: 1 belongs to "enter", 2 would belong to "normal".
  EXPECT_EQ(first->getAnimationIndex(), 0);  // "enter"
  EXPECT_EQ(first->getNode(0)->getPositionX(), 1);
  // An unknown name does not make creation fail. The node exists with its children but has no
  // selection, shown by index -1, and it does not play.
  auto* absent = make(file, "leave");
  EXPECT_EQ(absent->getAnimationIndex(), -1);
  EXPECT_FALSE(absent->isPlaying());

  EXPECT_EQ(AnimationSpriteNode::create(fileDir() + "missing.bin", ""), nullptr);
  // This file exists but its contents are no animation data. It must end in null just like a
  // missing file, as must the overload that is handed no file at all.
  putFile("junk.bin", std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>(64, 0xAB)));
  EXPECT_EQ(AnimationSpriteNode::create(fileDir() + "junk.bin", ""), nullptr);
  EXPECT_EQ(AnimationSpriteNode::create(nullptr, fileDir(), ""), nullptr);
}

TEST_F(AnimationSpriteNodeTest, NestedInstancePlaysItsOwnAnimationWithoutNormal) {
  File child = fileOf({nodeOf(AnimationNodeKind::Group, "deep")}, {{"pose", 1, 4, {partOf(at(33, 0))}}});
  putFile("Child.bin", animtest::build(child));
  animtest::Node instance = nodeOf(AnimationNodeKind::Instance, "inst");
  // The two numbers are indices into the strings of the parent file: 0 gives the file, "Child",
  // and 1 gives the animation, "pose". The name carries no extension or folder; "Child.bin" is
  // found beside the parent file.
  instance.instance = QFGLib::InstanceRef(0, 1);
  File parent = fileOf({instance}, {{"main", 1, 4, {partOf(at(0, 0))}}});
  parent.strings = {"Child", "pose"};
  auto* node = make(parent, "main");
  auto* nested = dynamic_cast<AnimationSpriteNode*>(node->getNode(0));
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->isPlaying());
  // The child has no animation called "normal", so x 33 shows that the name in the reference was
  // enough to select and apply "pose".
  EXPECT_EQ(nested->getNode(0)->getPositionX(), 33);

  // Lookup and speed reach into the instance.
  EXPECT_EQ(node->getNodeByName("deep"), nullptr);
  EXPECT_EQ(node->getNodeByNameRecursive("deep"), nested->getNode(0));
  EXPECT_EQ(node->getNodeByNameRecursive("inst"), nested);
  node->setPlaySpeed(2);
  EXPECT_EQ(nested->getPlaySpeed(), 2);
}

// A file whose node 0 nests `nested` (playing "pose"); the pose moves its own node 0 to x 33.
File nestingFile(const std::string& nested) {
  // The reference is stored as a name, so the nested file need not exist when this one is built.
  // That is what lets the tests write loops and chains in any order.
  animtest::Node instance = nodeOf(AnimationNodeKind::Instance, "inst");
  instance.instance = QFGLib::InstanceRef(0, 1);
  File file = fileOf({instance}, {{"pose", 1, 4, {partOf(at(33, 0))}}});
  file.strings = {nested, "pose"};
  return file;
}

// How many nested instances hang below `node` through node 0.
int nestingDepth(const AnimationSpriteNode* node) {
  // The cast gives null for an empty slot and for a node of another kind, so the walk stops at
  // either. The starting node is not counted: a file whose slot 0 was left empty has depth 0.
  int depth = 0;
  while ((node = dynamic_cast<const AnimationSpriteNode*>(node->getNode(0)))) ++depth;
  return depth;
}

TEST_F(AnimationSpriteNodeTest, FilesThatNestThemselvesLeaveTheClosingSlotEmpty) {
  putFile("Self.bin", animtest::build(nestingFile("Self")));
  putFile("A.bin", animtest::build(nestingFile("B")));
  putFile("B.bin", animtest::build(nestingFile("A")));
  // The loop includes the limit itself, so there is one file more than the limit allows. If a
  // missing file were what ended the chain, the depth would be kMaxNestingDepth. The expected
  // value is one less, since the outermost file counts towards the limit too, so it is the limit
  // that stops it.
  for (int i = 0; i <= static_cast<int>(AnimationSpriteNode::kMaxNestingDepth); ++i) {
    putFile("Chain" + std::to_string(i) + ".bin", animtest::build(nestingFile("Chain" + std::to_string(i + 1))));
  }
  const struct {
    const char* file;
    int depth;
  } cases[] = {
      {"Self.bin", 0},  // read by path: the nested "Self" is the file being made
      {"A.bin", 1},     // A nests B, whose A closes the loop
      {"Chain0.bin", static_cast<int>(AnimationSpriteNode::kMaxNestingDepth) - 1},
  };
  for (const auto& c : cases) {
    auto* node = AnimationSpriteNode::create(fileDir() + c.file, "pose");
    ASSERT_NE(node, nullptr) << c.file;
    EXPECT_EQ(nestingDepth(node), c.depth) << c.file;
  }
  // A file nesting a self-nesting one keeps that one and nothing deeper.
  auto* outer = make(nestingFile("Self"), "pose");
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(nestingDepth(outer), 1);
}

// Nodes in the scene graph from `node` down, itself included.
size_t nodesBelow(const engine::Node* node) {
  // Counts through the scene graph and not through getNode, so that everything really created is
  // included, whichever file it came from.
  size_t n = 1;
  for (const engine::Node* child : node->getChildren()) n += nodesBelow(child);
  return n;
}

TEST_F(AnimationSpriteNodeTest, SmallFilesNestingEachOtherManyTimesStopAtTheNodeLimit) {
  // 48 nodes a file, three files deep: 48 + 48^2 + 48^3 = 112,944 nodes without a limit.
  const auto fanFile = [](const std::string& nested) {
    std::vector<animtest::Node> nodes;
    for (int i = 0; i < 48; ++i) {
      animtest::Node node =
          nodeOf(nested.empty() ? AnimationNodeKind::Sprite : AnimationNodeKind::Instance, "n" + std::to_string(i));
      if (!nested.empty()) node.instance = QFGLib::InstanceRef(0, 1);
      nodes.push_back(node);
    }
    File file = fileOf(nodes, {{"pose", 1, 4, {}}});
    if (!nested.empty()) file.strings = {nested, "pose"};
    return file;
  };
  putFile("Leaf.bin", animtest::build(fanFile("")));
  putFile("Middle.bin", animtest::build(fanFile("Leaf")));
  putFile("Top.bin", animtest::build(fanFile("Middle")));
  auto* top = AnimationSpriteNode::create(fileDir() + "Top.bin", "pose");
  ASSERT_NE(top, nullptr);
  // Every file node made (a nested file's root is its parent's node), and the top root.
  EXPECT_LE(nodesBelow(top), AnimationSpriteNode::kMaxNodesPerFile + 1);
  // Nested files are made whole in node order until the next would pass the limit.
  auto* first = dynamic_cast<AnimationSpriteNode*>(top->getNode(0));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<AnimationSpriteNode*>(first->getNode(47)), nullptr);
  EXPECT_EQ(top->getNode(47), nullptr);
  // The next file made counts afresh.
  EXPECT_NE(AnimationSpriteNode::create(fileDir() + "Middle.bin", "pose"), nullptr);
}

TEST_F(AnimationSpriteNodeTest, OnlySheetsTakeTheLanguageVariant) {
  // Every file has a "_zhtw" variant; only the sheet's is used.
  putPicture("sheet_zhtw.png", 100, 20);
  // The plain files and their variants differ in one x value: 33 against 66 for the child, 1
  // against 2 for the parent. The position of a node therefore tells which file was read.
  File child = fileOf({nodeOf(AnimationNodeKind::Group, "deep")}, {{"pose", 1, 4, {partOf(at(33, 0))}}});
  File childVariant = fileOf({nodeOf(AnimationNodeKind::Group, "deep")}, {{"pose", 1, 4, {partOf(at(66, 0))}}});
  putFile("Child.bin", animtest::build(child));
  putFile("Child_zhtw.bin", animtest::build(childVariant));
  animtest::Node instance = nodeOf(AnimationNodeKind::Instance, "inst");
  instance.instance = QFGLib::InstanceRef(0, 1);
  File parent = fileOf({nodeOf(AnimationNodeKind::Sprite, "s"), instance},
                       {{"main", 1, 4, {partOf(at(1, 0)), partOf(at(0, 0))}}});
  parent.strings = {"Child", "pose"};
  File parentVariant = parent;
  parentVariant.animations[0].parts[0].base->x = 2;
  putFile("a_zhtw.bin", animtest::build(parentVariant));

  // The language is held by a singleton and would carry over into later tests. It is set just for
  // the creation and put back before the first ASSERT, which could otherwise leave the test early
  // with the language still changed.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  auto* node = make(parent, "main");
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getNode(0)->getPositionX(), 1);
  auto* nested = dynamic_cast<AnimationSpriteNode*>(node->getNode(1));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->getNode(0)->getPositionX(), 33);
  // Both sheets have the same size, so the rectangle could not tell them apart. The path recorded
  // in the texture cache does.
  const engine::Texture2D* texture = sprite(node, 0)->getTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureFilePath(texture),
            fileDir() + "sheet_zhtw.png");
}

TEST_F(AnimationSpriteNodeTest, PositionOffsetTrackMovesFromTheBaseEveryFrame) {
  // Offset keys are added to the base position and do not replace it. At frame 4 the node is at (5
  // + 4, 7 - 4) = (9, 3).
  const File file = fileOf(
      {nodeOf(AnimationNodeKind::Group, "g")},
      {{"a",
        0,
        20,
        {partOf(at(5, 7),
                std::vector<animtest::Track>{animtest::floatTrack(AttributeKind::OffsetX, {0, 10}, {0, 10}),
                                             animtest::floatTrack(AttributeKind::OffsetY, {0, 10}, {0, -10})})}}});
  auto* node = make(file);
  engine::Node* g = node->getNode(0);
  EXPECT_EQ(g->getPosition(), Vec2(5, 7));
  node->update(kOneFrame);  // the first update after a selection does not move
  for (int frame = 1; frame <= 12; ++frame) {
    node->update(kOneFrame);
    // The last key is at frame 10, but the loop runs to 12. From there on the offset must hold its
    // last value, so the node stays at (15, -3).
    const float offset = static_cast<float>(std::min(frame, 10));
    EXPECT_NEAR(g->getPositionX(), 5 + offset, 1e-4f) << frame;
    EXPECT_NEAR(g->getPositionY(), 7 - offset, 1e-4f) << frame;
  }
}

TEST_F(AnimationSpriteNodeTest, ChildPositionAddsTheParentsAnchorInPoints) {
  const File file = fileOf({nodeOf(AnimationNodeKind::Sprite, "parent"), nodeOf(AnimationNodeKind::Group, "child", 0)},
                           {{"a", 0, 4, {partOf(at(0, 0)), partOf(at(1, 2))}}});
  auto* node = make(file);
  // The cell is 10 x 10 with a pivot of 0, so the anchor lies at (5, 5). File positions are
  // relative to the anchor of the parent, while scene graph positions start at its lower left
  // corner, so the child at (1, 2) is placed at (6, 7).
  EXPECT_EQ(node->getNode(0)->getAnchorPointInPoints(), Vec2(5, 5));
  EXPECT_EQ(node->getNode(1)->getPosition(), Vec2(6, 7));
}

TEST_F(AnimationSpriteNodeTest, FlippedSpriteKeepsItsAnchorMirroredWhenTheCellChanges) {
  File file = fileOf({nodeOf(AnimationNodeKind::Sprite, "s")}, {});
  // The anchor is 0.5 plus the pivot, so x gives 0.7 for the first cell and 0.6 for the second.
  // The horizontal flip mirrors it to 0.3 and 0.4. On y the anchor is 0.5 - 0.25 plus the
  // adjustment of 0.125, which makes 0.375 for both cells.
  file.cells = {cell(0, 0, 10, 10, 0.2f, -0.25f), cell(10, 0, 10, 10, 0.1f, -0.25f)};
  Base base = at(0, 0);
  base.flags = AnimationSpriteParams::FlagFlipX;
  base.anchorAdjustY = 0.125f;
  file.animations = {
      {"a",
       0,
       10,
       {partOf(base, std::vector<animtest::Track>{animtest::ubyteTrack(AttributeKind::Cell, {0, 2}, {0, 1})})}}};
  auto* node = make(file);
  CustomSprite* s = sprite(node, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isFlippedX());
  EXPECT_FALSE(s->isFlippedY());
  EXPECT_NEAR(s->getAnchorPoint().x, 1 - 0.7f, 1e-6f);
  EXPECT_NEAR(s->getAnchorPoint().y, 0.25f + 0.125f, 1e-6f);
  // The first update does not move, so three updates reach frame 2, where the cell key lies. The
  // new cell brings a new pivot, and both the mirroring and the adjustment must be applied again,
  // or x would show 0.6.
  for (int i = 0; i < 3; ++i) node->update(kOneFrame);
  EXPECT_EQ(s->getTextureRect(), Rect(10, 0, 10, 10));
  EXPECT_NEAR(s->getAnchorPoint().x, 1 - 0.6f, 1e-6f);
  EXPECT_NEAR(s->getAnchorPoint().y, 0.25f + 0.125f, 1e-6f);
}

TEST_F(AnimationSpriteNodeTest, ColourOpacityAndCorners) {
  File file = fileOf({nodeOf(AnimationNodeKind::Sprite, "plain"), nodeOf(AnimationNodeKind::Sprite, "shaped")}, {});
  Base shaped = at(0, 0);
  shaped.color = animtest::rgba(10, 20, 30, 40);
  shaped.vertex = QFGLib::VertexValue(1, 2, 3, 4, 5, 6, 7, 8);
  file.animations = {{"a", 0, 4, {partOf(at(0, 0)), partOf(shaped)}}};
  auto* node = make(file);
  CustomSprite* plain = sprite(node, 0);
  CustomSprite* s = sprite(node, 1);
  EXPECT_EQ(s->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(s->getOpacity(), 255);  // the colour's alpha is not applied
  const auto& q0 = plain->getQuad();
  const auto& q1 = s->getQuad();
  // Both sprites share position and cell, so subtracting their corners leaves just the offsets
  // from the file. The eight values are pairs of x and y for top left, bottom left, top right and
  // bottom right, in that order.
  const auto moved = [](const engine::V3F_C4B_T2F& a, const engine::V3F_C4B_T2F& b) {
    return Vec2(b.vertices.x - a.vertices.x, b.vertices.y - a.vertices.y);
  };
  EXPECT_EQ(moved(q0.tl, q1.tl), Vec2(1, 2));
  EXPECT_EQ(moved(q0.bl, q1.bl), Vec2(3, 4));
  EXPECT_EQ(moved(q0.tr, q1.tr), Vec2(5, 6));
  EXPECT_EQ(moved(q0.br, q1.br), Vec2(7, 8));
}

TEST_F(AnimationSpriteNodeTest, OpacityIsTruncatedAndKeptWithinTheByte) {
  // Opacity is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 127. Values out of
  // range are clamped before they become a byte; 1.05 gives 267, which would otherwise wrap round
  // to 11 and leave the node almost invisible.
  const struct {
    float opacity;
    uint8_t shown;
  } rows[] = {{0.5f, 127}, {0.1f, 25}, {1.0f, 255}, {1.05f, 255}, {0.0f, 0}, {-0.2f, 0}};
  for (const auto& row : rows) {
    Base base = at(0, 0);
    base.opacity = row.opacity;
    auto* node = make(fileOf({nodeOf(AnimationNodeKind::Group, "g")}, {{"a", 0, 4, {partOf(base)}}}));
    EXPECT_EQ(node->getNode(0)->getOpacity(), row.shown) << row.opacity;
  }
}

TEST_F(AnimationSpriteNodeTest, ASelectionWithoutACellShowsNothingOfThePreviousCell) {
  const File file = fileOf({nodeOf(AnimationNodeKind::Sprite, "s")},
                           {{"a", 1, 4, {partOf(at(0, 0, 1))}}, {"b", 1, 4, {partOf(at(0, 0, -1))}}});
  auto* node = make(file, "a");
  CustomSprite* s = sprite(node, 0);
  EXPECT_EQ(s->getTextureRect(), Rect(10, 0, 10, 10));
  ASSERT_TRUE(node->setAnimation("b"));
  EXPECT_TRUE(s->isVisible());  // the visibility step comes after the cell step
  // A cell index of -1 must clear the rectangle and the size. Otherwise the sprite, which stays
  // visible, would go on showing cell 1 from animation "a".
  EXPECT_EQ(s->getTextureRect(), Rect());
  EXPECT_EQ(s->getContentSize(), engine::Size());
}

TEST_F(AnimationSpriteNodeTest, DisableUpdatingKeepsMaskedPropertiesForTheCaller) {
  const auto scaleX = animtest::floatTrack(AttributeKind::ScaleX, {0, 10}, {1, 2});
  const auto scaleY = animtest::floatTrack(AttributeKind::ScaleY, {0, 10}, {1, 2});
  const auto x = animtest::floatTrack(AttributeKind::X, {0, 10}, {0, 10});
  const File file =
      fileOf({nodeOf(AnimationNodeKind::Group, "root"), nodeOf(AnimationNodeKind::Group, "null_adult", 0)},
             {{"a", 1, 20, {partOf(at(0, 0), std::vector{scaleX}), partOf(at(0, 0), std::vector{scaleX, scaleY, x})}}});
  auto* node = make(file);
  engine::Node* root = node->getNode(0);
  engine::Node* adult = node->getNode(1);
  // A masked property is left alone by the animation, while unmasked ones go on. After six updates
  // the animation is at frame 5: the scales keep the caller's 3, but x follows its track to 5.
  node->disableUpdating("null_adult", AnimationSpriteParams::DirtyScaleX | AnimationSpriteParams::DirtyScaleY);
  // Node 0 cannot be opted out, so its scale still reaches 1 + 5/10 = 1.5. An unknown name is
  // accepted and has no effect.
  node->disableUpdating("root", AnimationSpriteParams::DirtyScaleX);  // node 0: ignored
  node->disableUpdating("nobody", AnimationSpriteParams::DirtyScaleX);
  adult->setScale(3);
  for (int i = 0; i < 6; ++i) node->update(kOneFrame);
  EXPECT_EQ(adult->getScaleX(), 3);
  EXPECT_EQ(adult->getScaleY(), 3);
  EXPECT_NEAR(adult->getPositionX(), 5, 1e-4f);
  EXPECT_NEAR(root->getScaleX(), 1.5f, 1e-4f);

  // A second call replaces the mask: the scales animate again, x is the caller's.
  node->disableUpdating("null_adult", AnimationSpriteParams::DirtyX);
  adult->setPositionX(-1);
  // This seventh update brings frame 6, where the scale track gives 1.6. The scales leave the
  // caller's 3 at once, with no new selection needed.
  node->update(kOneFrame);
  EXPECT_NEAR(adult->getScaleX(), 1.6f, 1e-4f);
  EXPECT_EQ(adult->getPositionX(), -1);
}

TEST_F(AnimationSpriteNodeTest, HitTestTable) {
  // The flag 0x10 marks a node as touchable. The sprite "plain" below is made without it and is
  // the row that must not be hit.
  File inner =
      fileOf({nodeOf(AnimationNodeKind::Sprite, "inner_hit", -1, 0x10)}, {{"normal", 1, 2, {partOf(at(0, 0))}}});
  putFile("Inner.bin", animtest::build(inner));
  animtest::Node instance = nodeOf(AnimationNodeKind::Instance, "inst", 0);
  instance.instance = QFGLib::InstanceRef(0, 1);
  // The number after a name is the id of the parent, so "held" with parent 3 hangs below "holder".
  // Hiding "holder" must make it untouchable, although the sprite itself stays visible.
  File file = fileOf({nodeOf(AnimationNodeKind::Group, "root"), nodeOf(AnimationNodeKind::Sprite, "hit", 0, 0x10),
                      nodeOf(AnimationNodeKind::Sprite, "plain", 0), nodeOf(AnimationNodeKind::Group, "holder", 0),
                      nodeOf(AnimationNodeKind::Sprite, "held", 3, 0x10), instance},
                     {{"a",
                       1,
                       2,
                       {partOf(at(0, 0)), partOf(at(100, 100)), partOf(at(200, 100)), partOf(at(300, 100)),
                        partOf(at(0, 0)), partOf(at(400, 100))}}});
  file.strings = {"Inner", "normal"};
  auto* node = make(file, "a");
  scene()->addChild(node);
  engine::Node* hit = node->getNodeByName("hit");
  engine::Node* holder = node->getNodeByName("holder");

  // The cells are 10 x 10 around their anchors, so "hit" covers 95 to 105 on both axes, with 105
  // itself still inside. The offset is added to the touch: (100, -20) + (0, 120) = (100, 100). A
  // touchable sprite in a nested instance does not count for the outer node.
  const struct {
    const char* what;
    uint8_t opacity;
    bool holderVisible;
    Vec2 touch;
    Vec2 offset;
    bool expected;
  } rows[] = {
      {"centre", 255, true, {100, 100}, {}, true},           {"opacity 19", 19, true, {100, 100}, {}, false},
      {"opacity 20", 20, true, {100, 100}, {}, true},        {"edge point", 255, true, {105, 105}, {}, true},
      {"just outside", 255, true, {105.5f, 100}, {}, false}, {"untouchable sprite", 255, true, {200, 100}, {}, false},
      {"visible parent", 255, true, {300, 100}, {}, true},   {"hidden parent", 255, false, {300, 100}, {}, false},
      {"nested instance", 255, true, {400, 100}, {}, false}, {"offset", 255, true, {100, -20}, {0, 120}, true},
  };
  for (const auto& row : rows) {
    // Both values are set again for every row, so no row depends on the one before it.
    hit->setOpacity(row.opacity);
    holder->setVisible(row.holderVisible);
    EXPECT_EQ(node->isHitWithOffset(touchAt(row.touch.x, row.touch.y), row.offset), row.expected) << row.what;
  }
  hit->setOpacity(255);
  EXPECT_TRUE(node->isHit(touchAt(96, 104)));
  node->setVisible(false);
  EXPECT_FALSE(node->isHit(touchAt(100, 100)));
  // The sprite's own visible flag was not touched. The answer is false because an ancestor, the
  // node, is hidden.
  EXPECT_FALSE(AnimationSpriteNode::isHierarchyVisible(hit));
}

// Adds sound and effects to the fixture. The managers are singletons that outlive a test, so
// set-up is skipped where it was done before, while the sound log is cleared for each test so that
// its counts start from zero.
class AnimationSpriteNodeEventTest : public AnimationSpriteNodeTest {
 protected:
  void SetUp() override {
    AnimationSpriteNodeTest::SetUp();
    auto& sound = qfglib::SoundManager::getInstance();
    if (!sound.isInitialized()) sound.initialize();
    sound.loadBank("audio/se/se_bank.ckb");
    if (EffectCache::getInstance()->size() == 0) EffectCache::getInstance()->preloadEffects();
    audio::AudioKitControl::clearLog();
  }

  static size_t soundsPlayed() { return audio::AudioKitControl::log().count("Sound::play"); }

  // One sprite (anchor in points (5, 5)) with an event key at frame 1.
  AnimationSpriteNode* eventNode(uint32_t effect, uint32_t sound) {
    return make(fileOf(
        {nodeOf(AnimationNodeKind::Sprite, "s")},
        {{"a", 0, 6, {partOf(at(0, 0), std::vector<animtest::Track>{animtest::eventTrack({1}, {{effect, sound}})})}}}));
  }
};

TEST_F(AnimationSpriteNodeEventTest, EffectKeyAddsTheEffectAtTheAnchorOnceAndStartsIt) {
  auto* node = eventNode(qfglib::nameHash("eff_drop"), qfglib::kNameHashNone);
  engine::Node* s = node->getNode(0);
  for (int i = 0; i < 8; ++i) node->update(kOneFrame);
  // Eight updates pass the key once, so there must be exactly one child. The check is an ASSERT
  // because the next line takes the first element, which an empty list does not have.
  ASSERT_EQ(s->getChildrenCount(), 1u);
  auto* effect = dynamic_cast<qfglib::mod::ParticleSystem*>(s->getChildren().front());
  ASSERT_NE(effect, nullptr);
  // The effect file places the emitter at (0, 40); the sprite's anchor point moves it further.
  EXPECT_EQ(effect->getPosition(), Vec2(5, 45));
  EXPECT_TRUE(effect->isActive());
  EXPECT_EQ(soundsPlayed(), 0u);
}

TEST_F(AnimationSpriteNodeEventTest, SoundOnlyKeyPlaysOnceAndAddsNothing) {
  auto* node = eventNode(qfglib::kNameHashNone, qfglib::nameHash("Telop"));
  for (int i = 0; i < 8; ++i) node->update(kOneFrame);
  EXPECT_EQ(node->getNode(0)->getChildrenCount(), 0u);
  EXPECT_EQ(soundsPlayed(), 1u);
}

TEST_F(AnimationSpriteNodeEventTest, NoneHashesDoNothing) {
  auto* node = eventNode(qfglib::kNameHashNone, qfglib::kNameHashNone);
  for (int i = 0; i < 8; ++i) node->update(kOneFrame);
  EXPECT_EQ(node->getNode(0)->getChildrenCount(), 0u);
  EXPECT_EQ(soundsPlayed(), 0u);
}

TEST_F(AnimationSpriteNodeEventTest, LevelUpFiresItsEffectAndSoundOnce) {
  auto* node = AnimationSpriteNode::create("gr/survey/anim/textanim/levelup.bin", "levelup");
  ASSERT_NE(node, nullptr);
  scene()->addChild(node);
  frames(4, kOneFrame);  // the event key is at frame 2
  engine::Node* root = node->getNode(0);
  // Three of the children come from the file: "text", "spark" and "star". The fourth is the effect
  // added by the event key.
  ASSERT_EQ(root->getChildrenCount(), 4u);
  EXPECT_EQ(std::count_if(root->getChildren().begin(), root->getChildren().end(),
                          [](engine::Node* child) { return dynamic_cast<AnimationEffect*>(child) != nullptr; }),
            1);
  frames(16, kOneFrame);
  EXPECT_FALSE(node->isPlaying());
  EXPECT_EQ(soundsPlayed(), 1u);
  // The animation effect removed itself once its 8 frames had played.
  EXPECT_EQ(root->getChildrenCount(), 3u);
}

TEST_F(AnimationSpriteNodeTest, TriggerRestartsTheNestedInstanceEachTimeItFires) {
  // The child runs for 30 frames and the parent is watched for 14, so the child cannot reach its
  // end in that time. Any drop in its frame number is therefore a restart by a trigger.
  File child = fileOf({nodeOf(AnimationNodeKind::Group, "deep")}, {{"spin", 0, 30, {partOf(at(0, 0))}}});
  putFile("Child.bin", animtest::build(child));
  animtest::Node instance = nodeOf(AnimationNodeKind::Instance, "inst");
  instance.instance = QFGLib::InstanceRef(0, 1);
  File parent = fileOf(
      {instance}, {{"main", 0, 12, {partOf(at(0, 0), std::vector<animtest::Track>{animtest::triggerTrack({3, 7})})}}});
  parent.strings = {"Child", "spin"};
  auto* node = make(parent, "main");
  auto* nested = dynamic_cast<AnimationSpriteNode*>(node->getNode(0));
  ASSERT_NE(nested, nullptr);
  scene()->addChild(node);
  std::vector<float> childFrames;
  for (int i = 0; i < 14; ++i) {
    frames(1, kOneFrame);
    childFrames.push_back(nested->getCurrentFrameNumber());
  }
  int restarts = 0;
  for (size_t i = 1; i < childFrames.size(); ++i) {
    // The first update after a selection does not advance, so the reading after a restart is
    // exactly 0. The keys at frames 3 and 7 must give two such drops.
    if (childFrames[i] < childFrames[i - 1]) {
      ++restarts;
      EXPECT_EQ(childFrames[i], 0.0f);
    }
  }
  EXPECT_EQ(restarts, 2);
}

TEST_F(AnimationSpriteNodeTest, RestartsReachNestedInstancesAsFarAsEachSelectionSays) {
  // Top nests Middle, which nests Leaf; every level plays 30 frames. The top's "main" has a
  // trigger key at frame 20 on its instance node.
  File leaf = fileOf({nodeOf(AnimationNodeKind::Group, "leaf")}, {{"spin", 0, 30, {partOf(at(0, 0))}}});
  putFile("Leaf.bin", animtest::build(leaf));
  animtest::Node toLeaf = nodeOf(AnimationNodeKind::Instance, "toLeaf");
  toLeaf.instance = QFGLib::InstanceRef(0, 1);
  File middle = fileOf({toLeaf}, {{"spin", 0, 30, {partOf(at(0, 0))}}});
  middle.strings = {"Leaf", "spin"};
  putFile("Middle.bin", animtest::build(middle));
  animtest::Node toMiddle = nodeOf(AnimationNodeKind::Instance, "toMiddle");
  toMiddle.instance = QFGLib::InstanceRef(0, 1);
  File top = fileOf({toMiddle},
                    {{"main", 0, 30, {partOf(at(0, 0), std::vector<animtest::Track>{animtest::triggerTrack({20})})}},
                     {"other", 0, 30, {partOf(at(0, 0))}}});
  top.strings = {"Middle", "spin"};
  auto* node = make(top, "main");
  auto* mid = dynamic_cast<AnimationSpriteNode*>(node->getNode(0));
  ASSERT_NE(mid, nullptr);
  auto* low = dynamic_cast<AnimationSpriteNode*>(mid->getNode(0));
  ASSERT_NE(low, nullptr);
  scene()->addChild(node);
  const auto advance = [&](int count) { frames(count, kOneFrame); };
  const auto levels = [&] { return std::vector<float>{mid->getCurrentFrameNumber(), low->getCurrentFrameNumber()}; };

  advance(6);
  // Both levels must have moved off frame 0 first. Otherwise the checks below could not tell a
  // restart from instances that were left running.
  const auto before = levels();
  ASSERT_GT(before[0], 0);
  ASSERT_GT(before[1], 0);
  node->setAnimation("other", false);  // the instances run on
  EXPECT_EQ(levels(), before);
  node->setAnimation("main");  // every level restarts
  EXPECT_EQ(levels(), (std::vector<float>{0, 0}));
  advance(6);
  // Selecting by index differs from selecting by name here: the name restarts the instances by
  // default, the index leaves them at the frame they had reached.
  EXPECT_EQ(node->setAnimation(0), true);  // by index: the instances run on
  EXPECT_GT(levels()[0], 0);

  // The trigger restarts the middle level only.
  node->setAnimation("main");
  advance(22);  // the selection's first update does not advance: frame 20 comes with update 21
  const auto triggered = levels();
  // After 22 updates the middle level has only just been restarted, while the leaf has run on
  // since "main" was selected. The bounds leave room for a frame or so of difference in when the
  // levels are updated.
  EXPECT_LT(triggered[0], 3);
  EXPECT_GT(triggered[1], 19);
}

TEST_F(AnimationSpriteNodeTest, ReplacedTextureScalesTheRectangleByTheSizeRatio) {
  putPicture("big.png", 200, 40);
  File file = fileOf(
      {nodeOf(AnimationNodeKind::Sprite, "s")},
      {{"a", 1, 4, {partOf(at(0, 0, 1))}},
       {"b",
        1,
        10,
        {partOf(at(0, 0, 0), std::vector<animtest::Track>{animtest::ubyteTrack(AttributeKind::Cell, {0}, {1})})}}});
  auto* node = make(file, "a");
  CustomSprite* s = sprite(node, 0);
  // The replacement is registered under the name the file uses for its sheet. It takes effect when
  // a cell is next applied, which for a part without a cell track means the next selection.
  node->replaceTexture("sheet.png", fileDir() + "big.png");
  EXPECT_EQ(s->getTextureRect(), Rect(10, 0, 10, 10));  // not before the next selection
  ASSERT_TRUE(node->setAnimation("a"));
  // The new picture is twice as large on both axes, 200 / 100 and 40 / 20, so cell 1 at (10, 0)
  // with size 10 x 10 becomes (20, 0) with size 20 x 20.
  EXPECT_EQ(s->getTextureRect(), Rect(20, 0, 20, 20));
  auto* cache = engine::Director::getInstance()->getTextureCache();
  EXPECT_EQ(s->getTexture(), cache->getTextureForKey(fileDir() + "big.png"));

  // With a cell track it applies every frame.
  auto* tracked = make(file, "b", "b.bin");
  CustomSprite* t = sprite(tracked, 0);
  // The base is cell 0 and the key at frame 0 is cell 1, so the rectangle at x 10 shows that the
  // track is in control. After the replacement a single update is enough.
  tracked->update(kOneFrame);
  tracked->update(kOneFrame);
  EXPECT_EQ(t->getTextureRect(), Rect(10, 0, 10, 10));
  tracked->replaceTexture("sheet.png", fileDir() + "big.png");
  tracked->update(kOneFrame);
  EXPECT_EQ(t->getTextureRect(), Rect(20, 0, 20, 20));
}

TEST_F(AnimationSpriteNodeTest, RemapCellAppliesAtOnce) {
  File file = fileOf({nodeOf(AnimationNodeKind::Sprite, "s")}, {{"a", 1, 4, {partOf(at(0, 0, 0))}}});
  file.exportedCells = {{qfglib::nameHash("cell/a"), 0}, {qfglib::nameHash("cell/b"), 1}};
  // The list is ordered by hash, and the order of the names says nothing about the order of their
  // hashes, so it is sorted after the entries are written.
  std::sort(file.exportedCells.begin(), file.exportedCells.end());
  auto* node = make(file, "a");
  CustomSprite* s = sprite(node, 0);
  EXPECT_FALSE(node->remapCell(qfglib::nameHash("cell/none"), qfglib::nameHash("cell/b")));
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 10));
  // The sprite changes within the call, with no update or selection between. The call before it
  // failed on an unknown source cell and left the rectangle as it was.
  EXPECT_TRUE(node->remapCell(qfglib::nameHash("cell/a"), qfglib::nameHash("cell/b")));
  EXPECT_EQ(s->getTextureRect(), Rect(10, 0, 10, 10));
}

TEST_F(AnimationSpriteNodeTest, PlacementByTheBoundingBox) {
  File file = fileOf({nodeOf(AnimationNodeKind::Group, "g")}, {{"a", 1, 4, {partOf(at(3, 4))}}});
  // The box reaches from -50 to 50 and from -20 to 20, so its centre is the node's origin and the
  // anchor (0.5, 0.5) needs no shift. For the anchor (0, 0) the lower left corner goes to (200,
  // 300), which moves the node to (250, 320).
  file.boundingBox = QFGLib::BoundingBox(-50, -20, 100, 40);
  auto* node = make(file);
  EXPECT_EQ(node->getRelativeRect(), Rect(-50, -20, 100, 40));
  node->setPositionWithAnchorPoint(Vec2(200, 300), Vec2(0.5f, 0.5f));
  EXPECT_EQ(node->getPosition(), Vec2(200, 300));
  node->setPositionWithAnchorPoint(Vec2(200, 300), Vec2(0, 0));
  EXPECT_EQ(node->getPosition(), Vec2(250, 320));
  node->layout(Vec2(1, 0), Vec2(640, 0), Vec2(10, 5));
  // The margins widen the box on both sides, to x -60 with width 120 and y -25. The right edge,
  // 60, is put at 640, and the base position (3, 4) of node 0 is taken off as well: 640 - 60 - 3 =
  // 577 and 25 - 4 = 21.
  EXPECT_EQ(node->getPosition(), Vec2(640 - (-50 - 10 + 120) - 3, 0 - (-20 - 5) - 4));
}

TEST_F(AnimationSpriteNodeTest, FileZValueOrdersTheNodeAndZeroGivesBackItsOwn) {
  Base raised = at(0, 0);
  raised.z = 5;
  const File file = fileOf({nodeOf(AnimationNodeKind::Group, "g")},
                           {{"flat", 1, 4, {partOf(at(0, 0))}}, {"raised", 1, 4, {partOf(raised)}}});
  // Steps: an animation name selects it; a number is an order the caller sets.
  const struct {
    // A z other than 0 on node 0 overrides the order of the whole node, and 0 brings back the
    // order last set by the caller. In the third case the 9 set while raised shows at once,
    // survives "flat", gives way to 5 and then returns.
    const char* what;
    const char* start;
    std::vector<std::string> steps;
    std::vector<int> orders;  // after adding at 7, then after each step
  } cases[] = {
      {"raised and back", "flat", {"raised", "flat"}, {7, 5, 7}},
      {"raised before the caller's order", "raised", {"flat", "raised", "flat"}, {7, 7, 5, 7}},
      {"the caller's later order is kept", "flat", {"raised", "9", "flat", "raised", "flat"}, {7, 5, 9, 9, 5, 9}},
  };
  for (const auto& c : cases) {
    auto* node = make(file, c.start);
    scene()->addChild(node, 7);
    // The order is read once before the first step, so each list of orders has one entry more than
    // its steps. Adding at 7 wins over a start in "raised", whose 5 shows up when that animation
    // is selected again.
    std::vector<int> orders{node->getLocalZOrder()};
    for (const auto& step : c.steps) {
      // The cast is needed because isdigit is undefined for negative values, which a plain char
      // can hold.
      if (std::isdigit(static_cast<unsigned char>(step[0]))) {
        node->setLocalZOrder(std::stoi(step));
      } else {
        EXPECT_TRUE(node->setAnimation(step)) << c.what;
      }
      orders.push_back(node->getLocalZOrder());
    }
    EXPECT_EQ(orders, c.orders) << c.what;
    node->removeFromParent();
  }
}

TEST_F(AnimationSpriteNodeTest, NestedInstanceZValueZeroGivesBackItsBaseOrder) {
  Base raised = at(0, 0);
  raised.z = 5;
  // The instance's own animation is raised already when the parent file adds it at 20.
  File child = fileOf({nodeOf(AnimationNodeKind::Group, "deep")},
                      {{"flat", 1, 4, {partOf(at(0, 0))}}, {"up", 1, 4, {partOf(raised)}}});
  putFile("Child.bin", animtest::build(child));
  animtest::Node instance = nodeOf(AnimationNodeKind::Instance, "inst");
  instance.instance = QFGLib::InstanceRef(0, 1);
  // The two groups are there to push the instance to the third place, so that its base order is 10
  // x 2 = 20 and differs from both 0 and the 5 in its own file.
  File parent = fileOf({nodeOf(AnimationNodeKind::Group, "n0"), nodeOf(AnimationNodeKind::Group, "n1"), instance},
                       {{"main", 1, 4, {partOf(at(0, 0)), partOf(at(0, 0)), partOf(at(0, 0))}}});
  parent.strings = {"Child", "up"};
  auto* node = make(parent, "main");
  auto* nested = dynamic_cast<AnimationSpriteNode*>(node->getNode(2));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->getBaseZOrder(), 20);
  EXPECT_EQ(nested->getLocalZOrder(), 20);
  ASSERT_TRUE(node->setAnimation("main"));  // restarts "up" on the instance
  EXPECT_EQ(nested->getLocalZOrder(), 5);
  // The 0 in "flat" must give back the order the parent file assigned, 20, and not the 5 of the
  // previous animation or the 0 itself.
  ASSERT_TRUE(nested->setAnimation("flat"));
  EXPECT_EQ(nested->getLocalZOrder(), 20);
}

TEST_F(AnimationSpriteNodeTest, SelectionForwardsToThePlayer) {
  const File file = fileOf(
      {nodeOf(AnimationNodeKind::Group, "g")},
      {{"a",
        0,
        4,
        {partOf(at(0, 0), std::vector<animtest::Track>{animtest::floatTrack(AttributeKind::X, {0, 3}, {0, 3})})}},
       {"b", 1, 4, {partOf(at(9, 0))}}});
  auto* node = make(file, "a");
  scene()->addChild(node);
  frames(3, kOneFrame);
  EXPECT_EQ(node->getCurrentFrameNumber(), 2.0f);
  // The call succeeds without a restart because "a" is already selected, so the frame stays at 2.
  ASSERT_TRUE(node->setAnimationIfDifferent("a"));
  EXPECT_EQ(node->getCurrentFrameNumber(), 2.0f);
  // The next animation waits for the current one to end. From frame 2 of 4, three more frames are
  // enough to finish "a" and apply "b", whose base is x 9.
  node->setNextAnimation("b");
  frames(3, kOneFrame);
  EXPECT_EQ(node->getAnimationIndex(), 1);
  EXPECT_EQ(node->getNode(0)->getPositionX(), 9);
  EXPECT_TRUE(node->setAnimation(0));
  EXPECT_EQ(node->getCurrentFrameNumber(), 0.0f);
  // The file has two animations, so index 2 is one past the end. Like an unknown name, it is
  // refused with false.
  EXPECT_FALSE(node->setAnimation(2));
  EXPECT_FALSE(node->setAnimation("none"));
  EXPECT_TRUE(node->hasAnimation("b"));
  EXPECT_EQ(node->getNodeName(0), "g");
}

}  // namespace
