// Screenshot sharing: hidden buttons, the capture rectangle, the picture file and the host call.

#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/java/HostScript.h"
#include "scenes/BaseScene.h"
#include "scenes/SceneFactory.h"
#include "tests/scenes/SceneBaseFixture.h"
#include "toolkit/ShareUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace {

// Shares pictures of small scenes built by hand and checks the nodes' visibility, the size of the
// written file and the call to the host. PlainScene gives a scene built on BaseScene, to set
// against a bare engine scene that gets no picture. The share call only starts the work, so tests
// run two more frames before they read the file or count the sends.
class PlainScene : public BaseScene {};

// Width and height from a PNG's header, or (0, 0).
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char bytes[24] = {};
  // A file that cannot be opened or is shorter than 24 bytes gives (0, 0), so a test can also use
  // this to show that no picture was written.
  if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return {0, 0};
  // PNG stores its numbers highest byte first, so 00 00 00 C8 reads as 200. Widening each byte
  // before the shift keeps values of 128 and above out of an int's sign bit.
  auto be = [&](int at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  // Eight signature bytes, four of chunk length and four of chunk type come first, which puts the
  // width at 16 and the height at 20.
  return {be(16), be(20)};
}

class ShareUtilsTest : public testscenes::SceneBaseFixture {
 protected:
  engine::Scene* runScene(bool sceneBase = true) {
    engine::Scene* scene = sceneBase ? createSceneOf<PlainScene>() : engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    frame();
    return scene;
  }
  // A 200 x 100 window at (100, 300) with a button sticking out below it.
  engine::Node* window(engine::Scene* scene, engine::Node*& button) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(200, 100));
    node->setPosition(engine::Vec2(100, 300));
    button = engine::Node::create();
    button->setContentSize(engine::Size(50, 50));
    // At y -40 the button reaches below the window's lower edge, so a crop that took it in would
    // be higher than 100.
    button->setPosition(engine::Vec2(75, -40));
    node->addChild(button);
    scene->addChild(node);
    return node;
  }
  std::string picture() const { return writablePath() + ShareUtils::PictureFileName; }
  static size_t sends() { return javahost::HostScript::log().count("SendScreenshot"); }
};

TEST_F(ShareUtilsTest, HiddenNodesComeBackAsTheyWere) {
  engine::Node* a = engine::Node::create();
  engine::Node* b = engine::Node::create();
  b->setVisible(false);
  const std::vector<engine::Node*> nodes = {a, b};
  const ShareUtils::Visibility record = ShareUtils::hideNodes(nodes);
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(record.test(0));
  EXPECT_FALSE(record.test(1));
  EXPECT_FALSE(record.test(1000)) << "beyond the record";
  // The record knows positions, not nodes: bit 0 is set for a and bit 1 clear for b. Restoring
  // therefore needs the same list in the same order.
  ShareUtils::restoreNodesVisibility(nodes, record);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
}

TEST_F(ShareUtilsTest, ShareNodeCropsToTheWindowWithoutItsButtons) {
  engine::Scene* scene = runScene();
  engine::Node* button = nullptr;
  engine::Node* node = window(scene, button);
  ShareUtils::shareNode(node, {button});
  // The button is back as soon as the call returns, before the frames that finish the picture.
  EXPECT_TRUE(button->isVisible());
  frame(2);
  EXPECT_EQ(pngSize(picture()), (std::pair<uint32_t, uint32_t>{200, 100}));
  EXPECT_EQ(sends(), 1u);
  EXPECT_EQ(javahost::HostScript::log().named("SendScreenshot")[0].args[0], standin::Arg(picture()));
}

TEST_F(ShareUtilsTest, TheZeroRectangleCapturesTheWholeScreen) {
  engine::Scene* scene = runScene();
  ShareUtils::shareScreen(scene, {}, engine::Rect::ZERO);
  frame(2);
  // The expected size is the director's visible size, cut to whole numbers, and not the 1080 x
  // 1920 frame.
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  EXPECT_EQ(pngSize(picture()), (std::pair<uint32_t, uint32_t>{static_cast<uint32_t>(visible.width),
                                                               static_cast<uint32_t>(visible.height)}));
}

TEST_F(ShareUtilsTest, NothingWithoutASharingHostOrOutsideTheSceneBase) {
  javahost::HostScript::setSharable(false);
  engine::Scene* scene = runScene();
  ShareUtils::shareScreen(scene, {}, engine::Rect::ZERO);
  frame(2);
  EXPECT_EQ(pngSize(picture()).first, 0u);

  javahost::HostScript::setSharable(true);
  engine::Director::getInstance()->reset();
  // The reset director needs a view again before the next scene can run.
  useFrame(1080, 1920, 0, 0, 0, 0);
  engine::Scene* plain = runScene(false);
  ShareUtils::shareScreen(plain, {}, engine::Rect::ZERO);
  frame(2);
  EXPECT_EQ(pngSize(picture()).first, 0u);
  // The count is read at the end, so it covers both the host that cannot share and the scene
  // without the base.
  EXPECT_EQ(sends(), 0u);
}

}  // namespace
