/*
 * Builds the survey screen, switches its modes and runs its frame loop. init() wires controls,
 * observer and nodes before it loads the area into the model, then queues the tutorials and
 * settles the first mode. From there update() advances the model, lets the event queue present
 * entries while nothing is in the way, and refreshes the buttons. The state member steers this:
 * day processing needs Normal, and leaving only records a target that update() acts on later. Most
 * controls post a numbered event back to the scene instead of acting in their own callback.
 */
#include "survey/SurveyScene.h"

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/MessageManager.h"
#include "data/MorvilData.h"
#include "data/SurveyAreaParamDataCache.h"
#include "model/Food.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Value.h"
#include "platform/os/Clock.h"
#include "services/AnalyticsUtils.h"
#include "survey/ModelNodes.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyInfo.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/EffectCache.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// Shared by all survey scenes of the process, so a factory set once also serves scenes created
// later. An unset entry is an empty std::function.
struct Factories {
  BaseScene::SceneFactory room;
  BaseScene::SceneFactory map;
  BaseScene::SceneFactory title;
};

Factories& factories() {
  static Factories f;
  return f;
}

// The model's services for every survey scene, installed by the first one unless others are.
void installModelServices() {
  // Static because install() receives its address, and the services have to outlive the scene that
  // installed them.
  static ToolkitModelServices services;
  if (!ModelServices::isInstalled()) ModelServices::install(&services);
  // Preloads only into an empty cache, so later survey scenes skip this work.
  if (EffectCache::getInstance()->size() == 0) EffectCache::getInstance()->preloadEffects();
}

}  // namespace

// ---- factories and seams

engine::Scene* SurveyScene::createScene() { return create(); }

