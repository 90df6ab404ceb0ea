// The survey scene's reactions to the model and to the weather overlay: gauges, labels and cells
// change at once, every presentation is queued, the weather report changes the mode at once.
#include "survey/SurveyScene.h"

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/StateFileManager.h"
#include "data/StringTableData.h"
#include "data/SurveyAreaListData.h"
#include "model/SurveyAreaUtils.h"
#include "platform/firebase/Analytics.h"
#include "services/AnalyticsUtils.h"
#include "services/AppsFlyerUtils.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyInfo.h"
#include "survey/SurveyProgressIndicator.h"
#include "toolkit/AnimationEffect.h"
#include "toolkit/AnimationSpriteNode.h"

#include <cmath>

namespace {

// Entries are persistent unless the caller says otherwise; bizarreAreaChanged is the one that
// does.
void enqueue(const char* name, std::vector<std::string> arguments, bool persistent = true) {
  EventQueue::getInstance()->enqueue(name, std::move(arguments), persistent);
}

void enqueueMessage(const char* key) { enqueue(SurveyScene::CreateDialogName, {"Message", key}); }

// Queues the message while the flag is clear, then sets the flag.
void enqueueMessageOnce(flagtype::CommonFlag flag, std::initializer_list<const char*> keys) {
  GameState* game = GameState::getInstance();
  if (game->isCommonFlagSet(flag)) return;
  // The keys are queued in the order given, so a tutorial of several messages is read in that
  // order.
  for (const char* key : keys) enqueueMessage(key);
  game->setCommonFlag(flag);
}

}  // namespace

void SurveyScene::updateSurveyInfo(uint32_t areaId, const std::string& weather) {
  const SurveyAreaState* record = GameState::getInstance()->getSurveyAreaState(areaId);
  // An area without a record leaves both the panel and the progress baseline as they were.
  if (!record) return;
  if (surveyInfo) {
    surveyInfo->setSurveyAreaName(SurveyAreaListData::getInstance()->getSurveyAreaName(areaId, ""));
    surveyInfo->setSurveyAreaLevel(static_cast<int>(record->level));
    surveyInfo->setNutrientsGaugeMaximum(record->isLevelMaximum());
    surveyInfo->setWeatherIcon(weather);
    surveyInfo->setNutrientsGaugeLockState(model->getSurveyArea().isCurrentLevelLocked());
  }
  // The baseline for spawnProgressPopupIfNeeded. Setting it on load keeps progress made earlier
  // from being announced as new. It is set even when there is no info panel.
  lastSurveyProgress = SurveyAreaUtils::getSurveyProgress(areaId);
}

// ---- the model's observer

void SurveyScene::Observer::loaded(uint32_t areaId, const std::string& weather) {
  scene.updateSurveyInfo(areaId, weather);
}

void SurveyScene::Observer::nutrientsRatioChanged(float ratio) {
  if (scene.surveyInfo) scene.surveyInfo->setSurveyAreaNutrientsRatio(ratio);
}

void SurveyScene::Observer::nutrientsGaugeLocked(int32_t level) {
  enqueueMessageOnce(17, {"TUTORIAL_LEVEL_LOCK"});
  if (scene.surveyInfo) scene.surveyInfo->queueAction(SurveyInfo::Lock);
  // A key of 0 means the level has no key morvil, and then no dialog is queued.
  if (const uint32_t key = scene.model->getSurveyArea().getCurrentLevelKeyMorvil()) {
    enqueue(CreateDialogName, {"KeyMorvil", std::to_string(key)});
  }
  // Only area 1 is logged, with the level as part of the event name: level 3 gives
  // "sa0001_lock_lv_3".
  if (scene.currentAreaId() == 1) firebase::analytics::LogEvent(("sa0001_lock_lv_" + std::to_string(level)).c_str());
}

void SurveyScene::Observer::nutrientsGaugeUnlocked(int32_t level) {
  if (scene.surveyInfo) scene.surveyInfo->queueAction(SurveyInfo::Unlock);
  enqueue(AnimationEventName, {LimitBreakPath, "limitbreak"});
  if (scene.currentAreaId() == 1) {
    firebase::analytics::LogEvent(("sa0001_unlock_lv_" + std::to_string(level)).c_str());
  }
}

