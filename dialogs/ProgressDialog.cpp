/*
 * Shows a gauge and a text line in a window without buttons, which the running task closes through
 * finishProgress. setProgress only stores the percentage, and update writes it to the gauge each
 * frame.
 */
#include "dialogs/ProgressDialog.h"

#include "data/StringTableData.h"
#include "platform/engine/Label.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"
#include "toolkit/LabelUtils.h"

#include <algorithm>
#include <utility>

ProgressDialog::~ProgressDialog() {
  if (messageLabel) messageLabel->release();
}

bool ProgressDialog::init(ResultCallback closed) {
  if (!NewDialog::init(WindowPath, "", "", {}, "", {}, {}, {}, {}, {}, std::move(closed), false)) return false;

  if (window) {
    gauge = window->getNodeByName(GaugeNode);
    if (gauge) {
      // Without this the window's animation would overwrite the width that update sets.
      window->disableUpdating(GaugeNode, AnimationSpriteParams::DirtyScaleX);
      gauge->setScaleX(0.5f);
    }
    if (engine::Node* max = window->getNodeByName(MaxNode)) {
      window->disableUpdating(MaxNode, AnimationSpriteParams::DirtyVisible);
      max->setVisible(false);
    }
    if (engine::Node* anchor = window->getNodeByName(MessageNode)) {
      messageLabel =
          LabelUtils::createLabel("", MessageFontSize, engine::Vec2(0.5f, 0.5f), engine::Color4B(255, 255, 255, 255));
      if (messageLabel) {
        // Keeps the label valid for setProgress independently of the window.
        messageLabel->retain();
        anchor->addChild(messageLabel);
      }
    }
  }

  onBegin();
  return true;
}

void ProgressDialog::setProgress(int32_t percent, const std::string& textKey) {
  progress = std::clamp(percent, 0, 100);
  if (messageLabel) messageLabel->setString(StringTableData::getInstance()->getString(textKey));
}

void ProgressDialog::finishProgress(int32_t /*value*/) {
  // Freezes the bar at its last width, since update skips a null gauge.
  gauge = nullptr;
  onFinish();
  // A task may end while the window still enters, when closing is refused; the wish is kept for
  // update.
  if (!closeDialog() && state != Leaving) closeWhenOpen = true;
}

void ProgressDialog::update(float dt) {
  NewDialog::update(dt);
  // Tested after the base step, so the close follows in the same frame that opens the dialog.
  if (closeWhenOpen && state == Open) {
    closeWhenOpen = false;
    closeDialog();
  }
  if (gauge) gauge->setScaleX(std::clamp(static_cast<float>(progress) / 100.0f, 0.0f, 1.0f));
}
