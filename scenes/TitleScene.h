#pragma once
// The title: artwork, logo and version label, four bottom bars (restore entry, information page,
// recommended app, account deletion), one check per visit for a new web information page, the title
// music from the end of the entry fade, and a tap anywhere else that starts the game with a black fade.
// The back key asks before ending the app, once the information check has been acted on. Main thread.

#include "scenes/BaseScene.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationUiFactory.h"

#include <functional>
#include <map>
#include <string>

class AnimationSpriteNode;
class WebInfoManager;

namespace engine {
class Event;
}

class TitleScene : public BaseScene, public create_func<TitleScene> {
 public:
  // The factory base's create, not the engine base's; scenes use createScene.
  using create_func<TitleScene>::create;

  static constexpr const char* VersionStringPrefix = "Ver. ";
  static constexpr const char* RecommendAppIconPath = "gr/title/img/icon/recomm_icon.webp";
  // Language code to the address its button opens (deployment settings).
  static const std::map<std::string, std::string> RecommendAppUrlMap;
  static const std::map<std::string, std::string> DeleteAccountUrlMap;

  static constexpr const char* MainAnimationPath = "gr/title/anim/title/main.bin";
  static constexpr const char* LogoAnimationPath = "gr/title/anim/title/title.bin";
  static constexpr const char* TransferBarPath = "gr/title/anim/title/UiTransfer.bin";
  static constexpr const char* InfoBarPath = "gr/title/anim/title/UiInfo.bin";
  static constexpr const char* AppStoreBarPath = "gr/title/anim/title/UiAppStore.bin";
  static constexpr const char* AccountDeletionBarPath = "gr/title/anim/title/UiAccountDeletion.bin";
  static constexpr const char* TransferButton = "button_transfer";
  static constexpr const char* InfoButton = "button_info";
  static constexpr const char* AppStoreButton = "button_appstore";
  static constexpr const char* DeleteButton = "button_delete";
  static constexpr const char* AppStoreIconNode = "null_icon";
  static constexpr const char* BgmPath = "audio/bgm/bgm_map_theme.ogg";
  static constexpr const char* StartGameSe = "StartGame";
  static constexpr const char* ExitMessage = "EXIT_APP";
  static constexpr const char* AccountDeletionMessage = "ACCOUNT_DELETION";
  static constexpr const char* FirstWebInfoEvent = "first_web_info";
  static constexpr const char* FirstStartEvent = "first_start";
  static constexpr const char* FirstOpenDateProperty = "first_open_date";
  static constexpr float VersionFontSize = 24;
  static constexpr float FadeSeconds = 0.2f;
  static constexpr float InfoButtonFadeSeconds = 0.2f;

  // Construct, init, autorelease; null when init fails. The factory the notice, the survey scene and
  // reloadSelf hand to replaceScene.
  static engine::Scene* createScene();

  // Where a tap goes: the survey scene's factory. Until one is set it gives no scene, and a tap plays
  // its sound and logs but stays on the title. Null restores that.
  static void setSurveySceneFactory(SceneFactory factory);
  static const SceneFactory& getSurveySceneFactory();

  // The restore entry: opens the settings dialog in its restore-entry variant on the given scene's modal
  // layer, true when a dialog was opened. Until one is set the entry does nothing. Null restores that.
  using PreferencesDialogOpener = std::function<bool(BaseScene&)>;
  static void setPreferencesDialogOpener(PreferencesDialogOpener opener);

  // "Ver. A.B.C(D)" for four numbers (empty pieces between points dropped), else "Ver. " + version.
  static std::string versionText(const std::string& version);

  // Registers the back-key listener.
  TitleScene();
  ~TitleScene() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;
  // The information check.
  void update(float dt) override;
  // Never shows the banner area.
  void refreshBanner() override;
  void transitionFinished() override { ready = true; }
  void reloadSelf() override;

  // Nothing once a replacement has started; else "StartGame", "first_start" once per saved game, the
  // first-open date user property, and a black fade into the survey scene.
  void startGame();
  void tryToStartGame() { startGame(); }

  // True when the stored notice key (absent reads "") differs from `key`.
  static bool isWebInfoUpdated(const std::string& key);
  // Stores key and address and flushes the store.
  static void saveWebInfoKeyAndUrl(const std::string& key, const std::string& url);
  static void openWebInfo(const std::string& url);
  // Makes the info bar visible at opacity 0 and fades it in.
  void showInfoButton();
  // The local date "%Y%m%d" of the game state's first-open date as the analytics user property.
  static void setFirstOpenDateToUserProperty();

  bool isReady() const { return ready; }
  bool isWebInfoProcessed() const { return webInfoProcessed; }
  // The information bar, or null when no information page was stored before this visit.
  AnimationSpriteNode* getInfoButton() const { return infoButton; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }

 private:
  void processWebInfo();
  void createVersionLabel();
  void setupLogo();
  void setupButtons();
  // The bar's node, registered and laid out at the bottom; null when its file cannot be read.
  AnimationSpriteNode* addBar(const char* path, LayoutBox::LayoutDirection direction);
  void onButton(const char* name, std::function<void()> handler);
  void openPreferences();
  static void openInfoPage();
  static void openUrlForLanguage(const std::map<std::string, std::string>& urls);
  static void askAccountDeletion();
  void onBackKey(engine::Event* event);

  AnimationUiFactory::UiTable uiTable;
  bool ready = false;
  bool webInfoProcessed = false;
  WebInfoManager* webInfoFetcher = nullptr;   // retained
  AnimationSpriteNode* infoButton = nullptr;  // retained
};
