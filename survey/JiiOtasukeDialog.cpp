/*
 * Runs the help offer from button to reward. show() stops early when the network or the help is
 * not available, else explains once and opens the dialog; its yes answer plays the video, and the
 * video's rewarded callback calls reward(). The model travels through these callbacks as a plain
 * pointer, which nothing here keeps alive.
 */
#include "survey/JiiOtasukeDialog.h"

#include "data/GameState.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "model/GameModel.h"
#include "platform/firebase/Analytics.h"
#include "services/AdManager.h"
#include "services/AppsFlyerUtils.h"
#include "services/RewardedVideoAd.h"
#include "survey/RewardedOffer.h"

#include <string>

namespace {

void openOffer(GameModel& model) { DialogUtils::showAsModal(JiiOtasukeDialog::create(model)); }

}  // namespace

JiiOtasukeDialog::~JiiOtasukeDialog() = default;

void JiiOtasukeDialog::show(GameModel& model) {
  if (!RewardedOffer::requireNetwork()) return;
  GameState* state = GameState::getInstance();
  switch (state->getOtasukeStatus()) {
    case GameState::OtasukeUsedUp:
      MessageDialog::showJiiMessage(UsedUpMessage, {}, nullptr);
      return;
    case GameState::OtasukeWaiting:
      MessageDialog::showJiiMessage(WaitingMessage, {}, nullptr);
      return;
    default:
      break;
  }
  if (!state->isCommonFlagSet(ExplainedFlag)) {
    // Asked for only while the explanation is still due, which gives the ad time to load while it
    // is read. The pointer may be null; the preload is then skipped and the offer still follows.
    if (const auto& video = AdManager::getInstance()->rewarded_video()) video->preloadAd(true);
  }
  GameModel* captured = &model;
  RewardedOffer::explainOnce(ExplainedFlag, ExplanationMessage, [captured] { openOffer(*captured); });
}

void JiiOtasukeDialog::reward(GameModel& model) {
  model.useOtasuke();
  // Read after useOtasuke(), so both events carry the count with this use in it.
  const int count = GameState::getInstance()->getOtasukeCount();
  firebase::analytics::LogEvent("jii_otasuke", "count", count);
  qfglib::AppsFlyerUtils::sendEvent("af_reward_complete",
                                    {{"daily_count", std::to_string(count)}, {"reward_type", "jii_otasuke"}});
}

bool JiiOtasukeDialog::init(GameModel& model) {
  GameModel* captured = &model;
  return RewardedOffer::initOffer(*this, MessageId, [captured] {
    RewardedOffer::playVideo(
        RewardedMessage, [captured] { reward(*captured); }, NotRewardedMessage);
  });
}
