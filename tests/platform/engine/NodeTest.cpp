/*
 * Runs scene-graph nodes through the engine and checks child order, transforms, opacity and colour
 * cascades, entering and leaving a scene, component updates and cascaded bounds. The transform and
 * cascade tests need no running scene; the life-cycle and component tests call runScene first and
 * then step time with frames. Probe nodes append their events to the fixture's probeLog, which is
 * cleared between steps so that a comparison covers one step. A node that has to survive its
 * removal is retained first and released once a new parent holds it.
 */
#include "tests/platform/engine/EngineTestFixture.h"

#include <cmath>

namespace enginetest {
namespace {

using namespace engine;

using NodeTest = EngineTest;

// The tolerance is absolute and applies to x and y separately, because rotations go through float
// trigonometry and rarely give exact values.
void expectNear(const Vec2& a, const Vec2& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(NodeTest, ChildrenAreOrderedByLocalZThenArrival) {
  Node* parent = Node::create();
  Node* content = Node::create();
  Node* modal = Node::create();
  Node* boxTop = Node::create();
  Node* boxBottom = Node::create();
  Node* back = Node::create();
  parent->addChild(content);
  parent->addChild(modal, 110000);
  parent->addChild(boxBottom, 90000, 7);
  parent->addChild(boxTop, 90000, "top");
  parent->addChild(back, -1);
  // The node at -1 arrived last and still sorts first, so z decides before arrival does. The two
  // boxes share 90000 and keep the order in which they were added.
  const std::vector<Node*> expected = {back, content, boxBottom, boxTop, modal};
  EXPECT_EQ(parent->getChildren(), expected);
  EXPECT_EQ(parent->getChildByTag(7), boxBottom);
  EXPECT_EQ(parent->getChildByName("top"), boxTop);
  EXPECT_EQ(parent->getChildByName("none"), nullptr);
  // A new local z counts as a new arrival.
  boxBottom->setLocalZOrder(90000);
  // Setting boxBottom to the 90000 it already had is no new arrival, so it stays ahead of boxTop.
  // This call does change the z, so content goes behind both boxes.
  content->setLocalZOrder(90000);
  const std::vector<Node*> reordered = {back, boxBottom, boxTop, content, modal};
  EXPECT_EQ(parent->getChildren(), reordered);
  parent->removeChildByTag(7);
  parent->removeChildByName("top");
  EXPECT_EQ(parent->getChildrenCount(), 3u);
}

TEST_F(NodeTest, TransformsRoundTripWithRotationScaleAndAnchor) {
  Scene* scene = Scene::create();
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  parent->setRotation(90);  // clockwise
  parent->setScale(2);
  scene->addChild(parent);
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  // The position is in the parent's space: (10, 0) is doubled to (20, 0), turned to (0, -20) and
  // added to (100, 200), which gives the (100, 180) expected below.
  child->setPosition(10, 0);
  child->setScaleX(0.5f);
  child->setRotation(-30);
  parent->addChild(child);

  // A clockwise quarter turn sends +x to -y.
  expectNear(parent->convertToWorldSpace(Vec2(10, 0)), {100, 180});
  // The child's anchor sits at its position.
  expectNear(child->convertToWorldSpace(child->getAnchorPointInPoints()), {100, 180});
  // The AR form measures from the anchor, so zero here means the local point (20, 10), half of 40
  // x 20.
  expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), {100, 180});
  // The last point lies outside the content box, since the conversions must not clamp.
  for (const Vec2& p : {Vec2(0, 0), Vec2(40, 20), Vec2(-13, 7.5f)}) {
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
  }
  const Mat4 world = child->getNodeToWorldTransform();
  const Mat4 back = child->getWorldToNodeTransform();
  expectNear((world * back).transformPoint(Vec2(3, 4)), {3, 4});
  expectNear(
      child->getParentToNodeTransform().transformPoint(child->getNodeToParentTransform().transformPoint(Vec2(5, 6))),
      {5, 6});
}

TEST_F(NodeTest, IgnoringTheAnchorPlacesTheBottomLeftCorner) {
  Node* node = Node::create();
  node->setContentSize(Size(100, 50));
  node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  node->setPosition(10, 10);
  // The corner is the position less half the size: 10 - 50 = -40 and 10 - 25 = -15.
  EXPECT_EQ(node->getBoundingBox(), Rect(-40, -15, 100, 50));
  node->setIgnoreAnchorPointForPosition(true);
  EXPECT_EQ(node->getBoundingBox(), Rect(10, 10, 100, 50));
  // Scale still acts about the anchor.
  node->setScale(2);
  // The anchor sits at (10 + 50, 10 + 25) = (60, 35). Doubled distances put the corner at 60 - 100
  // = -40 and 35 - 50 = -15.
  EXPECT_EQ(node->getBoundingBox(), Rect(-40, -15, 200, 100));
  // Rotation too turns about the anchor, which stays at position + anchor in points.
  node->setRotation(90);
  expectNear(node->getNodeToParentTransform().transformPoint(node->getAnchorPointInPoints()), {60, 35});
  // This point is 50 to the right of the anchor, 100 after scaling, and the turn points that
  // downwards: 35 - 100 = -65.
  expectNear(node->getNodeToParentTransform().transformPoint(Vec2(100, 25)), {60, -65});  // clockwise
  Node* parent = Node::create();
  parent->setPosition(-7, 3);
  parent->setRotation(-45);
  // A turned and shifted parent makes the round trip use both nodes' transforms, with the ignored
  // anchor and the scale of 2 still in force.
  parent->addChild(node);
  for (const Vec2& p : {Vec2(0, 0), Vec2(100, 50), Vec2(-3, 12.5f)}) {
    expectNear(node->convertToNodeSpace(node->convertToWorldSpace(p)), p);
  }
}

TEST_F(NodeTest, ASetTransformOverridesTheComputedOneUntilPlacementChanges) {
  Node* node = Node::create();
  node->setPosition(5, 5);
  node->setNodeToParentTransform(Mat4::createTranslation(100, 0, 0));
  expectNear(node->convertToWorldSpace(Vec2::ZERO), {100, 0});
  // The new position discards the whole set matrix: the 100 is gone, not added to, and the node is
  // placed by its position alone.
  node->setPosition(7, 7);
  expectNear(node->convertToWorldSpace(Vec2::ZERO), {7, 7});
}

TEST_F(NodeTest, CopiedTransformDecomposesToClockwiseDegrees) {
  // Every branch of the matrix-to-quaternion step: small turns, quarter turns and turns near a half.
  const float rotations[] = {0, 30, -30, 90, 135, 179, 180, 181, -170, 270, 359};
  const Vec2 scales[] = {{1, 1}, {1.5f, 0.5f}, {0.25f, 3}};
  for (float rotation : rotations) {
    for (const Vec2& s : scales) {
      SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", scale " << s.x << " x " << s.y);
      // The owner has no parent, so its world transform is just its own position, rotation and
      // scale.
      Node* owner = Node::create();
      owner->setPosition(30, 40);
      owner->setRotation(rotation);
      owner->setScale(s.x, s.y);
      Vec3 scale, translation, axis;
      Quaternion q;
      ASSERT_TRUE(owner->getNodeToWorldTransform().decompose(&scale, &q, &translation));
      const float angle = q.toAxisAngle(&axis);
      // The quaternion turns counter-clockwise about z, whereas node rotation is clockwise, hence
      // the minus. Multiplying by axis.z keeps the sign right when the axis comes out pointing
      // along -z.
      const float turned = -(axis.z * angle) * 180 / 3.1415925f;
      // Equal up to whole turns.
      const float off = std::remainder(turned - rotation, 360.f);
      // A turn of 270 may come back as -90; the difference of -360 has remainder 0, so both count
      // as the same turn.
      EXPECT_NEAR(off, 0, 1e-2f) << "decomposed to " << turned;
      EXPECT_NEAR(scale.x, s.x, 1e-5f);
      EXPECT_NEAR(scale.y, s.y, 1e-5f);
      EXPECT_NEAR(translation.x, 30, 1e-5f);
      EXPECT_NEAR(translation.y, 40, 1e-5f);
    }
  }
}

