#pragma once
// Events handed to listeners: touches, keys and named custom events.

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class Event {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };

  virtual ~Event() = default;
  Type getType() const { return type_; }
  // Ends the dispatch of this event: no later listener sees it.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the listener being called (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 protected:
  explicit Event(Type type) : type_(type) {}

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

  EventTouch(EventCode code, std::vector<Touch*> touches)
      : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}
  EventCode getEventCode() const { return code_; }
  const std::vector<Touch*>& getTouches() const { return touches_; }

 private:
  EventCode code_;
  std::vector<Touch*> touches_;
};

// Key codes as the engine numbers them; the Android back key is 6.
enum class KeyCode : int {
  KEY_NONE = 0,
  KEY_PAUSE = 1,
  KEY_SCROLL_LOCK = 2,
  KEY_PRINT = 3,
  KEY_SYSREQ = 4,
  KEY_BREAK = 5,
  KEY_BACK = 6,
  KEY_ESCAPE = 6,
  KEY_BACKSPACE = 7,
  KEY_TAB = 8,
  KEY_BACK_TAB = 9,
  KEY_RETURN = 10,
  KEY_MENU = 15,
};

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

// The engine fires this when its graphics context was re-created (never in the headless stand-in).
inline constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  // Not owned; valid during the dispatch only.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

 private:
  std::string name_;
  void* userData_ = nullptr;
};

}  // namespace engine
