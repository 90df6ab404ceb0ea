// The survey scene's controls: the UI events and their dispatcher, feeding and the food time,
// replanting mode, the badges and the grandpa-help, courier-report and progress buttons.
#include "survey/SurveyScene.h"

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/ZvkSurveyAreaId.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/KeyMorvilDialog.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Value.h"
#include "platform/firebase/Analytics.h"
#include "services/AnalyticsUtils.h"
#include "services/NameHash.h"
#include "survey/JiiOtasukeDialog.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyProgressDialog.h"
#include "survey/SurveyReportDialog.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/ShareUtils.h"

namespace {

// Built on first use and empty until setCollectionBookOpener fills it, so dispatchUiEvent tests it
// before calling. It is one opener shared by all scenes, not one per scene.
SurveyScene::Opener& collectionBookOpener() {
  static SurveyScene::Opener opener;
  return opener;
}

// Every cell of `own` shows as its counterpart in `other`, or as itself; `shown` remembers the last
// choice (-1 none) so that an unchanged look costs nothing.
template <size_t N>
void remapPairs(AnimationSpriteNode* node, const std::array<const char*, N>& own,
                const std::array<const char*, N>& other, bool useOther, int& shown) {
  // `shown` is compared as -1, 0 or 1. Since -1 equals neither choice, the first call goes through
  // whichever look is asked for.
  if (shown == static_cast<int>(useOther)) return;
  shown = static_cast<int>(useOther);
  for (size_t i = 0; i < N; ++i) {
    // The key is the node's own cell name in both cases, so passing false maps each cell to itself
    // and thereby undoes an earlier swap.
    node->remapCell(qfglib::nameHash(own[i]), qfglib::nameHash(useOther ? other[i] : own[i]));
  }
}

}  // namespace

void SurveyScene::setCollectionBookOpener(Opener opener) { collectionBookOpener() = std::move(opener); }

// Announces a control's event through the engine's dispatcher instead of calling the scene, which
// lets it be static. The value lives on this stack frame, so a listener that needs it later must
// copy it.
void SurveyScene::sendUiEvent(UiEvent event) {
  engine::Value value(static_cast<int>(event));
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(UiTouchedEvent, &value);
}

// Replaces the widget's decided callback with one that posts the event. It captures just the
// event, not the scene. A key that is not in the table is skipped silently, so the widget must be
// registered beforehand.
void SurveyScene::postOnDecided(const std::string& key, UiEvent event) {
  if (auto widget = uiTable.find(key)) widget->decidedCallback = [event](AnimUi&) { sendUiEvent(event); };
}

// The direct form of postOnDecided: the callback runs without passing through dispatchUiEvent, so
// the checks made there for leaving and for a busy queue do not apply to it.
void SurveyScene::setButtonCallback(const std::string& key, std::function<void()> callback) {
  if (auto widget = uiTable.find(key))
    widget->decidedCallback = [callback = std::move(callback)](AnimUi&) { callback(); };
}

// Acts on one UI event. While the scene is leaving or the event queue is busy the event is
// dropped, not kept for later, and the panels stay as they are. Events without a case of their
// own, such as the two checkboxes, still reach closePanels at the end.
void SurveyScene::dispatchUiEvent(int event) {
  if (state == Leaving || !EventQueue::getInstance()->isIdle()) return;
  switch (event) {
    case ShovelButton:
      setState(Replanting, 0);
      break;
    case CancelReplantingButton:
      if (state != Normal) leaveReplanting();
      break;
    case MapButton:
      leaveFor(Map);
      break;
    case LicenseCardButton:
      leaveFor(Room);
      break;
    case CollectionBookButton:
      // With no opener installed the button merely closes the panels.
      if (collectionBookOpener()) collectionBookOpener()(*this);
      break;
    case JiiButton:
      JiiOtasukeDialog::show(*model);
      break;
    case ProgressButton:
      DialogUtils::showAsModal(SurveyProgressDialog::create(currentAreaId()));
      break;
    case ReportButton:
      SurveyReportDialog::show(model.get());
      break;
    case CameraButton:
      qfglib::AnalyticsUtils::sendSurveyAreaEvent("share_sa", currentAreaId());
      ShareUtils::shareScreen(this, {cameraButton, jiiButton}, getScreenRect());
      break;
    case KeyMorvilRequest:
      DialogUtils::showAsModal(KeyMorvilDialog::create(model->getSurveyArea().getCurrentLevelKeyMorvil(), [](int) {}));
      break;
    case BackKey:
      // Back leads to the title from the normal state but just ends replanting from that mode. In
      // other states it does nothing beyond closing the panels.
      if (state == Normal) {
        leaveFor(Title);
      } else if (state == Replanting) {
        leaveReplanting();
      }
      break;
    case KappaButton:
      model->getSurveyArea().swapWeather();
      break;
    default:
      break;
  }
  closePanels(event);
}

