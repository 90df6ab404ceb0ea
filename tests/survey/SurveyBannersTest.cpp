// The harvest report and mysterious-area banners: the strict reading of their queued arguments, what
// they show, how long they stay after "enter", and the dismissal rules they take from the base.

#include "survey/BizarreNotification.h"
#include "survey/SurveyNotification.h"

#include "data/LocalizeManager.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "tests/dialogs/BannerSceneFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SurveyBannersTest : public dialogtest::BannerSceneFixture {
 protected:
  // Fixes the language, so the expected Japanese texts do not depend on the device's setting.
  void SetUp() override {
    BannerSceneFixture::SetUp();
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Ja);
  }
  // The manager is a singleton, so the language goes back to the device's before the base fixture
  // is taken down.
  void TearDown() override {
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
    BannerSceneFixture::TearDown();
  }

  // The callback holds the fixture by pointer, so it may run only while the test's fixture exists.
  std::function<void()> countClosed() {
    return [this] { ++closed; };
  }
  // An absent anchor gives an empty list, just as one without children does, so callers need no
  // null check.
  static std::vector<engine::Node*> childrenOf(const BannerNotification* banner, const char* anchor) {
    engine::Node* node = banner->getBanner()->getNodeByNameRecursive(anchor);
    return node ? node->getChildren() : std::vector<engine::Node*>{};
  }
  // Anything but exactly one label under the anchor gives a marker text. A second label left
  // behind therefore fails the comparison as surely as a wrong string.
  static std::string textOf(const BannerNotification* banner) {
    const auto children = childrenOf(banner, "null_text");
    auto* label = children.size() == 1 ? dynamic_cast<engine::Label*>(children[0]) : nullptr;
    return label ? label->getString() : "<no single label>";
  }

  // Counts the calls of every callback made by countClosed, so a test with several cases has to
  // set it back itself.
  int closed = 0;
};

TEST_F(SurveyBannersTest, QueuedArgumentsAreReadAsWholeDecimalIdsWithin32Bits) {
  runScene();
  const struct {
    // With two ids the creature comes first and the survey area second. The accepted range ends at
    // 4294967295, the largest unsigned 32-bit value, and one more is refused rather than wrapped
    // to 0.
    std::vector<std::string> ids;  // one id: the mysterious-area banner
    bool made;
  } cases[] = {
      {{"1203", "12"}, true},
      {{"4294967295", "4294967295"}, true},
      {{"0", "0"}, true},
      {{"", "12"}, false},
      {{"1203", ""}, false},
      {{"12a", "12"}, false},
      {{"1203", "0x0C"}, false},
      {{"-1", "12"}, false},
      {{"+1203", "12"}, false},
      {{" 1203", "12"}, false},
      {{"1203", "12 "}, false},
      {{"4294967296", "12"}, false},
      {{"99999999999999999999999", "12"}, false},
      {{"1"}, true},
      {{"4294967295"}, true},
      {{""}, false},
      {{"one"}, false},
      {{"1 "}, false},
      {{"-0"}, false},
      {{"4294967296"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids[0] + (c.ids.size() > 1 ? " / " + c.ids[1] : std::string()));
    // Cleared for each case, so the count below covers this one create call.
    audio::AudioKitControl::clearLog();
    BannerNotification* banner =
        c.ids.size() == 2
            ? static_cast<BannerNotification*>(SurveyNotification::create(c.ids[0], c.ids[1], "text", countClosed()))
            : BizarreNotification::create(c.ids[0], countClosed());
    EXPECT_EQ(banner != nullptr, c.made);
    if (!banner) {
      // A refused argument must be noticed before any side effect, so no sound may have been
      // played.
      EXPECT_EQ(audio::AudioKitControl::log().count("Sound::play"), 0u) << "nothing started";
    }
  }
  // The largest id shows that the value is kept as unsigned; read through a signed 32-bit type it
  // would not fit.
  auto* parsed = SurveyNotification::create("4294967295", "7", "text", countClosed());
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->getMorvilId(), 4294967295u);
  EXPECT_EQ(parsed->getSurveyAreaId(), 7u);
  EXPECT_EQ(BizarreNotification::create("12", countClosed())->getSurveyAreaId(), 12u);
}

