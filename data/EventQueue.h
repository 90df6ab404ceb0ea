#pragma once
// The process-wide queue of named, deferred events with string arguments. One handler per name; one
// event runs at a time. Persistent entries travel in the saved game. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class EventQueue {
 public:
  struct EventEntry {
    std::string name;
    std::vector<std::string> arguments;
    bool persistent = false;

    bool operator==(const EventEntry&) const = default;
  };

  // Returns true while the event stays in progress (it ends with finishEvent), false when done at once.
  using EventHandler = std::function<bool(EventQueue& queue, const std::vector<std::string>& arguments)>;

  struct EventTypeEntry {
    EventHandler handler;
  };

  // The saved form: the current event (when persistent) then the persistent queued ones, front first.
  struct EventQueueSerializedData {
    std::vector<EventEntry> entries;

    bool operator==(const EventQueueSerializedData&) const = default;
  };

  // Created empty on first use, never destroyed.
  static EventQueue* getInstance();

  EventQueue() = default;

  // Stores the handler for the name, replacing an earlier one. Entries already queued use the new one.
  void registerEventType(const std::string& name, EventHandler handler);

  // Both do nothing when no handler is registered for the name.
  void enqueue(const std::string& name, std::vector<std::string> arguments, bool persistent);
  void enqueueToFront(const std::string& name, std::vector<std::string> arguments, bool persistent);

  // When no event is current, starts the front entry: at most one start per call. An entry whose name
  // has no handler (possible only for restored entries) is dropped so the queue never stays blocked.
  void process();

  // Ends the current event, if any; the argument is not compared with it.
  void finishEvent(const EventEntry* entry = nullptr);

  // Puts a copy of the current event back at the front and clears it; nothing when none is current.
  void putCurrentEventBack();

  bool isIdle() const { return !current_ && queue_.empty(); }

  // Empties the queue; the current event stays.
  void removeAllEvents() { queue_.clear(); }

  void serialize(EventQueueSerializedData& data) const;
  // Replaces the current event and the queue with the data's entries, each marked persistent; at most
  // MaxRestoredEntries of them (a real save holds a handful), the rest dropped with a log line.
  void deserialize(const EventQueueSerializedData& data);
  static constexpr size_t MaxRestoredEntries = 256;

  const EventEntry* getCurrentEvent() const { return current_ ? &*current_ : nullptr; }
  size_t getQueuedCount() const { return queue_.size(); }

 private:
  bool hasHandler(const std::string& name) const { return handlers_.count(name) != 0; }

  std::map<std::string, EventTypeEntry> handlers_;
  std::deque<EventEntry> queue_;
  std::optional<EventEntry> current_;
  // Tells a handler's own finishEvent/putCurrentEventBack apart from the event it was started for.
  uint64_t currentSerial_ = 0;
};
