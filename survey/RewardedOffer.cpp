#include "survey/RewardedOffer.h"

#include "data/GameState.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "scenes/PlayRewardedVideo.h"
#include "services/NetworkUtils.h"

namespace RewardedOffer {

bool requireNetwork() {
  if (NetworkUtils::isConnected()) return true;
  MessageDialog::showSystemMessage(NetworkRequiredMessage, {}, nullptr);
  return false;
}

void explainOnce(flagtype::CommonFlag flag, const std::string& messageId, const std::function<void()>& open) {
  if (GameState::getInstance()->isCommonFlagSet(flag)) {
    open();
    return;
  }
  MessageDialog::showJiiMessage(messageId, {}, [flag, open](int) {
    GameState::getInstance()->setCommonFlag(flag);
    open();
  });
}

bool initOffer(NewDialog& dialog, const std::string& messageId, const std::function<void()>& onYes) {
  NewDialog::ButtonMap buttons;
  // Only a yes that closes the offer plays: one pressed while it still enters would leave the offer
  // open behind the video, to be accepted again past the checks made before it opened.
  NewDialog* self = &dialog;
  buttons.emplace("button_yes", NewDialog::ButtonData{[self, onYes] {
                                                        if (self->getState() == NewDialog::Open) onYes();
                                                        return 0;
                                                      },
                                                      true});
  buttons.emplace("button_no", NewDialog::ButtonData{[] { return 0; }, true});
  return dialog.NewDialog::init(
      WindowPath, ButtonSetPath, messageId, {}, TextAreaNode, {}, {}, {}, buttons, {}, [](int) {}, false);
}

bool playVideo(const std::string& rewardKey, const std::function<void()>& onRewarded, const std::string& noRewardKey) {
  return DialogUtils::showAsModal(PlayRewardedVideo::create(rewardKey, onRewarded, noRewardKey, nullptr));
}

}  // namespace RewardedOffer
