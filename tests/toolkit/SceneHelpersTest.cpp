// Copy-transform components, the grayscale program and the permanently held textures.

#include "data/LocalizeManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/CopyTransformComponent.h"
#include "toolkit/PermanentTextures.h"
#include "toolkit/ShaderUtils.h"
#include "toolkit/StableClippingNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;
using toolkittest::SceneTest;

// The component sits on the owner and is handed the target. The two nodes have different parents,
// so plain local values copied across would be wrong as soon as the layers' transforms differ. The
// members are raw pointers, kept alive by the scene tree.
class CopyTransformTest : public SceneTest {
 protected:
  // An owner inside one layer and a target inside another, both layers on the scene.
  void SetUp() override {
    SceneTest::SetUp();
    ownerLayer = engine::Node::create();
    targetLayer = engine::Node::create();
    scene()->addChild(ownerLayer);
    scene()->addChild(targetLayer);
    owner = engine::Node::create();
    target = engine::Node::create();
    ownerLayer->addChild(owner);
    targetLayer->addChild(target);
    owner->addComponent(CopyTransformComponent::create(target));
  }

  engine::Node* ownerLayer = nullptr;
  engine::Node* targetLayer = nullptr;
  engine::Node* owner = nullptr;
  engine::Node* target = nullptr;
};

TEST_F(CopyTransformTest, TargetTakesTheOwnersClockwiseRotation) {
  owner->setRotation(30);
  frames(1);
  EXPECT_NEAR(target->getRotation(), 30.0f, 1e-3f);
  // A unit scale shows that the rotation has not leaked into the scale.
  EXPECT_NEAR(target->getScaleX(), 1.0f, 1e-5f);
}

TEST_F(CopyTransformTest, TargetSitsOverAScaledMovedRotatedOwnerOnScreen) {
  // The layers differ, so the target needs other local values than the owner. The owner's origin
  // lands at (100 + 2 * 10, 50 + 2 * 20) = (120, 90). In a layer at (-40, 30) scaled by 0.5, that
  // point is ((120 + 40) / 0.5, (90 - 30) / 0.5) = (320, 120).
  ownerLayer->setPosition(100, 50);
  ownerLayer->setScale(2);
  targetLayer->setPosition(-40, 30);
  targetLayer->setScale(0.5f);
  owner->setPosition(10, 20);
  owner->setScale(1.5f, 3);
  owner->setRotation(-45);
  frames(1);
  const auto ownerOnScreen = owner->getNodeToWorldTransform();
  const auto targetOnScreen = target->getNodeToWorldTransform();
  // The origin and one point on each axis pin down a 2D affine transform, so agreement on these
  // three covers position, rotation, scale and skew together.
  for (const Vec2 p : {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)}) {
    const Vec2 a = ownerOnScreen.transformPoint(p);
    const Vec2 b = targetOnScreen.transformPoint(p);
    EXPECT_NEAR(a.x, b.x, 1e-3f) << p.x << "," << p.y;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << p.x << "," << p.y;
  }
  // Follows later moves too.
  owner->setPosition(-30, 5);
  // The owner's origin is now at (100 - 60, 50 + 10) = (40, 60) on screen, and the target has to
  // reach it from its own layer again.
  frames(1);
  const Vec2 a = owner->convertToWorldSpace(Vec2());
  const Vec2 b = target->convertToWorldSpace(Vec2());
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class StableClippingNodeTest : public SceneTest {};

