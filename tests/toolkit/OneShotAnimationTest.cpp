// One-shot animations: the self-removing effect and the screen-centred event with its callback,
// and the effect cache that makes effects by name from the preloaded effect list.

#include "effect_list_generated.h"
#include "services/NameHash.h"
#include "tests/support/PackPaths.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "tests/toolkit/SceneTestSupport.h"
#include "toolkit/AnimationEffect.h"
#include "toolkit/AnimationEvent.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/EffectCache.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/SceneScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// Plays effects and events from pack files and generated data in steps of a thirtieth of a second,
// and checks when they finish, call back and leave their parent. OneShotTest covers the two node
// types by themselves, with framesUntil counting the steps to their end. EffectCacheTest builds on
// it for effects made by name, which requires preloadEffects to have filled the shared cache. Two
// of its tests write their own effect list and files below a new asset root and switch to that
// root before preloading. Nodes that remove themselves are retained for as long as a test looks at
// them.
constexpr float kOneFrame = 1.0f / 30.0f;
constexpr const char* kLeafPath = "gr/survey/anim/effect/eff_leaf.bin";
constexpr const char* kEffectDir = "gr/survey/anim/effect/";

SharedBytes packBytes(const std::string& path) {
  auto bytes = testsupport::readPackFile(path);
  // A file that cannot be read comes back as empty bytes and is turned into a null pointer, so
  // callers need not tell the two apart.
  return bytes.empty() ? nullptr : std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// A one-node file whose only animation loops.
SharedBytes loopingFile() {
  animtest::Animation loop{"spin", 1, 10, {}};
  loop.parts.emplace_back();
  return animtest::build(animtest::spriteFile(1, 1, {loop}));
}

class OneShotTest : public toolkittest::SceneTest {
 protected:
  // Steps frames until `done` holds (at most `limit`); the number of frames stepped.
  template <typename Done>
  int framesUntil(Done done, int limit = 60) {
    // Counting starts at 1 and the condition is tested after each step, so the result includes the
    // frame in which it became true. If the limit runs out the result is -1, which no expected
    // count matches.
    for (int i = 1; i <= limit; ++i) {
      frames(1, kOneFrame);
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(OneShotTest, EffectFromDataPlaysTheFirstAnimationAndLeavesInTheFrameItEnds) {
  AnimationEffect* effect = AnimationEffect::create(packBytes(kLeafPath), kEffectDir);
  ASSERT_NE(effect, nullptr);
  AnimationSpriteNode* animation = effect->getAnimationNode();
  ASSERT_NE(animation, nullptr);
  // Index 0 is the fallback when the file has neither of the preferred names.
  EXPECT_EQ(animation->getAnimationIndex(), 0);  // "fall": neither "normal" nor "enter"
  EXPECT_TRUE(animation->isPlaying());
  // The effect removes itself from the scene, and without this reference the later reads could
  // touch a destroyed node.
  effect->retain();
  scene()->addChild(effect);
  // Same frame: the child stops and the effect goes, never a frame later.
  bool goneWhileChildPlayed = false;
  const int stepped = framesUntil([&] {
    // Catches an effect that leaves too early; the parent check after the loop, made in the very
    // frame the animation stops, catches one that leaves too late.
    if (!effect->getParent() && animation->isPlaying()) goneWhileChildPlayed = true;
    return !animation->isPlaying();
  });
  EXPECT_EQ(stepped, 6);  // 6 frames: the first update shows the base state, then 5 advances
  EXPECT_FALSE(goneWhileChildPlayed);
  EXPECT_EQ(effect->getParent(), nullptr);
  effect->release();
}

TEST_F(OneShotTest, LoopingEffectStays) {
  AnimationEffect* effect = AnimationEffect::create(loopingFile(), fileDir());
  ASSERT_NE(effect, nullptr);
  scene()->addChild(effect);
  // More than three seconds of playing, far beyond the single pass after which a one-shot effect
  // would have gone.
  frames(100, kOneFrame);
  EXPECT_EQ(effect->getParent(), scene());
}

TEST_F(OneShotTest, EffectFromAPathNeedsTheNamedAnimation) {
  AnimationEffect* effect = AnimationEffect::create(kLeafPath, "fall");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->getAnimationNode()->isPlaying());
  // A missing animation and a missing file both give null rather than an effect with nothing to
  // play.
  EXPECT_EQ(AnimationEffect::create(kLeafPath, "none"), nullptr);
  EXPECT_EQ(AnimationEffect::create("gr/survey/anim/effect/none.bin", "fall"), nullptr);
}

TEST_F(OneShotTest, EventCallsBackOnceInTheFrameItEndsThenLeaves) {
  int calls = 0;
  AnimationEvent* event = nullptr;
  AnimationSpriteNode* animation = nullptr;
  bool calledWhilePlaying = false;
  // The callback reads animation by reference, and that pointer is filled in after create returns.
  // This works because the callback does not run before frames are stepped.
  event = AnimationEvent::create(kLeafPath, "fall", [&] {
    ++calls;
    if (animation->isPlaying()) calledWhilePlaying = true;
  });
  ASSERT_NE(event, nullptr);
  animation = event->getAnimationNode();
  event->retain();
  scene()->addChild(event);
  EXPECT_EQ(event->getPosition(), Vec2());  // the running scene is not a scene base
  const int stepped = framesUntil([&] { return calls > 0; });
  EXPECT_EQ(stepped, 6);
  // The flag is set inside the callback, so it shows the state at the moment of the call: the
  // animation has already stopped by then.
  EXPECT_FALSE(calledWhilePlaying);
  EXPECT_EQ(event->getParent(), nullptr);
  // Further frames would reveal a second call from an event that has already finished.
  frames(5, kOneFrame);
  EXPECT_EQ(calls, 1);
  event->release();
}

TEST_F(OneShotTest, LoopingEventNeverCallsBack) {
  // The looping data goes through a real file because the event is created from a path.
  putFile("loop.bin", loopingFile());
  int calls = 0;
  AnimationEvent* event = AnimationEvent::create(fileDir() + "loop.bin", "spin", [&] { ++calls; });
  ASSERT_NE(event, nullptr);
  scene()->addChild(event);
  frames(100, kOneFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(event->getParent(), scene());
  EXPECT_EQ(AnimationEvent::create(kLeafPath, "none", [] {}), nullptr);
}

// A scene base as the toolkit sees it.
class ScreenScene : public engine::Scene, public SceneScreen {
 public:
  static ScreenScene* create() { return engine::createAutoreleased<ScreenScene>(); }
  // The two results differ clearly, so an event that asks for a position other than the centre
  // ends up at (8, 8) and fails the test.
  Vec2 getScreenPosWithMargin(ScreenPos pos) const override { return pos == Center ? Vec2(320, 570) : Vec2(8, 8); }
};

TEST_F(OneShotTest, EventOnASceneBaseSitsAtTheCentreWithMargin) {
  engine::Director::getInstance()->replaceScene(ScreenScene::create());
  // The director switches scenes at a frame boundary, so a frame has to pass before the new scene
  // is the running one.
  frames(1);
  ASSERT_NE(SceneScreen::running(), nullptr);
  AnimationEvent* event = AnimationEvent::create(kLeafPath, "fall", [] {});
  ASSERT_NE(event, nullptr);
  // The position is set by create itself; the event has not been added to any scene yet.
  EXPECT_EQ(event->getPosition(), Vec2(320, 570));
}

class EffectCacheTest : public OneShotTest {
 protected:
  void SetUp() override {
    OneShotTest::SetUp();
    // The cache is a singleton, so entries from an earlier test would still be there. TearDown
    // clears it again for the tests that follow.
    cache()->clear();
  }
  void TearDown() override {
    cache()->clear();
    OneShotTest::TearDown();
  }
  static EffectCache* cache() { return EffectCache::getInstance(); }
};

TEST_F(EffectCacheTest, PreloadKeepsTheFirstOfTwoEqualNames) {
  EXPECT_EQ(cache()->preloadEffects(), 4u);
  const auto* leaf = cache()->findEntry(qfglib::nameHash("eff_leaf"));
  ASSERT_NE(leaf, nullptr);
  // A nonzero kind marks an animation effect, and 0 a particle effect.
  EXPECT_NE(leaf->kind, 0);
  EXPECT_EQ(leaf->directory, kEffectDir);
  EXPECT_EQ(*leaf->data, *packBytes(kLeafPath));
  const auto* zvk = cache()->findEntry(0xAF59437Cu);
  ASSERT_NE(zvk, nullptr);
  EXPECT_EQ(zvk->kind, 0);
  EXPECT_EQ(zvk->positionType, 2);

  auto* effect = dynamic_cast<AnimationEffect*>(cache()->createEffect("eff_leaf", true));
  ASSERT_NE(effect, nullptr);
  // Two entries of the list share this name. Only the file of the first has "fall" and only that
  // of the second "fall_dup", so the pair of checks tells which one was kept.
  EXPECT_TRUE(effect->getAnimationNode()->hasAnimation("fall"));
  EXPECT_FALSE(effect->getAnimationNode()->hasAnimation("fall_dup"));
  // Cascading lets opacity and colour set on the effect reach the animation node below it.
  EXPECT_TRUE(effect->isCascadeOpacityEnabled() && effect->isCascadeColorEnabled());
  EXPECT_EQ(effect->getParent(), nullptr);
}

TEST_F(EffectCacheTest, UnknownNamesAndTheEmptyNameGiveNothing) {
  // With the list loaded, a null result is down to the name and not to an empty cache.
  cache()->preloadEffects();
  EXPECT_EQ(cache()->createEffect("", true), nullptr);
  EXPECT_EQ(cache()->createEffect(qfglib::kNameHashNone, true), nullptr);
  EXPECT_EQ(cache()->createEffect("eff_none", true), nullptr);
}

TEST_F(EffectCacheTest, AnimationEffectsAlwaysLeaveParticleEffectsAsAsked) {
  cache()->preloadEffects();
  // Asked to stay, the animation effect leaves all the same; the flag matters for the particle
  // effects alone.
  engine::Node* leaf = cache()->createEffect("eff_leaf", false);
  auto* dropKept = dynamic_cast<qfglib::mod::ParticleSystem*>(cache()->createEffect("eff_drop", false));
  auto* dropGone = dynamic_cast<qfglib::mod::ParticleSystem*>(cache()->createEffect("eff_drop", true));
  ASSERT_TRUE(leaf && dropKept && dropGone);
  EXPECT_TRUE(dropKept->isActive());  // started
  // The casts give the list one element type, which an initializer list of different pointer types
  // could not deduce.
  for (engine::Node* effect : {leaf, static_cast<engine::Node*>(dropKept), static_cast<engine::Node*>(dropGone)}) {
    // Two of the three remove themselves while the frames run, so each is held until its parent
    // has been checked.
    effect->retain();
    scene()->addChild(effect);
  }
  frames(120, kOneFrame);  // 4 s: every effect has finished
  EXPECT_EQ(leaf->getParent(), nullptr);
  EXPECT_EQ(dropKept->getParent(), scene());
  // The kept particle effect has run out but remains on the scene, so its owner has to remove it.
  EXPECT_FALSE(dropKept->isActive());
  EXPECT_EQ(dropGone->getParent(), nullptr);
  for (engine::Node* effect : {leaf, static_cast<engine::Node*>(dropKept), static_cast<engine::Node*>(dropGone)}) {
    effect->release();
  }
}

TEST_F(EffectCacheTest, EffectsShareTheirEntrysBytes) {
  cache()->preloadEffects();
  const auto* entry = cache()->findEntry(qfglib::nameHash("eff_spark"));
  ASSERT_NE(entry, nullptr);
  const long before = entry->data.use_count();
  auto* first = dynamic_cast<AnimationEffect*>(cache()->createEffect("eff_spark", true));
  auto* second = dynamic_cast<AnimationEffect*>(cache()->createEffect("eff_spark", true));
  ASSERT_TRUE(first && second);
  // Comparing addresses rather than contents proves that the player works on the cached bytes and
  // not on a copy.
  EXPECT_EQ(first->getAnimationNode()->getPlayer()->getData().get(), entry->data.get());
  EXPECT_EQ(second->getAnimationNode()->getPlayer()->getData().get(), entry->data.get());
  // Each effect holds at least one more reference, so the count rises by 2 or more. How many each
  // one takes internally is left open.
  EXPECT_GE(entry->data.use_count(), before + 2);
}

// A list of its own under another asset root.
TEST_F(EffectCacheTest, DirectoriesAndUnusableEntries) {
  const std::string root = writablePath() + "root/";
  auto* files = engine::FileUtils::getInstance();
  flatbuffers::FlatBufferBuilder b;
  // Two usable entries and two that have to be skipped: one whose file does not exist, and one
  // marked as an animation whose file holds particle data.
  std::vector<flatbuffers::Offset<GameData::Effect::EffectListEntry>> entries = {
      GameData::Effect::CreateEffectListEntryDirect(b, "top", 0, "c.bef", 1),
      GameData::Effect::CreateEffectListEntryDirect(b, "deep", 0, "a/b/c.bef", 0),
      GameData::Effect::CreateEffectListEntryDirect(b, "missing", 0, "a/none.bef", 0),
      GameData::Effect::CreateEffectListEntryDirect(b, "broken", 1, "a/b/c.bef", 0),  // not an animation
  };
  b.Finish(GameData::Effect::CreateEffectListDirect(b, &entries));
  const auto bef = testsupport::readPackFile("gr/survey/anim/effect/eff_drop.bef");
  // The folders have to exist before the files below are written into them.
  std::filesystem::create_directories(root + "gd");
  std::filesystem::create_directories(root + "a/b");
  ASSERT_TRUE(files->writeDataToFile(std::vector<uint8_t>(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()),
                                     root + "gd/el.bin"));
  ASSERT_TRUE(files->writeDataToFile(bef, root + "c.bef"));
  ASSERT_TRUE(files->writeDataToFile(bef, root + "a/b/c.bef"));
  // From here on the relative paths in the list resolve below this folder, so the files are in
  // place before the switch.
  files->setAssetRoot(root);

  EXPECT_EQ(cache()->preloadEffects(), 2u);
  const auto* top = cache()->findEntry(qfglib::nameHash("top"));
  const auto* deep = cache()->findEntry(qfglib::nameHash("deep"));
  ASSERT_TRUE(top && deep);
  EXPECT_EQ(top->directory, "");
  EXPECT_EQ(top->positionType, 1);
  // The directory is the entry's path without the file name, with the closing slash kept so that a
  // file name can be appended directly.
  EXPECT_EQ(deep->directory, "a/b/");
  EXPECT_EQ(cache()->findEntry(qfglib::nameHash("missing")), nullptr);
  EXPECT_EQ(cache()->findEntry(qfglib::nameHash("broken")), nullptr);

  // Without a list nothing is added.
  cache()->clear();
  // The cache was emptied first, so entries from the previous root cannot hide a failed load.
  files->setAssetRoot(writablePath() + "empty/");
  EXPECT_EQ(cache()->preloadEffects(), 0u);
}

// Effects whose event keys start themselves, directly or through each other.
TEST_F(EffectCacheTest, AnEffectThatStartsItselfLeavesItsEventEmpty) {
  const std::string root = writablePath() + "loops/";
  auto* files = engine::FileUtils::getInstance();
  // Loops of four frames with an event key at frame 1 naming the effect `next`.
  const auto effectFile = [](const std::string& next) {
    animtest::Part part;
    // The key sits at frame 1 inside the loop, so it comes up again on every pass.
    part.tracks =
        std::vector<animtest::Track>{animtest::eventTrack({1}, {{qfglib::nameHash(next), qfglib::kNameHashNone}})};
    return animtest::build(animtest::spriteFile(1, 1, {animtest::Animation{"spin", 1, 5, {part}}}));
  };
  flatbuffers::FlatBufferBuilder b;
  std::vector<flatbuffers::Offset<GameData::Effect::EffectListEntry>> entries = {
      GameData::Effect::CreateEffectListEntryDirect(b, "self", 1, "self.bin", 0),
      GameData::Effect::CreateEffectListEntryDirect(b, "ping", 1, "ping.bin", 0),
      GameData::Effect::CreateEffectListEntryDirect(b, "pong", 1, "pong.bin", 0),
      GameData::Effect::CreateEffectListEntryDirect(b, "outer", 1, "outer.bin", 0),
  };
  b.Finish(GameData::Effect::CreateEffectListDirect(b, &entries));
  std::filesystem::create_directories(root + "gd");
  ASSERT_TRUE(files->writeDataToFile(std::vector<uint8_t>(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()),
                                     root + "gd/el.bin"));
  // The first element is spelled out as a pair to fix the list's type; the braces after it could
  // not be deduced alone.
  for (const auto& [name, next] : {std::pair{"self", "self"}, {"ping", "pong"}, {"pong", "ping"}, {"outer", "self"}}) {
    ASSERT_TRUE(files->writeDataToFile(*effectFile(next), root + name + ".bin"));
  }
  files->setAssetRoot(root);
  // All four have to be in the cache before one is created, since an event looks up the effect it
  // names there.
  ASSERT_EQ(cache()->preloadEffects(), 4u);

  // The lambda calls itself through this name, which needs a declared type; auto could not be used
  // inside its own initializer.
  const std::function<int(const engine::Node*)> effectsIn = [&effectsIn](const engine::Node* node) {
    // A node that is an effect counts as 1, and the children add their own totals.
    int n = dynamic_cast<const AnimationEffect*>(node) != nullptr;
    for (const engine::Node* child : node->getChildren()) n += effectsIn(child);
    return n;
  };
  const struct {
    const char* name;
    // The total includes the effect created first. For "ping" that is ping itself and the pong it
    // starts; pong's event names ping again, which is already being made, so that event stays
    // empty.
    int effects;
  } cases[] = {
      {"self", 1},
      {"ping", 2},   // ping starts pong, whose ping closes the loop
      {"outer", 2},  // outer starts self, which starts nothing
  };
  for (const auto& c : cases) {
    engine::Node* effect = cache()->createEffect(c.name, true);
    ASSERT_NE(effect, nullptr) << c.name;
    scene()->addChild(effect);
    // Each loop reaches the event key again, so a count that still matches shows that the repeats
    // do not pile up further effects.
    frames(40, kOneFrame);  // ten loops
    EXPECT_EQ(effectsIn(effect), c.effects) << c.name;
    // These effects loop and would not leave by themselves, so each case takes its own off the
    // scene.
    effect->removeFromParent();
  }
}

}  // namespace
