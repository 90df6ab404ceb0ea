/*
 * Builds the card of a special creature by combining three sources: the creature table for name,
 * description and picture, the game state for the player's name and harvest area, and the area
 * list for that area's name. Everything is gathered in init before the base class sets up the
 * window, and the string-based creator only parses the id.
 */
#include "dialogs/MaikinExtraDialog.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/MorvilDataUtils.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/DialogArgs.h"
#include "dialogs/ShareButtons.h"
#include "morvil_generated.h"
#include "services/AnalyticsUtils.h"

namespace {

constexpr const char* kHeadline1 = "MAIKIN_HEADLINE_1";
constexpr const char* kHeadline2 = "MAIKIN_HEADLINE_2";

}  // namespace

engine::Node* MaikinExtraDialog::createFromStringArgs(StringIterator first, StringIterator end,
                                                      const ResultCallback& callback) {
  if (first == end) return nullptr;
  const auto morvilId = dialogargs::parseId(*first);
  // An id that parses can still give null, since init refuses a creature without an entry.
  return morvilId ? create(*morvilId, callback) : nullptr;
}

bool MaikinExtraDialog::init(unsigned int morvilId, const ResultCallback& callback) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (!entry) return false;
  LocalizeManager* localize = LocalizeManager::getInstance();
  const std::string name = localize->getLocalizedString(entry->name(), "");
  // The description is the entry's twelfth field.
  const std::string description = localize->getLocalizedString(entry->mutationHint(), "");
  const GameState* state = GameState::getInstance();
  // find leaves the saved map untouched. A creature with no recorded area still gets a card, with
  // "" as the area name.
  const auto area = state->zvkHarvestAreas.find(morvilId);
  const std::string areaName = area == state->zvkHarvestAreas.end()
                                   ? ""
                                   : SurveyAreaListData::getInstance()->getSurveyAreaName(area->second, "");

  TextMap texts;
  texts.emplace("null_text_box", TextData{kHeadline1, true, 24, 0, 0, {0.5f, 0.5f}});
  texts.emplace("null_text_box_1", TextData{kHeadline2, true, 24, 0, 0, {0.5f, 0.5f}});
  // The description is already localized text, so it is passed with false, where the two
  // headlines, which are keys, have true.
  texts.emplace("null_text_box_2", TextData{description, false, 32, 0, 0, {0.5f, 0.5f}});
  // The first headline takes one argument and the second two, player name before area name; the
  // translated texts depend on this order.
  const TextArgMap textArgs{{kHeadline1, {name}}, {kHeadline2, {state->getPlayerName(), areaName}}};
  const ImageMap images{{"null_mrv_pos", ImageData{MorvilDataUtils::getMorvilTexturePath(
                                             MorvilDataUtils::LibraryTexture, morvilId, 0, 1)}}};
  // morvilId is captured by value because the callback can run after init has returned.
  const ButtonMap buttons = sharebuttons::shareAndClose(
      *this, [morvilId] { qfglib::AnalyticsUtils::sendMorvilEvent("share_maikin", morvilId); });
  return NewDialog::init(WindowPath, "", "", {}, "", texts, textArgs, images, buttons, {}, callback, false);
}

std::vector<engine::Node*> MaikinExtraDialog::getIgnoreNodesForScreenshot() const {
  return sharebuttons::ignoreNodes(*this);
}
