#include "backup/PreferencesDialog.h"

#include "backup/BackupDialog.h"
#include "backup/BackupManager.h"
#include "backup/RestoreInputDialog.h"
#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/PreferencesState.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Retained.h"
#include "services/NameHash.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"
#include "toolkit/LabelUtils.h"
#include "toolkit/LayoutBox.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

BaseScene* runningSceneBase() { return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()); }

BaseScene::SceneFactory& reloadFactory() {
  static BaseScene::SceneFactory factory;
  return factory;
}

// The block is looked up at each use: a restore replaces the game state's blocks while this is open.
PreferencesState* preferences() {
  return static_cast<PreferencesState*>(GameState::getInstance()->getExtraState(PreferencesState::Tag).get());
}

// A stored volume as a level; values outside 0..1 (or not a number) are held to it first.
int levelOf(float volume) {
  const float held = !(volume >= 0.0f) ? 0.0f : std::min(volume, 1.0f);
  return static_cast<int>(held * static_cast<float>(PreferencesDialog::MaxBgmVolume));
}

void releaseRetained(engine::Ref* ref) {
  if (ref) ref->release();
}

}  // namespace

std::string PreferencesDialog::getAnimSpriteFilePathForType(DialogType type) {
  switch (type) {
    case Settings:
      return "gr/common/anim/Setup/Setup.bin";
    case RestoreEntry:
      return "gr/common/anim/Setup/Restore.bin";
  }
  return "";
}

void PreferencesDialog::setReloadSceneFactory(BaseScene::SceneFactory factory) { reloadFactory() = std::move(factory); }

PreferencesDialog::~PreferencesDialog() {
  for (engine::Ref* ref :
       std::initializer_list<engine::Ref*>{closeButton, bgmIndicator, seIndicator, idLabel, passwordLabel, dateLabel}) {
    releaseRetained(ref);
  }
}

bool PreferencesDialog::init() { return init(Settings, false); }

bool PreferencesDialog::init(DialogType type, bool skipWait) {
  const std::string windowPath = getAnimSpriteFilePathForType(type);
  if (windowPath.empty()) return false;
  dialogType = type;
  auto press = [this](void (PreferencesDialog::*step)(int), int by) {
    return ButtonData{[this, step, by] {
                        (this->*step)(by);
                        return 0;
                      },
                      false};
  };
  auto action = [this](void (PreferencesDialog::*open)()) {
    return ButtonData{[this, open] {
                        (this->*open)();
                        return 0;
                      },
                      false};
  };
  ButtonMap buttons;
  buttons["button_bgm_plus"] = press(&PreferencesDialog::changeBgmLevel, 1);
  buttons["button_bgm_minus"] = press(&PreferencesDialog::changeBgmLevel, -1);
  buttons["button_se_plus"] = press(&PreferencesDialog::changeSeLevel, 1);
  buttons["button_se_minus"] = press(&PreferencesDialog::changeSeLevel, -1);
  buttons["button_backup"] = action(&PreferencesDialog::openBackupDialog);
  buttons["button_recovery"] = action(&PreferencesDialog::openRestoreDialog);
  buttons["button_mail"] = {[] {
                              BackupManager::getInstance()->SendBackupedUserInfoViaEMail();
                              return 0;
                            },
                            false};
  if (!NewDialog::init(
          windowPath, "", "", {}, "", {}, {}, {}, buttons, {}, [](int) {}, skipWait))
    return false;
  setupCloseButton();
  setupLabels();
  if (dialogType == Settings) {
    setupVolumes();
    setupLanguageSelector();
  }
  return true;
}

void PreferencesDialog::setupCloseButton() {
  const BaseScene* scene = runningSceneBase();
  const engine::Rect rect = scene ? scene->getScreenRectWithMargin() : BaseScene::getScreenRect();
  LayoutBox* box = LayoutBox::create(rect.size);
  if (!box) return;
  box->setAnchorPoint(engine::Vec2(0, 0));
  box->setPosition(rect.origin);
  addChild(box, CloseButtonZOrder);
  engine::assignRetained(closeButton, AnimationSpriteNode::create(CloseButtonPath, "normal"));
  if (!closeButton) return;
  AnimationUiFactory::registerUi2(uiTable, "", closeButton, true);
  box->addAnimationSpriteNode(closeButton, LayoutBox::Bottom, LayoutBox::Right);
  if (const auto close = uiTable.find("button_close")) close->decidedCallback = [this](AnimUi&) { closeDialog(); };
}

void PreferencesDialog::setupLabels() {
  const std::pair<const char*, engine::Label**> anchors[] = {
      {"null_id_pos", &idLabel}, {"null_pass_pos", &passwordLabel}, {"null_date_pos", &dateLabel}};
  for (const auto& [name, field] : anchors) {
    engine::Node* node = window ? window->getNodeByNameRecursive(name) : nullptr;
    if (!node) continue;
    engine::assignRetained(*field, LabelUtils::createLabel("", LabelFontSize, engine::Vec2(0.0f, 0.5f),
                                                           engine::Color4B(255, 255, 255, 255)));
    if (*field) node->addChild(*field);
  }
}

void PreferencesDialog::setupVolumes() {
  loadVolumes();
  engine::assignRetained(bgmIndicator, dynamic_cast<AnimationSpriteNode*>(window->getNodeByName("Volume_bgm")));
  engine::assignRetained(seIndicator, dynamic_cast<AnimationSpriteNode*>(window->getNodeByName("Volume_se")));
  refreshVolumeIndicator(bgmIndicator, bgmLevel);
  refreshVolumeIndicator(seIndicator, seLevel);
}

