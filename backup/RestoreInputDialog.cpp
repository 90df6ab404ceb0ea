/*
 * Puts six edit boxes on named nodes of the dialog window and turns their texts into the two
 * strings a RestoreDialog is created with. The base dialog has to be set up before the boxes,
 * which look their nodes up through `window`. The dialog is the delegate of its boxes and holds a
 * reference to each, and the destructor undoes both. Starting to edit hides the running scene's
 * banner, and returning from a box refreshes it.
 */
#include "backup/RestoreInputDialog.h"

#include "backup/RestoreDialog.h"
#include "platform/engine/Director.h"
#include "scenes/BaseScene.h"
#include "toolkit/AnimationSpriteNode.h"

#include <map>

namespace {

// The cast gives null when no scene is running or when the running one is not a BaseScene, so
// callers test the result.
BaseScene* runningSceneBase() { return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()); }

}  // namespace

// The result points into a function-local static table, so it stays valid after the call and must
// not be freed.
const RestoreInputDialog::FieldParams* RestoreInputDialog::getFieldParams(InputFieldType type) {
  static const std::map<InputFieldType, FieldParams> table = {
      {UserId, {3, engine::EditBox::InputMode::SINGLE_LINE}},
      {Password, {4, engine::EditBox::InputMode::SINGLE_LINE}},
  };
  const auto it = table.find(type);
  return it == table.end() ? nullptr : &it->second;
}

RestoreInputDialog::~RestoreInputDialog() {
  for (auto* boxes : {&userIdBoxes, &passwordBoxes}) {
    for (engine::EditBox* box : *boxes) {
      // The window node can still hold the box after this release, so the delegate is cleared
      // first; otherwise the box would keep a pointer to a destroyed dialog.
      box->setDelegate(nullptr);
      box->release();
    }
  }
}

bool RestoreInputDialog::init() {
  ButtonMap buttons;
  buttons["button_cancel"] = {[] { return 0; }, true};
  buttons["button_decide"] = {[this] {
                                openRestoreDialog();
                                return 0;
                              },
                              true};
  if (!NewDialog::init(
          WindowPath, ButtonSetPath, "", {}, "", {}, {}, {}, buttons, {}, [](int) {}, false)) {
    return false;
  }
  setupEditBoxes();
  return true;
}

void RestoreInputDialog::setupEditBoxes() {
  for (const char* name : {"box", "box_1", "box_2"}) {
    // The order of the names is the order of the joined text. A box that could not be made is left
    // out instead of stored as null, which makes the vector shorter and the joined text empty.
    if (engine::EditBox* box = initEditBox(UserId, name)) userIdBoxes.push_back(box);
  }
  for (const char* name : {"box_3", "box_4", "box_5"}) {
    if (engine::EditBox* box = initEditBox(Password, name)) passwordBoxes.push_back(box);
  }
}

engine::EditBox* RestoreInputDialog::initEditBox(InputFieldType type, const std::string& nodeName) {
  const FieldParams* params = getFieldParams(type);
  engine::Node* node = window ? window->getNodeByName(nodeName) : nullptr;
  if (!params || !node) return nullptr;
  const engine::Size size = node->getContentSize();
  engine::EditBox* box =
      engine::EditBox::create(engine::Size(size.width * BoxSizeRatio, size.height * BoxSizeRatio), BoxBackgroundPath);
  if (!box) return nullptr;
  // This reference is given back only by the destructor, which goes through the two vectors, so a
  // caller has to store the returned box in one of them.
  box->retain();
  box->setInputMode(params->inputMode);
  box->setFontSize(BoxFontSize);
  box->setFontColor(engine::Color3B(0, 0, 0));
  box->setMaxLength(params->maxLength);
  box->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
  box->setDelegate(this);
  // The position is in the node's own coordinates: a node of 100 by 50 gets a box of 80 by 40
  // placed at (50, 25).
  box->setPosition(engine::Vec2(size.width / 2, size.height / 2));
  node->addChild(box);
  return box;
}

std::string RestoreInputDialog::joined(const std::vector<engine::EditBox*>& boxes) {
  if (boxes.size() != 3) return "";
  std::string text;
  // Short texts are not padded, so "ab", "c", "def" and "abc", "def", "" both give "abcdef".
  for (const engine::EditBox* box : boxes) text += box->getText();
  return text;
}

std::string RestoreInputDialog::getUserIdFromEditBoxes() const { return joined(userIdBoxes); }
std::string RestoreInputDialog::getPasswordFromEditBoxes() const { return joined(passwordBoxes); }

void RestoreInputDialog::editBoxEditingDidBegin(engine::EditBox* /*box*/) {
  if (BaseScene* scene = runningSceneBase()) scene->showBanner(false);
}

void RestoreInputDialog::editBoxReturn(engine::EditBox* /*box*/) {
  if (BaseScene* scene = runningSceneBase()) scene->refreshBanner();
}

void RestoreInputDialog::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& /*text*/) {}

void RestoreInputDialog::openRestoreDialog() const {
  BaseScene* scene = runningSceneBase();
  if (!scene) return;
  if (RestoreDialog* dialog = RestoreDialog::create(getUserIdFromEditBoxes(), getPasswordFromEditBoxes())) {
    scene->addChildAsModalDialog(dialog);
  }
}
