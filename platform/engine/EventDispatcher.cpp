/*
 * Numbers each event, offers it to a snapshot of matching listeners in priority order and logs
 * what each one did. Availability is checked again just before each delivery, because an earlier
 * handler may have changed it. While depth_ is above zero, new listeners wait in pendingAdds_ and
 * removed ones keep their reference through pendingReleases_, so the pointers in a snapshot stay
 * valid. finishDispatch() settles both lists when the outermost dispatch ends. byNode_ indexes the
 * node-bound part of listeners_ and must change along with it.
 */
#include "platform/engine/EventDispatcher.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Touch.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

namespace engine {

namespace {
constexpr size_t kLogCap = 20000;

// Dereferencing gives the dynamic type of the node. The returned string has static storage, so a
// log record can keep the pointer.
const char* typeNameOf(const Node* node) { return node ? typeid(*node).name() : nullptr; }

DispatchRecord makeRecord(uint64_t serial, Event::Type type) {
  DispatchRecord r;
  r.serial = serial;
  r.stamp = os::monotonicNanos();
  r.type = type;
  return r;
}

// Lists the nodes that have listeners, in drawing order. The first loop stops at the first child
// with z >= 0, so it relies on the children being sorted by z. Children with z -1, 0 and 2 give:
// -1, the node itself, 0, 2.
void collectVisitOrder(const Node* node, const std::unordered_map<const Node*, std::vector<EventListener*>>& byNode,
                       std::vector<const Node*>* out) {
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectVisitOrder(children[i], byNode, out);
  if (byNode.count(node)) out->push_back(node);
  for (; i < children.size(); ++i) collectVisitOrder(children[i], byNode, out);
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addListener(EventListener* listener) {
  listener->registered_ = true;
  listener->sequence_ = ++sequence_;
  // Neither listeners_ nor byNode_ grows during a dispatch. An event fired from inside a handler
  // therefore does not reach the new listener either; it joins once the outermost dispatch is
  // over.
  if (depth_ > 0) {
    pendingAdds_.push_back(listener);
    return;
  }
  listeners_.push_back(listener);
  if (listener->node_) byNode_[listener->node_].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  assert(listener && node && !listener->registered_ && "listener is null, node is null or already registered");
  // Repeats the assert's conditions for builds where asserts are compiled out; the call then does
  // nothing.
  if (!listener || !node || listener->registered_) return;
  listener->retain();
  listener->node_ = node;
  // Priority 0 marks a scene-graph listener, which is why the fixed-priority call refuses it.
  listener->fixedPriority_ = 0;
  // A listener added to a node that is not running starts paused and gets events only after
  // resumeEventListenersForTarget() is called for that node.
  listener->paused_ = !node->isRunning();
  addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  assert(listener && priority != 0 && !listener->registered_ && "fixed priority must not be 0");
  if (!listener || priority == 0 || listener->registered_) return;
  listener->retain();
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  listener->paused_ = false;
  addListener(listener);
}

EventListener* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                       std::function<void(EventCustom*)> fn) {
  auto* listener = EventListenerCustom::create(eventName, std::move(fn));
  // Registration retains the autoreleased listener, so the returned pointer stays good while it is
  // registered. Priority 1 places it after the scene-graph listeners.
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::unregister(EventListener* listener) {
  if (!listener->registered_) return;
  // Clearing the flag first makes a repeated removal a no-op and lets a dispatch already under way
  // skip this listener through isAvailable().
  listener->registered_ = false;
  if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
    // Old touch claims must not come back if the same listener is registered again later.
    static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
  }
  if (listener->node_) {
    auto found = byNode_.find(listener->node_);
    if (found != byNode_.end()) {
      std::erase(found->second, listener);
      // No empty entry may stay: collectVisitOrder() takes the presence of a key to mean that the
      // node has listeners.
      if (found->second.empty()) byNode_.erase(found);
    }
  }
  listener->node_ = nullptr;
  auto pending = std::find(pendingAdds_.begin(), pendingAdds_.end(), listener);
  if (pending != pendingAdds_.end()) {
    pendingAdds_.erase(pending);
  } else {
    std::erase(listeners_, listener);
  }
  if (depth_ > 0) {
    // A running dispatch may still hold this pointer in its snapshot, or be inside this listener's
    // handler, so the reference is given up later.
    pendingReleases_.push_back(listener);
  } else {
    listener->release();
  }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
  if (!node) return;
  // Collected first, because unregister() erases from the very lists being walked.
  std::vector<EventListener*> doomed;
  for (EventListener* l : listeners_) {
    if (l->node_ == node) doomed.push_back(l);
  }
  for (EventListener* l : pendingAdds_) {
    if (l->node_ == node) doomed.push_back(l);
  }
  for (EventListener* l : doomed) unregister(l);
  if (recursive) {
    for (const Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  std::vector<EventListener*> doomed;
  for (auto* list : {&listeners_, &pendingAdds_}) {
    for (EventListener* l : *list) {
      if (l->type_ == EventListener::Type::CUSTOM && l->listenerID_ == eventName) doomed.push_back(l);
    }
  }
  for (EventListener* l : doomed) unregister(l);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> doomed = listeners_;
  doomed.insert(doomed.end(), pendingAdds_.begin(), pendingAdds_.end());
  for (EventListener* l : doomed) unregister(l);
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node) {
  auto found = byNode_.find(node);
  if (found != byNode_.end()) {
    for (EventListener* l : found->second) l->paused_ = true;
  }
  // Listeners waiting in pendingAdds_ are not in byNode_ yet, so they need a pass of their own.
  for (EventListener* l : pendingAdds_) {
    if (l->node_ == node) l->paused_ = true;
  }
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node) {
  auto found = byNode_.find(node);
  if (found != byNode_.end()) {
    for (EventListener* l : found->second) l->paused_ = false;
  }
  for (EventListener* l : pendingAdds_) {
    if (l->node_ == node) l->paused_ = false;
  }
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
  std::vector<EventListener*> out;
  for (const auto* list : {&listeners_, &pendingAdds_}) {
    for (EventListener* l : *list) {
      if (l->node_ == node) out.push_back(l);
    }
  }
  return out;
}

size_t EventDispatcher::getListenerCount() const { return listeners_.size() + pendingAdds_.size(); }

bool EventDispatcher::isAvailable(const EventListener* l) const {
  if (!l->registered_ || !l->enabled_ || !l->checkAvailable()) return false;
  // Fixed-priority listeners have no node, so running and paused states apply only to the
  // scene-graph kind.
  if (l->fixedPriority_ != 0) return true;
  return l->node_ && l->node_->isRunning() && !l->paused_;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerID) const {
  std::vector<EventListener*> fixedLow, fixedHigh, graph;
  for (EventListener* l : listeners_) {
    if (l->listenerID_ != listenerID || l->fixedPriority_ == 0) continue;
    (l->fixedPriority_ < 0 ? fixedLow : fixedHigh).push_back(l);
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    // Equal priorities fall back to registration order; std::sort alone does not keep it.
    return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->sequence_ < b->sequence_;
  };
  std::sort(fixedLow.begin(), fixedLow.end(), byPriority);
  std::sort(fixedHigh.begin(), fixedHigh.end(), byPriority);

  const Scene* root = Director::getInstance()->getRunningScene();
  // Only nodes in the running scene's tree are visited, so a listener bound to a node elsewhere is
  // left out. Without a running scene just the fixed-priority listeners remain.
  if (root && !byNode_.empty()) {
    std::vector<const Node*> visitOrder;
    collectVisitOrder(root, byNode_, &visitOrder);
    // Walking the drawing order backwards puts the front-most first: a visit order of back child,
    // parent, front child is offered as front child, parent, back child.
    for (auto it = visitOrder.rbegin(); it != visitOrder.rend(); ++it) {
      for (EventListener* l : byNode_.at(*it)) {
        if (l->listenerID_ == listenerID) graph.push_back(l);
      }
    }
  }
  std::vector<EventListener*> out;
  out.reserve(fixedLow.size() + graph.size() + fixedHigh.size());
  out.insert(out.end(), fixedLow.begin(), fixedLow.end());
  out.insert(out.end(), graph.begin(), graph.end());
  out.insert(out.end(), fixedHigh.begin(), fixedHigh.end());
  return out;
}

void EventDispatcher::record(DispatchRecord r) {
  // At 20000 records the oldest 10000 go in one step, so the costly erase at the front happens
  // rarely.
  if (log_.size() >= kLogCap) log_.erase(log_.begin(), log_.begin() + kLogCap / 2);
  log_.push_back(std::move(r));
}

std::vector<DispatchRecord> EventDispatcher::getRecordsForEvent(uint64_t serial) const {
  std::vector<DispatchRecord> out;
  for (const auto& r : log_) {
    if (r.serial == serial) out.push_back(r);
  }
  return out;
}

void EventDispatcher::finishDispatch() {
  // A nested dispatch ends here and leaves the pending lists to the outermost one.
  if (--depth_ > 0) return;
  std::vector<EventListener*> adds;
  adds.swap(pendingAdds_);
  for (EventListener* l : adds) {
    listeners_.push_back(l);
    if (l->node_) byNode_[l->node_].push_back(l);
  }
  std::vector<EventListener*> releases;
  // Swapped into a local list because a release can destroy a listener, and what its functions
  // captured may call back into the dispatcher.
  releases.swap(pendingReleases_);
  for (EventListener* l : releases) l->release();
}

void EventDispatcher::dispatchTouch(EventTouch* event, uint64_t serial) {
  const std::vector<EventListener*> listeners = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
  const auto code = event->getEventCode();
  for (Touch* touch : event->getTouches()) {
    for (EventListener* base : listeners) {
      if (!isAvailable(base)) continue;
      auto* l = static_cast<EventListenerTouchOneByOne*>(base);
      auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
      const bool holds = claim != l->claimed_.end();
      // Began is offered to every available listener in turn, but later phases go only to those
      // that claimed this touch.
      if (code != EventTouch::EventCode::BEGAN && !holds) continue;
      // Read before the handler runs, which may unregister the listener (that nulls node_) or
      // destroy the node.
      Node* node = l->node_;
      const char* nodeType = typeNameOf(node);
      event->setCurrentTarget(node);
      bool claimed = false;
      switch (code) {
        case EventTouch::EventCode::BEGAN: {
          // Handlers run from copies: a handler may replace or drop its own listener's functions.
          const auto began = l->onTouchBegan;
          // The function is set here, since checkAvailable() is true only with an onTouchBegan.
          claimed = began(touch, event);
          // A handler that removed its own listener gets no claim stored, though the record and
          // the swallowing below still count the touch as claimed.
          if (claimed && l->registered_) l->claimed_.push_back(touch);
          break;
        }
        case EventTouch::EventCode::MOVED: {
          claimed = true;
          const auto moved = l->onTouchMoved;
          if (moved) moved(touch, event);
          break;
        }
        case EventTouch::EventCode::ENDED:
        case EventTouch::EventCode::CANCELLED: {
          claimed = true;
          // The claim goes before the callback, so the handler no longer finds this touch among
          // the claimed ones.
          std::erase(l->claimed_, touch);
          const auto finish = code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
          if (finish) finish(touch, event);
          break;
        }
      }
      const bool swallowed = claimed && l->swallow_;
      DispatchRecord r = makeRecord(serial, Event::Type::TOUCH);
      r.touchId = touch->getID();
      r.touchCode = code;
      r.listener = l;
      r.node = node;
      r.nodeType = nodeType;
      r.claimed = claimed;
      r.swallowed = swallowed;
      r.stopped = event->isStopped();
      record(std::move(r));
      if (event->isStopped()) break;
      // Swallowing ends only this touch; the event's next touch starts again at the first
      // listener. A stopped event also leaves the outer loop.
      if (swallowed) break;
    }
    if (event->isStopped()) break;
  }
}

void EventDispatcher::forgetFinishedTouches(const EventTouch* event) {
  const auto code = event->getEventCode();
  if (code != EventTouch::EventCode::ENDED && code != EventTouch::EventCode::CANCELLED) return;
  // The touches are freed after this event: no claimer may keep them, whether it was offered the end or
  // not (its node off stage, dispatch stopped or disabled).
  for (const auto* list : {&listeners_, &pendingAdds_}) {
    for (EventListener* base : *list) {
      if (base->type_ != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
      auto& claimed = static_cast<EventListenerTouchOneByOne*>(base)->claimed_;
      for (const Touch* touch : event->getTouches()) std::erase(claimed, touch);
    }
  }
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!event) return;
  // Dropped events use up a number too, so their records can be found by serial.
  const uint64_t serial = ++serial_;
  if (!enabled_) {
    DispatchRecord r = makeRecord(serial, event->getType());
    r.dropped = true;
    if (event->getType() == Event::Type::CUSTOM) r.name = static_cast<EventCustom*>(event)->getEventName();
    record(std::move(r));
    // A touch may end while dispatch is disabled, and its claims must still go.
    if (event->getType() == Event::Type::TOUCH) forgetFinishedTouches(static_cast<EventTouch*>(event));
    return;
  }
  ++depth_;
  switch (event->getType()) {
    case Event::Type::TOUCH:
      dispatchTouch(static_cast<EventTouch*>(event), serial);
      break;
    case Event::Type::KEYBOARD: {
      auto* key = static_cast<EventKeyboard*>(event);
      for (EventListener* base : orderedListeners(EventListenerKeyboard::LISTENER_ID)) {
        if (!isAvailable(base)) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        Node* node = l->node_;
        const char* nodeType = typeNameOf(node);
        event->setCurrentTarget(node);
        const auto& fn = key->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (fn) {
          // Called from a copy, because the handler may replace the listener's own functions while
          // it runs.
          auto call = fn;
          call(key->getKeyCode(), event);
        }
        // Logged even when only the other key function is set, as the listener was still offered
        // the event.
        DispatchRecord r = makeRecord(serial, Event::Type::KEYBOARD);
        r.listener = l;
        r.node = node;
        r.nodeType = nodeType;
        r.stopped = event->isStopped();
        record(std::move(r));
        // Leaves the listener loop only; the break after the loop ends the switch case.
        if (event->isStopped()) break;
      }
      break;
    }
    case Event::Type::CUSTOM: {
      auto* custom = static_cast<EventCustom*>(event);
      for (EventListener* base : orderedListeners(custom->getEventName())) {
        // Listeners are matched by ID string, so an event named "__keyboard" would also select
        // keyboard listeners. The type test keeps them from the cast below.
        if (!isAvailable(base) || base->type_ != EventListener::Type::CUSTOM) continue;
        Node* node = base->node_;
        const char* nodeType = typeNameOf(node);
        event->setCurrentTarget(node);
        static_cast<EventListenerCustom*>(base)->invoke(custom);
        DispatchRecord r = makeRecord(serial, Event::Type::CUSTOM);
        r.name = custom->getEventName();
        r.listener = base;
        r.node = node;
        r.nodeType = nodeType;
        r.stopped = event->isStopped();
        record(std::move(r));
        if (event->isStopped()) break;
      }
      break;
    }
  }
  event->setCurrentTarget(nullptr);
  finishDispatch();
  // Runs after finishDispatch(), so listeners that have just left pendingAdds_ are covered through
  // listeners_.
  if (event->getType() == Event::Type::TOUCH) forgetFinishedTouches(static_cast<EventTouch*>(event));
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  // The event lives on the stack, so a listener must not keep its pointer after returning.
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

}  // namespace engine
