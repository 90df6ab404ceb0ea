#pragma once
// The general message box: one message of the message table, page by page, in the window its type
// chooses, closed by one of four fixed button sets; the callback gets the pressed button's result once
// the dialog has left the scene. Closing a tutorial message sends analytics.

#include "dialogs/NewDialog.h"
#include "message_generated.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageDialog : public NewDialog, public create_func<MessageDialog> {
 public:
  using create_func<MessageDialog>::create;
  using DialogResultCallback = std::function<void(int)>;
  using StringIterator = std::vector<std::string>::const_iterator;

  enum ButtonType : int32_t { Ok = 0, Close = 1, YesNo = 2, OkMail = 3 };
  // The window kinds stored with each message (the message table's own enum).
  using MessageType = GameData::Message::MessageType;

  // Results of the buttons.
  static constexpr int ResultClose = 0;
  static constexpr int ResultOk = 1;
  static constexpr int ResultYes = 1;
  static constexpr int ResultNo = 0;
  static constexpr int ResultMail = 2;

  // Each shows the dialog on the running scene's modal layer: true when it is on screen; otherwise
  // nothing is shown and the callback is never called.
  static bool showMessage(ButtonType type, const std::string& messageId, const DialogResultCallback& callback);
  static bool showMessage(ButtonType type, const std::string& messageId, const std::vector<std::string>& args,
                          const DialogResultCallback& callback);
  static bool showMessage(const std::string& messageId, const std::vector<std::string>& args,
                          const DialogResultCallback& callback);
  static bool showMessage(const std::string& messageId, const DialogResultCallback& callback);
  static bool showSystemMessage(const std::string& messageId, const std::vector<std::string>& args,
                                const DialogResultCallback& callback);
  static bool showJiiMessage(const std::string& messageId, const std::vector<std::string>& args,
                             const DialogResultCallback& callback);

  // The dialog factory's creator: the message id, then its arguments; the Close set. Null for an empty
  // range.
  static engine::Node* createFromStringArgs(StringIterator first, StringIterator end,
                                            const DialogResultCallback& callback);

  static std::string getAnimationSpritePathFromType(int32_t type);
  static std::string getButtonAnimationSpritePathFromButtonType(ButtonType type);

  MessageDialog() = default;
  ~MessageDialog() override;

  // False, showing nothing, for a message the table lacks.
  bool init(ButtonType type, const std::string& messageId, const std::vector<std::string>& args,
            const DialogResultCallback& callback);
  bool init(const std::string& messageId, const DialogResultCallback& callback);
  bool init(const std::string& messageId, const std::vector<std::string>& args, const DialogResultCallback& callback);

  const std::string& getMessageId() const { return messageId; }

 protected:
  void dialogClosed() override;

 private:
  std::string messageId;
};
