#pragma once
// The player-name dialog: a single-line field filled with the stored name, a caption, an error line
// saying why a typed name is refused, and a button set. The first naming offers decide only, renaming
// decide and cancel. Decide is shown only while the typed name passes the name rule, and stores it and
// closes only then; the back key closes only when the stored name already passes. The result is always 0. It lives with
// the scenes because it hides and restores the scene base's banner. Main thread only.

#include "dialogs/NewDialog.h"
#include "platform/engine/EditBox.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
}

class InputNameDialog : public NewDialog, public engine::EditBoxDelegate, public create_func<InputNameDialog> {
 public:
  using create_func<InputNameDialog>::create;

  // Decide: the first naming (decide only); Rename (or any value but Decide): decide and cancel.
  enum Type : int32_t { Decide = 0, Rename = 1 };

  static constexpr const char* WindowPath = "gr/common/anim/Window/Window_name.bin";
  static constexpr const char* FieldBackgroundPath = "gr/common/img/misc/transparent.webp";
  static constexpr int MaxNameLength = 24;

  static std::string getButtonSetPath(Type type);

  InputNameDialog() = default;
  ~InputNameDialog() override;

  virtual bool init(Type type, const ResultCallback& onClosed = {});

  void entered() override;
  void backKeyPressed() override;

  void editBoxEditingDidBegin(engine::EditBox* editBox) override;
  void editBoxReturn(engine::EditBox* editBox) override;
  // The keyboard may also close without return: the banner comes back all the same.
  void editBoxEditingDidEnd(engine::EditBox* editBox) override;
  void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;

  void initEditBox();
  void updateButton();
  void createErrorLabel();
  void updateErrorLabel();

  engine::EditBox* getEditBox() const { return editBox; }
  engine::Label* getErrorLabel() const { return errorLabel; }

 private:
  // Stores a passing name and closes; otherwise the dialog stays and says why.
  int decide();
  std::string typedName() const;
  void refreshBanner();

  engine::EditBox* editBox = nullptr;   // retained
  engine::Label* errorLabel = nullptr;  // retained; none when the window lacks its anchor
  bool bannerHidden = false;            // by the editing under way
};
