#pragma once
// What the survey screen's rewarded-video offers share: the one-time grandpa explanation before the
// first offer, the yes/no offer window and the video play its yes button starts. Main thread only.

#include "data/CommonFlag.h"
#include "dialogs/NewDialog.h"

#include <functional>
#include <string>

namespace RewardedOffer {

inline constexpr const char* WindowPath = "gr/common/anim/Window/Window_small.bin";
inline constexpr const char* ButtonSetPath = "gr/common/anim/Window/ButtonSet_YesNo.bin";
inline constexpr const char* TextAreaNode = "null_text_area";
inline constexpr const char* NetworkRequiredMessage = "ERROR_NETWORK_REQUIRED";

// The system message "ERROR_NETWORK_REQUIRED" and false when the host reports no network.
bool requireNetwork();

// With the flag set, `open` runs at once. Otherwise the grandpa message `messageId` is shown and,
// when it closes (any button or back), the flag is set and then `open` runs.
void explainOnce(flagtype::CommonFlag flag, const std::string& messageId, const std::function<void()>& open);

// `NewDialog::init` of an offer with its message: yes runs `onYes` when it closes the open offer, both
// buttons return 0 and close.
bool initOffer(NewDialog& dialog, const std::string& messageId, const std::function<void()>& onYes);

// Plays the rewarded video on the modal layer: `onRewarded` runs once the reward message has been
// closed; the no-reward message has no action. False, showing nothing, when the play cannot be made.
bool playVideo(const std::string& rewardKey, const std::function<void()>& onRewarded, const std::string& noRewardKey);

}  // namespace RewardedOffer
