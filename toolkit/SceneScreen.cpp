/*
 * Cross-casts the running scene to the interface; a null scene gives null.
 */
#include "toolkit/SceneScreen.h"

#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

const SceneScreen* SceneScreen::running() {
  return dynamic_cast<const SceneScreen*>(engine::Director::getInstance()->getRunningScene());
}