// The region and the child's position are given once, in screen units, and must hold while the
// parent moves, scales and turns. The clip node therefore has to cancel its parent's transform for
// its children as well as for the region.
TEST_F(StableClippingNodeTest, ClipsTheSameScreenRectangleWhateverItsParentDoes) {
  auto* parent = engine::Node::create();
  scene()->addChild(parent);
  auto* clip = StableClippingNode::create();
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isClippingEnabled());
  clip->setClippingRegion(engine::Rect(10, 20, 100, 50));
  parent->addChild(clip);
  auto* child = engine::Node::create();
  child->setPosition(10, 10);
  clip->addChild(child);
  // Priority sets the order of updates within a frame, so the clip node's place in that order is
  // checked as well as its result.
  EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getUpdatePriority(clip, -1),
            StableClippingNode::kUpdatePriority);

  const struct {
    Vec2 position;
    float scale;
    float rotation;
  } parentStates[] = {{{0, 0}, 1, 0}, {{120, -40}, 2, 0}, {{-30, 75}, 0.5f, 30}};
  // Without the cancelling, the second state would put the child at (120 + 2 * 10, -40 + 2 * 10) =
  // (140, -20) instead of (10, 10). The third adds a rotation and a scale below 1.
  for (const auto& state : parentStates) {
    parent->setPosition(state.position);
    parent->setScale(state.scale);
    parent->setRotation(state.rotation);
    frames(1);
    const Vec2 onScreen = child->convertToWorldSpace(Vec2());
    EXPECT_NEAR(onScreen.x, 10, 1e-3f) << state.scale;
    EXPECT_NEAR(onScreen.y, 10, 1e-3f) << state.scale;
    const engine::Rect drawn = clip->getScreenClippingRegion();
    EXPECT_NEAR(drawn.origin.x, 10, 1e-3f);
    EXPECT_NEAR(drawn.origin.y, 20, 1e-3f);
    EXPECT_NEAR(drawn.size.width, 100, 1e-3f);
    EXPECT_NEAR(drawn.size.height, 50, 1e-3f);
  }
  // Leaving the tree must also end the scheduled update, which would otherwise go on for a node
  // that is no longer on the stage.
  clip->removeFromParent();
  EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isUpdateScheduled(clip));
}

class ShaderUtilsTest : public SceneTest {};

