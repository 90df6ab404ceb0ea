/*
 * Runs named events one at a time. process moves the front entry into current_ and calls its
 * handler; if that returns true, the event stays current and blocks the queue until finishEvent or
 * putCurrentEventBack. Only persistent events are saved.
 */
#include "data/EventQueue.h"

#include <algorithm>
#include <cstdio>
#include <utility>

EventQueue* EventQueue::getInstance() {
  static EventQueue* instance = new EventQueue();
  return instance;
}

void EventQueue::registerEventType(const std::string& name, EventHandler handler) {
  // Registering a name again replaces its handler.
  handlers_[name] = EventTypeEntry{std::move(handler)};
}

void EventQueue::enqueue(const std::string& name, std::vector<std::string> arguments, bool persistent) {
  // An event without a handler is dropped silently, so register its type first.
  if (hasHandler(name)) {
    queue_.push_back(EventEntry{name, std::move(arguments), persistent});
  }
}

void EventQueue::enqueueToFront(const std::string& name, std::vector<std::string> arguments, bool persistent) {
  if (hasHandler(name)) {
    queue_.push_front(EventEntry{name, std::move(arguments), persistent});
  }
}

void EventQueue::process() {
  if (current_ || queue_.empty()) {
    return;
  }
  current_ = std::move(queue_.front());
  queue_.pop_front();
  const uint64_t serial = ++currentSerial_;

  auto found = handlers_.find(current_->name);
  if (found == handlers_.end() || !found->second.handler) {
    // Restored entries are not checked for a handler, so an unknown name is dropped here.
    current_.reset();
    return;
  }
  // Copies: the handler may finish the event or register another handler while it runs.
  const EventHandler handler = found->second.handler;
  const std::vector<std::string> arguments = current_->arguments;
  const bool inProgress = handler(*this, arguments);
  // The handler may finish its event and start the next through process. The serial has then moved
  // on, say from 1 to 2, and the newer event must not be cleared.
  if (!inProgress && current_ && serial == currentSerial_) {
    current_.reset();
  }
}

// The argument is ignored: whichever event is current ends.
void EventQueue::finishEvent(const EventEntry* /*entry*/) { current_.reset(); }

void EventQueue::putCurrentEventBack() {
  if (current_) {
    queue_.push_front(std::move(*current_));
    current_.reset();
  }
}

void EventQueue::serialize(EventQueueSerializedData& data) const {
  data.entries.clear();
  // The running event is saved first, so it runs first after a load.
  if (current_ && current_->persistent) {
    data.entries.push_back(*current_);
  }
  for (const EventEntry& entry : queue_) {
    if (entry.persistent) {
      data.entries.push_back(entry);
    }
  }
}

void EventQueue::deserialize(const EventQueueSerializedData& data) {
  current_.reset();
  queue_.clear();
  const size_t kept = std::min(data.entries.size(), MaxRestoredEntries);
  for (size_t i = 0; i < kept; ++i) {
    // Marked persistent again, so the next save keeps them.
    queue_.push_back(EventEntry{data.entries[i].name, data.entries[i].arguments, true});
  }
  if (kept < data.entries.size()) {
    std::fprintf(stderr, "EventQueue: the saved game holds %zu queued events; keeping the first %zu\n",
                 data.entries.size(), kept);
  }
}
