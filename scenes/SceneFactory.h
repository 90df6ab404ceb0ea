#pragma once
// Makes a scene the usual way: construct, init, autorelease; null (and nothing left behind) when init
// fails. Usable as a BaseScene::SceneFactory.

#include "platform/engine/Scene.h"

#include <new>

template <typename T>
engine::Scene* createSceneOf() {
  T* scene = new (std::nothrow) T();
  if (!scene) return nullptr;
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}
