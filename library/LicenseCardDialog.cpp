/*
 * Fills the licence card from the game state and keeps part of it current while it is open. The
 * rank, its title and the counts are read once in init, whereas the favourite creature and the
 * player name are compared or written again every frame. That polling is how changes made through
 * the card's own buttons reach it, since neither button waits for a result. The base dialog has to
 * be initialised first, because the later steps look for their nodes inside its window.
 */
#include "library/LicenseCardDialog.h"

#include "data/DrRankData.h"
#include "data/GameState.h"
#include "data/MorvilDataUtils.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "library/LibraryEntry.h"
#include "library/LibraryUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "scenes/BaseScene.h"
#include "scenes/InputNameDialog.h"
#include "services/AnalyticsUtils.h"
#include "services/NameHash.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"
#include "toolkit/ShareUtils.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace {

constexpr uint32_t kDigitZeroCell = 0x9efb37f2;  // "license/num_0"

}  // namespace

LicenseCardDialog* LicenseCardDialog::create(ResultCallback onResult) {
  auto* card = new (std::nothrow) LicenseCardDialog();
  if (!card) return nullptr;
  if (!card->init(std::move(onResult))) {
    delete card;
    return nullptr;
  }
  card->autorelease();
  return card;
}

LicenseCardDialog::~LicenseCardDialog() = default;

// Ranks are taken to start at 1. The star cycles through ten names within each shield: rank 23
// gives 22 % 10 = 2, which is three.
std::string LicenseCardDialog::getStarAnimationNameByDrRank(uint32_t rank) {
  static const std::array<const char*, 10> names{"one", "two",   "three", "four", "five",
                                                 "six", "seven", "eight", "nine", "ten"};
  return names[std::min<uint32_t>((rank - 1) % 10, 9)];
}

// The shield changes every ten ranks: rank 23 gives 22 / 10 = 2, which is level_003. Ranks above
// 100 stay on level_010 through the cap.
std::string LicenseCardDialog::getShieldAnimationNameByDrRank(uint32_t rank) {
  static const std::array<const char*, 10> names{"level_001", "level_002", "level_003", "level_004", "level_005",
                                                 "level_006", "level_007", "level_008", "level_009", "level_010"};
  return names[std::min<uint32_t>((rank - 1) / 10, 9)];
}

// The remainder keeps the name within num_0 to num_9 whatever number is passed.
uint32_t LicenseCardDialog::digitCellId(uint32_t digit) {
  return qfglib::nameHash("license/num_" + std::to_string(digit % 10));
}

bool LicenseCardDialog::init(ResultCallback onResult) {
  const GameState* game = GameState::getInstance();
  const uint32_t rank = game->drRank;
  auto text = [](std::string value) { return TextData{std::move(value), false, 26, 1, 1, {0.5f, 0.5f}}; };
  TextMap texts;
  // The keys are the names of anchor nodes in the window file, so a key has to change together
  // with the node it names.
  texts.emplace("null_status", text(DrRankData::getInstance()->getRankTitle(rank)));
  texts.emplace("null_discovery", text(std::to_string(game->getNumberOfFoundMorvils())));
  texts.emplace("null_harvest", text(std::to_string(game->getNumberOfHarvestsAll())));
  texts.emplace("null_mrv_point", text(std::to_string(game->drPoint)));
  texts.emplace("null_trophy", text(std::to_string(game->getNumberOfTrophies())));
  texts.emplace("null_medal", text(std::to_string(game->getNumberOfMedals())));
  ButtonMap buttons;
  buttons.emplace("button_name", ButtonData{[this] { return onNameButton(); }, false});
  buttons.emplace("button_mrv_change", ButtonData{[this] { return onFavoriteButton(); }, false});
  buttons.emplace("button_share", ButtonData{[this] { return onShareButton(); }, false});
  AnimMap anims;
  anims.emplace("rank_star", AnimData{getStarAnimationNameByDrRank(rank)});
  anims.emplace("Shield", AnimData{getShieldAnimationNameByDrRank(rank)});
  if (!NewDialog::init(WindowPath, "", "", {}, "", texts, {}, {}, buttons, anims, std::move(onResult), false)) {
    return false;
  }
  // Called here as well as in update so that the picture is already in place before the first
  // frame.
  followFavoriteMorvil();
  setRankDigits(rank);
  setupCloseButton();
  return true;
}

void LicenseCardDialog::setRankDigits(uint32_t rank) {
  auto* number = window ? dynamic_cast<AnimationSpriteNode*>(window->getNodeByNameRecursive("rank_num")) : nullptr;
  if (!number) return;
  // The layouts table below is indexed by digit count and ends at three, so MaxRank must not
  // exceed 999.
  const uint32_t shown = std::min(rank, MaxRank);
  uint32_t digits = 0;
  // Rank 0 counts as no digits. It gets the one_digit layout and the loop below leaves its cell
  // alone.
  for (uint32_t rest = shown; rest > 0; rest /= 10) ++digits;
  static const char* const layouts[] = {"one_digit", "one_digit", "two_digits", "three_digits"};
  number->setAnimation(layouts[digits]);
  uint32_t rest = shown;
  // Node 0 holds the units and higher names the higher places. Rank 47 uses two_digits, with 7
  // going to node 0 and 4 to node 1.
  for (uint32_t j = 0; j < digits; ++j, rest /= 10) {
    if (auto* digit = dynamic_cast<AnimationSpriteNode*>(number->getNodeByName(std::to_string(j)))) {
      digit->remapCell(kDigitZeroCell, digitCellId(rest % 10));
    }
  }
}

