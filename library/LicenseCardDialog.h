#pragma once
// The player's licence card: rank title, star, shield and digits, the counts of found kinds, harvests,
// trophies and medals, the Dr points, the player name and the favourite creature's picture. Its buttons
// rename the player, choose the favourite through the collection book and share a picture of the card.
// The name and the favourite follow the game state every frame. Main thread only.

#include "dialogs/NewDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class LicenseCardDialog : public NewDialog {
 public:
  static constexpr const char* WindowPath = "gr/room/anim/License/Ui_license.bin";
  static constexpr uint32_t MaxRank = 999;
  static constexpr int FavoriteTag = 1234;
  static constexpr int NameTag = 2234;
  static constexpr int NameZOrder = 100;
  // Common flag: the card's explanation was closed once.
  static constexpr uint32_t ExplainedFlag = 14;

  // Null when the window cannot be made. The room adds it to its modal layer.
  static LicenseCardDialog* create(ResultCallback onResult);
  ~LicenseCardDialog() override;
  virtual bool init(ResultCallback onResult);
  void update(float dt) override;
  void entered() override;

  static std::string getStarAnimationNameByDrRank(uint32_t rank);
  static std::string getShieldAnimationNameByDrRank(uint32_t rank);
  // The exported cell of "license/num_" followed by the digit.
  static uint32_t digitCellId(uint32_t digit);
  // The collection book with the favourite filter, or "CAN_NOT_SET_FAVORITE" when no creature qualifies.
  static void doSetFavoriteMorvilTask();

  void setRankDigits(uint32_t rank);
  void setFavoriteMorvil(uint32_t morvilId, uint32_t areaId);
  void updatePlayerName();
  void setupCloseButton();
  // "button_share", "button_mrv_change" and "button_name", those found.
  std::vector<engine::Node*> getIgnoreNodesForScreenshot() const;

 private:
  LicenseCardDialog() = default;
  // Redraws the favourite when the game state's pair differs from the one shown.
  void followFavoriteMorvil();
  int onNameButton();
  int onFavoriteButton();
  int onShareButton();

  uint32_t shownFavoriteMorvilId = 0;
  uint32_t shownFavoriteAreaId = 0;
};
