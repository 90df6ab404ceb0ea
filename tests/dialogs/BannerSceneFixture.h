#pragma once
// Timed banners on a running scene base: the sound bank loaded for their sound, banners kept past
// their removal, and stepping until a phase.

#include "dialogs/BannerNotification.h"
#include "dialogs/DialogUtils.h"
#include "platform/audio/AudioKitControl.h"
#include "services/SoundManager.h"
#include "tests/dialogs/DialogSceneFixture.h"

#include <vector>

namespace dialogtest {

class BannerSceneFixture : public DialogSceneFixture {
 protected:
  void SetUp() override {
    DialogSceneFixture::SetUp();
    auto& sound = qfglib::SoundManager::getInstance();
    if (!sound.isInitialized()) sound.initialize();
    sound.loadBank("audio/se/se_bank.ckb");
    audio::AudioKitControl::clearLog();
  }
  void TearDown() override {
    for (auto* banner : held) banner->release();
    DialogSceneFixture::TearDown();
  }

  // Keeps the banner past its removal and shows it as a modal; null stays null.
  template <typename Banner>
  Banner* show(Banner* banner) {
    EXPECT_NE(banner, nullptr);
    if (!banner) return nullptr;
    banner->retain();
    held.push_back(banner);
    EXPECT_TRUE(DialogUtils::showAsModal(banner));
    return banner;
  }

  // Steps frames until the banner's state is `state` (at most 10 s); the time it got there.
  double stepUntil(const BannerNotification* banner, int32_t state) {
    for (int i = 0; i < 600 && banner->getState() != state; ++i) frame();
    EXPECT_EQ(banner->getState(), state);
    return now();
  }
  // Steps frames until the banner has left its parent (at most 2 s).
  void stepUntilRemoved(const BannerNotification* banner) {
    for (int i = 0; i < 120 && banner->getParent(); ++i) frame();
    EXPECT_EQ(banner->getParent(), nullptr);
  }

  // The centre of the sample banners' 400 x 100 strip.
  static engine::Vec2 onBanner(const BaseScene* scene) {
    return scene->getScreenPosWithMargin(BaseScene::BottomLeft) + engine::Vec2(200, 50);
  }

  std::vector<BannerNotification*> held;
};

}  // namespace dialogtest
