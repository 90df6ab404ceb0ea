/*
 * Connects the data layer to the services, brings the game up in a fixed order and then hands
 * control to the director. Later launch steps lean on earlier ones: the sinks stand before the
 * saved state loads, the state is loaded before the boot is counted, and the Firebase app exists
 * before its modules start. After launch, control comes back through two repeating timers owned by
 * the delegate, one for sound and one for ads, and through the background and foreground
 * callbacks, which undo each other's pauses.
 */
#include "scenes/GameApplication.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/PreferencesState.h"
#include "data/StateFileManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scheduler.h"
#include "platform/firebase/Analytics.h"
#include "platform/firebase/App.h"
#include "platform/java/JniHelper.h"
#include "scenes/DesignResolution.h"
#include "scenes/LaunchScreen.h"
#include "services/AdManager.h"
#include "services/AppConstants.h"
#include "services/HostActivity.h"
#include "services/ServiceStateReporter.h"
#include "services/SoundManager.h"
#include "toolkit/EffectCache.h"
#include "toolkit/PermanentTextures.h"
#include "toolkit/ShaderUtils.h"

namespace {

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// The Firebase app made at launch, or null when its creation failed.
firebase::App*& firebaseApp() {
  // Handed out by reference, so launch assigns the app through this function and the later steps
  // test the same pointer.
  static firebase::App* app = nullptr;
  return app;
}

// Loaded volumes go to the sound manager's mixers.
class SoundManagerVolumes final : public PreferencesState::SoundVolumeTarget {
 public:
  void setBgmVolume(float volume) override { qfglib::SoundManager::getInstance().setBgmVolume(volume); }
  void setSeVolume(float volume) override { qfglib::SoundManager::getInstance().setSeVolume(volume); }
};

}  // namespace

GameApplication::~GameApplication() = default;

// The attributes are set statically on the view class because a GL context takes its buffer sizes
// when it is created; changing them afterwards would not alter an existing view.
void GameApplication::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  engine::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  // Seams of the data layer: "follow the device" asks the host activity, loaded volumes reach the
  // sound manager, and the game state's user properties and attribution events reach the SDKs (the
  // permanent textures register their own reloader).
  LocalizeManager::getInstance()->setDeviceLangCodeSource([] { return HostActivity::getLangCode(); });
  // The volume target and the reporter are static because their addresses are handed out and have
  // to stay valid after this function returns.
  static SoundManagerVolumes volumes;
  PreferencesState::setSoundVolumeTarget(&volumes);
  static qfglib::ServiceStateReporter reporter;
  StateReporter::install(&reporter);

  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  // A view that the director already holds is kept; one is created only when there is none.
  // Creation may still give null, which is why the design size is set under its own check.
  if (!view) {
    view = engine::GLView::create(GLViewName);
    director->setOpenGLView(view);
  }
  director->setDisplayStats(false);
  director->setAnimationInterval(FrameInterval);
  director->setDepthTest(false);
  director->setProjection(engine::Director::Projection::_2D);

  if (view) {
    const engine::Size frame = view->getFrameSize();
    const DesignResolution design = DesignResolution::fromFrameSize(frame.width, frame.height);
    view->setDesignResolutionSize(design.width, design.height, design.policy);
  }

  // Sound comes up before the state loads, because loading pushes the saved volumes straight into
  // the sound manager's mixers through the target set above.
  initialize_sound_manager();
  StateFileManager::getInstance()->loadLatestState();
  EffectCache::getInstance()->preloadEffects();

  // Analytics, messaging and dynamic links all need this app. If its creation fails, each of them
  // is skipped and the rest of the launch goes on.
  firebaseApp() =
      firebase::App::Create(firebase::AppOptions(), engine::JniHelper::getEnv(), engine::JniHelper::getActivity());
  if (firebase::App* app = firebaseApp()) firebase::analytics::Initialize(*app);

  initialize_ad_manager();

  if (firebase::App* app = firebaseApp()) firebase::messaging::Initialize(*app, MessagingListener::getInstance());
  if (firebase::App* app = firebaseApp()) {
    firebase::dynamic_links::Initialize(*app, DynamicLinkListener::getInstance());
  }

  ShaderUtils::getInstance()->initialize();
  load_permanent_textures();
  // Counted after the load, so that the increment lands on the restored state and is not
  // overwritten by it.
  GameState::getInstance()->incrementBootCount();

  auto* launch = new LaunchScreen();
  // A scene that set up correctly goes to the autorelease pool, and running it gives the director
  // its own hold. One that failed was never pooled, so it is deleted by hand.
  if (launch->init()) {
    launch->autorelease();
    director->runWithScene(launch);
  } else {
    delete launch;
  }
  return true;
}