TEST_F(NodeTest, CascadedOpacityAndColourMultiplyDown) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 255);  // cascade is off by default
  // The flag sits on the parent and governs what its direct children receive. A grandchild is
  // reached only if the child has the flag set as well.
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
  child->setCascadeOpacityEnabled(true);
  child->setOpacity(128);
  // The child's own 128 is scaled by the parent's 128: 128 * 128 / 255 is about 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
  // Cascading changes the displayed value only; the node's own opacity stays as it was set.
  EXPECT_EQ(grandchild->getOpacity(), 255);
  parent->setColor(Color3B(255, 0, 128));
  EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);  // colour does not cascade by default either
  parent->setCascadeColorEnabled(true);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
  parent->setCascadeOpacityEnabled(false);
  // With the parent's cascade off, the child falls back to its own 128, while its own flag stays
  // on.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, LifeCycleEntersChildrenFirstAndExitsOnRemoval) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  ProbeNode* parent = ProbeNode::create("parent", &log);
  ProbeNode* child = ProbeNode::create("child", &log);
  parent->scheduleOnEnter = 0;
  child->scheduleOnEnter = 0;
  parent->addChild(child);
  scene->addChild(parent);
  runScene(scene);
  // Entering is logged child first, and the enterDone events follow only after both nodes have
  // entered.
  EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "parent:enter", "child:enterDone", "parent:enterDone"}));
  // The child scheduled itself first, so it updates first.
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"child:update", "parent:update"}));
  EXPECT_TRUE(child->isRunning());

  // Removal without cleanup keeps the schedule, paused while off the stage.
  child->retain();
  parent->removeChild(child, false);
  EXPECT_FALSE(child->isRunning());
  EXPECT_TRUE(child->isUpdateScheduled());
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:update"}));
  log.clear();
  scene->addChild(child);  // reparented: enters again and resumes
  child->release();
  EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "child:enterDone"}));
  log.clear();
  frames(1);
  // The paused schedule kept its place, so the child still updates before the parent.
  EXPECT_EQ(log, (std::vector<std::string>{"child:update", "parent:update"}));
  // Removal with cleanup stops it for good.
  child->retain();
  child->removeFromParent();
  EXPECT_FALSE(child->isUpdateScheduled());
  scene->addChild(child);
  child->release();
  log.clear();
  frames(1);
  // Cleanup dropped the old entry. Entering again schedules the child anew, behind the parent, so
  // the order is now reversed.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:update", "child:update"}));
}

