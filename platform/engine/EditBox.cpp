/*
 * Turns host calls into text edits and delegate calls. Typing, backspacing and replacing all end
 * in edit(), which opens editing when needed, cuts the text to the limit and reports a change,
 * while setText() goes round it and stays silent. Initialised fields also sit in one static list
 * of raw pointers until their destructor takes them out.
 */
#include "platform/engine/EditBox.h"

#include "platform/engine/FileUtils.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

std::vector<EditBox*>& liveBoxes() {
  static std::vector<EditBox*> boxes;
  return boxes;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the first `codePoints` code points of `text` (all of it when shorter).
size_t prefixBytes(const std::string& text, size_t codePoints) {
  size_t i = 0;
  // One pass takes a lead byte and its continuation bytes, so a cut never splits a character:
  // "aéb" is 4 bytes, and a limit of 2 gives 3.
  for (size_t n = 0; i < text.size() && n < codePoints; ++n) {
    ++i;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
  }
  return i;
}

}  // namespace

const std::vector<EditBox*>& EditBox::getLiveBoxes() { return liveBoxes(); }

EditBox* EditBox::create(const Size& size, const std::string& normalImage) {
  auto* box = new (std::nothrow) EditBox();
  if (box && box->initWithSizeAndBackgroundImage(size, normalImage)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool EditBox::initWithSizeAndBackgroundImage(const Size& size, const std::string& normalImage) {
  if (!Node::init()) return false;
  setContentSize(size);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  backgroundImage_ = normalImage;
  hasBackground_ = FileUtils::getInstance()->isFileExist(normalImage);
  if (!hasBackground_) {
    std::fprintf(stderr, "EditBox: background picture \"%s\" not found; the field has no background\n",
                 normalImage.c_str());
  }
  liveBoxes().push_back(this);
  return true;
}

EditBox::~EditBox() {
  auto& boxes = liveBoxes();
  boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

void EditBox::setText(const std::string& text) {
  text_ = maxLength_ > 0 ? text.substr(0, prefixBytes(text, static_cast<size_t>(maxLength_))) : text;
}

void EditBox::setMaxLength(int length) {
  maxLength_ = length;
  // Going through setText() applies the new limit without telling the delegate.
  setText(text_);
}

void EditBox::begin() {
  if (editing_) return;
  editing_ = true;
  if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::edit(std::string text) {
  if (!editing_) begin();
  if (maxLength_ > 0) text.resize(prefixBytes(text, static_cast<size_t>(maxLength_)));
  // Compared after the cut, so typing into a full field fires nothing.
  if (text == text_) return;
  text_ = std::move(text);
  if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::type(const std::string& typed) { edit(text_ + typed); }

void EditBox::backspace(size_t count) {
  size_t end = text_.size();
  // Each pass steps back to a lead byte: for "aé" the end goes from 3 over the continuation byte
  // to 1. An empty text stops the loop early.
  for (size_t n = 0; n < count && end > 0; ++n) {
    --end;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text_[end]))) --end;
  }
  edit(text_.substr(0, end));
}

void EditBox::replaceText(const std::string& text) { edit(text); }

void EditBox::pressReturn() {
  if (!editing_) return;
  retain();  // the delegate may remove this field
  if (delegate_) delegate_->editBoxReturn(this);
  endEditing();
  release();
}

void EditBox::dismiss() {
  if (!editing_) return;
  retain();
  endEditing();
  release();
}

void EditBox::endEditing() {
  // Cleared before the call, so the delegate already sees isEditing() as false.
  editing_ = false;
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

}  // namespace engine
