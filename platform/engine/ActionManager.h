#pragma once
// Runs the actions of every node; owned by the director. Running actions are retained until they are done
// or removed. Targets are not retained between frames (a node removes its actions when destroyed), but a
// target is kept alive while its actions step, so an action may remove or release its own node.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target`; `paused` applies when the target has no running action yet.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, const Node* target);
  void removeAllActionsFromTarget(const Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  size_t getNumberOfRunningActions() const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;

  // Steps every action of every unpaused target once. Actions added meanwhile start stepping next frame.
  void update(float dt);

 private:
  struct Element;
  void detach(Element* element, size_t index);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;  // in order of each target's first action
  std::unordered_map<const Node*, Element*> byTarget_;
  bool updating_ = false;
  bool needsCompact_ = false;
};

}  // namespace engine
