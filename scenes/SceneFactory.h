#pragma once
// A scene of type T made the usual way (construct, init, autorelease; null when init fails), as a
// BaseScene::SceneFactory. T need not derive from the factory base.

#include "platform/engine/Scene.h"
#include "services/CreateFunc.h"

template <typename T>
engine::Scene* createSceneOf() {
  return create_func<T>::create();
}
