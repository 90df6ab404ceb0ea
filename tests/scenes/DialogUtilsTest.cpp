// Showing nodes modally on the running scene.

#include "dialogs/DialogUtils.h"
#include "platform/engine/Director.h"
#include "scenes/BaseScene.h"
#include "scenes/NowLoading.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneBaseFixture.h"

#include <gtest/gtest.h>

namespace {

// Shows nodes through DialogUtils with no running scene, with a plain engine scene and with a
// BaseScene, and checks that only the last takes them and that null is refused there.
class PlainScene : public BaseScene {};

class DialogUtilsTest : public testscenes::SceneBaseFixture {};

TEST_F(DialogUtilsTest, OnlyAScenesBaseTakesModalNodes) {
  EXPECT_FALSE(DialogUtils::showAsModal(engine::Node::create())) << "no running scene";
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  frame();
  EXPECT_FALSE(DialogUtils::showAsModal(engine::Node::create())) << "a plain engine scene";

  // Drops the plain scene. The frame is set up again before the next scene is built, as its layout
  // depends on it.
  engine::Director::getInstance()->reset();
  useFrame(1080, 1920, 0, 0, 0, 0);
  auto* scene = dynamic_cast<BaseScene*>(createSceneOf<PlainScene>());
  engine::Director::getInstance()->runWithScene(scene);
  frame();
  EXPECT_FALSE(DialogUtils::showAsModal(nullptr));
  EXPECT_TRUE(scene->isModalLayerEmpty());
  EXPECT_TRUE(DialogUtils::showAsModal(NowLoading::create(NowLoading::Standard)));
  EXPECT_FALSE(scene->isModalLayerEmpty());
}

}  // namespace
