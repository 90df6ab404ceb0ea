/*
 * Runs the report offer as a chain of callbacks: show() checks and explains, init() builds the
 * offer, and reward() is handed to the video as its success callback. The report index read in
 * show() travels by value through the whole chain, so no later step asks for the current day
 * again.
 */
#include "survey/SurveyReportDialog.h"

#include "data/GameState.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "services/AppsFlyerUtils.h"
#include "survey/RewardedOffer.h"

SurveyReportDialog::~SurveyReportDialog() = default;

void SurveyReportDialog::show(GameModel* model) {
  if (!RewardedOffer::requireNetwork()) return;
  GameState* state = GameState::getInstance();
  const int32_t index = GameState::getCurrentReportIndex();
  if (state->hasReported() || index < 0) {
    MessageDialog::showMessage(MessageDialog::Close, ReachedMaximumMessage, nullptr);
    return;
  }
  RewardedOffer::explainOnce(ExplainedFlag, ExplanationMessage,
                             [model, index] { DialogUtils::showAsModal(SurveyReportDialog::create(model, index)); });
}

void SurveyReportDialog::reward(int32_t reportIndex) {
  GameState::getInstance()->sendSurveyReport(reportIndex);
  qfglib::AppsFlyerUtils::sendEvent("af_reward_complete", {{"daily_count", "1"}, {"reward_type", "hikyaku_morvil"}});
}

bool SurveyReportDialog::init(GameModel* /*model*/, int32_t reportIndex) {
  // The callbacks capture the index but not the dialog, so they do not need this object to exist
  // when the video ends.
  return RewardedOffer::initOffer(*this, MessageId, [reportIndex] {
    RewardedOffer::playVideo(
        RewardedMessage, [reportIndex] { reward(reportIndex); }, NotRewardedMessage);
  });
}