TEST_F(NodeTest, ANodeThatRemovesItselfWhileExitingIsReleasedOnce) {
  Scene* scene = Scene::create();
  runScene(scene);
  Node* holder = Node::create();
  scene->addChild(holder);
  Node* node = Node::create();
  holder->addChild(node);
  frames(1);  // only the holder keeps the node now
  // The callback asks for the same removal that is already under way. If the inner call also gave
  // up the holder's reference, the node would be released twice.
  node->setOnExitCallback([node] { node->removeFromParent(); });
  holder->removeChild(node);
  EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildrenMayReorderOrRemoveEachOtherWhileAllLeave) {
  auto& log = probeLog;
  Scene* scene = Scene::create();
  runScene(scene);
  Node* holder = Node::create();
  scene->addChild(holder);
  ProbeNode* a = ProbeNode::create("a", &log);
  ProbeNode* b = ProbeNode::create("b", &log);
  ProbeNode* c = ProbeNode::create("c", &log);
  for (Node* n : {a, b, c}) holder->addChild(n);
  frames(1);  // only the holder keeps them now
  // While the holder is emptying itself, the first child changes its sibling's z and removes
  // another one, so the list is altered in the middle of the walk.
  a->setOnExitCallback([b, c] {
    b->setLocalZOrder(5);
    c->removeFromParent();
  });
  b->setOnExitCallback([b] { b->setLocalZOrder(-1); });
  log.clear();
  holder->removeAllChildren();
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  // Each child exits and is deleted once, in the original order: neither the new z values nor the
  // early removal of c moves it ahead of b.
  EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "a:deleted", "b:exitStart", "b:exit", "b:deleted",
                                           "c:exitStart", "c:exit", "c:deleted"}));
}

