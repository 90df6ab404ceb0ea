#pragma once
// The survey screen: the current area's artwork with its creatures, the info panel, the backpack with
// its scene buttons, the food panel, the grandpa-help, courier-report and progress buttons. It owns the
// gameplay model and drives it once per frame before every other node, learns of the model's changes
// through its observer, and is the only place that starts (and queues) entries of the event queue:
// whatever it presents on its own initiative is shown one at a time through the queue.
//
// Controls post numbered UI events ("ui_touched"); one dispatcher acts on them by mode and queue state.
// The feed button and the food-time radio buttons act directly, in every mode. Main thread only.

#include "model/GameModel.h"
#include "model/SurveyArea.h"
#include "scenes/BaseScene.h"
#include "survey/WeatherReport.h"
#include "toolkit/AnimationUiFactory.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AnimationSpriteNode;
class EventQueue;
class SurveyAreaNode;
class SurveyInfo;
namespace engine {
class Touch;
}

class SurveyScene : public BaseScene {
 public:
  enum State : int32_t { None = 0, Normal = 1, Replanting = 2, WeatherReportShown = 3, Leaving = 4 };
  enum NextScene : int32_t { NoScene = 0, Room = 1, Map = 2, Title = 3 };
  enum UiEvent : int32_t {
    BackpackCheckbox = 0,
    FoodTimeCheckbox = 1,
    ShovelButton = 2,
    CancelReplantingButton = 3,
    MapButton = 4,
    CollectionBookButton = 5,
    LicenseCardButton = 6,
    JiiButton = 7,
    CameraButton = 8,
    KeyMorvilRequest = 9,
    SceneTouched = 10,
    BackKey = 11,
    ProgressButton = 12,
    ReportButton = 13,
    KappaButton = 14,
  };

  // The model's observer; keeps a plain reference to its scene, which owns it.
  class Observer final : public SurveyArea::IObserver {
   public:
    explicit Observer(SurveyScene& scene) : scene(scene) {}
    void loaded(uint32_t areaId, const std::string& weather) override;
    void nutrientsRatioChanged(float ratio) override;
    void nutrientsGaugeLocked(int32_t level) override;
    void nutrientsGaugeUnlocked(int32_t level) override;
    void leveledUp(int32_t level, bool isMax) override;
    void foodRemainingRatioChanged(float ratio) override;
    void harvested(uint32_t morvilId, uint32_t flags) override;
    void maikinExtraIssued(uint32_t morvilId) override;
    void medalObtained(uint32_t areaId) override;
    void trophyObtained(uint32_t areaId) override;
    void rankUp(uint32_t rank) override;
    void weatherChanged(SurveyArea::WeatherCause cause) override;
    void bizarreAreaChanged(uint32_t areaId) override;
    void surveyAreaAvailable(uint32_t areaId) override;
    void moldSpawned(uint32_t count) override;

   private:
    SurveyScene& scene;
  };

  class WeatherReportObserver final : public WeatherReport::IObserver {
   public:
    explicit WeatherReportObserver(SurveyScene& scene) : scene(scene) {}
    void screenCovered() override;
    void finished() override;

   private:
    SurveyScene& scene;
  };

  // Opens the collection book of the current area over the scene (the book lives in a higher layer);
  // without one its button does nothing.
  using Opener = std::function<void(SurveyScene&)>;

  static constexpr int UpdatePriority = -200;
  static constexpr float FadeSeconds = 0.2f;
  static constexpr float Epsilon = 1.1920929e-7f;
  static constexpr const char* BgmPathFormat = "audio/bgm/bgm_sa%04d.ogg";
  static constexpr const char* FirstVisitMessageFormat = "SA_FIRST_MES_%04d";
  static constexpr const char* UiTouchedEvent = "ui_touched";
  static constexpr const char* BackpackPath = "gr/survey/anim/button_survey/UiBackpack.bin";
  static constexpr const char* FoodPanelPath = "gr/survey/anim/button_survey/UiFood.bin";
  static constexpr const char* CancelReplantingPath = "gr/survey/anim/button_replant/UiCancelReplanting.bin";
  static constexpr const char* JiiButtonPath = "gr/survey/anim/button_survey/Ui_jii.bin";
  static constexpr const char* ReportButtonPath = "gr/survey/anim/button_survey/Ui_SurveyReport.bin";
  static constexpr const char* ProgressButtonPath = "gr/survey/anim/button_survey/Ui_progress.bin";
  static constexpr const char* ProgressCompletePath = "gr/survey/anim/button_survey/percentage_100.bin";
  static constexpr const char* LimitBreakPath = "gr/survey/anim/textanim/limitbreak.bin";
  static constexpr const char* LevelUpPath = "gr/survey/anim/textanim/levelup.bin";
  static constexpr const char* RankUpPath = "gr/survey/anim/textanim/rankup.bin";
  static constexpr const char* MarkerNodeName = "null_marker_pos";
  static constexpr std::array<float, 4> FoodTimeHours = {0.25f, 1.0f, 4.0f, 12.0f};
  // Cells of the grandpa-help button (own pair, waiting pair) and of the report button (own, sent).
  static constexpr std::array<const char*, 2> JiiCells = {"survey_ui/jii_1", "survey_ui/jii_2"};
  static constexpr std::array<const char*, 2> JiiWaitingCells = {"survey_ui/jii_wait_1", "survey_ui/jii_wait_2"};
  static constexpr std::array<const char*, 2> ReportCells = {"survey_ui/report_1", "survey_ui/report_2"};
  static constexpr std::array<const char*, 2> ReportSentCells = {"survey_ui/report_sent_1", "survey_ui/report_sent_2"};
  static constexpr uint32_t VisitCountCap = 9999999;