SurveyScene* SurveyScene::create() {
  auto* scene = new (std::nothrow) SurveyScene();
  if (!scene) return nullptr;
  if (!scene->init()) {
    // Deleted directly, as autorelease() has not been called yet. init() returns false only when
    // the base init fails, so the destructor then meets null nodes and no model.
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

void SurveyScene::setRoomFactory(SceneFactory factory) { factories().room = std::move(factory); }
void SurveyScene::setMapFactory(SceneFactory factory) { factories().map = std::move(factory); }
void SurveyScene::setTitleFactory(SceneFactory factory) { factories().title = std::move(factory); }

BaseScene::SceneFactory SurveyScene::getFactory(NextScene next) {
  const SceneFactory* chosen = nullptr;
  switch (next) {
    case Room:
      chosen = &factories().room;
      break;
    case Map:
      chosen = &factories().map;
      break;
    case Title:
      chosen = &factories().title;
      break;
    default:
      break;
  }
  // Callers can invoke the result without a check: an unset factory or an unknown target yields a
  // function returning a null scene, where calling an empty std::function would throw.
  if (chosen && *chosen) return *chosen;
  return [] { return static_cast<engine::Scene*>(nullptr); };
}

// ---- construction and set-up

SurveyScene::SurveyScene()
    : observer(std::make_shared<Observer>(*this)),
      weatherReportObserver(std::make_shared<WeatherReportObserver>(*this)) {
  registerEventHandlers();
}

SurveyScene::~SurveyScene() {
  EventQueue::getInstance()->putCurrentEventBack();
  observer.reset();
  weatherReportObserver.reset();
  // Each pointer may still be null, either because init() stopped early or because its node was
  // not found. The loop goes through the members' addresses so that it can clear them too; the
  // sprite nodes need a second loop because their pointer type differs.
  for (engine::Node** node : {&backpackBadge, &mapBadge, &libraryBadge, &licenseBadge, &jiiLife, &jiiGauge}) {
    if (*node) (*node)->release();
    *node = nullptr;
  }
  for (AnimationSpriteNode** node : {&backpackButton, &foodPanel, &cancelReplantingButton, &reportButton, &jiiButton}) {
    if (*node) (*node)->release();
    *node = nullptr;
  }
  if (surveyInfo) surveyInfo->release();
  if (surveyAreaNode) surveyAreaNode->release();
  model.reset();
}

uint32_t SurveyScene::currentAreaId() const { return GameState::getInstance()->surveyAreaId; }

bool SurveyScene::init() {
  if (!BaseScene::init()) return false;
  GameState* game = GameState::getInstance();
  const uint32_t areaId = game->surveyAreaId;
  SurveyAreaState* record = game->getSurveyAreaStateCreateIfNotExist(areaId);
  uint32_t visits = 0;
  // Without a record the visit count stays 0, which does not count as a first visit further down.
  if (record) {
    // Clears only the New bit; the record's other flags, such as the medal and trophy ones, stay
    // as they are.
    record->flags &= ~static_cast<uint32_t>(SurveyAreaState::New);
    if (record->visits <= VisitCountCap) ++record->visits;
    visits = record->visits;
  }

  installModelServices();
  model = std::make_unique<GameModel>();
  // Attached before loadSurveyArea(), so that changes the model reports while loading can already
  // reach the scene.
  model->getSurveyArea().addObserver(observer);

  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  auto* touch = engine::EventListenerTouchOneByOne::create();
  // The listener watches touches without consuming them, so other listeners still receive them.
  touch->setSwallowTouches(false);
  touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
  dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

  backpackButton = createBackpackButton();
  if (backpackButton) {
    backpackButton->retain();
    backpackBadge = getNotificationNode(backpackButton);
    const auto badgeOf = [this](const char* name) {
      return getNotificationNode(dynamic_cast<AnimationSpriteNode*>(backpackButton->getNodeByNameRecursive(name)));
    };
    mapBadge = badgeOf("button_map");
    libraryBadge = badgeOf("button_pbook");
    licenseBadge = badgeOf("button_license");
    // The scene holds its own reference to each badge, separate from the button's node tree; the
    // destructor gives it back.
    for (engine::Node* badge : {backpackBadge, mapBadge, libraryBadge, licenseBadge}) {
      if (badge) badge->retain();
    }
  }

  foodPanel = AnimationSpriteNode::create(FoodPanelPath, "");
  if (foodPanel) {
    foodPanel->retain();
    foodPanel->layout(engine::Vec2(1, 0), getScreenPosWithMargin(BottomRight), engine::Vec2());
    AnimationUiFactory::registerUi2(uiTable, "", foodPanel, true);
  }

  if (auto backpack = uiTable.find("checkbox_backpack")) {
    backpack->decidedCallback = [](AnimUi&) { sendUiEvent(BackpackCheckbox); };
    backpack->playSe = false;
  }
  postOnDecided("checkbox_foodtime", FoodTimeCheckbox);
  postOnDecided("button_shovel", ShovelButton);
  postOnDecided("button_map", MapButton);
  postOnDecided("button_pbook", CollectionBookButton);
  postOnDecided("button_license", LicenseCardButton);
  postOnDecided("button_kappa", KappaButton);
  // The lambda captures the scene, not the index, so it feeds with the food time selected at the
  // moment of the press.
  setButtonCallback("button_food", [this] { feedFood(foodTime); });

  cancelReplantingButton = AnimationSpriteNode::create(CancelReplantingPath, "");
  if (cancelReplantingButton) {
    cancelReplantingButton->retain();
    // Takes over the backpack button's position, because normal mode shows the backpack and hides
    // this one. The position is copied once and does not follow later moves.
    if (backpackButton) cancelReplantingButton->setPosition(backpackButton->getPosition());
    AnimationUiFactory::registerUi2(uiTable, "", cancelReplantingButton, true);
    postOnDecided("button_cancel_replanting", CancelReplantingButton);
  }

  scheduleUpdateWithPriority(UpdatePriority);
  dispatcher->addEventListenerWithSceneGraphPriority(
      engine::EventListenerCustom::create(UiTouchedEvent,
                                          [this](engine::EventCustom* event) {
                                            // The cast is unchecked: whoever dispatches this event
                                            // must pass an engine::Value or null as user data.
                                            // Null is ignored.
                                            const auto* value = static_cast<const engine::Value*>(event->getUserData());
                                            if (value) dispatchUiEvent(value->asInt());
                                          }),
      this);

  surveyInfo = SurveyInfo::create();
  if (surveyInfo) {
    surveyInfo->retain();
    surveyInfo->layout(engine::Vec2(0, 1), getScreenPosWithMargin(TopLeft));
    surveyInfo->setUiEventSender([](int event) { sendUiEvent(static_cast<UiEvent>(event)); });
  }

  surveyAreaNode = SurveyAreaNode::create();
  if (surveyAreaNode) {
    surveyAreaNode->retain();
    surveyAreaNode->setPosition(getFullScreenCenter());
    addChild(surveyAreaNode);
    // The model is given its node before the area is loaded below.
    model->setSurveyAreaNode(surveyAreaNode);
  }
  model->loadSurveyArea(areaId);

  // A saved index outside the food-time table counts as the first time.
  foodTime = model->getSurveyArea().getFood().properties().foodIndex;
  if (foodTime < 0 || foodTime >= static_cast<int32_t>(FoodTimeHours.size())) foodTime = 0;
  for (int i = 1; i <= static_cast<int>(FoodTimeHours.size()); ++i) {
    auto radio = uiTable.find("radio_time_" + std::to_string(i));
    if (!radio) continue;
    // Radio names count from 1 and foodTime from 0, so foodTime 2 selects "radio_time_3". The
    // value is set before the callback is assigned, so preselecting cannot run chooseFoodTime()
    // through it.
    if (i == foodTime + 1) radio->setValue(1);
    radio->decidedCallback = [this, i](AnimUi&) { chooseFoodTime(i); };
  }
  updateFoodTimeLabel();

  for (engine::Node* node :
       std::initializer_list<engine::Node*>{foodPanel, backpackButton, cancelReplantingButton, surveyInfo}) {
    if (node) addChild(node);
  }

  setupJiiButton();
  setupProgressButton();
  setupSurveyReportButton();

  // The visit was already counted above, so a value of 1 means this is the first one.
  queueSetUpTutorials(areaId, visits == 1);

  // When the weather does change, init() leaves the mode to whatever reacts to that change. As
  // long as state is None, update() neither processes days nor starts queue entries.
  if (!model->tryToChangeWeather()) applyNormal();

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [](engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::KEY_BACK) return;
    sendUiEvent(BackKey);
    event->stopPropagation();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

// Queues what a new arrival should see, in order: the area's first-visit message, the initial
// tutorial, then the topic tutorials. They are only queued here; update() starts them once the
// scene is ready.
void SurveyScene::queueSetUpTutorials(uint32_t areaId, bool firstVisit) {
  GameState* game = GameState::getInstance();
  EventQueue* queue = EventQueue::getInstance();
  if (firstVisit) {
    char key[32];
    // Area 7 gives "SA_FIRST_MES_0007". The prefix has 13 characters and the id at most 10 digits,
    // so the key fits the buffer.
    std::snprintf(key, sizeof key, FirstVisitMessageFormat, static_cast<unsigned>(areaId));
    if (MessageManager::getInstance()->isMessageAvailable(key)) {
      queue->enqueue(CreateDialogName, {"Message", key}, false);
    }
    qfglib::AnalyticsUtils::sendSurveyAreaEvent("sa_first_visit", areaId);
    if (areaId == 1) model->getSurveyArea().spawnInitialMorvils();
  }
  const auto once = [&](flagtype::CommonFlag flag, std::initializer_list<const char*> keys) {
    if (game->isCommonFlagSet(flag)) return;
    for (const char* key : keys) queue->enqueue(CreateDialogName, {"Message", key}, true);
    // The flag is set when the messages are queued, not when they are shown, so another visit does
    // not queue them again while they wait.
    game->setCommonFlag(flag);
  };
  if (!game->isCommonFlagSet(1)) {
    queue->enqueue(InitialTutorialName, {}, true);
    game->setCommonFlag(1);
  }
  if (hasSurveyAreaMutants(areaId)) {
    once(19, {"TUTORIAL_MUTATION"});
    // Has a flag of its own, so a player who already has flag 19 still gets this second message.
    once(42, {"TUTORIAL_MUTATION_2"});
  }
  if (game->isSurveyReportUnlocked()) once(44, {"TUTORIAL_HIKYAKU_JII_1", "TUTORIAL_HIKYAKU"});
  once(53, {"TUTORIAL_KAPPA"});
}

// True as soon as one listed creature has kind 1. Ids without an entry are skipped, and an area
// without data counts as having none.
bool SurveyScene::hasSurveyAreaMutants(uint32_t areaId) {
  const SurveyAreaParamData* data = SurveyAreaParamDataCache::getInstance()->getData(areaId);
  if (!data) return false;
  for (uint32_t id : data->getMorvilIds()) {
    const auto* entry = MorvilData::getInstance()->getMorvilEntry(id);
    if (entry && entry->kind() == 1) return true;
  }
  return false;
}

// ---- modes

void SurveyScene::setControlsVisible(bool backpack, bool cancel, bool jii) {
  if (backpackButton) backpackButton->setVisible(backpack);
  if (cancelReplantingButton) cancelReplantingButton->setVisible(cancel);
  if (jiiButton) jiiButton->setVisible(jii);
}

// Sets the mode directly instead of through setState(), which lets init() use it from None and
// setState() call it after state has already changed.
void SurveyScene::applyNormal() {
  state = Normal;
  setControlsVisible(true, false, true);
  model->leaveReplantingMode();
}

void SurveyScene::setState(State next, int arg) {
  // Asking for the current mode again does nothing, and its arg is dropped: a second weather
  // report cannot be opened over the first this way.
  if (next == state) return;
  state = next;
  switch (next) {
    case Normal:
      applyNormal();
      break;
    case Replanting:
      enterReplanting();
      break;
    case WeatherReportShown: {
      setControlsVisible(true, false, false);
      // arg is a pair of bits: bit 1 picks the Kappa report and bit 0 is passed on as a bool. An
      // arg of 3 gives Kappa with true, 1 gives Weather with true.
      const auto type = (arg & 2) ? WeatherReport::Kappa : WeatherReport::Weather;
      WeatherReport* report = WeatherReport::create(type, model->getCurrentWeatherName(), (arg & 1) != 0);
      if (!report) {
        // Without the overlay nothing would ever end this mode.
        weatherReportFinished();
        break;
      }
      report->setPosition(getFullScreenCenter());
      report->setObserver(weatherReportObserver);
      addChildAsModalDialog(report);
      break;
    }
    default:
      break;
  }
}

// Does not switch scenes itself. While state is Leaving, update() keeps working through the event
// queue, and the replacement waits until that queue is idle.
void SurveyScene::leaveFor(NextScene next) {
  nextScene = next;
  state = Leaving;
}

// ---- frame

void SurveyScene::update(float dt) {
  GameState* game = GameState::getInstance();
  if (state == Normal) model->getSurveyArea().processDay();
  // Once the replacement has begun, entries wait for the next survey scene.
  if ((state == Normal || state == Replanting || state == Leaving) && ready && isModalLayerEmpty() && !isReplacing()) {
    // None and WeatherReportShown hold the queue back, as do an unfinished transition and any open
    // modal dialog, so entries do not pile up on each other.
    EventQueue::getInstance()->process();
  }
  model->update(dt);
  updateNotificationIcons();
  updateJiiButton();
  refreshReportButton();
  game->incrementDayCountIfSatisfied();
  game->sendDayTwoEventIfNecessary(os::now());
  if (state == Leaving && model->getSurveyArea().duringHarvesting() && EventQueue::getInstance()->isIdle() &&
      (nextScene == Room || nextScene == Map || nextScene == Title)) {
    replaceScene(getFactory(nextScene), FadeSeconds, engine::Color3B::BLACK);
  }
}

// Opens the queue for update(); the tutorials queued in init() therefore do not appear during the
// transition.
void SurveyScene::transitionFinished() { ready = true; }

void SurveyScene::onEnter() {
  BaseScene::onEnter();
  playCurrentSurveyAreaBgm();
}

void SurveyScene::onExit() {
  // Before the dialogs leave with the scene (their closing would end the entry unseen) and before the
  // save: the entry being shown waits for the next survey scene.
  EventQueue::getInstance()->putCurrentEventBack();
  BaseScene::onExit();
}

std::string SurveyScene::getBgmPath(uint32_t areaId) {
  char path[64];
  // Area 1002 plays the music of area 1, "audio/bgm/bgm_sa0001.ogg"; any other id uses its own
  // number, padded to four digits.
  std::snprintf(path, sizeof path, BgmPathFormat, static_cast<unsigned>(areaId == 1002 ? 1 : areaId));
  return path;
}

void SurveyScene::playCurrentSurveyAreaBgm() { playBgm(getBgmPath(currentAreaId())); }
