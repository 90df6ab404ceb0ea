#pragma once
// The base of dialogs that show a long-running job: the progress window with a gauge and one status
// line, no buttons, and no way for the player to close it (the back key is consumed and ignored). A
// subclass starts its job in onBegin, reports with setProgress and ends with finishProgress, which runs
// onFinish and closes the dialog; the result the subclass stored reaches the result callback.

#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

class ProgressDialog : public NewDialog, public create_func<ProgressDialog> {
 public:
  // The factory base's create; subclasses bring in their own.
  using create_func<ProgressDialog>::create;

  static constexpr const char* WindowPath = "gr/common/anim/Window/Recovery.bin";
  static constexpr const char* GaugeNode = "gauge";
  static constexpr const char* MaxNode = "max";
  static constexpr const char* MessageNode = "null_system_message";
  static constexpr float MessageFontSize = 28.0f;

  ~ProgressDialog() override;

  // Builds the window, then onBegin; false when the dialog base cannot be set up.
  bool init(ResultCallback onClosed);

  // Percent is held to 0..100 (the gauge follows on the next frame); the status line shows the
  // text-table string of the key at once.
  void setProgress(int32_t percent, const std::string& textKey);
  // The gauge keeps its last scale; onFinish, then the dialog closes (a job that ends before the
  // dialog is open closes it as soon as it opens, with the result stored). The argument is not read.
  void finishProgress(int32_t value);

  void backKeyPressed() override {}
  void update(float dt) override;

  int32_t getProgress() const { return progress; }
  engine::Node* getGauge() const { return gauge; }
  engine::Label* getMessageLabel() const { return messageLabel; }

 protected:
  // The job starts; called at the end of init.
  virtual void onBegin() = 0;
  // The job ends; called by finishProgress before the dialog closes.
  virtual void onFinish() = 0;

 private:
  engine::Node* gauge = nullptr;          // the window's node, not retained
  engine::Label* messageLabel = nullptr;  // retained
  int32_t progress = 0;
  bool closeWhenOpen = false;  // finished before the dialog was open
};
