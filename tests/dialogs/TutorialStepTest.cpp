// A tutorial message and the step it leads to: the step waits for the message to close, and runs at
// once when the message cannot be shown.

#include "dialogs/TutorialStep.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TutorialStepTest, TheStepFollowsTheCloseOrRunsAtOnceWhenNothingIsShown) {
  struct Row {
    bool shown;
    int stepsBeforeClose;
  };
  for (const Row row : {Row{true, 0}, Row{false, 1}}) {
    std::function<void(int)> close;
    int steps = 0;
    const bool shown = TutorialStep::run(
        [&](const std::function<void(int)>& onClosed) {
          if (row.shown) close = onClosed;
          return row.shown;
        },
        [&] { ++steps; });
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(steps, row.stepsBeforeClose) << row.shown;
    if (close) close(0);
    EXPECT_EQ(steps, 1) << "exactly once, " << row.shown;
  }
}

}  // namespace
