#pragma once
// How the scenes reach the settings dialog, which lives above them.

#include "scenes/BaseScene.h"

// Opens the settings dialog of `dialogType` (0 settings, 1 restore entry) on the scene's modal layer;
// `skipEnterWait` for a dialog reopened right after a language change. False for an unknown type or a
// dialog that cannot be built.
bool openPreferencesDialog(BaseScene& scene, int dialogType, bool skipEnterWait);

// The scene a language change replaces the running one with (the room with its settings reopened).
void setPreferencesReloadSceneFactory(BaseScene::SceneFactory factory);

// Connects the scenes below to the settings dialog: the title's restore entry opens the restore type,
// the room's settings button the settings type, and a language change reloads the room with its
// settings open.
void installBackupScreens();
