// The favourite-creature and room-figure confirmations: "yes" writes one record of the game state,
// "no" and the back key write nothing, and the result is 0 either way.

#include "data/GameState.h"
#include "data/MessageManager.h"
#include "dialogs/ChangeFavoriteMorvilDialog.h"
#include "dialogs/ChangeFigureDialog.h"
#include "dialogs/DialogUtils.h"
#include "tests/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testdialogs::DialogFixture;

// Puts both confirmation dialogs through the same tests by means of a table, so that each rule is
// checked for the favourite and for the figure. A `Choice` holds the factory, the message id and
// two member pointers into `GameState`: the record the dialog may write and the one it must leave
// alone. Each round presets the records, opens a dialog, answers it, waits until it has gone and
// then compares. The game state is a shared singleton, so it is initialized before and after each
// test.
struct Choice {
  std::string name;
  std::function<NewDialog*(uint32_t, uint32_t, const NewDialog::ResultCallback&)> create;
  std::string message;
  MorvilParam GameState::*written;
  MorvilParam GameState::*untouched;
};

// The two rows name the same pair of records in opposite order, so a dialog that wrote the other
// one's record would fail in either row.
const Choice kChoices[] = {
    {"favourite",
     [](uint32_t id, uint32_t area, const NewDialog::ResultCallback& cb) {
       return ChangeFavoriteMorvilDialog::create(id, area, cb);
     },
     "CHANGE_FAVORITE", &GameState::favoriteMorvil, &GameState::figureMorvil},
    {"figure",
     [](uint32_t id, uint32_t area, const NewDialog::ResultCallback& cb) {
       return ChangeFigureDialog::create(id, area, cb);
     },
     "CHANGE_FIGURE", &GameState::figureMorvil, &GameState::favoriteMorvil},
};

class ChangeMorvilDialogsTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GameState::getInstance()->initialize();
  }
  void TearDown() override {
    GameState::getInstance()->initialize();
    DialogFixture::TearDown();
  }

  // Shows the dialog and steps until it is open.
  NewDialog* open(const Choice& choice, uint32_t id, uint32_t area) {
    NewDialog* dialog = choice.create(id, area, recorder());
    EXPECT_NE(dialog, nullptr) << choice.name;
    if (!dialog) return nullptr;
    EXPECT_TRUE(DialogUtils::showAsModal(dialog));
    // Buttons have no effect while the dialog enters, so callers get it back only once it can be
    // answered.
    frameUntilOpen(dialog);
    return dialog;
  }
};

TEST_F(ChangeMorvilDialogsTest, YesStoresThePairInItsOwnRecordOnly) {
  GameState* state = GameState::getInstance();
  for (const auto& choice : kChoices) {
    results.clear();
    // The record starts with the same creature id but area 1, so only a real write can turn it
    // into {203, 4}.
    state->*choice.written = MorvilParam{203, 1};
    state->*choice.untouched = MorvilParam{100, 2};
    NewDialog* dialog = open(choice, 203, 4);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getPages().size(), 1u);
    EXPECT_EQ(dialog->getPages()[0].text, MessageManager::getInstance()->getMessage(choice.message).at(0).text);
    EXPECT_EQ(dialog->getUiTable().find("button_close"), nullptr) << "the yes/no set";
    tapNode(dialog, "button_yes");
    frameUntilGone(dialog);
    EXPECT_EQ(state->*choice.written, (MorvilParam{203, 4})) << choice.name;
    EXPECT_EQ(state->*choice.untouched, (MorvilParam{100, 2})) << choice.name;
    EXPECT_EQ(results, std::vector<int>{0}) << choice.name;

    // The same creature again: the same pair once more.
    dialog = open(choice, 203, 4);
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog, "button_yes");
    frameUntilGone(dialog);
    EXPECT_EQ(state->*choice.written, (MorvilParam{203, 4})) << choice.name;
    EXPECT_EQ(results, (std::vector<int>{0, 0})) << choice.name;
  }
}

TEST_F(ChangeMorvilDialogsTest, NoAndBackChangeNothing) {
  GameState* state = GameState::getInstance();
  for (const auto& choice : kChoices) {
    // Two dialogs times two ways of refusing make four rounds, each with fresh presets.
    for (const bool useBackKey : {false, true}) {
      results.clear();
      state->favoriteMorvil = MorvilParam{100, 1};
      state->figureMorvil = MorvilParam{200, 2};
      NewDialog* dialog = open(choice, 203, 4);
      ASSERT_NE(dialog, nullptr);
      if (useBackKey) {
        backKey();
      } else {
        tapNode(dialog, "button_no");
      }
      frameUntilGone(dialog);
      // Both records are compared here, as a refusal may touch neither of them.
      EXPECT_EQ(state->favoriteMorvil, (MorvilParam{100, 1})) << choice.name << " back " << useBackKey;
      EXPECT_EQ(state->figureMorvil, (MorvilParam{200, 2})) << choice.name << " back " << useBackKey;
      EXPECT_EQ(results, std::vector<int>{0}) << choice.name << " back " << useBackKey;
    }
  }
  // These are never cleared in the loop, so they cover all four rounds: no key or tap got through
  // to the scene.
  EXPECT_TRUE(keysBelow.empty());
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(ChangeMorvilDialogsTest, YesWhileEnteringThenNoStoresNothing) {
  GameState* state = GameState::getInstance();
  for (const auto& choice : kChoices) {
    state->*choice.written = MorvilParam{100, 1};
    NewDialog* dialog = choice.create(203, 4, recorder());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(DialogUtils::showAsModal(dialog));
    // Six frames are too few for the enter animation to end; the assert on the state guards that
    // assumption.
    frame(6);
    ASSERT_EQ(dialog->getState(), NewDialog::Entering);
    tapNode(dialog, "button_yes");
    EXPECT_EQ(state->*choice.written, (MorvilParam{100, 1})) << choice.name;
    frameUntilOpen(dialog);
    tapNode(dialog, "button_no");
    frameUntilGone(dialog);
    // Looks again after closing, in case the early "yes" had been kept and carried out later.
    EXPECT_EQ(state->*choice.written, (MorvilParam{100, 1})) << choice.name << ": the dialog closed with no";
  }
}

}  // namespace
