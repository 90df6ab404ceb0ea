/*
 * Lets the player type a name and keeps the buttons, error line and banner in step with the field.
 * The edit box reports to the dialog as its delegate, and each text change re-runs the name rule,
 * which drives both the decide button and the error text. Two names matter throughout: the typed
 * one governs decide, the stored one governs cancel and the back key. Editing hides the running
 * scene's banner, and the return or end callback hands the decision about it back to the scene.
 */
#include "scenes/InputNameDialog.h"

#include "data/GameState.h"
#include "data/StringTableData.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "scenes/BaseScene.h"
#include "services/AnalyticsUtils.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"
#include "toolkit/LabelUtils.h"

namespace {

// One-time flags of the analytics events.
constexpr flagtype::CommonFlag kOpenedFlag = 5;    // "name_edit_open"
constexpr flagtype::CommonFlag kTouchedFlag = 6;   // "name_edit_touch"
constexpr flagtype::CommonFlag kTypedFlag = 7;     // "name_edit_input"
constexpr flagtype::CommonFlag kFinishedFlag = 8;  // "name_edit_finish"

constexpr const char* kDecideButton = "button_decide";
constexpr const char* kCancelButton = "button_cancel";
constexpr int kFieldZOrder = 100;
constexpr float kFontSize = 30;

// Gives null when no scene is running or the running one does not derive from BaseScene; the
// callers then leave the banner alone.
BaseScene* runningSceneBase() { return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()); }

}  // namespace

std::string InputNameDialog::getButtonSetPath(Type type) {
  return type == Decide ? "gr/common/anim/Window/ButtonSet_Decide.bin"
                        : "gr/common/anim/Window/ButtonSet_DecideCancel.bin";
}

InputNameDialog::~InputNameDialog() {
  if (errorLabel) errorLabel->release();
  // The parent node may keep the edit box alive after this release, so the delegate is cleared
  // first; otherwise a late callback would reach a destroyed dialog.
  if (editBox) {
    editBox->setDelegate(nullptr);
    editBox->release();
  }
}

bool InputNameDialog::init(Type type, const ResultCallback& onClosed) {
  TextMap texts;
  texts.emplace("null_text_area", TextData{"CHANGE_NAME", true, 30, 1, 1, {0.5f, 0.5f}});
  ButtonMap buttons;
  // The decide handler closes the dialog itself, and only after storing a passing name, while the
  // cancel handler does nothing but give the result 0.
  buttons.emplace(kDecideButton, ButtonData{[this] { return decide(); }, false});
  buttons.emplace(kCancelButton, ButtonData{[] { return 0; }, true});
  if (!NewDialog::init(WindowPath, getButtonSetPath(type), "", {}, "", texts, {}, {}, buttons, {}, onClosed, false)) {
    return false;
  }
  // The dialog sets these buttons' visibility from now on, not the button set's animation.
  if (buttonSet) {
    buttonSet->disableUpdating(kDecideButton, AnimationSpriteParams::DirtyVisible);
    buttonSet->disableUpdating(kCancelButton, AnimationSpriteParams::DirtyVisible);
  }
  // The field has to exist before the buttons are updated, because their first state is worked out
  // from the text in it. The error line is not filled here: it stays blank until the first edit,
  // return or refused decision, so an opening dialog shows no complaint.
  initEditBox();
  updateButton();
  createErrorLabel();
  return true;
}

void InputNameDialog::initEditBox() {
  engine::Node* anchor = window ? window->getNodeByNameRecursive("input_area") : nullptr;
  if (!anchor || !anchor->getParent()) return;
  // The window encodes the field's size in the anchor's scale.
  editBox = engine::EditBox::create(engine::Size(anchor->getScaleX(), anchor->getScaleY()), FieldBackgroundPath);
  if (!editBox) return;
  editBox->retain();
  editBox->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
  editBox->setFontSize(static_cast<int>(kFontSize));
  editBox->setFontColor(engine::Color3B(0, 0, 0));
  // This caps what can be typed; whether a name is accepted is decided separately by the game
  // state's rule.
  editBox->setMaxLength(MaxNameLength);
  editBox->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
  editBox->setDelegate(this);
  editBox->setText(GameState::getInstance()->getPlayerName());
  editBox->setPosition(anchor->getPosition());
  // The field becomes a sibling of the anchor, not its child. The anchor's scale holds a size, so
  // a scale of (300, 40) means a 300 × 40 field, and a child would be stretched by those same
  // factors.
  anchor->getParent()->addChild(editBox, kFieldZOrder);
}