// Unticks the backpack and food-time checkboxes, except the one the event came from. Ticking one
// therefore closes the other without undoing itself, while any other event closes both.
void SurveyScene::closePanels(int event) {
  const auto close = [this](const char* key) {
    if (auto widget = uiTable.find(key)) widget->setValue(0);
  };
  if (event != BackpackCheckbox) close("checkbox_backpack");
  if (event != FoodTimeCheckbox) close("checkbox_foodtime");
}

bool SurveyScene::onTouchBegan(engine::Touch* touch) {
  // Sent before the area handles the touch. SceneTouched has no case in dispatchUiEvent, so its
  // effect there is to close both open panels.
  sendUiEvent(SceneTouched);
  if (surveyAreaNode) surveyAreaNode->processTouch(model.get(), touch);
  return true;
}

// ---- feeding

void SurveyScene::feedFood(int index) {
  model->feedFood(index);
  GameState* game = GameState::getInstance();
  // Flag 50 limits the tutorial message to the first feeding. It is set as soon as the message is
  // queued, so feeding again before the message is shown does not queue a second one.
  if (!game->isCommonFlagSet(50)) {
    EventQueue::getInstance()->enqueue(CreateDialogName, {"Message", "TUTORIAL_HUREAI"}, true);
    game->setCommonFlag(50);
  }
  // chooseFoodTime can pass -1, which goes to the model like any other index but has no entry in
  // FoodTimeHours. The range check keeps it, and anything past the end, out of the lookup and the
  // log.
  if (index >= 0 && index < static_cast<int>(FoodTimeHours.size())) {
    firebase::analytics::LogEvent("food", "time", static_cast<double>(FoodTimeHours[static_cast<size_t>(index)]));
  }
}

// Turns the chosen item into a food index one lower: item 0 gives -1 and item 3 gives index 2. The
// index is stored in foodTime, which updateFoodTimeLabel reads, so the label is refreshed after it
// is set.
void SurveyScene::chooseFoodTime(int i) {
  foodTime = i - 1;
  feedFood(foodTime);
  if (auto checkbox = uiTable.find("checkbox_foodtime")) checkbox->setValue(0);
  updateFoodTimeLabel();
}

void SurveyScene::updateFoodTimeLabel() {
  if (!foodPanel) return;
  auto* label = dynamic_cast<AnimationSpriteNode*>(foodPanel->getNodeByNameRecursive("checkbox_foodtime"));
  if (!label) return;
  // Adding 1 reverses the shift made in chooseFoodTime: item 3 is stored as 2 and shows "time_3".
  // The cell being remapped is "time_1" every time, so a new choice replaces the previous one.
  label->remapCell(qfglib::nameHash("survey_ui/time_1"),
                   qfglib::nameHash("survey_ui/time_" + std::to_string(foodTime + 1)));
}

// ---- replanting

void SurveyScene::enterReplanting() {
  setControlsVisible(false, true, false);
  model->enterReplantingMode();
  GameState* game = GameState::getInstance();
  // Flag 22 shows the explanation on the first entry only. It is set whether or not the message
  // could be shown.
  if (!game->isCommonFlagSet(22)) {
    MessageDialog::showSystemMessage("TUTORIAL_REPLANT", {}, {});
    game->setCommonFlag(22);
  }
  // The counter stops at its maximum, because one more increment would wrap it to 0. The logged
  // count includes the present entry.
  if (game->replantModeCount != UINT32_MAX) ++game->replantModeCount;
  firebase::analytics::LogEvent("enter_replant_mode", "count", static_cast<int64_t>(game->replantModeCount));
}

void SurveyScene::leaveReplanting() { applyNormal(); }

// ---- buttons and badges

AnimationSpriteNode* SurveyScene::createBackpackButton() {
  // Returned without a retain of its own. When the artwork cannot be created the result is null
  // and nothing has been registered.
  AnimationSpriteNode* node = AnimationSpriteNode::create(BackpackPath, "");
  if (!node) return nullptr;
  node->layout(engine::Vec2(1, 0), getScreenPosWithMargin(BottomRight), engine::Vec2());
  AnimationUiFactory::registerUi2(uiTable, "", node, true);
  return node;
}

