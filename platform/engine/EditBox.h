#pragma once
// The single-line text field. No keyboard here: the host (or a test) drives it through begin(), type(),
// backspace(), replaceText() and pressReturn(), and the delegate hears what a player's keyboard would
// cause. Texts are UTF-8; the maximum length counts code points (0 = no limit). setText fires nothing.
// Main thread only.

#include "platform/engine/Color.h"
#include "platform/engine/Node.h"

#include <string>
#include <vector>

namespace engine {

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox*) {}
  virtual void editBoxEditingDidEnd(EditBox*) {}
  virtual void editBoxTextChanged(EditBox*, const std::string&) {}
  virtual void editBoxReturn(EditBox*) = 0;
};

class EditBox : public Node {
 public:
  enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
  enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

  // A field of `size` over the picture at `normalImage` (a path through the file utilities). A picture
  // that cannot be found is reported and leaves the field without background; the field still works.
  static EditBox* create(const Size& size, const std::string& normalImage);
  bool initWithSizeAndBackgroundImage(const Size& size, const std::string& normalImage);
  ~EditBox() override;

  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
  EditBoxDelegate* getDelegate() const { return delegate_; }
  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setInputMode(InputMode mode) { inputMode_ = mode; }
  InputMode getInputMode() const { return inputMode_; }
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }
  KeyboardReturnType getReturnType() const { return returnType_; }
  void setFontSize(int size) { fontSize_ = size; }
  int getFontSize() const { return fontSize_; }
  void setFontColor(const Color3B& color) { fontColor_ = Color4B(color.r, color.g, color.b, 255); }
  void setFontColor(const Color4B& color) { fontColor_ = color; }
  const Color4B& getFontColor() const { return fontColor_; }
  // Longest text in code points; 0 or less: no limit. Shortens the current text when needed.
  void setMaxLength(int length);
  int getMaxLength() const { return maxLength_; }

  const std::string& getBackgroundImage() const { return backgroundImage_; }
  bool hasBackground() const { return hasBackground_; }

  // Host hooks, as the keyboard would act. Each text edit applies the maximum length and fires
  // text-changed when the text changed.
  void begin();                               // keyboard opens: editing-did-begin
  void type(const std::string& typed);        // appends (begins editing first when needed)
  void backspace(size_t count = 1);           // removes code points at the end
  void replaceText(const std::string& text);  // the keyboard replaces the whole text
  void pressReturn();                         // fires return, then editing ends
  void dismiss();                             // the keyboard closes without return: editing ends
  bool isEditing() const { return editing_; }

  // Fields that exist now, oldest first (to find the one a dialog made).
  static const std::vector<EditBox*>& getLiveBoxes();

 private:
  void edit(std::string text);
  void endEditing();

  EditBoxDelegate* delegate_ = nullptr;
  std::string text_;
  InputMode inputMode_ = InputMode::ANY;
  KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
  int fontSize_ = 20;
  Color4B fontColor_ = Color4B(255, 255, 255, 255);
  int maxLength_ = 0;
  std::string backgroundImage_;
  bool hasBackground_ = false;
  bool editing_ = false;
};

}  // namespace engine
