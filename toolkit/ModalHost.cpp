/*
 * Cross-casts the director's current scene to reach its modal layer.
 */
#include "toolkit/ModalHost.h"

#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

ModalHost* ModalHost::running() { return dynamic_cast<ModalHost*>(engine::Director::getInstance()->getRunningScene()); }