TEST_F(SurveyBannersTest, TheHarvestReportShowsTheRightHalfOfTheCreaturesSurveyPictureAndTheText) {
  runScene();
  // The file name splits the creature's id: 1203 appears as 0012 and 03, and 101 as 0001 and 01
  // with one more four-digit group before or between.
  const struct {
    const char* morvil;
    const char* area;
    const char* picture;  // null: the picture cannot be made
  } cases[] = {
      {"1203", "12", "gr/morvil/img/survey/mrvs_0012_03.webp"},
      {"101", "1002", nullptr},  // no picture of its own area in the pack
      {"101", "1", "gr/morvil/img/survey/mrvs_0001_0001_01.webp"},
      {"1999", "1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.morvil);
    auto* banner = show(SurveyNotification::create(c.morvil, c.area, "Found a morvil!", countClosed()));
    ASSERT_NE(banner, nullptr);
    const auto pictures = childrenOf(banner, "null_morvil");
    if (c.picture) {
      ASSERT_EQ(pictures.size(), 1u);
      auto* sprite = dynamic_cast<engine::Sprite*>(pictures[0]);
      ASSERT_NE(sprite, nullptr);
      // Comparing with the cached texture for the key shows which file was loaded without looking
      // at pixels.
      EXPECT_EQ(sprite->getTexture(), engine::Director::getInstance()->getTextureCache()->getTextureForKey(c.picture));
      // The cell starts at x 128 and is 128 wide, the right half of a picture 256 wide.
      EXPECT_EQ(sprite->getTextureRect(), engine::Rect(128.0f, 0.0f, 128.0f, 128.0f));
    } else {
      // A picture that cannot be made leaves its anchor empty but does not stop the banner; the
      // text checks below run for these cases too.
      EXPECT_TRUE(pictures.empty());
    }
    EXPECT_EQ(textOf(banner), "Found a morvil!");
    const auto texts = childrenOf(banner, "null_text");
    ASSERT_EQ(texts.size(), 1u);
    auto* label = dynamic_cast<engine::Label*>(texts[0]);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 30.0f);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
  }
}

TEST_F(SurveyBannersTest, TheMysteriousAreaTextNamesTheAreaInTheCurrentLanguage) {
  runScene();
  // Area 777 has no name, so the sentence closes up around an empty one: "今日は" is followed
  // directly by "で".
  const struct {
    LocalizeManager::LangType language;
    uint32_t area;
    const char* text;
  } cases[] = {
      {LocalizeManager::LangType::Ja, 1, "今日ははじまりの森でふしぎなことが起きそう…"},
      {LocalizeManager::LangType::Zhtw, 2, "今天霧之谷好像會發生不可思議的事…"},
      {LocalizeManager::LangType::Ja, 777, "今日はでふしぎなことが起きそう…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    // Set before the banner is created, so the text is built in this case's language.
    LocalizeManager::getInstance()->setLangType(c.language);
    auto* banner = show(BizarreNotification::create(c.area, countClosed()));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(textOf(banner), c.text);
  }
}

TEST_F(SurveyBannersTest, EachLeavesItsDisplayTimeAfterEnterEndedThenClosesOnce) {
  runScene();
  const struct {
    const char* name;
    // A factory rather than a finished banner, so each one is created only when its own case runs.
    std::function<BannerNotification*()> make;
    double seconds;
  } cases[] = {
      {"harvest report", [this] { return SurveyNotification::create(1203u, 12u, "text", countClosed()); }, 2.0},
      {"mysterious area", [this] { return BizarreNotification::create(1u, countClosed()); }, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture's counter, and the second would otherwise start at 1.
    closed = 0;
    BannerNotification* banner = show(c.make());
    ASSERT_NE(banner, nullptr);
    const double entered = stepUntil(banner, BannerNotification::Settling);
    // The difference of the two times is the stay itself. States change only on whole frames, so
    // the tolerance is one and a half of them, 0.025 s.
    EXPECT_NEAR(stepUntil(banner, BannerNotification::Leaving) - entered, c.seconds, 1.5 / 60.0);
    // The callback belongs to the end of the leaving animation, not to its start.
    EXPECT_EQ(closed, 0);
    stepUntilRemoved(banner);
    // Ten more frames give a second call the chance to show up in the count.
    frame(10);
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(SurveyBannersTest, AnEarlyTapPassesToTheSceneAndTheBackKeyDismissesOnceSettled) {
  BaseScene* scene = runScene();
  auto* banner = show(SurveyNotification::create("1203", "12", "text", countClosed()));
  ASSERT_NE(banner, nullptr);
  // The tap has to come right at the start of Settling, while the banner does not yet take
  // touches.
  stepUntil(banner, BannerNotification::Settling);
  tap(onBanner(scene));
  EXPECT_EQ(touchesBelow, 1) << "within the first 0.2 s the tap reaches the scene";
  EXPECT_EQ(banner->getState(), BannerNotification::Settling);
  stepUntil(banner, BannerNotification::Shown);
  back();
  EXPECT_TRUE(keysBelow.empty()) << "the back key is taken";
  EXPECT_EQ(banner->getState(), BannerNotification::Leaving);
  stepUntilRemoved(banner);
  EXPECT_EQ(closed, 1);
}

}  // namespace
