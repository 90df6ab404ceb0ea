#pragma once
// The collection book on a running scene base: a sample save with several areas and the ZVK set built
// through the game state, the sound bank for the page sound, swipes through the GL view and widget
// presses in code.

#include "data/GameState.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/firebase/FirebaseControl.h"
#include "services/SoundManager.h"
#include "tests/dialogs/DialogSceneFixture.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace librarytest {

// Harvests in the area (its record made when missing), as the survey screen does.
inline void harvestIn(uint32_t area, uint32_t id, int times = 1) {
  GameState* state = GameState::getInstance();
  state->getSurveyAreaStateCreateIfNotExist(area);
  state->surveyAreaId = area;
  for (int i = 0; i < times; ++i) state->harvest(id);
}
// Areas 1 and 2 with harvests, area 3 visited without any, and one ZVK creature.
inline void buildSampleSave() {
  harvestIn(1, 100, 3);
  harvestIn(1, 200);
  harvestIn(1, 1101, 5);
  harvestIn(1, 1103);
  harvestIn(2, 100);
  harvestIn(2, 1201, 2);
  GameState::getInstance()->getSurveyAreaStateCreateIfNotExist(3);
  harvestIn(1, 9001);
  GameState::getInstance()->surveyAreaId = 1;
}
inline void setFlags(uint32_t id, uint32_t flags) {
  if (MorvilSurveyState* record = GameState::getInstance()->getMorvilSurveyState(id)) record->flags = flags;
}

class LibraryFixture : public dialogtest::DialogSceneFixture {
 protected:
  void SetUp() override {
    DialogSceneFixture::SetUp();
    firebase::FirebaseControl::reset();
    auto& sound = qfglib::SoundManager::getInstance();
    if (!sound.isInitialized()) sound.initialize();
    sound.loadBank("audio/se/se_bank.ckb");
    GameState::getInstance()->initialize();
    scene = runScene();
    audio::AudioKitControl::clearLog();
  }
  void TearDown() override {
    GameState::getInstance()->initialize();
    firebase::FirebaseControl::reset();
    DialogSceneFixture::TearDown();
  }

  static void harvestIn(uint32_t area, uint32_t id, int times = 1) { librarytest::harvestIn(area, id, times); }
  static void buildSampleSave() { librarytest::buildSampleSave(); }
  static void setFlags(uint32_t id, uint32_t flags) { librarytest::setFlags(id, flags); }

  static size_t sounds() { return audio::AudioKitControl::log().count("Sound::play"); }

  // A horizontal swipe of 300 points across the screen's centre (left turns to the next page).
  void swipe(bool left) const {
    const engine::Vec2 from = scene->getScreenPos(SceneScreen::Center);
    const engine::Vec2 to = from + engine::Vec2(left ? -300.0f : 300.0f, 0);
    view()->touchBegan(0, from);
    view()->touchMoved(0, to);
    view()->touchEnded(0, to);
  }
  static bool press(AnimationUiFactory::UiTable& table, const std::string& key) { return pressWidget(table, key); }

 public:
  // Presses a widget in code: touched, then decided.
  static bool pressWidget(AnimationUiFactory::UiTable& table, const std::string& key) {
    auto widget = table.find(key);
    if (!widget) return false;
    widget->touched();
    widget->decided();
    return true;
  }
  // The text of the first label under the anchor, or "-" when there is none.
  static std::string labelText(const engine::Node* anchor);
  // Whether the node plays the named animation of the pack file it was made from.
  static bool plays(const AnimationSpriteNode* node, const std::string& packPath, const std::string& name);

 protected:
  // Frames until the node has left its parent (at most three seconds).
  static void frameUntilGone(engine::Node* node) {
    node->retain();
    for (int i = 0; i < 180 && node->getParent(); ++i) frame();
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
  }
  static AnimationSpriteNode* child(const AnimationSpriteNode* node, const std::string& name) {
    return node ? dynamic_cast<AnimationSpriteNode*>(node->getNodeByName(name)) : nullptr;
  }
  // The modal layer's children of one type, in order.
  template <typename T>
  std::vector<T*> modals() const {
    std::vector<T*> found;
    for (engine::Node* node : scene->getModalLayer()->getChildren()) {
      if (auto* typed = dynamic_cast<T*>(node)) found.push_back(typed);
    }
    return found;
  }

  BaseScene* scene = nullptr;
};

}  // namespace librarytest
