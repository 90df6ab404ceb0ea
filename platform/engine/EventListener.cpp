/*
 * Creates, sets up and copies the three listener kinds. Each init() stores the type and the ID
 * string by which the dispatcher selects listeners for an event. Clones start from create(), so a
 * copy is unregistered, unpaused and enabled whatever the state of its source.
 */
#include "platform/engine/EventListener.h"

namespace engine {

// The type must match the real class, because the dispatcher relies on it for its static casts.
bool EventListener::init(Type type, const std::string& listenerID) {
  type_ = type;
  listenerID_ = listenerID;
  return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID); }

// Claimed touches stay behind, as they belong to the source's own running touches.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
  auto* copy = create();
  if (!copy) return nullptr;
  copy->onTouchBegan = onTouchBegan;
  copy->onTouchMoved = onTouchMoved;
  copy->onTouchEnded = onTouchEnded;
  copy->onTouchCancelled = onTouchCancelled;
  copy->swallow_ = swallow_;
  return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

bool EventListenerKeyboard::init() { return EventListener::init(Type::KEYBOARD, LISTENER_ID); }

EventListenerKeyboard* EventListenerKeyboard::clone() {
  auto* copy = create();
  if (!copy) return nullptr;
  copy->onKeyPressed = onKeyPressed;
  copy->onKeyReleased = onKeyReleased;
  return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
  return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
  callback_ = std::move(callback);
  return EventListener::init(Type::CUSTOM, eventName);
}

// For this kind the listener ID is the event name, so it can be passed straight back to create().
EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), callback_); }

void EventListenerCustom::invoke(EventCustom* event) const {
  if (callback_) {
    auto fn = callback_;  // the call may remove this listener
    fn(event);
  }
}

}  // namespace engine