void SurveyScene::Observer::leveledUp(int32_t level, bool isMax) {
  if (scene.surveyInfo) {
    // The figures change now, while the level-up animation waits its turn in the event queue. On
    // the first level-up the two tutorial messages follow that animation.
    scene.surveyInfo->setSurveyAreaLevel(level);
    scene.surveyInfo->setNutrientsGaugeMaximum(isMax);
    scene.surveyInfo->queueAction(SurveyInfo::LevelUp);
  }
  enqueue(AnimationEventName, {LevelUpPath, "levelup"});
  enqueueMessageOnce(18, {"TUTORIAL_LEVEL_UP_1", "TUTORIAL_LEVEL_UP_2"});
}

void SurveyScene::Observer::foodRemainingRatioChanged(float ratio) {
  AnimationSpriteNode* panel = scene.foodPanel;
  if (!panel) return;
  // Ratios below Epsilon count as empty, so a tiny remainder from float arithmetic does not keep
  // the normal look. The gauge still takes the exact ratio.
  panel->setAnimationIfDifferent(ratio < Epsilon ? "empty" : "normal");
  if (engine::Node* gauge = panel->getNodeByName("food_gauge")) gauge->setScaleX(ratio);
}

void SurveyScene::Observer::harvested(uint32_t morvilId, uint32_t flags) {
  if (scene.surveyAreaNode) scene.surveyAreaNode->shakeBox();
  GameState* game = GameState::getInstance();
  // True for the very first harvest: one kind recorded, with a count of 1. This relies on the
  // model having recorded the harvest before it notifies.
  if (game->morvilSurveyStates.size() == 1 && game->morvilSurveyStates.begin()->second.count == 1) {
    enqueueMessage("TUTORIAL_HARVEST");
  }
  // Flag 30 lets the first-harvest event be logged once.
  if (!game->isCommonFlagSet(30)) {
    firebase::analytics::LogEvent("first_morvil");
    game->setCommonFlag(30);
  }
  qfglib::AnalyticsUtils::sendHarvestEvent(morvilId);
  // Bit 4 asks for the progress check; fireHarvestReport reads bits 1 and 8. With flags 12 (4 + 8)
  // both act. Progress comes first, so a completion animation is queued ahead of the harvest
  // notification.
  if (flags & 4) scene.spawnProgressPopupIfNeeded();
  scene.fireHarvestReport(morvilId, flags);
}

void SurveyScene::Observer::maikinExtraIssued(uint32_t morvilId) {
  enqueue(CreateDialogName, {"MaikinExtra", std::to_string(morvilId)});
  // Exactly one recorded area marks the first time, so the explanation follows that first dialog.
  if (GameState::getInstance()->zvkHarvestAreas.size() == 1) enqueueMessage("TUTORIAL_ZVK");
}

void SurveyScene::Observer::medalObtained(uint32_t areaId) {
  const std::string area = std::to_string(areaId);
  enqueue(CreateDialogName, {"Award", "Medal", area});
  qfglib::AnalyticsUtils::sendSurveyAreaEvent("medal", areaId);
  // The total is read once and serves both the event and the test for the first medal, whose
  // tutorial is queued behind the award dialog.
  const uint32_t medals = GameState::getInstance()->getNumberOfMedals();
  qfglib::AppsFlyerUtils::sendEvent("af_medal", {{"total_medal", std::to_string(medals)}, {"chousachi", area}});
  if (medals == 1) enqueueMessage("TUTORIAL_MEDAL");
}

void SurveyScene::Observer::trophyObtained(uint32_t areaId) {
  const std::string area = std::to_string(areaId);
  enqueue(CreateDialogName, {"Award", "Trophy", area});
  const uint32_t trophies = GameState::getInstance()->getNumberOfTrophies();
  qfglib::AppsFlyerUtils::sendEvent("af_trophy", {{"total_trophy", std::to_string(trophies)}, {"chousachi", area}});
  qfglib::AnalyticsUtils::sendSurveyAreaEvent("trophy", areaId);
}

void SurveyScene::Observer::rankUp(uint32_t rank) {
  enqueue(AnimationEventName, {RankUpPath, "rankup"});
  const std::string value = std::to_string(rank);
  firebase::analytics::SetUserProperty("dr_rank", value.c_str());
  qfglib::AppsFlyerUtils::sendEvent("af_dr_rank", {{"af_level", value}});
}

void SurveyScene::Observer::weatherChanged(SurveyArea::WeatherCause cause) {
  // Changes the scene's state directly rather than through the queue. Swap is told apart from the
  // other causes by the second argument; dispatchUiEvent calls swapWeather for the Kappa button.
  scene.setState(WeatherReportShown, cause == SurveyArea::Swap ? 3 : 1);
}

