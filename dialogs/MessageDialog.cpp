/*
 * Shows a message by id in a window chosen by the message's own type, with a button set chosen by
 * the caller. The show functions and the string-based creator all pass through create to the
 * four-argument init, directly or by way of a shorter overload, and init fails for an unknown id.
 * The id is kept in messageId so that dialogClosed can report tutorial messages when the window
 * closes.
 */
#include "dialogs/MessageDialog.h"

#include "data/MessageManager.h"
#include "dialogs/DialogUtils.h"
#include "platform/firebase/Analytics.h"

#include <array>
#include <utility>

namespace {

constexpr const char* kTextAreaNode = "null_text_area";
constexpr const char* kTutorialPrefix = "TUTORIAL_";

// Every button of every set; each set's file holds only its own.
const std::array<std::pair<const char*, int>, 5> kButtons{{
    {"button_close", MessageDialog::ResultClose},
    {"button_ok", MessageDialog::ResultOk},
    {"button_yes", MessageDialog::ResultYes},
    {"button_no", MessageDialog::ResultNo},
    {"button_mail", MessageDialog::ResultMail},
}};

// The tutorial steps with an event of their own.
const std::array<std::pair<const char*, const char*>, 3> kTutorialSteps{{
    {"TUTORIAL_INIT_1", "tutorial_1"},
    {"TUTORIAL_INIT_2", "tutorial_2"},
    {"TUTORIAL_INIT_3", "tutorial_3"},
}};

// A null dialog means that init failed; the caller then gets false and nothing is shown.
bool showDialog(MessageDialog* dialog) { return dialog && DialogUtils::showAsModal(dialog); }

}  // namespace

MessageDialog::~MessageDialog() = default;

// Takes the raw number from the message table, not the enum, so a value outside the enum is
// acceptable and gives the small window.
std::string MessageDialog::getAnimationSpritePathFromType(int32_t type) {
  // Compared as stored: any other value is the small window.
  if (type == static_cast<int32_t>(MessageType::Jii)) return "gr/common/anim/Window/Jii.bin";
  if (type == static_cast<int32_t>(MessageType::Big)) return "gr/common/anim/Window/Window_big.bin";
  return "gr/common/anim/Window/Window_small.bin";
}

std::string MessageDialog::getButtonAnimationSpritePathFromButtonType(ButtonType type) {
  switch (type) {
    case Ok:
      return "gr/common/anim/Window/ButtonSet_Ok.bin";
    case YesNo:
      return "gr/common/anim/Window/ButtonSet_YesNo.bin";
    case OkMail:
      return "gr/common/anim/Window/ButtonSet_OkMail.bin";
    // Shares its branch with default, so an unexpected value still yields a window that can be
    // closed.
    case Close:
    default:
      return "gr/common/anim/Window/ButtonSet_Close.bin";
  }
}

bool MessageDialog::init(ButtonType type, const std::string& id, const std::vector<std::string>& args,
                         const DialogResultCallback& callback) {
  // Stored as a member because dialogClosed needs it long after init has returned.
  messageId = id;
  const MessageManager* messages = MessageManager::getInstance();
  // Checked before the type is read, so that an unknown id fails instead of opening a small window
  // without its message.
  if (!messages->isMessageAvailable(messageId)) return false;
  const std::string windowPath = getAnimationSpritePathFromType(messages->getMessageType(messageId));
  const std::string buttonSetPath = getButtonAnimationSpritePathFromButtonType(type);
  ButtonMap buttons;
  // All five buttons are registered whatever the type, so a new button set needs no change here as
  // long as its buttons are listed in kButtons.
  for (const auto& [name, value] : kButtons) {
    // Each lambda keeps its own copy of the result value, which becomes the dialog's result when
    // its button is used.
    buttons.emplace(name, ButtonData{[value = value] { return value; }, true});
  }
  return NewDialog::init(windowPath, buttonSetPath, messageId, args, kTextAreaNode, {}, {}, {}, buttons, {}, callback,
                         false);
}

// The shorter overloads fix the button set to Close and forward to the full init.
bool MessageDialog::init(const std::string& id, const DialogResultCallback& callback) {
  return init(Close, id, {}, callback);
}

bool MessageDialog::init(const std::string& id, const std::vector<std::string>& args,
                         const DialogResultCallback& callback) {
  return init(Close, id, args, callback);
}

bool MessageDialog::showMessage(ButtonType type, const std::string& id, const DialogResultCallback& callback) {
  // The empty argument list is spelled out because init has no overload taking just a type, an id
  // and a callback.
  return showDialog(create(type, id, std::vector<std::string>(), callback));
}

bool MessageDialog::showMessage(ButtonType type, const std::string& id, const std::vector<std::string>& args,
                                const DialogResultCallback& callback) {
  return showDialog(create(type, id, args, callback));
}

bool MessageDialog::showMessage(const std::string& id, const std::vector<std::string>& args,
                                const DialogResultCallback& callback) {
  return showMessage(Close, id, args, callback);
}

bool MessageDialog::showMessage(const std::string& id, const DialogResultCallback& callback) {
  return showMessage(Close, id, callback);
}

// Behaves exactly like showMessage with a Close button; the name selects nothing.
bool MessageDialog::showSystemMessage(const std::string& id, const std::vector<std::string>& args,
                                      const DialogResultCallback& callback) {
  return showMessage(Close, id, args, callback);
}

// Does not force the Jii window: that appears only when the message's stored type is Jii.
bool MessageDialog::showJiiMessage(const std::string& id, const std::vector<std::string>& args,
                                   const DialogResultCallback& callback) {
  return showMessage(Close, id, args, callback);
}

engine::Node* MessageDialog::createFromStringArgs(StringIterator first, StringIterator end,
                                                  const DialogResultCallback& callback) {
  if (first == end) return nullptr;
  const std::string id = *first;
  // The strings after the id become the message's arguments in order. With the id alone the range
  // is empty, which is valid.
  return create(Close, id, std::vector<std::string>(first + 1, end), callback);
}

// Messages outside the tutorial are not reported. TUTORIAL_INIT_2 logs msg_close with its id and
// then tutorial_2, while a tutorial id missing from kTutorialSteps logs msg_close only.
void MessageDialog::dialogClosed() {
  if (!messageId.starts_with(kTutorialPrefix)) return;
  firebase::analytics::LogEvent("msg_close", "msg_id", messageId.c_str());
  for (const auto& [id, event] : kTutorialSteps) {
    // messageId is a std::string, so this compares characters, not pointers.
    if (messageId == id) firebase::analytics::LogEvent(event);
  }
}
