#pragma once
// A survey scene running on the engine stand-in over the sample pack: a fresh game state, an empty
// event queue, a fixed clock (2023-05-01 12:00 in Tokyo) and seeds, the sound kit and the SDK log.
// Input goes through the GL view; frames are stepped at 60 per second.

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "dialogs/NewDialog.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "platform/os/SeedSource.h"
#include "services/SoundManager.h"
#include "survey/SurveyScene.h"
#include "tests/scenes/SceneBaseFixture.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace surveytest {

class SurveySceneFixture : public testscenes::SceneBaseFixture {
 protected:
  static constexpr int64_t StartSeconds = 1682910000;

  void SetUp() override {
    SceneBaseFixture::SetUp();
    clock_ = std::make_unique<os::ManualClock>(StartSeconds * 1000000);
    os::setClock(clock_.get());
    os::setTimeZone("Asia/Tokyo");
    seeds_ = std::make_unique<os::FixedSeedSource>(7);
    os::setSeedSource(seeds_.get());
    GameState::getInstance()->initialize();
    clearQueue();
    auto& sound = qfglib::SoundManager::getInstance();
    if (!sound.isInitialized()) sound.initialize();
    sound.loadBank("audio/se/se_bank.ckb");
    firebase::FirebaseControl::reset();
    for (SurveyScene::NextScene next : {SurveyScene::Room, SurveyScene::Map, SurveyScene::Title}) {
      factory(next, [] { return static_cast<engine::Scene*>(nullptr); });
    }
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    clearQueue();
    for (SurveyScene::NextScene next : {SurveyScene::Room, SurveyScene::Map, SurveyScene::Title}) factory(next, {});
    firebase::FirebaseControl::reset();
    os::setSeedSource(nullptr);
    os::setClock(nullptr);
    SceneBaseFixture::TearDown();
  }

  static void factory(SurveyScene::NextScene next, BaseScene::SceneFactory f) {
    if (next == SurveyScene::Room) SurveyScene::setRoomFactory(std::move(f));
    if (next == SurveyScene::Map) SurveyScene::setMapFactory(std::move(f));
    if (next == SurveyScene::Title) SurveyScene::setTitleFactory(std::move(f));
  }

  static void clearQueue() {
    EventQueue* queue = EventQueue::getInstance();
    queue->finishEvent();
    queue->removeAllEvents();
  }

  // Runs a new survey scene of the game state's current area; one frame is stepped (the scene is
  // then ready). The weather overlay of a new day is left running.
  SurveyScene* enter() {
    SurveyScene* s = SurveyScene::create();
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    engine::Director::getInstance()->runWithScene(s);
    frame();
    scene = s;
    return s;
  }
  // Frames until the weather overlay has gone (at most 20 s).
  void settle() {
    for (int i = 0; i < 1200 && scene->getState() == SurveyScene::WeatherReportShown; ++i) frame();
    ASSERT_EQ(scene->getState(), SurveyScene::Normal);
  }
  // A scene in Normal with nothing queued.
  static void skipSetUpTutorials() {
    GameState* game = GameState::getInstance();
    for (flagtype::CommonFlag flag : {1, 19, 20, 42, 44, 53}) game->setCommonFlag(flag);
    game->getSurveyAreaStateCreateIfNotExist(game->surveyAreaId)->visits = 1;
  }
  SurveyScene* enterQuiet() {
    skipSetUpTutorials();
    if (!enter()) return nullptr;
    settle();
    clearQueue();
    return scene;
  }

  static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
  static void tapAt(const engine::Vec2& at) {
    view()->touchBegan(0, at);
    view()->touchEnded(0, at);
  }
  static void backKey() {
    view()->keyPressed(engine::KeyCode::KEY_BACK);
    view()->keyReleased(engine::KeyCode::KEY_BACK);
  }
  // Taps the centre of a widget of the scene's table.
  void press(const std::string& key) {
    auto widget = scene->getUiTable().find(key);
    ASSERT_NE(widget, nullptr) << key;
    engine::Node* node = widget->getNode();
    if (engine::Node* icon = widget->getNode()->getNodeByName("icon")) node = icon;
    tapAt(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
  int widgetValue(const std::string& key) const {
    auto widget = scene->getUiTable().find(key);
    return widget ? widget->getValue() : -1;
  }

  // The front-most dialog of the modal layer, or null.
  NewDialog* frontDialog() const {
    engine::Node* layer = scene->getModalLayer();
    const auto& children = layer->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (auto* dialog = dynamic_cast<NewDialog*>(*it)) return dialog;
    }
    return nullptr;
  }
  // Waits for the front dialog to open and closes it; its message id when it is a message.
  std::string closeFrontDialog();

  static std::vector<std::string> queuedNames() {
    std::vector<std::string> names;
    if (const auto* current = EventQueue::getInstance()->getCurrentEvent()) names.push_back("*" + current->name);
    for (const auto& entry : EventQueue::getInstance()->getQueuedEntries()) {
      std::string text = entry.name;
      for (const auto& arg : entry.arguments) text += " " + arg;
      if (!entry.persistent) text += " (once)";
      names.push_back(text);
    }
    return names;
  }

  // The analytics and attribution calls in order, readable.
  static std::vector<std::string> analytics(const std::string& prefix = "");

  os::ManualClock& clock() { return *clock_; }

  SurveyScene* scene = nullptr;

 private:
  std::unique_ptr<os::ManualClock> clock_;
  std::unique_ptr<os::FixedSeedSource> seeds_;
};

}  // namespace surveytest
