/*
 * Runs the title screen from three inputs: touches, the back key and a polled web request. init
 * builds the artwork and bars and starts the request; update then polls it through processWebInfo,
 * which acts only after transitionFinished has set ready. The stored notice address links one
 * visit to the next: setupButtons reads it before the request is answered, and processWebInfo may
 * replace it afterwards. webInfoProcessed ends the polling and also unlocks the back key. Touches
 * lead to startGame, which hands the survey factory to replaceScene.
 */
#include "scenes/TitleScene.h"

#include "DeploymentSettings.h"
#include "data/CommonFlag.h"
#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/firebase/Analytics.h"
#include "platform/os/LocalTime.h"
#include "scenes/SceneFactory.h"
#include "scenes/WebDialog.h"
#include "services/AnalyticsUtils.h"
#include "services/AppConstants.h"
#include "services/SoundManager.h"
#include "services/VersionUtils.h"
#include "services/WebInfoManager.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/LabelUtils.h"

#include <utility>
#include <vector>

const std::map<std::string, std::string> TitleScene::RecommendAppUrlMap = {
    {"ja", GLIMMER_RECOMMEND_APP_URL},
    {"zhtw", GLIMMER_RECOMMEND_APP_URL},
    {"zhcn", GLIMMER_RECOMMEND_APP_URL},
};

const std::map<std::string, std::string> TitleScene::DeleteAccountUrlMap = {
    {"ja", GLIMMER_CONTACT_URL_JA},
    {"zhtw", GLIMMER_CONTACT_URL_ZH},
    {"zhcn", GLIMMER_CONTACT_URL_ZH},
};

namespace {

constexpr flagtype::CommonFlag FirstWebInfoFlag = 3;  // "first_web_info" was logged
constexpr flagtype::CommonFlag FirstStartFlag = 4;    // "first_start" was logged

const engine::Color4B VersionColour(0, 255, 0, 255);

// Stands in for an unset survey factory, so callers can invoke the factory without testing it
// first; the scene pointer it yields is null.
BaseScene::SceneFactory noScene() {
  return []() -> engine::Scene* { return nullptr; };
}

// A function-local static is built on first use, so a setter called during static initialisation
// elsewhere still finds a constructed factory. The reference lets the setter replace it in place.
BaseScene::SceneFactory& surveyFactory() {
  static BaseScene::SceneFactory factory = noScene();
  return factory;
}

TitleScene::PreferencesDialogOpener& preferencesOpener() {
  static TitleScene::PreferencesDialogOpener opener;
  return opener;
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

}  // namespace

// ---- seams

void TitleScene::setSurveySceneFactory(SceneFactory factory) {
  // An empty std::function throws when called, so null is swapped for noScene here and startGame
  // can pass the factory on unchecked.
  surveyFactory() = factory ? std::move(factory) : noScene();
}

const BaseScene::SceneFactory& TitleScene::getSurveySceneFactory() { return surveyFactory(); }

void TitleScene::setPreferencesDialogOpener(PreferencesDialogOpener opener) { preferencesOpener() = std::move(opener); }

// ---- life cycle

engine::Scene* TitleScene::createScene() { return createSceneOf<TitleScene>(); }

// Both listeners capture this and are bound to the scene's place in the scene graph. The back key
// is registered here, the touch listener only in init.
TitleScene::TitleScene() {
  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
    if (key == engine::KeyCode::KEY_BACK) onBackKey(event);
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
}

// Balances the retains in setupButtons and init. Either pointer can still be null: the info bar is
// optional, and init may have returned early.
TitleScene::~TitleScene() {
  if (infoButton) infoButton->release();
  if (webInfoFetcher) webInfoFetcher->release();
}

bool TitleScene::init() {
  if (!BaseScene::init()) return false;

  // Missing artwork does not fail init; the title simply goes on without it.
  if (AnimationSpriteNode* main = AnimationSpriteNode::create(MainAnimationPath, "")) {
    main->setPosition(getFullScreenCenter());
    addChild(main);
  }
  createVersionLabel();
  setupLogo();
  setupButtons();

  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(false);
  // The game starts when the finger goes down, not when it lifts. Returning false leaves the touch
  // unclaimed, while stopPropagation keeps listeners further down from seeing it.
  touch->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
    startGame();
    event->stopPropagation();
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

  webInfoFetcher = WebInfoManager::create();
  if (!webInfoFetcher) return false;
  // update reads the fetcher's state on later frames, so the scene holds its own reference until
  // the destructor.
  webInfoFetcher->retain();
  webInfoFetcher->fetchLatestInfo();
  return true;
}

void TitleScene::onEnter() {
  BaseScene::onEnter();
  scheduleUpdate();
}

void TitleScene::onExit() {
  BaseScene::onExit();
  unscheduleUpdate();
}

void TitleScene::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  playBgm(BgmPath);
}