  // The event-queue handler names.
  static constexpr const char* AnimationEventName = "AnimationEvent";
  static constexpr const char* AnimationEvent2Name = "AnimationEvent2";
  static constexpr const char* CreateDialogName = "CreateDialog";
  static constexpr const char* SurveyNotificationName = "SurveyNotification";
  static constexpr const char* BizarreNotificationName = "BizarreNotification";
  static constexpr const char* InitialTutorialName = "InitialTutorial";

  // Both the same factory: autoreleased, or null when set-up failed.
  static engine::Scene* createScene();
  static SurveyScene* create();

  ~SurveyScene() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void transitionFinished() override;

  void setState(State state, int arg);
  static void sendUiEvent(UiEvent event);
  static bool hasSurveyAreaMutants(uint32_t areaId);
  void updateSurveyInfo(uint32_t areaId, const std::string& weather);
  void playCurrentSurveyAreaBgm();
  static std::string getBgmPath(uint32_t areaId);

  // ---- controls
  void feedFood(int index);
  void chooseFoodTime(int i);
  void updateFoodTimeLabel();
  static engine::Node* getNotificationNode(AnimationSpriteNode* node);
  void updateNotificationIcons();
  void updateJiiButton();
  void refreshReportButton();

  // ---- reactions
  void fireHarvestReport(uint32_t morvilId, uint32_t flags);
  void spawnProgressPopupIfNeeded();

  // ---- queue
  static void registerEventHandlers();
  static void setupInitialTutorial();
  // Whether a queued file name is one of the pack's animation files (relative, under "gr/", ".bin").
  static bool isAnimationFilePath(const std::string& path);
  // When an animation of the area artwork is the current entry: puts it back at the front of the queue
  // and makes its animation's end finish nothing.
  static void putAreaAnimationBack();

  // ---- where the scene goes, and what later screens open
  static void setRoomFactory(SceneFactory factory);
  static void setMapFactory(SceneFactory factory);
  static void setTitleFactory(SceneFactory factory);
  static SceneFactory getFactory(NextScene next);
  static void setCollectionBookOpener(Opener opener);

  // ---- state, for the host and tests
  State getState() const { return state; }
  NextScene getNextScene() const { return nextScene; }
  bool isReady() const { return ready; }
  int32_t getFoodTime() const { return foodTime; }
  float getLastSurveyProgress() const { return lastSurveyProgress; }
  GameModel* getModel() const { return model.get(); }
  SurveyAreaNode* getSurveyAreaNode() const { return surveyAreaNode; }
  SurveyInfo* getSurveyInfo() const { return surveyInfo; }
  AnimationSpriteNode* getBackpackButton() const { return backpackButton; }
  AnimationSpriteNode* getFoodPanel() const { return foodPanel; }
  AnimationSpriteNode* getCancelReplantingButton() const { return cancelReplantingButton; }
  AnimationSpriteNode* getJiiButton() const { return jiiButton; }
  AnimationSpriteNode* getReportButton() const { return reportButton; }
  engine::Node* getBackpackBadge() const { return backpackBadge; }
  engine::Node* getMapBadge() const { return mapBadge; }
  engine::Node* getLibraryBadge() const { return libraryBadge; }
  engine::Node* getLicenseBadge() const { return licenseBadge; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }
  SurveyArea::IObserver& getObserver() const { return *observer; }
  WeatherReport::IObserver& getWeatherReportObserver() const { return *weatherReportObserver; }

 protected:
  SurveyScene();

 private:
  void dispatchUiEvent(int event);
  void closePanels(int event);
  void applyNormal();
  void leaveReplanting();
  void enterReplanting();
  void leaveFor(NextScene next);
  void setControlsVisible(bool backpack, bool cancel, bool jii);
  void setButtonCallback(const std::string& key, std::function<void()> callback);
  void postOnDecided(const std::string& key, UiEvent event);
  AnimationSpriteNode* createBackpackButton();
  void setupJiiButton();
  void setupProgressButton();
  void setupSurveyReportButton();
  void queueSetUpTutorials(uint32_t areaId, bool firstVisit);
  bool onTouchBegan(engine::Touch* touch);
  void screenCovered();
  void weatherReportFinished();
  uint32_t currentAreaId() const;

  std::unique_ptr<GameModel> model;
  AnimationSpriteNode* backpackButton = nullptr;          // retained
  engine::Node* backpackBadge = nullptr;                  // retained
  engine::Node* mapBadge = nullptr;                       // retained
  engine::Node* libraryBadge = nullptr;                   // retained
  engine::Node* licenseBadge = nullptr;                   // retained
  AnimationSpriteNode* foodPanel = nullptr;               // retained
  AnimationSpriteNode* cancelReplantingButton = nullptr;  // retained
  SurveyInfo* surveyInfo = nullptr;                       // retained
  AnimationSpriteNode* cameraButton = nullptr;            // never made
  AnimationSpriteNode* reportButton = nullptr;            // retained
  AnimationSpriteNode* jiiButton = nullptr;               // retained
  engine::Node* jiiLife = nullptr;                        // retained
  engine::Node* jiiGauge = nullptr;                       // retained
  SurveyAreaNode* surveyAreaNode = nullptr;               // retained
  NextScene nextScene = NoScene;
  AnimationUiFactory::UiTable uiTable;
  int32_t foodTime = 0;
  bool ready = false;
  std::shared_ptr<Observer> observer;
  std::shared_ptr<WeatherReportObserver> weatherReportObserver;
  State state = None;
  float lastSurveyProgress = 0.0f;
  int jiiCellsShown = -1;     // the grandpa button's cells: 0 own, 1 waiting
  int reportCellsShown = -1;  // the report button's cells: 0 own, 1 sent

  friend class Observer;
  friend class WeatherReportObserver;
};
