#pragma once
// The courier report of the survey screen: once per game day, a rewarded video pays 10 Dr points.
// show() is the whole entry behind the report button: it checks the network and whether today's
// report is still open, explains the report once, then opens the yes/no offer. The game day is fixed
// when the offer opens, so a reward that arrives after the next day began pays the day it was offered
// on. Main thread only.

#include "data/CommonFlag.h"
#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>

class GameModel;

class SurveyReportDialog : public NewDialog, public create_func<SurveyReportDialog> {
 public:
  using create_func<SurveyReportDialog>::create;

  static constexpr flagtype::CommonFlag ExplainedFlag = 45;
  static constexpr const char* MessageId = "HIKYAKU";
  static constexpr const char* ExplanationMessage = "TUTORIAL_HIKYAKU_JII_2";
  static constexpr const char* ReachedMaximumMessage = "HIKYAKU_REACHED_MAXIMUM";
  static constexpr const char* RewardedMessage = "HIKYAKU_REWARDED";
  static constexpr const char* NotRewardedMessage = "HIKYAKU_NOT_REWARDED";

  // Offline: "ERROR_NETWORK_REQUIRED". Today reported or outside the report days:
  // "HIKYAKU_REACHED_MAXIMUM". Otherwise the offer for today, after the explanation
  // "TUTORIAL_HIKYAKU_JII_2" the first time (flag 45 is set when it closes). The model is carried only.
  static void show(GameModel* model);
  // The report paid by the video: the day's report (10 Dr points, its bit, "dr_point"), then
  // "af_reward_complete" {"daily_count": "1", "reward_type": "hikyaku_morvil"}.
  static void reward(int32_t reportIndex);

  SurveyReportDialog() = default;
  ~SurveyReportDialog() override;

  // The offer for that game-day index: yes plays the video, no closes; both return 0.
  virtual bool init(GameModel* model, int32_t reportIndex);
};
