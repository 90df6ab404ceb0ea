#pragma once
// One play of the ad manager's rewarded video, shown modally by the calling screen: the music is muted,
// an ad is loaded when none is ready and then shown; a message tells the player whether the reward was
// earned or what failed; then the music is restored, the caller's callback runs (reward or no reward;
// never after a failure) and the node removes itself. A play that leaves the stage early restores the
// music too. Nothing below the node receives touches meanwhile.
// The ad's state is polled once per frame; at most one state step is taken per frame. Main thread.

#include "platform/engine/Node.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <functional>
#include <string>

class NowLoading;
class RewardedVideoAd;

class PlayRewardedVideo : public engine::Node, public create_func<PlayRewardedVideo> {
 public:
  using create_func<PlayRewardedVideo>::create;
  using Callback = std::function<void()>;

  enum State : int32_t {
    Start = 1,
    RequestLoad = 2,
    Loading = 3,
    Show = 4,
    Showing = 5,
    Shown = 6,
    WaitingForMessage = 7,
    NotRewarded = 8,
    Done = 9,
    Failed = 10,
  };
  enum ErrorKind : int32_t { NoError = 0, LoadFailed = 3, ShowFailed = 4 };

  // The message shown after a failure; "<key>_<kind>-<code>" is used instead when the table has it.
  static constexpr const char* ErrorMessageKey = "ERROR_REWARDED_VIDEO";

  PlayRewardedVideo() = default;
  ~PlayRewardedVideo() override;

  // Stores the message keys and callbacks (either callback may be empty), shows the busy overlay modally
  // (left out when that fails) and stops touches from reaching anything below this node. The caller then
  // shows the node itself modally.
  bool init(const std::string& rewardKey, const Callback& onRewarded, const std::string& noRewardKey,
            const Callback& onNotRewarded);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  void setNextState(State next) { state = next; }
  State getState() const { return state; }
  ErrorKind getErrorKind() const { return errorKind; }
  int64_t getErrorCode() const { return errorCode; }
  // Null when the overlay could not be shown.
  NowLoading* getOverlay() const { return overlay; }

  // "<kind>-<code>" in decimal, as the error message shows it.
  static std::string errorText(int32_t kind, int64_t code);

 private:
  using engine::Node::init;

  void fail(ErrorKind kind, int64_t code);
  void closeOverlay();
  // Shows a message whose closing runs `callback` (when set) and ends the play; when the message cannot
  // be shown, the same happens at once so the play never waits for a message that is not there.
  void showResult(const std::string& key, const Callback& callback);
  void showError();
  // A callback for the message that keeps this node alive until the message is gone.
  std::function<void(int)> closer(const Callback& callback);
  void restoreMusic();

  State state = Start;
  std::string rewardKey;
  Callback onRewarded;
  std::string noRewardKey;
  Callback onNotRewarded;
  NowLoading* overlay = nullptr;  // retained
  float savedMusicVolume = 0.0f;
  bool musicMuted = false;  // by this play, not yet restored
  ErrorKind errorKind = NoError;
  int64_t errorCode = 0;
};
