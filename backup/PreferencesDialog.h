#pragma once
// The settings screen and the entry to the cloud backup. Type 0 (the room's) sets music and effect
// volume in nine steps and the language; both types offer backup, restore and mailing the restore
// code, and show the stored restore code and backup date, as far as their window has the nodes.
// Volumes are kept in the game state's PreferencesState block (saved with the next save of the game);
// the language in LocalizeManager. Main thread only.

#include "dialogs/NewDialog.h"
#include "scenes/BaseScene.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>

class AnimationSpriteNode;

namespace engine {
class Label;
}

class PreferencesDialog : public NewDialog, public create_func<PreferencesDialog> {
 public:
  using create_func<PreferencesDialog>::create;

  enum DialogType : int32_t { Settings = 0, RestoreEntry = 1 };

  static constexpr int DefaultBgmVolume = 4;
  static constexpr int DefaultSeVolume = 4;
  static constexpr int MaxBgmVolume = 8;
  static constexpr int MaxSeVolume = 8;
  static constexpr float VolumeStep = 0.125f;
  static constexpr int CloseButtonZOrder = 90000;
  static constexpr float LabelFontSize = 30.0f;
  static constexpr float ReloadFadeSeconds = 0.2f;
  static constexpr const char* CloseButtonPath = "gr/common/anim/common/UiCloseButton.bin";

  // The window of a type; "" for a type that does not exist.
  static std::string getAnimSpriteFilePathForType(DialogType type);

  // The scene a language change reopens the settings on (the room with its settings dialog open, entry
  // wait skipped); connected by the scenes. Without one a language change reloads nothing.
  static void setReloadSceneFactory(BaseScene::SceneFactory factory);

  PreferencesDialog() = default;
  ~PreferencesDialog() override;

  // init(Settings, false).
  bool init() override;
  // False when the type is unknown or the dialog base fails.
  virtual bool init(DialogType type, bool skipEnterWait);
  void update(float dt) override;
  // The window's switch to "normal" restarts its nested nodes: the indicators and the choices are
  // drawn again.
  void entered() override;
  // A stray touch closes the language list (settings type only).
  void noOneTouched() override;

  // Replaces the running scene base with the reload factory's scene (0.2 s black fade).
  void reloadCurrentScene();

  DialogType getDialogType() const { return dialogType; }
  int getBgmLevel() const { return bgmLevel; }
  int getSeLevel() const { return seLevel; }
  int getShownLanguage() const { return shownLanguage; }
  AnimationSpriteNode* getCloseButton() const { return closeButton; }
  AnimationSpriteNode* getBgmIndicator() const { return bgmIndicator; }
  AnimationSpriteNode* getSeIndicator() const { return seIndicator; }
  engine::Label* getIdLabel() const { return idLabel; }
  engine::Label* getPasswordLabel() const { return passwordLabel; }
  engine::Label* getDateLabel() const { return dateLabel; }

 private:
  void setupCloseButton();
  void setupLabels();
  void setupVolumes();
  void setupLanguageSelector();
  void updateBackupInfo();
  void closeLanguageSelector();
  void loadVolumes();
  void storeVolumes() const;
  static void refreshVolumeIndicator(AnimationSpriteNode* indicator, int level);
  void updateLanguageLabel();
  void openBackupDialog();
  void openRestoreDialog();
  // A volume button: the level moves by `step` within 0..8, then is shown, applied and stored.
  void changeBgmLevel(int step);
  void changeSeLevel(int step);
  void chooseLanguage(int language);

  DialogType dialogType = Settings;
  AnimationSpriteNode* closeButton = nullptr;   // retained
  AnimationSpriteNode* bgmIndicator = nullptr;  // retained, may be null
  AnimationSpriteNode* seIndicator = nullptr;   // retained, may be null
  engine::Label* idLabel = nullptr;             // retained, may be null
  engine::Label* passwordLabel = nullptr;       // retained, may be null
  engine::Label* dateLabel = nullptr;           // retained, may be null
  int bgmLevel = DefaultBgmVolume;
  int seLevel = DefaultSeVolume;
  int shownLanguage = 0;
  bool backupInfoRefreshPending = true;
};
