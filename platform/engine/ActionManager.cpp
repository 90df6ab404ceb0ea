/*
 * Keeps one element per target, found through a map and stepped in list order. Removal only nulls
 * an action's slot or marks the element dead, because update walks the same vectors by index;
 * compact erases the leftovers, at once outside a pass and at the end of one otherwise. The
 * manager holds one reference per listed action, taken in addAction and dropped in detach.
 */
#include "platform/engine/ActionManager.h"

#include "platform/engine/Action.h"
#include "platform/engine/Node.h"

#include <algorithm>
#include <cassert>

namespace engine {

struct ActionManager::Element {
  Node* target;
  std::vector<Action*> actions;  // null = removed during a pass
  bool paused;
  bool dead = false;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  assert(action && target);
  if (!action || !target) return;
  Element* element;
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) {
    elements_.push_back(std::make_unique<Element>(Element{target, {}, paused}));
    element = elements_.back().get();
    byTarget_[target] = element;
  } else {
    element = found->second;
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
      assert(!"addAction: the action is already running on this target");
      return;
    }
  }
  action->retain();
  element->actions.push_back(action);
  action->startWithTarget(target);
}

// The slot is cleared before stop() runs, so a removal made from inside stop() cannot find the
// action and release it twice. The vector keeps its length, so the indices update holds stay
// valid.
void ActionManager::detach(Element* element, size_t index) {
  Action* action = element->actions[index];
  element->actions[index] = nullptr;
  needsCompact_ = true;
  action->stop();
  action->release();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [target, element] : byTarget_) {
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
      detach(element, static_cast<size_t>(it - element->actions.begin()));
      break;
    }
  }
  if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return;
  Element* element = found->second;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) {
      detach(element, i);
      break;
    }
  }
  if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return;
  Element* element = found->second;
  // Unmapped first: during a pass, an action added to this target afterwards gets a fresh element
  // instead of joining this dead one.
  byTarget_.erase(found);
  element->dead = true;
  needsCompact_ = true;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i]) detach(element, i);
  }
  if (!updating_) compact();
}

void ActionManager::removeAllActions() {
  // The targets are copied because each removal outside a pass compacts elements_, which would
  // break a loop over it.
  std::vector<const Node*> targets;
  for (const auto& e : elements_) {
    if (!e->dead) targets.push_back(e->target);
  }
  for (const Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return nullptr;
  for (Action* a : found->second->actions) {
    if (a && a->getTag() == tag) return a;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return 0;
  return static_cast<size_t>(
      std::count_if(found->second->actions.begin(), found->second->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t n = 0;
  for (const auto& [target, element] : byTarget_) {
    n += static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a; }));
  }
  return n;
}

void ActionManager::pauseTarget(const Node* target) {
  auto found = byTarget_.find(target);
  if (found != byTarget_.end()) found->second->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
  auto found = byTarget_.find(target);
  if (found != byTarget_.end()) found->second->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  auto found = byTarget_.find(target);
  return found != byTarget_.end() && found->second->paused;
}

void ActionManager::compact() {
  needsCompact_ = false;
  for (auto& e : elements_) {
    std::erase(e->actions, nullptr);
    // An element emptied by single removals is still mapped, so it is unmapped here, and its
    // paused flag goes with it. A dead one was unmapped earlier; its target may map to a newer
    // element by now, which a second erase would lose.
    if (e->actions.empty() && !e->dead) {
      byTarget_.erase(e->target);
      e->dead = true;
    }
  }
  std::erase_if(elements_, [](const auto& e) { return e->dead; });
}

void ActionManager::update(float dt) {
  updating_ = true;
  // This count and actionCount are fixed before stepping, so whatever a step adds waits for the
  // next pass. Elements are allocated separately, so the pointer below survives growth of
  // elements_.
  const size_t elementCount = elements_.size();
  for (size_t i = 0; i < elementCount; ++i) {
    Element* element = elements_[i].get();
    if (element->dead || element->paused) continue;
    Node* target = element->target;
    target->retain();
    const size_t actionCount = element->actions.size();
    for (size_t j = 0; j < actionCount && !element->dead; ++j) {
      Action* action = element->actions[j];
      if (!action) continue;
      // Held across the step, which may remove this very action and drop the manager's reference
      // while its code is still running.
      action->retain();
      action->step(dt);
      // If the step removed the action, its slot is null and no longer matches, so it is not
      // stopped again.
      if (element->actions[j] == action && action->isDone()) detach(element, j);
      action->release();
      if (element->paused) break;
    }
    target->release();
  }
  updating_ = false;
  if (needsCompact_) compact();
}

}  // namespace engine
