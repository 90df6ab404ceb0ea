#pragma once
// The grandpa's help offer of the survey screen: after a rewarded video every creature of the area
// grows at once. show() is the whole entry behind the grandpa button: it checks the network and the
// help's availability (wait and daily maximum), explains the help once, then opens the yes/no offer.
// The model must outlive the offer and the video play it starts (the survey scene owns all three).
// Main thread only.

#include "data/CommonFlag.h"
#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

class GameModel;

class JiiOtasukeDialog : public NewDialog, public create_func<JiiOtasukeDialog> {
 public:
  using create_func<JiiOtasukeDialog>::create;

  static constexpr flagtype::CommonFlag ExplainedFlag = 21;
  static constexpr const char* MessageId = "JII_OTASUKE_EX";
  static constexpr const char* ExplanationMessage = "TUTORIAL_OTASUKE";
  static constexpr const char* UsedUpMessage = "JII_REACHED_MAXIMUM";
  static constexpr const char* WaitingMessage = "JII_NOT_CHARGED";
  static constexpr const char* RewardedMessage = "JII_REWARDED";
  static constexpr const char* NotRewardedMessage = "JII_NOT_REWARDED";

  // Offline: "ERROR_NETWORK_REQUIRED". Daily maximum or still waiting: a grandpa message. Otherwise the
  // offer, after the explanation "TUTORIAL_OTASUKE" the first time (flag 21 is set when it closes; an
  // ad is preloaded before it).
  static void show(GameModel& model);
  // The help paid by the video: the model's grow-all and use count, then "jii_otasuke" {"count"} and
  // "af_reward_complete" {"daily_count", "reward_type": "jii_otasuke"} with the day's use count.
  static void reward(GameModel& model);

  JiiOtasukeDialog() = default;
  ~JiiOtasukeDialog() override;

  // The offer: yes plays the video, no closes; both return 0.
  virtual bool init(GameModel& model);
};