void TitleScene::update(float /*dt*/) { processWebInfo(); }

void TitleScene::refreshBanner() {
  showBanner(false);
  refreshLayout();
}

void TitleScene::reloadSelf() { replaceScene(TitleScene::createScene, FadeSeconds, engine::Color3B::BLACK); }

// ---- set-up

std::string TitleScene::versionText(const std::string& version) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (begin <= version.size()) {
    size_t end = version.find('.', begin);
    if (end == std::string::npos) end = version.size();
    if (end > begin) parts.push_back(version.substr(begin, end - begin));
    begin = end + 1;
  }
  if (parts.size() != 4) return VersionStringPrefix + version;
  return VersionStringPrefix + parts[0] + "." + parts[1] + "." + parts[2] + "(" + parts[3] + ")";
}

void TitleScene::createVersionLabel() {
  engine::Label* label = LabelUtils::createLabel(versionText(VersionUtils::getVersionString()), VersionFontSize,
                                                 engine::Vec2(0, 1), VersionColour);
  if (!label) return;
  label->setPosition(getScreenPos(TopLeft));
  addChild(label);
}

void TitleScene::setupLogo() {
  AnimationSpriteNode* logo = AnimationSpriteNode::create(LogoAnimationPath, "");
  if (!logo) return;
  // The anchor is the middle of the logo's top edge, so the artwork hangs down from the top centre
  // of the screen.
  logo->setPositionWithAnchorPoint(getScreenPos(TopCenter), engine::Vec2(0.5f, 1));
  addChild(logo);
}

// Registration fills the one uiTable that the bars share; onButton later looks a button up there
// by name, so addBar has to run first.
AnimationSpriteNode* TitleScene::addBar(const char* path, LayoutBox::LayoutDirection direction) {
  AnimationSpriteNode* bar = AnimationSpriteNode::create(path, "");
  if (!bar) return nullptr;
  AnimationUiFactory::registerUi2(uiTable, "", bar, true);
  addUiToBottom(bar, direction);
  return bar;
}

void TitleScene::onButton(const char* name, std::function<void()> handler) {
  // When a bar could not be loaded its button is not found and no handler is set, which is why
  // callers may ignore addBar's result.
  if (auto widget = uiTable.find(name)) {
    widget->decidedCallback = [handler = std::move(handler)](AnimUi&) { handler(); };
  }
}

void TitleScene::setupButtons() {
  addBar(TransferBarPath, LayoutBox::Left);
  onButton(TransferButton, [this] { openPreferences(); });

  // The bar exists only if an address was already stored when the title was built. A first notice
  // arriving during this visit opens its page directly, and its bar appears from the next title
  // on.
  if (!store()->getStringForKey(AppConstants::UserDefaultKey_WebInfoUrl).empty()) {
    if (AnimationSpriteNode* bar = addBar(InfoBarPath, LayoutBox::Left)) {
      infoButton = bar;
      infoButton->retain();
      // Hidden until processWebInfo calls showInfoButton, so the entry is not offered while a
      // newer address may still arrive.
      infoButton->setVisible(false);
      onButton(InfoButton, &TitleScene::openInfoPage);
    }
  }

  if (AnimationSpriteNode* bar = addBar(AppStoreBarPath, LayoutBox::Right)) {
    engine::Node* slot = bar->getNodeByNameRecursive(AppStoreIconNode);
    // The icon sprite is created only when the bar has a slot node to hold it; the button gets its
    // handler either way.
    engine::Sprite* icon = slot ? engine::Sprite::create(RecommendAppIconPath) : nullptr;
    if (icon) slot->addChild(icon);
    onButton(AppStoreButton, [] { openUrlForLanguage(RecommendAppUrlMap); });
  }

  addBar(AccountDeletionBarPath, LayoutBox::Left);
  onButton(DeleteButton, &TitleScene::askAccountDeletion);
}

// ---- buttons

void TitleScene::openPreferences() {
  // An opener that was never set, or was set to null, is an empty function and tests false. Its
  // bool result is not used.
  if (const PreferencesDialogOpener& opener = preferencesOpener()) opener(*this);
}

