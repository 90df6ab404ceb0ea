#pragma once
// A one-time tutorial message followed by the step it leads to. The step runs when the message closes,
// or at once when the message cannot be shown, so a missing message never holds the game up.

#include <functional>

class TutorialStep {
 public:
  using Continuation = std::function<void()>;
  // Shows a message with the given close callback; true when it is on screen.
  using Show = std::function<bool(const std::function<void(int)>& onClosed)>;

  // True when the message was shown (`next` then runs on its close, once).
  static bool run(const Show& show, const Continuation& next);
  // The system message `messageId` without arguments, then `next`.
  static bool runSystemMessage(const char* messageId, const Continuation& next);
};