// Finds a button's badge and takes its visibility away from the animation, so that a later
// setVisible is not overwritten by the next update. The badge starts hidden until
// updateNotificationIcons decides. Null means the button or its badge is missing, and callers must
// expect that.
engine::Node* SurveyScene::getNotificationNode(AnimationSpriteNode* node) {
  if (!node) return nullptr;
  engine::Node* badge = node->getNodeByName("notification");
  if (!badge) return nullptr;
  node->disableUpdating("notification", AnimationSpriteParams::DirtyVisible);
  badge->setVisible(false);
  return badge;
}

void SurveyScene::updateNotificationIcons() {
  GameState* game = GameState::getInstance();
  const bool newArea = game->isThereNewSurveyArea();
  // Something new counts when it is in the current area or in the area ZvkSurveyAreaId, wherever
  // the player is now.
  const bool newMorvil = game->isNewMorvilAvailableIn(currentAreaId()) || game->isNewMorvilAvailableIn(ZvkSurveyAreaId);
  if (mapBadge) mapBadge->setVisible(newArea);
  if (libraryBadge) libraryBadge->setVisible(newMorvil);
  if (licenseBadge) licenseBadge->setVisible(false);
  // The backpack badge sums up the map and library badges: it shows when either has a reason to.
  if (backpackBadge) backpackBadge->setVisible(newArea || newMorvil);
}

void SurveyScene::setupJiiButton() {
  jiiButton = AnimationSpriteNode::create(JiiButtonPath, "");
  if (!jiiButton) return;
  // Retained, as are the two child nodes below, because updateJiiButton reaches them later through
  // the members.
  jiiButton->retain();
  // From here on the code, not the animation, sets whether "life" is visible and how wide "gauge"
  // is. Without this the animation could overwrite what updateJiiButton sets.
  jiiButton->disableUpdating("life", AnimationSpriteParams::DirtyVisible);
  jiiButton->disableUpdating("gauge", AnimationSpriteParams::DirtyScaleX);
  jiiLife = jiiButton->getNodeByName("life");
  jiiGauge = jiiButton->getNodeByName("gauge");
  if (jiiLife) jiiLife->retain();
  if (jiiGauge) jiiGauge->retain();
  updateJiiButton();
  AnimationUiFactory::registerUi2(uiTable, "", jiiButton, true);
  addUiToTop(jiiButton, LayoutBox::Right);
  // Must follow registerUi2, since postOnDecided looks the key up in the table and does nothing
  // when it is absent.
  postOnDecided("button_jii", JiiButton);
}

void SurveyScene::updateJiiButton() {
  if (!jiiButton || !jiiLife || !jiiGauge) return;
  GameState* game = GameState::getInstance();
  // Usable shows the button's own cells without the gauge. Waiting shows the waiting cells and the
  // gauge, scaled to the current value. Used up keeps the waiting cells but hides the gauge, as
  // there is nothing left to wait for.
  switch (game->getOtasukeStatus()) {
    case GameState::OtasukeUsable:
      jiiLife->setVisible(false);
      remapPairs(jiiButton, JiiCells, JiiWaitingCells, false, jiiCellsShown);
      break;
    case GameState::OtasukeWaiting:
      jiiLife->setVisible(true);
      jiiGauge->setScaleX(game->getOtasukeValue());
      remapPairs(jiiButton, JiiCells, JiiWaitingCells, true, jiiCellsShown);
      break;
    case GameState::OtasukeUsedUp:
      jiiLife->setVisible(false);
      remapPairs(jiiButton, JiiCells, JiiWaitingCells, true, jiiCellsShown);
      break;
    default:
      break;
  }
}

void SurveyScene::setupSurveyReportButton() {
  reportButton = AnimationSpriteNode::create(ReportButtonPath, "");
  if (!reportButton) return;
  reportButton->retain();
  AnimationUiFactory::registerUi2(uiTable, "", reportButton, true);
  addUiToTop(reportButton, LayoutBox::Right);
  postOnDecided("button_report", ReportButton);
  refreshReportButton();
}

void SurveyScene::refreshReportButton() {
  if (!reportButton) return;
  GameState* game = GameState::getInstance();
  // Visibility depends on the scene's state as well as on the unlock, so this has to run again
  // whenever either changes.
  reportButton->setVisible(state == Normal && game->isSurveyReportUnlocked());
  remapPairs(reportButton, ReportCells, ReportSentCells, game->hasReported(), reportCellsShown);
}

void SurveyScene::setupProgressButton() {
  // Neither retained nor kept in a member here, unlike the Jii and report buttons. Its press is
  // wired through the table by key.
  AnimationSpriteNode* progress = AnimationSpriteNode::create(ProgressButtonPath, "");
  if (!progress) return;
  AnimationUiFactory::registerUi2(uiTable, "", progress, true);
  addUiToBottom(progress, LayoutBox::Left);
  postOnDecided("button_progress", ProgressButton);
}
