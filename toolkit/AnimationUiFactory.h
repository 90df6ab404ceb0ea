#pragma once
// Turns the nested animation nodes of a screen into widgets by their names ("button_", "checkbox_",
// "radio_"), keeps them in a widget table and gives each its own touch listener that decides which
// widget of the table holds the first finger's touch. Main thread only.

#include "toolkit/AnimUi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AnimationSpriteNode;

class AnimationUiFactory {
 public:
  // A screen's widgets. Must outlive every listener it installed: its destruction releases every
  // widget's node (removing that node's listeners) in id order.
  struct UiTable {
    UiTable();
    ~UiTable();
    UiTable(const UiTable&) = delete;
    UiTable& operator=(const UiTable&) = delete;

    // The widget under the key, or null.
    std::shared_ptr<AnimUi> find(const std::string& key) const;
    // Every table that exists now, oldest first (for tools that look widgets up by key).
    static const std::vector<const UiTable*>& liveTables();

    std::unordered_map<std::string, uint64_t> nameToId;
    std::map<uint64_t, std::shared_ptr<AnimUi>> idToUi;  // ids 0, 1, 2, ... in registration order
    // Widgets whose key a later one took: their listeners still hold them, so the table's end must
    // release their nodes too, or node, listener and widget would keep one another alive.
    std::vector<std::shared_ptr<AnimUi>> replaced;
    int32_t activeId = -1;  // the widget holding a touch, or -1
  };
  // Radio groups by prefix, among the nodes of one file.
  using GroupMap = std::unordered_map<std::string, std::shared_ptr<AnimUiRadioButton::Group>>;

  // The node's root name and every nested animation node below it, at any depth, under one prefix.
  static void registerUi2(UiTable& table, const std::string& prefix, AnimationSpriteNode* node, bool swallow);
  static void registerUiSub(UiTable& table, const std::string& name, const std::string& prefix, GroupMap& groups,
                            AnimationSpriteNode* node, bool swallow);
  // A key already stored keeps its id and gets the new widget; the one it had stays with the table.
  static void registerUiWithName(UiTable& table, const std::shared_ptr<AnimUi>& widget, const std::string& key,
                                 AnimationSpriteNode* node, bool swallow);
  static void addTouchListener(UiTable& table, const std::shared_ptr<AnimUi>& widget, uint64_t id,
                               AnimationSpriteNode* node, bool swallow);
  // The older registration: the nested animation nodes of the node's own file only (keys tested), radio
  // groups per parent node, and the file of a checkbox's or radio button's own node with an empty prefix.
  static void registerUi(UiTable& table, const std::string& prefix, AnimationSpriteNode* node, bool swallow);

  // The kind a name marks: button, checkbox or radio button (first match in that order), else none.
  enum class Kind { None, Button, Checkbox, RadioButton };
  static Kind kindOf(const std::string& name);
};
