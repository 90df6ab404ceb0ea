/*
 * The base component needs no setup, and its per-frame update does nothing.
 */
#include "platform/engine/Component.h"

namespace engine {

Component* Component::create() { return createAutoreleased<Component>(); }

bool Component::init() { return true; }

void Component::update(float) {}

}  // namespace engine
