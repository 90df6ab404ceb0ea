// The busy overlay: it swallows touches and the back key while shown, and leaves after "leave".

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Sprite.h"
#include "scenes/BaseScene.h"
#include "scenes/NowLoading.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneBaseFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the overlay on a bare running scene whose listeners record the touches and keys that get
// past it. A scene must be running before an overlay is shown, because the overlay is put on that
// scene's modal layer. A subclass replaces the hooks, so a test can decide when the work is
// finished and see when the ending runs. From there the overlay is followed frame by frame through
// leaving, end() and removal.
class PlainScene : public BaseScene {};

// Counts what reaches the scene below the overlay.
struct Below {
  int touches = 0;
  std::vector<int> keys;
};

class ProbeOverlay : public NowLoading {
 public:
  // True makes the overlay start its leave by itself, without a call to close().
  bool finishAtOnce = false;
  int endCalls = 0;
  int begins = 0;
  int64_t endFrame = -1;

 protected:
  void begin() override { ++begins; }
  bool isFinished(float) override { return finishAtOnce; }
  void end() override {
    ++endCalls;
    endFrame = static_cast<int64_t>(engine::Director::getInstance()->getTotalFrames());
  }
};

class NowLoadingTest : public testscenes::SceneBaseFixture {
 protected:
  // The listeners keep a reference to below, so it must outlive them; the tests declare it before
  // this call.
  BaseScene* runScene(Below& below) {
    auto* scene = dynamic_cast<BaseScene*>(createSceneOf<PlainScene>());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
      ++below.touches;
      return true;
    };
    // Scene graph priority ties the listener to the scene's place in the node tree, so a node on
    // top of it gets the touch first and can swallow it.
    dispatcher->addEventListenerWithSceneGraphPriority(touch, scene);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&below](engine::KeyCode key, engine::Event*) { below.keys.push_back(static_cast<int>(key)); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    engine::Director::getInstance()->runWithScene(scene);
    // One frame, so that the scene is running before anything is shown on it.
    frame();
    return scene;
  }

  template <typename T = NowLoading>
  T* show(BaseScene* scene, NowLoading::Type type = NowLoading::Standard) {
    // Built by hand so that the helper serves subclasses too. After autorelease() the scene holds
    // the overlay, so a test that reads it after its removal has to retain it.
    auto* overlay = new T();
    EXPECT_TRUE(overlay->init(type));
    overlay->autorelease();
    scene->addChildAsModalDialog(overlay);
    return overlay;
  }

  static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
};

TEST_F(NowLoadingTest, SwallowsTouchesAndTheBackKeyWhileShown) {
  Below below;
  BaseScene* scene = runScene(below);
  show(scene);
  frame();
  view()->touchBegan(1, engine::Vec2(100, 100));
  view()->touchEnded(1, engine::Vec2(100, 100));
  view()->keyPressed(engine::KeyCode::KEY_BACK);
  view()->keyPressed(engine::KeyCode::KEY_BACKSPACE);
  EXPECT_EQ(below.touches, 0);
  // 7 is the backspace key, which passes through. The back key sent just before it is missing from
  // the list.
  EXPECT_EQ(below.keys, std::vector<int>{7}) << "only the back key is swallowed";
}

TEST_F(NowLoadingTest, CloseDuringEnterLeavesThenEndsThenIsRemovedOneFrameLater) {
  Below below;
  BaseScene* scene = runScene(below);
  ProbeOverlay* overlay = show<ProbeOverlay>(scene);
  // The counters are read after the scene has dropped the overlay, so the test holds a reference
  // of its own.
  overlay->retain();
  // Two frames are few enough that the enter animation is still playing when close() arrives,
  // which the next checks confirm.
  frame(2);
  EXPECT_EQ(overlay->begins, 1);
  ASSERT_TRUE(overlay->getAnimation()->isPlaying());
  overlay->close();
  EXPECT_EQ(overlay->getState(), NowLoading::Leaving);
  int frames = 0;
  // The limit of 60 lets an overlay that never ends fail the checks below instead of hanging the
  // test.
  while (overlay->endCalls == 0 && frames < 60) {
    frame();
    ++frames;
  }
  EXPECT_EQ(overlay->endCalls, 1);
  EXPECT_GE(frames, 7) << "the whole eight-frame leave plays";
  EXPECT_FALSE(overlay->getAnimation()->isPlaying());
  EXPECT_FALSE(scene->isModalLayerEmpty()) << "removed one frame after end()";
  frame();
  EXPECT_TRUE(scene->isModalLayerEmpty());
  // The frame that removes the overlay must not run end() a second time.
  EXPECT_EQ(overlay->endCalls, 1);
  overlay->release();

  // Touches reach the scene again.
  view()->touchBegan(2, engine::Vec2(10, 10));
  EXPECT_EQ(below.touches, 1);
}

TEST_F(NowLoadingTest, FinishingOnTheFirstFrameStillPlaysTheWholeLeave) {
  Below below;
  BaseScene* scene = runScene(below);
  ProbeOverlay* overlay = show<ProbeOverlay>(scene);
  overlay->retain();
  overlay->finishAtOnce = true;
  frame();
  EXPECT_EQ(overlay->getState(), NowLoading::Leaving);
  // Starts at 1 because the leave began on the frame above. That is why 8 is asked for here, and 7
  // in the test that closes between two frames.
  int frames = 1;
  while (overlay->endCalls == 0 && frames < 60) {
    frame();
    ++frames;
  }
  EXPECT_EQ(overlay->endCalls, 1);
  EXPECT_GE(frames, 8) << "end() only once the leave animation has stopped";
  frame();
  EXPECT_TRUE(scene->isModalLayerEmpty());
  overlay->release();
}

TEST_F(NowLoadingTest, EitherTypeSetsUpAndSitsAtTheMarginCentre) {
  Below below;
  BaseScene* scene = runScene(below);
  // The first overlay is not closed before the second is shown, so each round works through its
  // own pointer.
  for (NowLoading::Type type : {NowLoading::Standard, NowLoading::Alternate}) {
    NowLoading* overlay = show(scene, type);
    ASSERT_NE(overlay->getAnimation(), nullptr);
    const engine::Vec2 at = overlay->getAnimation()->getPosition();
    const engine::Vec2 centre = scene->getScreenPosWithMargin(BaseScene::Center);
    EXPECT_FLOAT_EQ(at.x, centre.x);
    EXPECT_FLOAT_EQ(at.y, centre.y);
    // The rotating part is an animation nested in the overlay's own, so its sprite has to be
    // looked up inside it.
    auto* rotate = dynamic_cast<AnimationSpriteNode*>(overlay->getAnimation()->getNodeByName("rotate"));
    ASSERT_NE(rotate, nullptr);
    // The rotating part shows exported cell 0xbccb4c70 (the pack's cell at x 0) or, for any other type,
    // 0xbccb4c73 (at x 64).
    auto* part = dynamic_cast<engine::Sprite*>(rotate->getNodeByName("rotate_sprite"));
    ASSERT_NE(part, nullptr);
    EXPECT_FLOAT_EQ(part->getTextureRect().origin.x, type == NowLoading::Standard ? 0 : 64) << int(type);
  }
}

}  // namespace