void LicenseCardDialog::setFavoriteMorvil(uint32_t morvilId, uint32_t areaId) {
  engine::Node* anchor = window ? window->getNodeByNameRecursive("null_mrv_pos") : nullptr;
  if (!anchor) return;
  // The old picture goes first, so a favourite without a texture leaves the place empty instead of
  // showing the previous one.
  anchor->removeChildByTag(FavoriteTag);
  const std::string path = MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::LibraryTexture, morvilId, areaId, 1);
  if (path.empty()) return;
  if (engine::Sprite* sprite = engine::Sprite::create(path)) {
    anchor->addChild(sprite, anchor->getLocalZOrder(), FavoriteTag);
  }
}

void LicenseCardDialog::updatePlayerName() {
  engine::Node* anchor = window ? window->getNodeByNameRecursive("null_playername") : nullptr;
  engine::Node* parent = anchor ? anchor->getParent() : nullptr;
  if (!parent) return;
  // Runs every frame, so the label is found again by its tag and created only once. It hangs on
  // the anchor's parent, which is why the anchor's position is copied to it.
  auto* label = dynamic_cast<engine::Label*>(parent->getChildByTag(NameTag));
  if (!label) {
    label = LabelUtils::createLabel("", 26, engine::Vec2(0.5f, 0.5f), engine::Color4B::BLACK);
    if (!label) return;
    label->setPosition(anchor->getPosition());
    parent->addChild(label, NameZOrder, NameTag);
  }
  label->setString(GameState::getInstance()->getPlayerName());
}

// The box is a child of the dialog and not of the window, so the close button is not part of the
// node that is shared as a picture.
void LicenseCardDialog::setupCloseButton() {
  LayoutBox* box = libraryutils::addLayoutBox(this, libraryutils::runningBaseScene());
  libraryutils::addCloseButton(uiTable, "", box, [this]() { closeDialog(); });
}

std::vector<engine::Node*> LicenseCardDialog::getIgnoreNodesForScreenshot() const {
  std::vector<engine::Node*> nodes;
  if (!window) return nodes;
  // These names have to match the button keys in init. A node that is not found is skipped.
  for (const char* name : {"button_share", "button_mrv_change", "button_name"}) {
    if (engine::Node* node = window->getNodeByNameRecursive(name)) nodes.push_back(node);
  }
  return nodes;
}

void LicenseCardDialog::followFavoriteMorvil() {
  const MorvilParam favourite = GameState::getInstance()->favoriteMorvil;
  // Comparing with what is shown avoids rebuilding the sprite every frame. Both ids count, because
  // the texture path depends on the area as well as the creature.
  if (favourite.morvilId == shownFavoriteMorvilId && favourite.surveyAreaId == shownFavoriteAreaId) return;
  setFavoriteMorvil(favourite.morvilId, favourite.surveyAreaId);
  // Recorded even if no picture could be made, so a missing texture is not looked for again on
  // every frame.
  shownFavoriteMorvilId = favourite.morvilId;
  shownFavoriteAreaId = favourite.surveyAreaId;
}

void LicenseCardDialog::update(float dt) {
  followFavoriteMorvil();
  updatePlayerName();
  NewDialog::update(dt);
}

void LicenseCardDialog::entered() {
  if (GameState::getInstance()->isCommonFlagSet(ExplainedFlag)) return;
  MessageDialog::showSystemMessage("TUTORIAL_LICENSE", {},
                                   [](int) { GameState::getInstance()->setCommonFlag(ExplainedFlag); });
}

// Opens the book on the running scene and does nothing without one. No result comes back here;
// followFavoriteMorvil notices when the favourite in the game state changes.
void LicenseCardDialog::doSetFavoriteMorvilTask() {
  if (BaseScene* scene = libraryutils::runningBaseScene())
    libraryentry::openCollectionBook(*scene, MorvilDataUtils::Favorite);
}

int LicenseCardDialog::onNameButton() {
  // The result callback is empty because updatePlayerName reads the name again every frame.
  DialogUtils::showAsModal(InputNameDialog::create(InputNameDialog::Rename, ResultCallback()));
  return 0;
}

int LicenseCardDialog::onFavoriteButton() {
  doSetFavoriteMorvilTask();
  return 0;
}

int LicenseCardDialog::onShareButton() {
  const MorvilParam favourite = GameState::getInstance()->favoriteMorvil;
  // Sent before the sharing starts, so the event counts presses of the button and not completed
  // shares.
  qfglib::AnalyticsUtils::sendShareLicenseEvent(favourite.morvilId, favourite.surveyAreaId);
  ShareUtils::shareNode(window, getIgnoreNodesForScreenshot());
  return 0;
}
