#pragma once
// The restore code entry: six single-line boxes, three of 3 characters for the id and three of 4 for
// the password. Deciding joins them as typed (no check here: the restore run reports a wrong code) and
// opens the restore progress dialog on the running scene; cancel and back only close.

#include "dialogs/NewDialog.h"
#include "platform/engine/EditBox.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>
#include <vector>

class RestoreInputDialog : public NewDialog, public engine::EditBoxDelegate, public create_func<RestoreInputDialog> {
 public:
  using create_func<RestoreInputDialog>::create;

  enum InputFieldType : int32_t { UserId = 0, Password = 1 };
  struct FieldParams {
    int maxLength;
    engine::EditBox::InputMode inputMode;
  };

  static constexpr const char* WindowPath = "gr/common/anim/Window/Window_recovery.bin";
  static constexpr const char* ButtonSetPath = "gr/common/anim/Window/ButtonSet_DecideCancel.bin";
  static constexpr const char* BoxBackgroundPath = "gr/common/img/misc/transparent.webp";
  static constexpr int BoxFontSize = 34;
  static constexpr float BoxSizeRatio = 0.8f;

  // The parameters of a field type; null for a type the table lacks.
  static const FieldParams* getFieldParams(InputFieldType type);

  ~RestoreInputDialog() override;
  // The window, the two buttons and the six boxes; false when the dialog base fails.
  bool init();

  void setupEditBoxes();
  // A box of the type's parameters at the centre of the window node; null when the type or the node
  // is unknown.
  engine::EditBox* initEditBox(InputFieldType type, const std::string& nodeName);
  // The three boxes' texts joined in order; empty unless there are exactly three.
  std::string getUserIdFromEditBoxes() const;
  std::string getPasswordFromEditBoxes() const;

  void editBoxEditingDidBegin(engine::EditBox* box) override;
  void editBoxReturn(engine::EditBox* box) override;
  void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

  const std::vector<engine::EditBox*>& getUserIdBoxes() const { return userIdBoxes; }
  const std::vector<engine::EditBox*>& getPasswordBoxes() const { return passwordBoxes; }

 private:
  void openRestoreDialog() const;
  static std::string joined(const std::vector<engine::EditBox*>& boxes);

  std::vector<engine::EditBox*> userIdBoxes;    // retained, on "box", "box_1", "box_2"
  std::vector<engine::EditBox*> passwordBoxes;  // retained, on "box_3", "box_4", "box_5"
};