TEST_F(ShaderUtilsTest, GrayscaleProgramIsCachedAndSwitchable) {
  auto* utils = ShaderUtils::getInstance();
  ASSERT_TRUE(utils->initialize());
  auto* cache = engine::GLProgramCache::getInstance();
  engine::GLProgram* grey = cache->getGLProgram("GrayscaleShader");
  ASSERT_NE(grey, nullptr);
  // The vertex stage is the stock one, so the grey look comes from the fragment stage alone.
  EXPECT_EQ(grey->getVertexSource(), engine::GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERTEX);
  const std::string fragment = grey->getFragmentSource();
  EXPECT_NE(fragment.find("precision lowp float"), std::string::npos);
  // The weights add up to 1, so white stays white and a colour that is already grey keeps its
  // brightness.
  EXPECT_NE(fragment.find("dot(color.rgb, vec3(0.299, 0.587, 0.114))"), std::string::npos);
  EXPECT_NE(fragment.find("vec4(grey, grey, grey, color.a)"), std::string::npos);

  // A second initialisation stores a new, equal program.
  ASSERT_TRUE(utils->initialize());
  // The program is looked up again because the second initialisation replaced the cache entry. The
  // comparison uses the string copied earlier and does not touch the first program.
  engine::GLProgram* again = cache->getGLProgram("GrayscaleShader");
  EXPECT_EQ(again->getFragmentSource(), fragment);

  auto* sprite = engine::Node::create();
  utils->setShaderToSprite(sprite, ShaderUtils::Grayscale);
  EXPECT_EQ(sprite->getGLProgram(), again);
  // An unknown type leaves the node's current program in place; it does not fall back to the
  // default one.
  utils->setShaderToSprite(sprite, 7);  // no such type
  EXPECT_EQ(sprite->getGLProgram(), again);
  utils->setShaderToSprite(sprite, ShaderUtils::Default);
  EXPECT_EQ(sprite->getGLProgram(), cache->getGLProgram(engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  // The equality above would also hold if both sides were null, so null is ruled out separately.
  EXPECT_NE(sprite->getGLProgram(), nullptr);
}

TEST_F(ShaderUtilsTest, GrayscaleProgramDrawsTheLumaOfTheTintedColour) {
  engine::Canvas picture(2, 2);
  picture.clear(engine::Color4B(200, 100, 50, 255));
  const std::vector<uint8_t> png = picture.encodePng(true);
  engine::Image image;
  ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
  engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(&image, "grey-test");
  struct Case {
    engine::Color3B tint;
    engine::Color4B expected;
  };
  for (const Case& c : {Case{engine::Color3B::WHITE, engine::Color4B(124, 124, 124, 255)},
                        Case{engine::Color3B(255, 0, 0), engine::Color4B(60, 60, 60, 255)}}) {
    auto* sprite = engine::Sprite::createWithTexture(texture);
    // A sprite is anchored at its centre, so at (1, 1) this 2 by 2 picture covers the square from
    // (0, 0) to (2, 2).
    sprite->setPosition(Vec2(1, 1));
    sprite->setColor(c.tint);
    ShaderUtils::getInstance()->setShaderToSprite(sprite, ShaderUtils::Grayscale);
    scene()->addChild(sprite);
    engine::Canvas frame(2, 2);
    engine::Director::getInstance()->getRenderer()->setFrameCanvas(&frame);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    // The renderer holds a pointer to a local canvas, so it is cleared before the canvas goes out
    // of scope.
    engine::Director::getInstance()->getRenderer()->setFrameCanvas(nullptr);
    EXPECT_EQ(frame.getPixel(0, 0), c.expected) << int(c.tint.g);
    EXPECT_EQ(frame.getPixel(1, 1), c.expected);
    // Removed so that the next case is drawn without this sprite in the scene.
    sprite->removeFromParent();
  }
}

class PermanentTexturesTest : public SceneTest {
 protected:
  // The holder and the language manager are singletons that outlive a test. The textures go first,
  // so that the language change has nothing left to reload, and both steps run before the base
  // class resets the director.
  void TearDown() override {
    PermanentTextures::getInstance()->releaseAllTextures();
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    SceneTest::TearDown();
  }
  static constexpr const char* kCommon = "gr/common/anim/common/common.png";
  static constexpr const char* kEffect = "gr/survey/anim/effect/effect.png";
  engine::TextureCache* cache() const { return engine::Director::getInstance()->getTextureCache(); }
};

TEST_F(PermanentTexturesTest, EachNameIsRetainedOnceAndReloadedInTheNewLanguage) {
  auto* held = PermanentTextures::getInstance();
  // A fixed language keeps the test independent of the device's own.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Ja);
  ASSERT_TRUE(held->addTexture(kCommon));
  ASSERT_TRUE(held->addTexture(kCommon));
  ASSERT_TRUE(held->addTexture(kEffect));
  engine::Texture2D* common = held->getTexture(kCommon);
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->getReferenceCount(), 2u);  // the cache and the holder
  // Three adds but two names: the repeated one reports success and takes no further entry or
  // reference.
  EXPECT_EQ(held->size(), 2u);

  held->reloadAllTextures();
  // Reloading in the same language finds the same cached texture. The unchanged count shows that
  // the holder's old reference was given up and one new one taken.
  EXPECT_EQ(held->getTexture(kCommon), common);
  EXPECT_EQ(common->getReferenceCount(), 2u);

  // The language manager reloads: the localised sheet replaces the plain one where it exists.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhtw);
  // The key stays the plain name; only the texture behind it changes with the language.
  engine::Texture2D* zhtw = held->getTexture(kCommon);
  ASSERT_NE(zhtw, nullptr);
  EXPECT_NE(zhtw, common);
  EXPECT_EQ(cache()->getTextureFilePath(zhtw).find("common_zhtw.png") != std::string::npos, true);
  EXPECT_EQ(zhtw->getReferenceCount(), 2u);
  // The cache's reference also keeps this pointer valid to read after the holder has let go.
  EXPECT_EQ(common->getReferenceCount(), 1u);  // only the cache
  engine::Texture2D* effect = held->getTexture(kEffect);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getReferenceCount(), 2u);  // no variant: the plain sheet again

  held->releaseAllTextures();
  EXPECT_EQ(held->size(), 0u);
  // Releasing drops the holder's reference only; the texture stays in the cache.
  EXPECT_EQ(zhtw->getReferenceCount(), 1u);
}

// A failed load must leave no entry behind, not even a null one, as the size shows.
TEST_F(PermanentTexturesTest, AMissingPictureIsNotKept) {
  auto* held = PermanentTextures::getInstance();
  EXPECT_FALSE(held->addTexture("gr/none/missing.png"));
  EXPECT_EQ(held->getTexture("gr/none/missing.png"), nullptr);
  EXPECT_EQ(held->size(), 0u);
}

}  // namespace
