/*
 * Walks nested animation nodes, makes a widget for those whose name marks one, stores it in the
 * caller's table and hooks a touch listener to its node. registerUi2 starts a walk through the
 * whole tree, while registerUi handles one level and descends only into checkboxes and radio
 * buttons; both paths end in addTouchListener. The listeners of one table share its activeId, so
 * that one widget at a time holds the touch. They keep the table's plain address, which is why a
 * table must stay where it was built.
 */
#include "toolkit/AnimationUiFactory.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Touch.h"
#include "toolkit/AnimationSpriteNode.h"

#include <algorithm>

namespace {

// Only the first finger reaches widgets.
constexpr int kWidgetTouchId = 0;

// Null for a node that is not itself an animation node; both walks skip such nodes.
AnimationSpriteNode* nestedAt(const AnimationSpriteNode* node, int index) {
  return dynamic_cast<AnimationSpriteNode*>(node->getNode(index));
}

// The group matters to radio buttons alone. The node goes to "off" before the widget is built, so
// anything the widget's constructor sets comes after it.
std::shared_ptr<AnimUi> makeWidget(AnimationUiFactory::Kind kind, AnimationSpriteNode* node,
                                   std::shared_ptr<AnimUiRadioButton::Group> group = nullptr) {
  node->setAnimation("off", false);
  switch (kind) {
    case AnimationUiFactory::Kind::Button:
      return std::make_shared<AnimUiButton>(node);
    case AnimationUiFactory::Kind::Checkbox:
      return std::make_shared<AnimUiCheckbox>(node);
    case AnimationUiFactory::Kind::RadioButton:
      return std::make_shared<AnimUiRadioButton>(node, std::move(group));
    case AnimationUiFactory::Kind::None:
      break;
  }
  return nullptr;
}

}  // namespace

namespace {
// Built on first use, before the first table's constructor ends, so that even a table with static
// storage finds the list alive in its destructor.
std::vector<const AnimationUiFactory::UiTable*>& liveTableList() {
  static std::vector<const AnimationUiFactory::UiTable*> tables;
  return tables;
}
}  // namespace

AnimationUiFactory::UiTable::UiTable() {
  nameToId.max_load_factor(1.0f);
  liveTableList().push_back(this);
}

const std::vector<const AnimationUiFactory::UiTable*>& AnimationUiFactory::UiTable::liveTables() {
  return liveTableList();
}

// Nodes are released while the table's members still exist, because the listeners on them point
// back here. Entries in idToUi may be null, since registerUiWithName stores what it is given;
// replaced receives only non-null widgets.
AnimationUiFactory::UiTable::~UiTable() {
  auto& tables = liveTableList();
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
  for (auto& [id, widget] : idToUi) {
    if (widget) widget->releaseAnimNode();
  }
  for (const std::shared_ptr<AnimUi>& widget : replaced) widget->releaseAnimNode();
}

std::shared_ptr<AnimUi> AnimationUiFactory::UiTable::find(const std::string& key) const {
  const auto id = nameToId.find(key);
  if (id == nameToId.end()) return nullptr;
  const auto widget = idToUi.find(id->second);
  return widget == idToUi.end() ? nullptr : widget->second;
}

// The mark may stand anywhere in the name, so the order of the tests counts: "radio_button_a"
// contains "button_" and is a button, not a radio button.
AnimationUiFactory::Kind AnimationUiFactory::kindOf(const std::string& name) {
  if (name.find("button_") != std::string::npos) return Kind::Button;
  if (name.find("checkbox_") != std::string::npos) return Kind::Checkbox;
  if (name.find("radio_") != std::string::npos) return Kind::RadioButton;
  return Kind::None;
}

void AnimationUiFactory::registerUi2(UiTable& table, const std::string& prefix, AnimationSpriteNode* node,
                                     bool swallow) {
  if (!node) return;
  GroupMap groups;
  registerUiSub(table, node->getNodeName(0), prefix, groups, node, swallow);
}

// The kind comes from the bare name and the prefix goes only into the key, so a prefix such as
// "button_" does not turn every node into a button here.
void AnimationUiFactory::registerUiSub(UiTable& table, const std::string& name, const std::string& prefix,
                                       GroupMap& groups, AnimationSpriteNode* node, bool swallow) {
  const std::string key = prefix + name;
  const Kind kind = kindOf(name);
  if (kind == Kind::RadioButton) {
    std::shared_ptr<AnimUiRadioButton::Group>& group = groups[prefix];
    if (!group) group = std::make_shared<AnimUiRadioButton::Group>();
    auto radio = std::static_pointer_cast<AnimUiRadioButton>(makeWidget(kind, node, group));
    registerUiWithName(table, radio, key, node, swallow);
    group->push_back(radio);
  } else if (kind != Kind::None) {
    registerUiWithName(table, makeWidget(kind, node), key, node, swallow);
  }

  // The prefix stays the same during the walk, so a fresh map per node is what separates the radio
  // groups: siblings share one, nodes at another depth or below another node do not.
  GroupMap childGroups;
  for (int i = 0; i < node->getNumberOfNodes(); ++i) {
    if (AnimationSpriteNode* child = nestedAt(node, i)) {
      registerUiSub(table, node->getNodeName(i), prefix, childGroups, child, swallow);
    }
  }
}