void SurveyScene::Observer::bizarreAreaChanged(uint32_t areaId) {
  enqueueMessageOnce(43, {"TUTORIAL_MYSTERIOUS"});
  // Queued as not persistent, unlike the tutorial message before it. That message goes first, so
  // on the first occasion the explanation precedes the notification.
  enqueue(BizarreNotificationName, {std::to_string(areaId)}, false);
}

void SurveyScene::Observer::surveyAreaAvailable(uint32_t areaId) {
  enqueue(CreateDialogName, {"SurveyAreaAvailable", std::to_string(areaId)});
}

void SurveyScene::Observer::moldSpawned(uint32_t count) {
  // Tests the reported count, not a flag, so the message is queued each time the count is exactly
  // 1.
  if (count == 1) enqueueMessage("TUTORIAL_MOLD");
}

// ---- the weather overlay's observer

void SurveyScene::WeatherReportObserver::screenCovered() { scene.screenCovered(); }

void SurveyScene::WeatherReportObserver::finished() { scene.weatherReportFinished(); }

void SurveyScene::screenCovered() {
  // The reload drops the artwork under a running percentage animation, which would then never end:
  // its entry goes back to play again on the new artwork.
  putAreaAnimationBack();
  StateFileManager::getInstance()->saveState();
  model->loadSurveyArea(currentAreaId());
}

void SurveyScene::weatherReportFinished() {
  // Skipped when the scene is already back to normal, so that applyNormal does not run a second
  // time.
  if (state != Normal) applyNormal();
  GameState* game = GameState::getInstance();
  // While the weather is 0 the flag stays clear, so the tutorial waits for the first report that
  // ends with another weather.
  if (!game->isCommonFlagSet(20) && game->weather != 0) {
    enqueueMessage("TUTORIAL_WEATHER");
    game->setCommonFlag(20);
  }
}

// ---- harvest report and progress

void SurveyScene::fireHarvestReport(uint32_t morvilId, uint32_t flags) {
  const StringTableData* strings = StringTableData::getInstance();
  // Stays empty when there is nothing to announce, and the last line then queues nothing.
  std::string text;
  // Bit 1 takes precedence over bit 8: flags 9 (1 + 8) give TELOP_BONUS_1 and the survey progress
  // is not looked at.
  if (flags & 1) {
    text = strings->getString("TELOP_BONUS_1");
  } else if (flags & 8) {
    if (const MorvilSurveyState* record = GameState::getInstance()->getMorvilSurveyState(morvilId)) {
      // The progress reached picks the text. Values 2 and 3 share one template with different memo
      // names, and 5 fills in the morvil's points. A value outside 2 to 6 leaves the text empty.
      switch (record->surveyProgress) {
        case 2:
          text = strings->getString("TELOP_BONUS_2", {strings->getString("SURVEY_BONUS_MEMO_1")});
          break;
        case 3:
          text = strings->getString("TELOP_BONUS_2", {strings->getString("SURVEY_BONUS_MEMO_2")});
          break;
        case 4:
          text = strings->getString("TELOP_BONUS_3");
          break;
        case 5:
          if (const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId)) {
            text = strings->getString("TELOP_BONUS_4", {std::to_string(entry->drPoints())});
          }
          break;
        case 6:
          text = strings->getString("TELOP_BONUS_5");
          break;
        default:
          break;
      }
    }
  }
  if (!text.empty()) enqueue(SurveyNotificationName, {std::to_string(morvilId), std::to_string(currentAreaId()), text});
}

void SurveyScene::spawnProgressPopupIfNeeded() {
  const float progress = SurveyAreaUtils::getSurveyProgress(currentAreaId());
  // Only a rise counts. With a baseline of 40, progress 45 is announced and becomes the new
  // baseline, and a further harvest at 45 returns here. Written as a negated comparison, it also
  // returns for a NaN.
  if (!(progress > lastSurveyProgress)) return;
  // Progress is a percentage in floating point, hence the tolerance around 100. Completion is
  // played through the queue, while a smaller step is a popup attached to the marker at once.
  if (std::fabs(100.0f - progress) < Epsilon) {
    enqueue(AnimationEvent2Name, {ProgressCompletePath, "comp", MarkerNodeName});
  } else if (engine::Node* marker = surveyAreaNode ? surveyAreaNode->getNodeByName(MarkerNodeName) : nullptr) {
    if (engine::Node* popup = SurveyProgressIndicator::createProgressPopup(progress)) marker->addChild(popup);
  }
  // Moves on even if the marker or popup was missing, so the same rise is not announced later.
  lastSurveyProgress = progress;
  enqueueMessageOnce(23, {"TUTORIAL_INVESTIGATION"});
}
