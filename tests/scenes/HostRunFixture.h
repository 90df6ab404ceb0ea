#pragma once
// Runs the game through the desktop host's runner on the sample pack with a fresh writable folder, a
// fixed clock and time zone, and the JVM's host activity stand-in. No request leaves the machine: the
// HTTP client answers only what a test scripts, and fails every other request at once. Each test starts
// with empty SDK and audio logs and a fresh game state saving to its first file, and leaves no ad, banner
// factory or scene behind for the next one.

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/StateFileManager.h"
#include "host/HostRunner.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/engine/Director.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/Node.h"
#include "platform/firebase/FirebaseControl.h"
#include "scenes/NoticeScene.h"
#include "scenes/SceneFactory.h"
#include "services/AdManager.h"
#include "services/BannerAd.h"
#include "tests/support/JvmTest.h"
#include "tests/support/PackPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testscenes {

class HostRunFixture : public testsupport::JvmTest {
 protected:
  // 2023-05-01 12:00 in Tokyo.
  static constexpr int64_t StartClock = 1682910000;

  host::HostOptions options() const {
    host::HostOptions o;
    o.assets = testsupport::packDir();
    o.writable = writablePath();
    o.clock = StartClock;
    o.tz = "Asia/Tokyo";
    o.density = 2.0f;
    return o;
  }

  host::HostRunner& start(const host::HostOptions& o) {
    runner_ = std::make_unique<host::HostRunner>(o);
    EXPECT_TRUE(runner_->start()) << runner_->error();
    return *runner_;
  }
  host::HostRunner& start() { return start(options()); }

  void SetUp() override {
    JvmTest::SetUp();
    leaveNothingInstalled();
    audio::AudioKitControl::clearLog();
    engine::HttpClient::getInstance()->setScriptedAnswers({});
    engine::HttpClient::getInstance()->clearLogs();
  }
  void TearDown() override {
    runner_.reset();
    leaveNothingInstalled();
    engine::HttpClient::getInstance()->clearScriptedAnswers();
    JvmTest::TearDown();
  }

  // First frame with an observation starting with `prefix` (after `from`), or -1.
  int64_t firstFrame(const std::string& prefix, int64_t from = -1) const {
    for (const host::Observation& o : runner_->observations()) {
      if (o.frame > from && o.text.rfind(prefix, 0) == 0) return o.frame;
    }
    return -1;
  }
  size_t count(const std::string& prefix) const { return runner_->observationsStartingWith(prefix).size(); }
  // Index in the observation log of the first text starting with `prefix`, or -1.
  long indexOf(const std::string& prefix) const {
    const auto& log = runner_->observations();
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i].text.rfind(prefix, 0) == 0) return static_cast<long>(i);
    }
    return -1;
  }

  host::HostRunner& runner() { return *runner_; }

  // A tap on the node's position, then one frame.
  static engine::Vec2 centreOf(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  void tapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Vec2 at = centreOf(node);
    runner().tap(at.x, at.y);
    runner().step();
  }

 private:
  // Ads hold their implementations (a test's recording banner among them) beyond the runner.
  static void leaveNothingInstalled() {
    GameState::getInstance()->initialize();
    StateFileManager::getInstance()->stateFileIndex = 0;
    AdManager::getInstance()->reset();
    BannerAd::setImplFactory(nullptr);
    engine::Director::getInstance()->reset();
    firebase::FirebaseControl::reset();
    // Back to the device's language, with the code an earlier test's device gave dropped.
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Ja);
    LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Device);
  }

  std::unique_ptr<host::HostRunner> runner_;
};

// The same with `Title` as the scene the notice moves on to.
template <class Title>
class HostRunWithTitleFixture : public HostRunFixture {
 protected:
  void SetUp() override {
    HostRunFixture::SetUp();
    NoticeScene::setTitleFactory(createSceneOf<Title>);
  }
  void TearDown() override {
    NoticeScene::setTitleFactory(nullptr);
    HostRunFixture::TearDown();
  }
};

}  // namespace testscenes
