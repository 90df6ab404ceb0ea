#include "backup/BackupWiring.h"

#include "backup/PreferencesDialog.h"
#include "scenes/RoomScene.h"
#include "scenes/TitleScene.h"

#include <utility>

bool openPreferencesDialog(BaseScene& scene, int dialogType, bool skipEnterWait) {
  if (dialogType != PreferencesDialog::Settings && dialogType != PreferencesDialog::RestoreEntry) return false;
  PreferencesDialog* dialog =
      PreferencesDialog::create(static_cast<PreferencesDialog::DialogType>(dialogType), skipEnterWait);
  if (!dialog) return false;
  scene.addChildAsModalDialog(dialog);
  return true;
}

void setPreferencesReloadSceneFactory(BaseScene::SceneFactory factory) {
  PreferencesDialog::setReloadSceneFactory(std::move(factory));
}

void installBackupScreens() {
  TitleScene::setPreferencesDialogOpener(
      [](BaseScene& scene) { return openPreferencesDialog(scene, PreferencesDialog::RestoreEntry, false); });
  RoomScene::setPreferencesFactory([](bool skipEnter) -> engine::Node* {
    return PreferencesDialog::create(PreferencesDialog::Settings, skipEnter);
  });
  setPreferencesReloadSceneFactory([]() -> engine::Scene* { return RoomScene::createWithPreferences(); });
}