void TitleScene::openInfoPage() {
  // Read at the moment of the press rather than when the bar was built, so a notice saved during
  // this visit is the one that opens.
  const std::string url = store()->getStringForKey(AppConstants::UserDefaultKey_WebInfoUrl);
  if (!url.empty()) openWebInfo(url);
}

void TitleScene::openUrlForLanguage(const std::map<std::string, std::string>& urls) {
  // A language code with no entry in the map opens nothing; there is no fallback language.
  const auto found = urls.find(LocalizeManager::getInstance()->getLangCode());
  if (found != urls.end()) engine::Application::getInstance()->openURL(found->second);
}

void TitleScene::askAccountDeletion() {
  // The callback captures nothing, so it does not depend on this scene still being alive when the
  // answer comes.
  MessageDialog::showMessage(MessageDialog::YesNo, AccountDeletionMessage, [](int result) {
    if (result == MessageDialog::ResultYes) openUrlForLanguage(DeleteAccountUrlMap);
  });
}

void TitleScene::onBackKey(engine::Event* event) {
  // Dead until the information check has been acted on; the HTTP client always answers. Once a tap
  // has started the game, the title is leaving and asks nothing.
  if (!webInfoProcessed || isReplacing()) return;
  MessageDialog::showMessage(MessageDialog::YesNo, ExitMessage, [](int result) {
    if (result == MessageDialog::ResultYes) engine::Director::getInstance()->end();
  });
  // Reached only when the question was asked; on the early return above the key stays available to
  // other listeners.
  event->stopPropagation();
}

// ---- the information check

bool TitleScene::isWebInfoUpdated(const std::string& key) {
  return store()->getStringForKey(AppConstants::UserDefaultKey_WebInfoKey) != key;
}

void TitleScene::saveWebInfoKeyAndUrl(const std::string& key, const std::string& url) {
  // Key and address are written as a pair before the flush: the key decides whether a later answer
  // counts as new, the address whether the next title gets an info bar.
  store()->setStringForKey(AppConstants::UserDefaultKey_WebInfoKey, key);
  store()->setStringForKey(AppConstants::UserDefaultKey_WebInfoUrl, url);
  store()->flush();
}

void TitleScene::openWebInfo(const std::string& url) { WebDialog::show(url, NowLoading::Alternate); }

void TitleScene::showInfoButton() {
  if (!infoButton) return;
  infoButton->setVisible(true);
  // FadeIn raises the opacity from 0, so the bar is made visible and transparent first; otherwise
  // it would flash at full strength.
  infoButton->setOpacity(0);
  infoButton->runAction(engine::FadeIn::create(InfoButtonFadeSeconds));
}

void TitleScene::processWebInfo() {
  // Called every frame; it returns at once until the scene is ready and the request is Done, and
  // again after the answer has been handled.
  if (!ready || webInfoProcessed || !webInfoFetcher || webInfoFetcher->state != WebInfoManager::Done) return;
  const std::string& key = webInfoFetcher->infoKey;
  const std::string& url = webInfoFetcher->infoUrl;
  // An answer without a key and an address is no information: the stored notice stays as it was.
  if (webInfoFetcher->success && !key.empty() && !url.empty() && isWebInfoUpdated(key)) {
    // Saved before the page opens, so the same key is not treated as new on the next visit even if
    // the page fails to load. Example: stored "a", answer "b" saves and opens; a later "b" does
    // neither.
    saveWebInfoKeyAndUrl(key, url);
    openWebInfo(url);
  }
  // Runs for a failed or unchanged answer too, so a notice stored earlier stays reachable through
  // its bar.
  showInfoButton();
  qfglib::AnalyticsUtils::sendFirstTimeEvent(FirstWebInfoFlag, FirstWebInfoEvent);
  webInfoProcessed = true;
}

// ---- starting the game

void TitleScene::setFirstOpenDateToUserProperty() {
  const std::string date = os::formatLocalTime(GameState::getInstance()->firstOpenDate, "%Y%m%d");
  // An empty date string leaves the user property untouched instead of overwriting it with
  // nothing.
  if (!date.empty()) firebase::analytics::SetUserProperty(FirstOpenDateProperty, date.c_str());
}

void TitleScene::startGame() {
  // Guards against a second touch during the fade, which would otherwise repeat the sound and ask
  // for another replacement.
  if (isReplacing()) return;
  qfglib::SoundManager::getInstance().playSe(StartGameSe);
  qfglib::AnalyticsUtils::sendFirstTimeEvent(FirstStartFlag, FirstStartEvent);
  setFirstOpenDateToUserProperty();
  replaceScene(surveyFactory(), FadeSeconds, engine::Color3B::BLACK);
}
