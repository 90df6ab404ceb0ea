/*
 * Builds the award window for a medal or a trophy from one shared layout. The type selects a
 * TypeInfo, which supplies the picture, the text and the share event, and init fills the window's
 * nodes from it. Both show and the string-based creator end in create; only show also puts the
 * dialog on screen.
 */
#include "dialogs/AwardDialog.h"

#include "data/GameState.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/DialogArgs.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/ShareButtons.h"
#include "services/AnalyticsUtils.h"

#include <cstdio>

namespace {

struct TypeInfo {
  const char* pictureWord;
  const char* textKey;
  const char* shareEvent;
};

// Anything but Medal gets the trophy's entry. The entries are static, so the returned reference
// stays valid.
const TypeInfo& infoOf(AwardDialog::Type type) {
  static const TypeInfo medal{"medal", "AWARD_MEDAL_TEXT", "share_medal"};
  static const TypeInfo trophy{"trophy", "AWARD_TROPHY_TEXT", "share_trophy"};
  return type == AwardDialog::Medal ? medal : trophy;
}

constexpr const char* kPlayerNameKey = "AWARD_PLAYER_NAME";

}  // namespace

bool AwardDialog::show(Type type, unsigned int areaId, const ResultCallback& callback) {
  AwardDialog* dialog = create(type, areaId, callback);
  return dialog && DialogUtils::showAsModal(dialog);
}

engine::Node* AwardDialog::createFromStringArgs(StringIterator first, StringIterator end,
                                                const ResultCallback& callback) {
  // Both strings must be present before first[1] is read.
  if (end - first < 2) return nullptr;
  const auto areaId = dialogargs::parseId(first[1]);
  if (!areaId) return nullptr;
  return create(first[0] == "Medal" ? Medal : Trophy, *areaId, callback);
}

std::string AwardDialog::getAwardImagePath(Type type, unsigned int areaId) {
  // The id is padded to four digits but never cut: medal and 12 give "medal_0012_X.webp". Even a
  // ten-digit id fits the buffer.
  char path[96];
  std::snprintf(path, sizeof path, "gr/common/img/award/%s_%04u_X.webp", infoOf(type).pictureWord, areaId);
  return path;
}

bool AwardDialog::init(Type type, unsigned int areaId, const ResultCallback& callback) {
  const TypeInfo& info = infoOf(type);
  const std::string playerName = GameState::getInstance()->getPlayerName();
  const std::string areaName = SurveyAreaListData::getInstance()->getSurveyAreaName(areaId, "");

  TextMap texts;
  texts.emplace("null_player_name", TextData{kPlayerNameKey, true, 24, 1, 1, {0.5f, 0.5f}});
  texts.emplace("null_text_box", TextData{info.textKey, true, 24, 1, 1, {0.5f, 0.5f}});
  // Arguments are filed under the same text keys as the entries above, so a key changed in one
  // place must change in the other.
  const TextArgMap textArgs{{kPlayerNameKey, {playerName}}, {info.textKey, {areaName}}};
  const ImageMap images{{"null_item_pos", ImageData{getAwardImagePath(type, areaId)}}};
  // The lambda holds its own copies of the event name and area id, because it can run after init
  // has returned.
  const ButtonMap buttons = sharebuttons::shareAndClose(*this, [event = std::string(info.shareEvent), areaId] {
    qfglib::AnalyticsUtils::sendSurveyAreaEvent(event, areaId);
  });
  return NewDialog::init(WindowPath, "", "", {}, "", texts, textArgs, images, buttons, {}, callback, false);
}

std::vector<engine::Node*> AwardDialog::getIgnoreNodesForScreenshot() const { return sharebuttons::ignoreNodes(*this); }