TEST_F(NodeTest, OnEnterAndOnExitCallbacksRunAndMayClearThemselves) {
  Scene* scene = Scene::create();
  runScene(scene);
  Node* node = Node::create();
  int enters = 0, exits = 0;
  node->setOnEnterCallback([&] {
    ++enters;
    // The callback replaces itself while it is running. The second addChild then finds none, so
    // enters stays at 1 although the node enters twice.
    node->setOnEnterCallback(nullptr);
  });
  node->setOnExitCallback([&] { ++exits; });
  scene->addChild(node);
  node->retain();
  node->removeFromParentAndCleanup(false);
  scene->addChild(node);
  node->release();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(node->getOnEnterCallback());
}

// Counts the updates that its owner passes on, so the tests can compare them with the number of
// frames run.
class CountingComponent : public Component {
 public:
  int updates = 0;
  void update(float) override { ++updates; }
};

TEST_F(NodeTest, AComponentSchedulesItsOwnerAtZeroUnlessAPriorityIsGiven) {
  Scene* scene = Scene::create();
  runScene(scene);
  Node* plain = Node::create();
  scene->addChild(plain);
  auto* component = createAutoreleased<CountingComponent>();
  ASSERT_TRUE(plain->addComponent(component));
  EXPECT_EQ(component->getOwner(), plain);
  EXPECT_EQ(director()->getScheduler()->getUpdatePriority(plain, -1), 0);
  frames(2);
  EXPECT_EQ(component->updates, 2);

  Node* slot = Node::create();
  scene->addChild(slot);
  // The explicit priority comes before the component here, and adding the component must not reset
  // it to 0.
  slot->scheduleUpdateWithPriority(300);
  slot->addComponent(createAutoreleased<CountingComponent>());
  EXPECT_EQ(director()->getScheduler()->getUpdatePriority(slot, -1), 300);
  // A later explicit priority replaces the default.
  plain->scheduleUpdateWithPriority(300);
  EXPECT_EQ(director()->getScheduler()->getUpdatePriority(plain, -1), 300);
  frames(1);
  // One more frame adds exactly one update, so the new priority replaced the old entry; a second
  // entry would have made it 4.
  EXPECT_EQ(component->updates, 3);
  // Keeps the component alive after its removal, so that its cleared owner can still be read.
  component->retain();
  EXPECT_TRUE(plain->removeComponent(component));
  EXPECT_EQ(component->getOwner(), nullptr);
  EXPECT_TRUE(plain->getComponents().empty());
  component->release();
}

TEST_F(NodeTest, CascadeBoundingBoxSkipsInvisibleNodes) {
  Scene* scene = Scene::create();
  Node* a = Node::create();
  a->setContentSize(Size(10, 10));
  a->setPosition(100, 100);
  Node* b = Node::create();
  b->setContentSize(Size(10, 10));
  b->setPosition(50, 0);
  a->addChild(b);
  Node* hidden = Node::create();
  hidden->setContentSize(Size(1000, 1000));
  hidden->setVisible(false);
  a->addChild(hidden);
  scene->addChild(a);
  // The nodes cover x 100..110 and, with b offset by 50 inside a, 150..160. Their union is 60 wide
  // and 10 high; the hidden 1000 x 1000 child adds nothing.
  EXPECT_EQ(getCascadeBoundingBox(a), Rect(100, 100, 60, 10));
  // Hiding the starting node leaves nothing to unite, even though b itself is still visible.
  a->setVisible(false);
  EXPECT_EQ(getCascadeBoundingBox(a), Rect::ZERO);
}

}  // namespace
}  // namespace enginetest
