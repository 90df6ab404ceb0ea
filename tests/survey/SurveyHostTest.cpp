// The desktop host's start-up script played through the title into the survey scene and back.
#include "tests/scenes/HostRunFixture.h"

#include "host/InputScript.h"
#include "scenes/TitleScene.h"
#include "survey/SurveyScene.h"
#include "survey/SurveyWiring.h"

#include <gtest/gtest.h>

#include "data/GameState.h"

#include <string>
#include <vector>

namespace {

class SurveyHostTest : public testscenes::HostRunFixture {
 protected:
  void SetUp() override {
    HostRunFixture::SetUp();
    installSurveyScenes();
  }
  // The factories are static and outlive the fixture, so they are cleared here, before the base is
  // taken down; a later test must not build scenes through them.
  void TearDown() override {
    TitleScene::setSurveySceneFactory(nullptr);
    SurveyScene::setTitleFactory(nullptr);
    HostRunFixture::TearDown();
  }
};

TEST_F(SurveyHostTest, StartupScriptPlaysTheSurveyScene) {
  // The path is built from the source directory, so the working directory does not matter. A
  // script that cannot be loaded shows as a non-empty error.
  auto loaded = host::loadInputScript(std::string(GLIMMER_SOURCE_DIR) + "/host/scripts/startup.script");
  ASSERT_EQ(loaded.error, "");
  host::HostOptions o = options();
  // Density and seed are fixed so that each run goes the same way.
  o.density = 2.625f;
  o.seed = 1;
  host::HostRunner& runner = start(o);
  runner.setScript(loaded.script);
  // The argument is 60 * 42 = 2520, and the script must reach its last milestone within it.
  runner.run(60 * 42);
  // In order: the overlay and its save, the first-run chain with the name, feeding, three harvests
  // (a tap, then a swipe over two), and the way out to the room.
  const std::vector<std::string> milestones = {"scene-enter SurveyScene",
                                               "modal shown WeatherReport",
                                               "save ",
                                               "modal gone WeatherReport",
                                               "modal shown MessageDialog SA_FIRST_MES_0001",
                                               "queue start InitialTutorial",
                                               "modal shown InputNameDialog",
                                               "modal shown MessageDialog TUTORIAL_INIT_3",
                                               "modal shown MessageDialog TUTORIAL_KAPPA",
                                               "firebase analytics::LogEvent(name=\"food\", time=0.25)",
                                               "modal shown MessageDialog TUTORIAL_HUREAI",
                                               "firebase analytics::LogEvent(name=\"first_morvil\")",
                                               "firebase analytics::LogEvent(name=\"harvest_normal\")",
                                               "modal shown MessageDialog TUTORIAL_HARVEST",
                                               "modal shown SurveyNotification",
                                               "firebase analytics::LogEvent(name=\"harvest_normal\")",
                                               "firebase analytics::LogEvent(name=\"harvest_normal\")",
                                               "fade-start SurveyScene -> RoomScene",
                                               "scene-enter RoomScene"};
  // Index of the last matched line. Starting at -1 makes the first search begin at 0.
  long at = -1;
  for (const std::string& milestone : milestones) {
    const auto& log = runner.observations();
    long found = -1;
    // The search resumes after the previous match and stops at the first hit. Lines between
    // milestones are ignored, while the repeated "harvest_normal" entries each need a log line of
    // their own.
    for (size_t i = static_cast<size_t>(at + 1); i < log.size() && found < 0; ++i) {
      // With position 0, rfind tests for a prefix only, so "save " matches whatever follows it.
      if (log[i].text.rfind(milestone, 0) == 0) found = static_cast<long>(i);
    }
    ASSERT_GE(found, 0) << milestone << " after line " << at;
    at = found;
  }
  // The name is entered by the script in the InputNameDialog step.
  EXPECT_EQ(GameState::getInstance()->getPlayerName(), "Mika");
  EXPECT_GE(count("audio Sound::play"), 1u);
}

}  // namespace
