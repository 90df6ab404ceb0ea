#pragma once
// Listeners: one-by-one touch, keyboard and custom (by event name). The dispatcher retains a listener
// while it is registered. A listener bound to a node is offered events only while that node runs.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

  Type getType() const { return type_; }
  // Touch: "__touch_one_by_one"; keyboard: "__keyboard"; custom: the event name.
  const std::string& getListenerID() const { return listenerID_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  virtual bool checkAvailable() const = 0;
  virtual EventListener* clone() = 0;

  // Dispatcher state.
  bool isRegistered() const { return registered_; }
  bool isPaused() const { return paused_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }

 protected:
  EventListener() = default;
  bool init(Type type, const std::string& listenerID);

 private:
  friend class EventDispatcher;

  Type type_ = Type::CUSTOM;
  std::string listenerID_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  uint64_t sequence_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static constexpr const char* LISTENER_ID = "__touch_one_by_one";

  static EventListenerTouchOneByOne* create();
  virtual bool init();
  bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
  EventListenerTouchOneByOne* clone() override;

  // A claiming listener that swallows hides the touch from later listeners.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }
  // Touches this listener claimed and that have not ended.
  const std::vector<Touch*>& getClaimedTouches() const { return claimed_; }

  // Return true to claim the touch; only the claimer gets its moved/ended/cancelled.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;

  bool swallow_ = false;
  std::vector<Touch*> claimed_;
};

class EventListenerKeyboard : public EventListener {
 public:
  static constexpr const char* LISTENER_ID = "__keyboard";

  static EventListenerKeyboard* create();
  virtual bool init();
  bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
  EventListenerKeyboard* clone() override;

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
  virtual bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
  bool checkAvailable() const override { return static_cast<bool>(callback_); }
  EventListenerCustom* clone() override;
  void invoke(EventCustom* event) const;

 private:
  std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