// The frame loop, sound and ads are halted first and the state is written last, so the save
// happens with no further frames being started.
void GameApplication::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  qfglib::SoundManager::getInstance().suspend();
  AdManager::getInstance()->pause();
  StateFileManager::getInstance()->saveState();
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  qfglib::SoundManager::getInstance().resume();
  AdManager::getInstance()->resume();
  GameState* state = GameState::getInstance();
  // A return to the foreground counts as a boot too, so the count is launches plus returns, not
  // process starts alone.
  state->incrementBootCount();
  // Only its effect matters: with the clock set back, the grandpa-help wait restarts from now.
  state->canUseOtasuke();
  // Asks for links that arrived while the game was away; a pending link is delivered to the
  // listener registered at launch.
  firebase::dynamic_links::Fetch();
}

// The manager is initialized before the sound-effect bank is loaded into it. The timer's callback
// captures nothing and looks the manager up on each tick; the delegate is passed only as the
// timer's owner, so the timer goes when the delegate's timers are dropped.
void GameApplication::initialize_sound_manager() {
  qfglib::SoundManager& sound = qfglib::SoundManager::getInstance();
  sound.initialize();
  sound.loadBank(qfglib::kSeBankPath);
  // Every 0.016 s, not every frame.
  scheduler()->schedule([](float) { qfglib::SoundManager::getInstance().update(); }, this, qfglib::kUpdateInterval,
                        engine::Scheduler::REPEAT_FOREVER, 0, false, qfglib::kUpdateScheduleKey);
}

// The app id is given before the rewarded unit is set, and polling starts last, so the first
// update already finds both in place.
void GameApplication::initialize_ad_manager() {
  AdManager* ads = AdManager::getInstance();
  ads->initialize(AppConstants::AdMobAppId);
  ads->setRewardedVideo(AppConstants::AdMobRewardedVideoUnitId);
  scheduler()->schedule([](float) { AdManager::getInstance()->update(); }, this, AdManager::UpdateInterval,
                        engine::Scheduler::REPEAT_FOREVER, 0, false, AdManager::UpdateScheduleKey);
}

void GameApplication::load_permanent_textures() {
  PermanentTextures* textures = PermanentTextures::getInstance();
  for (const char* sheet : PermanentSheets) textures->addTexture(sheet);
}

void GameApplication::set_design_resolultion() {}
void GameApplication::try_to_load_state_file() {}
void GameApplication::initialize_effect_cache() {}
void GameApplication::initialize_firebase() {}
void GameApplication::initialize_analytics() {}
void GameApplication::initialize_push_notifications() {}
void GameApplication::initialize_dynamic_links() {}
void GameApplication::create_initial_scene() {}

void GameApplication::try_to_preload_rewarded_video_if_otasuke_can_use() { GameState::getInstance()->canUseOtasuke(); }

void GameApplication::try_to_preload_rewarded_video(bool /*force*/) {}

void MessagingListener::OnMessage(const firebase::messaging::Message& /*message*/) {}
void MessagingListener::OnTokenReceived(const char* /*token*/) {}

MessagingListener* MessagingListener::getInstance() {
  // Made on first use; the static is destroyed at exit.
  static MessagingListener instance;
  return &instance;
}

void DynamicLinkListener::OnDynamicLinkReceived(const firebase::dynamic_links::DynamicLink* /*link*/) {}

DynamicLinkListener* DynamicLinkListener::getInstance() {
  // Made on first use; the static is destroyed at exit.
  static DynamicLinkListener instance;
  return &instance;
}
