#pragma once
// Delivers touch, keyboard and custom events to listeners.
//
// Order: fixed-priority listeners below 0 (ascending), then scene-graph listeners front-most first (the
// reverse of the visit order of the running scene: children with z >= 0 last-to-first, the node, children
// with z < 0; several listeners on one node in registration order), then fixed priorities above 0.
// Listeners of nodes that are not running, or paused, are skipped; visibility is not checked.
// Touches: a listener that claims a touch on began alone receives its moved/ended/cancelled; a claiming
// swallower hides the touch from later listeners; stopPropagation ends the dispatch of the event.
// A claim ends with its touch, also when the end is not delivered (node off stage, dispatch disabled).
// Listeners (and nodes) added or removed during a dispatch are safe: additions take part from the next
// event, removals at once. A disabled dispatcher drops events. Main thread only.

#include "platform/engine/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;

// What one listener did with one event (one touch of it).
struct DispatchRecord {
  uint64_t serial = 0;  // event number, from 1
  int64_t stamp = 0;    // when it was recorded: os::monotonicNanos
  Event::Type type = Event::Type::TOUCH;
  int touchId = -1;
  EventTouch::EventCode touchCode = EventTouch::EventCode::BEGAN;
  std::string name;                         // custom event name
  const EventListener* listener = nullptr;  // null when dropped
  const Node* node = nullptr;
  // The node's type as typeid names it, taken before the handler ran: valid after the node is gone.
  const char* nodeType = nullptr;
  bool claimed = false;
  bool swallowed = false;
  bool stopped = false;
  bool dropped = false;  // dispatcher disabled
};

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Binds the listener to `node` (which may not have entered yet). Retains the listener.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority != 0.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  // Shortcut: a fixed-priority (1) custom listener. Returns it.
  EventListener* addCustomEventListener(const std::string& eventName, std::function<void(EventCustom*)> fn);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(const Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(const Node* node);
  void resumeEventListenersForTarget(const Node* node);
  std::vector<EventListener*> getListenersForTarget(const Node* node) const;
  size_t getListenerCount() const;

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void dispatchEvent(Event* event);
  // Synchronous.
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  // Observability: every delivery, oldest first (capped; the oldest are dropped).
  const std::vector<DispatchRecord>& getDispatchLog() const { return log_; }
  std::vector<DispatchRecord> getRecordsForEvent(uint64_t serial) const;
  uint64_t getLastEventSerial() const { return serial_; }
  void clearDispatchLog() { log_.clear(); }

 private:
  std::vector<EventListener*> orderedListeners(const std::string& listenerID) const;
  bool isAvailable(const EventListener* listener) const;
  void addListener(EventListener* listener);
  void unregister(EventListener* listener);
  void finishDispatch();
  void dispatchTouch(EventTouch* event, uint64_t serial);
  void forgetFinishedTouches(const EventTouch* event);
  void record(DispatchRecord record);

  std::vector<EventListener*> listeners_;  // registered, in registration order
  std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
  std::vector<EventListener*> pendingAdds_;
  std::vector<EventListener*> pendingReleases_;
  int depth_ = 0;
  bool enabled_ = true;
  uint64_t serial_ = 0;
  uint64_t sequence_ = 0;
  std::vector<DispatchRecord> log_;
};

}  // namespace engine