// With a good stored name and a bad typed one, decide is hidden and cancel stays visible. With no
// acceptable stored name cancel is hidden as well, so the player cannot leave without choosing
// one. Button sets that lack either node are tolerated.
void InputNameDialog::updateButton() {
  if (!buttonSet) return;
  if (engine::Node* decide = buttonSet->getNodeByNameRecursive(kDecideButton)) {
    decide->setVisible(GameState::isEligibleForPlayerName(typedName()));
  }
  if (engine::Node* cancel = buttonSet->getNodeByNameRecursive(kCancelButton)) {
    cancel->setVisible(GameState::isEligibleForPlayerName(GameState::getInstance()->getPlayerName()));
  }
}

void InputNameDialog::createErrorLabel() {
  engine::Node* anchor = window ? window->getNodeByNameRecursive("null_error_label") : nullptr;
  if (!anchor) return;
  errorLabel = LabelUtils::createLabel("", kFontSize, engine::Vec2(0.5f, 0.5f), engine::Color4B(255, 0, 0, 255));
  if (!errorLabel) return;
  errorLabel->retain();
  anchor->addChild(errorLabel);
}

void InputNameDialog::updateErrorLabel() {
  if (!errorLabel) return;
  const char* key = nullptr;
  switch (GameState::checkPlayerNameEligibility(typedName())) {
    case GameState::NameTooShort:
      key = "ERROR_NICKNAME_TOO_SHORT";
      break;
    case GameState::NameTooLong:
      key = "ERROR_NICKNAME_TOO_LONG";
      break;
    // Any other outcome, a passing name included, leaves the key null, which blanks a message
    // shown earlier.
    default:
      break;
  }
  errorLabel->setString(key ? StringTableData::getInstance()->getString(key) : "");
}

int InputNameDialog::decide() {
  // One copy of the text is both checked and stored. The rule is applied again here because the
  // button's visibility only reflects the last update.
  const std::string name = typedName();
  if (!GameState::isEligibleForPlayerName(name)) {
    updateButton();
    updateErrorLabel();
    return 0;
  }
  GameState::getInstance()->setPlayerName(name);
  qfglib::AnalyticsUtils::sendFirstTimeEvent(kFinishedFlag, "name_edit_finish");
  closeDialog();
  return 0;
}

std::string InputNameDialog::typedName() const { return editBox ? editBox->getText() : std::string(); }

void InputNameDialog::entered() { qfglib::AnalyticsUtils::sendFirstTimeEvent(kOpenedFlag, "name_edit_open"); }

// Follows the same condition as the cancel button, so the key cannot skip a first naming.
void InputNameDialog::backKeyPressed() {
  if (GameState::isEligibleForPlayerName(GameState::getInstance()->getPlayerName())) closeDialog();
}

void InputNameDialog::editBoxEditingDidBegin(engine::EditBox*) {
  if (BaseScene* scene = runningSceneBase()) {
    scene->showBanner(false);
    // Set only when a scene was there to hide its banner, so that the end callback restores
    // nothing it did not take away.
    bannerHidden = true;
  }
  qfglib::AnalyticsUtils::sendFirstTimeEvent(kTouchedFlag, "name_edit_touch");
}

void InputNameDialog::editBoxTextChanged(engine::EditBox*, const std::string&) {
  updateButton();
  updateErrorLabel();
  qfglib::AnalyticsUtils::sendFirstTimeEvent(kTypedFlag, "name_edit_input");
}

// Refreshes the banner whether or not it was hidden. If the end callback comes later, it finds the
// flag cleared and does nothing.
void InputNameDialog::editBoxReturn(engine::EditBox*) {
  updateButton();
  updateErrorLabel();
  refreshBanner();
}

void InputNameDialog::editBoxEditingDidEnd(engine::EditBox*) {
  if (bannerHidden) refreshBanner();
}

void InputNameDialog::refreshBanner() {
  bannerHidden = false;
  // Asks the scene to decide again instead of forcing the banner on, so a scene that overrides the
  // decision to keep it hidden is respected.
  if (BaseScene* scene = runningSceneBase()) scene->refreshBanner();
}
