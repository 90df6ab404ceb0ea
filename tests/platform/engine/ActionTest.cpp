#include "tests/platform/engine/EngineTestFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = Scene::create();
    runScene(scene_);
    node_ = Node::create();
    scene_->addChild(node_);
  }
  Scene* scene_ = nullptr;
  Node* node_ = nullptr;
};

struct FadeRow {
  const char* name;
  uint8_t start;
  std::function<Action*()> make;
  int frames;  // at 1/60 s
  uint8_t end;
};

TEST_F(ActionTest, FadesReachTheirValueInTheFrameTheDurationIsReached) {
  const FadeRow rows[] = {
      {"FadeTo 0.2 144", 255, [] { return FadeTo::create(0.2f, 144); }, 12, 144},
      {"FadeTo 0.2 0", 144, [] { return FadeTo::create(0.2f, 0); }, 12, 0},
      {"FadeIn 0.1 from 0", 0, [] { return FadeIn::create(0.1f); }, 6, 255},
      {"FadeIn 2.0 from current", 100, [] { return FadeIn::create(2.0f); }, 120, 255},
      {"FadeOut 0.2", 255, [] { return FadeOut::create(0.2f); }, 12, 0},
  };
  for (const FadeRow& row : rows) {
    SCOPED_TRACE(row.name);
    node_->setOpacity(row.start);
    node_->runAction(row.make());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(row.frames - 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node_->getOpacity(), row.end);
    frames(1);
    EXPECT_EQ(node_->getOpacity(), row.end);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTest, FadeToIsLinearInElapsedTime) {
  node_->setOpacity(255);
  node_->runAction(FadeTo::create(0.2f, 55));
  frames(6);  // half way
  EXPECT_EQ(node_->getOpacity(), 155);
}

TEST_F(ActionTest, MovesInterpolateFromTheStartPosition) {
  node_->setPosition(100, 50);
  node_->runAction(MoveTo::create(0.2f, Vec2(200, 150)));
  frames(6);
  EXPECT_NEAR(node_->getPositionX(), 150, 1e-3f);
  EXPECT_NEAR(node_->getPositionY(), 100, 1e-3f);
  frames(6);
  EXPECT_EQ(node_->getPosition(), Vec2(200, 150));
  node_->runAction(MoveBy::create(0.2f, Vec2(-640, 0)));
  frames(12);
  EXPECT_NEAR(node_->getPositionX(), -440, 1e-3f);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceRunsDelayThenCallFuncThenMoveAndRemoveSelf) {
  auto& log = probeLog;
  Node* leaving = Node::create();
  scene_->addChild(leaving);
  leaving->runAction(Sequence::create(
      DelayTime::create(0.5f), CallFunc::create([&] { log.push_back("called"); }), MoveBy::create(0.2f, Vec2(640, 0)),
      CallFunc::create([&] { log.push_back("moved"); }), RemoveSelf::create(), nullptr));
  frames(29);
  EXPECT_TRUE(log.empty());
  frames(1);  // 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"called"}));
  EXPECT_NEAR(leaving->getPositionX(), 0, 0.01f);
  frames(11);
  EXPECT_EQ(scene_->getChildrenCount(), 2u);
  frames(1);  // 0.7 s: the move ends, then the call and the removal in the same step
  EXPECT_EQ(log, (std::vector<std::string>{"called", "moved"}));
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(ActionTest, CallFuncAtTheStartOfASequenceRunsOnTheFirstStep) {
  int calls = 0;
  node_->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(1.0f), nullptr));
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
  frames(59);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(calls, 1);
}

class ZoomTarget : public Node, public ActionTweenDelegate {
 public:
  std::vector<std::pair<std::string, float>> values;
  void updateTweenAction(float value, const std::string& key) override { values.emplace_back(key, value); }
};

TEST_F(ActionTest, KeyedTweenCallsTheTargetEveryStep) {
  auto* target = createAutoreleased<ZoomTarget>();
  scene_->addChild(target);
  target->runAction(ActionTween::create(0.15f, "zoomScale", 1.0f, 2.0f));
  frames(9);
  ASSERT_EQ(target->values.size(), 9u);
  EXPECT_EQ(target->values.front().first, "zoomScale");
  EXPECT_NEAR(target->values.front().second, 1.0f + 1.0f / 9, 1e-4f);
  EXPECT_EQ(target->values.back().second, 2.0f);
  EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsWaitForEnterAndStopOnCleanup) {
  Node* offstage = Node::create();
  offstage->retain();
  offstage->setOpacity(0);
  Action* fade = offstage->runAction(FadeIn::create(0.1f));
  EXPECT_EQ(fade->getReferenceCount(), 2u);  // retained while running
  frames(10);
  EXPECT_EQ(offstage->getOpacity(), 0);  // paused until it enters
  scene_->addChild(offstage);
  offstage->release();
  frames(6);
  EXPECT_EQ(offstage->getOpacity(), 255);

  node_->runAction(FadeOut::create(1.0f));
  node_->runAction(MoveBy::create(1.0f, Vec2(1, 1)));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
  node_->retain();
  node_->removeFromParentAndCleanup(true);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  node_->release();
}

TEST_F(ActionTest, StopActionAndStopAllActions) {
  Action* a = node_->runAction(FadeOut::create(1.0f));
  Action* b = node_->runAction(DelayTime::create(1.0f));
  b->setTag(5);
  EXPECT_EQ(node_->getActionByTag(5), b);
  node_->stopAction(a);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  node_->stopActionByTag(5);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  node_->runAction(FadeOut::create(1.0f));
  node_->runAction(FadeOut::create(1.0f));
  node_->stopAllActions();
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  frames(1);
}

TEST_F(ActionTest, AnActionThatStopsAllActionsOfItsTargetMidSequenceIsSafe) {
  int after = 0;
  node_->runAction(Sequence::create(CallFunc::create([this] { node_->stopAllActions(); }),
                                    CallFunc::create([&] { ++after; }), nullptr));
  node_->runAction(DelayTime::create(1.0f));
  frames(2);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ANodeDeletedByItsOwnActionStopsItsOtherActions) {
  auto& log = probeLog;
  ProbeNode* node = ProbeNode::create("node", &log);
  scene_->addChild(node);
  frames(1);  // the pool lets go: the scene holds the only reference
  node->runAction(Sequence::create(CallFunc::create([node] { node->removeFromParent(); }),
                                   MoveBy::create(0.1f, Vec2(10, 0)), nullptr));
  node->runAction(FadeOut::create(0.1f));
  const size_t before = director()->getActionManager()->getNumberOfRunningActions();
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"node:exitStart", "node:exit", "node:deleted"}));
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), before - 2);
  frames(6);
}

}  // namespace
}  // namespace enginetest
