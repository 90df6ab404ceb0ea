#pragma once
// A behaviour attached to a node and run from that node's per-frame update (see Node::addComponent).
// The owner retains its components; the owner pointer is not retained.

#include "platform/engine/Ref.h"

#include <string>

namespace engine {

class Node;

class Component : public Ref {
 public:
  Component() = default;
  static Component* create();
  virtual bool init();
  // Once per frame from the owner's update, while enabled.
  virtual void update(float dt);
  virtual void onEnter() {}
  virtual void onExit() {}
  virtual void onAdd() {}
  virtual void onRemove() {}

  Node* getOwner() const { return owner_; }
  void setOwner(Node* owner) { owner_ = owner; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  Node* owner_ = nullptr;
  std::string name_;
  bool enabled_ = true;
};

}  // namespace engine
