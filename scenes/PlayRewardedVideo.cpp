/*
 * Plays a rewarded video from loading to the closing message, one step per frame, as a state
 * machine in update. Music is muted at the start and restored when a message is up or the node
 * leaves the stage. A failure in loading or showing goes through fail to showError; a finished
 * video goes to showResult with the rewarded or the unrewarded callback. Done then removes the
 * node.
 */
#include "scenes/PlayRewardedVideo.h"

#include "data/MessageManager.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "scenes/NowLoading.h"
#include "scenes/TouchBlocker.h"
#include "services/AdManager.h"
#include "services/SoundManager.h"

#include <memory>

namespace {

// Fetched afresh on each update and not kept, since the manager's video can change between frames.
RewardedVideoAd* rewardedVideo() { return AdManager::getInstance()->rewarded_video().get(); }

}  // namespace

PlayRewardedVideo::~PlayRewardedVideo() {
  if (overlay) overlay->release();
}

bool PlayRewardedVideo::init(const std::string& rewardMessageKey, const Callback& rewarded,
                             const std::string& noRewardMessageKey, const Callback& notRewarded) {
  const bool ok = Node::init();
  rewardKey = rewardMessageKey;
  onRewarded = rewarded;
  noRewardKey = noRewardMessageKey;
  onNotRewarded = notRewarded;

  NowLoading* busy = NowLoading::create(NowLoading::Standard);
  // The reference is kept only when the overlay was really shown; it lets closeOverlay read the
  // state even after the overlay has removed itself.
  if (busy && DialogUtils::showAsModal(busy)) engine::assignRetained(overlay, busy);

  blockTouchesBelow(this);
  return ok;
}

void PlayRewardedVideo::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void PlayRewardedVideo::onExit() {
  Node::onExit();
  unscheduleUpdate();
  // Covers a node removed before any message appeared, which would otherwise leave the music
  // silent.
  if (musicMuted) restoreMusic();
}

void PlayRewardedVideo::restoreMusic() {
  qfglib::SoundManager::getInstance().setBgmVolume(savedMusicVolume);
  musicMuted = false;
}

std::string PlayRewardedVideo::errorText(int32_t kind, int64_t code) {
  // Kind 1 with code 3 gives "1-3".
  return std::to_string(kind) + "-" + std::to_string(code);
}

void PlayRewardedVideo::update(float /*dt*/) {
  qfglib::SoundManager& sound = qfglib::SoundManager::getInstance();
  RewardedVideoAd* video = rewardedVideo();
  // The ad manager's video may be missing (never set, or replaced and gone): a failure, not a crash.
  if (!video && state >= RequestLoad && state <= Showing) {
    if (state == Showing) closeOverlay();
    fail(state == Showing ? ShowFailed : LoadFailed, 0);
    return;
  }

  switch (state) {
    case Start:
      // The volume must be read before it is set to 0, or there would be nothing to restore.
      savedMusicVolume = sound.getBgmVolume();
      sound.setBgmVolume(0.0f);
      musicMuted = true;
      if (video && video->isReady()) {
        state = Show;
      } else if (video && video->isLoading()) {
        state = Loading;
      } else {
        state = RequestLoad;
      }
      break;
    case RequestLoad:
      errorKind = NoError;
      errorCode = 0;
      video->loadAd();
      state = Loading;
      break;
    case Loading:
      if (video->isLoading()) break;
      if (video->isLoadingAdSucceeded()) {
        state = Show;
      } else {
        fail(LoadFailed, video->getLastErrorCodeForLoadingAd());
      }
      break;
    case Show:
      video->showAd();
      state = Showing;
      break;
    case Showing:
      if (!video->isFinished()) break;
      closeOverlay();
      if (video->isShowingAdSucceeded()) {
        state = Shown;
      } else {
        fail(ShowFailed, video->getLastErrorCodeForShowingAd());
      }
      break;
    case Shown:
      if (video->isRewarded()) {
        showResult(rewardKey, onRewarded);
      } else {
        state = NotRewarded;
      }
      break;
    case WaitingForMessage:
      restoreMusic();
      break;
    case NotRewarded:
      showResult(noRewardKey, onNotRewarded);
      break;
    case Done:
      // After a failed load the overlay is still showing, so it is closed here; on the other paths
      // this does nothing.
      closeOverlay();
      removeFromParent();
      break;
    case Failed:
      showError();
      break;
  }
}

void PlayRewardedVideo::fail(ErrorKind kind, int64_t code) {
  errorKind = kind;
  errorCode = code;
  state = Failed;
}

void PlayRewardedVideo::closeOverlay() {
  // Closing again would replay the overlay's "leave".
  if (overlay && overlay->getState() == NowLoading::Showing) overlay->close();
}

std::function<void(int)> PlayRewardedVideo::closer(const Callback& callback) {
  retain();
  // std::function may copy the callback, so the copies share one reference, released with the last
  // of them. The node therefore outlives its removal from the stage while the dialog can still
  // call back.
  std::shared_ptr<PlayRewardedVideo> self(this, [](PlayRewardedVideo* play) { play->release(); });
  return [self, callback](int) {
    if (callback) callback();
    self->state = Done;
  };
}

void PlayRewardedVideo::showResult(const std::string& key, const Callback& callback) {
  // Set before the dialog opens, so that it cannot overwrite the Done set by the closing callback.
  state = WaitingForMessage;
  if (MessageDialog::showMessage(key, closer(callback))) return;
  // With no dialog to wait for, the music and the caller's callback are dealt with at once.
  restoreMusic();
  if (callback) callback();
  state = Done;
}

void PlayRewardedVideo::showError() {
  state = WaitingForMessage;
  const std::string text = errorText(errorKind, errorCode);
  const std::string specific = std::string(ErrorMessageKey) + "_" + text;
  // A message for this exact error wins, with a key ending in "_1-3" for example; otherwise the
  // general one is used. Both receive the error text as a parameter.
  const std::string key = MessageManager::getInstance()->isMessageAvailable(specific) ? specific : ErrorMessageKey;
  if (MessageDialog::showSystemMessage(key, {text}, closer(nullptr))) return;
  restoreMusic();
  state = Done;
}