// Nothing is erased from idToUi, so its size is the next free id. Registering "a", "b" and "a"
// again in an empty table gives ids 0, 1 and 0: the third widget takes slot 0, the first moves to
// replaced, and the size stays 2.
void AnimationUiFactory::registerUiWithName(UiTable& table, const std::shared_ptr<AnimUi>& widget,
                                            const std::string& key, AnimationSpriteNode* node, bool swallow) {
  const auto found = table.nameToId.find(key);
  const uint64_t id = found != table.nameToId.end() ? found->second : table.idToUi.size();
  std::shared_ptr<AnimUi>& slot = table.idToUi[id];
  if (slot && slot != widget) table.replaced.push_back(std::move(slot));
  slot = widget;
  table.nameToId[key] = id;
  addTouchListener(table, widget, id, node, swallow);
}

void AnimationUiFactory::addTouchListener(UiTable& table, const std::shared_ptr<AnimUi>& widget, uint64_t id,
                                          AnimationSpriteNode* node, bool swallow) {
  if (!node || !widget) return;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(swallow);
  UiTable* owner = &table;
  const auto activeId = static_cast<int32_t>(id);

  // Refuses the touch while another widget of the table holds one. The id is claimed before
  // touched() runs, so the table already counts as held during that call.
  listener->onTouchBegan = [owner, widget, activeId, node](engine::Touch* touch, engine::Event* event) {
    if (touch->getID() != kWidgetTouchId || owner->activeId >= 0 || !node->isHit(touch)) return false;
    owner->activeId = activeId;
    if (widget->touched()) {
      node->setTouchInside(true);
      return true;
    }
    // A widget that declines to follow the touch is decided at once: the claim is undone first,
    // and returning false means no move or end arrives here for this touch.
    node->setTouchInside(false);
    owner->activeId = -1;
    widget->decided();
    event->stopPropagation();
    return false;
  };
  listener->onTouchMoved = [owner, widget, node](engine::Touch* touch, engine::Event*) {
    if (touch->getID() != kWidgetTouchId || owner->activeId < 0) return;
    const bool hit = widget->isHit(touch);
    // Only a crossing of the widget's edge is reported: moves that stay inside or stay outside
    // return here, so entered() and left() alternate.
    if (hit == node->isTouchInside()) return;
    if (hit) {
      widget->entered();
    } else {
      widget->left();
    }
    node->setTouchInside(hit);
  };
  listener->onTouchEnded = [owner, widget, node](engine::Touch* touch, engine::Event*) {
    if (touch->getID() != kWidgetTouchId || owner->activeId < 0) return;
    // The place where the finger lifts settles the result: dragging out and back in still decides,
    // lifting outside cancels. The table stays held until the widget has answered.
    if (widget->isHit(touch)) {
      widget->decided();
    } else {
      widget->cancelled();
    }
    owner->activeId = -1;
    node->setTouchInside(false);
  };
  listener->onTouchCancelled = [owner, widget, node](engine::Touch* touch, engine::Event*) {
    if (touch->getID() != kWidgetTouchId || owner->activeId < 0) return;
    widget->cancelled();
    owner->activeId = -1;
    node->setTouchInside(false);
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Unlike registerUiSub, this tests the prefixed key, so the prefix can itself decide the kind.
void AnimationUiFactory::registerUi(UiTable& table, const std::string& prefix, AnimationSpriteNode* node,
                                    bool swallow) {
  if (!node) return;
  std::map<int, std::shared_ptr<AnimUiRadioButton::Group>> groupsByParent;
  for (int i = 0; i < node->getNumberOfNodes(); ++i) {
    AnimationSpriteNode* child = nestedAt(node, i);
    if (!child) continue;
    const std::string key = prefix + node->getNodeName(i);
    const Kind kind = kindOf(key);
    if (kind == Kind::None) continue;

    std::shared_ptr<AnimUiRadioButton::Group> group;
    if (kind == Kind::RadioButton) {
      group = groupsByParent[node->getParentId(i)];
      if (!group) group = groupsByParent[node->getParentId(i)] = std::make_shared<AnimUiRadioButton::Group>();
    }
    std::shared_ptr<AnimUi> widget = makeWidget(kind, child, group);
    const uint64_t id = table.idToUi.size();
    table.idToUi[id] = widget;
    // emplace leaves an existing key alone: with two equal keys in an empty table the widgets get
    // ids 0 and 1, and find returns the first. The second remains in idToUi, so the destructor
    // still releases its node.
    table.nameToId.emplace(key, id);
    addTouchListener(table, widget, id, child, swallow);
    if (group) group->push_back(std::static_pointer_cast<AnimUiRadioButton>(widget));

    if (kind != Kind::Button) {
      if (auto* own = dynamic_cast<AnimationSpriteNode*>(node->getNodeByName(key))) registerUi(table, "", own, true);
    }
  }
}