void PreferencesDialog::loadVolumes() {
  if (const PreferencesState* block = preferences()) {
    bgmLevel = levelOf(block->bgmVolume);
    seLevel = levelOf(block->seVolume);
  }
}

void PreferencesDialog::storeVolumes() const {
  if (PreferencesState* block = preferences()) {
    block->bgmVolume = static_cast<float>(bgmLevel) * VolumeStep;
    block->seVolume = static_cast<float>(seLevel) * VolumeStep;
  }
}

void PreferencesDialog::refreshVolumeIndicator(AnimationSpriteNode* indicator, int level) {
  if (indicator) indicator->setAnimation("volume_" + std::to_string(level));
}

void PreferencesDialog::changeBgmLevel(int step) {
  bgmLevel = std::clamp(bgmLevel + step, 0, MaxBgmVolume);
  refreshVolumeIndicator(bgmIndicator, bgmLevel);
  qfglib::SoundManager::getInstance().setBgmVolume(static_cast<float>(bgmLevel) * VolumeStep);
  storeVolumes();
}

void PreferencesDialog::changeSeLevel(int step) {
  seLevel = std::clamp(seLevel + step, 0, MaxSeVolume);
  refreshVolumeIndicator(seIndicator, seLevel);
  qfglib::SoundManager::getInstance().setSeVolume(static_cast<float>(seLevel) * VolumeStep);
  storeVolumes();
}

void PreferencesDialog::setupLanguageSelector() {
  shownLanguage = static_cast<int>(LocalizeManager::getInstance()->getLangType());
  for (int i = 0; i < 4; ++i) {
    const auto radio = uiTable.find("radio_lang_" + std::to_string(i));
    if (!radio) continue;
    radio->setValue(i == shownLanguage ? 1 : 0);
    radio->decidedCallback = [this, i](AnimUi&) { chooseLanguage(i); };
  }
  updateLanguageLabel();
}

void PreferencesDialog::updateLanguageLabel() {
  auto* checkbox = dynamic_cast<AnimationSpriteNode*>(window->getNodeByName("checkbox_language_settings"));
  if (!checkbox) return;
  checkbox->remapCell(qfglib::nameHash("setup/lang_0"),
                      qfglib::nameHash("setup/lang_" + std::to_string(shownLanguage)));
}

void PreferencesDialog::chooseLanguage(int language) {
  if (language != shownLanguage) {
    shownLanguage = language;
    LocalizeManager::getInstance()->setLangType(static_cast<LocalizeManager::LangType>(language));
    updateLanguageLabel();
    reloadCurrentScene();
  }
  closeLanguageSelector();
}

void PreferencesDialog::closeLanguageSelector() {
  if (const auto checkbox = uiTable.find("checkbox_language_settings")) checkbox->setValue(0);
}

void PreferencesDialog::noOneTouched() {
  if (dialogType == Settings) closeLanguageSelector();
}

void PreferencesDialog::reloadCurrentScene() {
  BaseScene* scene = runningSceneBase();
  if (scene && reloadFactory()) scene->replaceScene(reloadFactory(), ReloadFadeSeconds, engine::Color3B(0, 0, 0));
}

void PreferencesDialog::entered() {
  if (dialogType != Settings) return;
  refreshVolumeIndicator(bgmIndicator, bgmLevel);
  refreshVolumeIndicator(seIndicator, seLevel);
  for (const auto& [id, widget] : uiTable.idToUi) {
    if (auto* button = dynamic_cast<AnimUiButton*>(widget.get())) button->refreshAnimation();
  }
}

void PreferencesDialog::update(float dt) {
  NewDialog::update(dt);
  if (closeButton && state == Leaving) closeButton->setVisible(false);
  if (backupInfoRefreshPending) {
    backupInfoRefreshPending = false;
    updateBackupInfo();
  }
}

void PreferencesDialog::updateBackupInfo() {
  BackupManager* manager = BackupManager::getInstance();
  std::string id;
  std::string password;
  manager->GetBackupedUserInfoForDisplay(id, password);
  if (idLabel) idLabel->setString(id);
  if (passwordLabel) passwordLabel->setString(password);
  if (!id.empty() && !password.empty() && dateLabel) dateLabel->setString(manager->GetBackupCreationDateString());
}

void PreferencesDialog::openBackupDialog() {
  auto self = retainedRef(this);
  MessageDialog::showMessage(MessageDialog::Ok, "BACKUP_003_007_x", [self](int) {
    MessageDialog::showMessage(MessageDialog::YesNo, "BACKUP_302", [self](int answer) {
      BaseScene* scene = runningSceneBase();
      if (answer != MessageDialog::ResultYes || !scene) return;
      auto* dialog = new (std::nothrow) BackupDialog();
      if (!dialog) return;
      // Whatever the outcome, the labels show what is stored on the next frame.
      if (!dialog->init([self](int) { self->backupInfoRefreshPending = true; }, BackupManager::DebugNone)) {
        delete dialog;
        return;
      }
      dialog->autorelease();
      scene->addChildAsModalDialog(dialog);
    });
  });
}

void PreferencesDialog::openRestoreDialog() {
  MessageDialog::showMessage(MessageDialog::YesNo, "BACKUP_018", [](int answer) {
    if (answer != MessageDialog::ResultYes) return;
    if (!BackupManager::getInstance()->IsRestorable()) {
      MessageDialog::showMessage(MessageDialog::Close,
                                 BackupManager::ErrorMessageFromErrorCode(BackupManager::AlreadyRestoredOrBackedUp),
                                 nullptr);
      return;
    }
    BaseScene* scene = runningSceneBase();
    if (!scene) return;
    if (RestoreInputDialog* entry = RestoreInputDialog::create()) scene->addChildAsModalDialog(entry);
  });
}
