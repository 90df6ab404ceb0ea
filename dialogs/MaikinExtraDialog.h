#pragma once
// The card of one creature of the special set: its picture, a headline with its name, a second with
// the player's name and the area where it was first harvested, its description, a share button that
// shares a picture of the card without its buttons, and a close button. The result is always 0.
// Main thread only.

#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>
#include <vector>

class MaikinExtraDialog : public NewDialog, public create_func<MaikinExtraDialog> {
 public:
  using create_func<MaikinExtraDialog>::create;
  using StringIterator = std::vector<std::string>::const_iterator;

  static constexpr const char* WindowPath = "gr/common/anim/Window_sp/Window_zvk.bin";

  // The dialog factory's creator: the creature id. Null without a string, for an id that is no
  // unsigned decimal number, or for a creature the table lacks.
  static engine::Node* createFromStringArgs(StringIterator first, StringIterator end, const ResultCallback& callback);

  MaikinExtraDialog() = default;

  // False for a creature without an entry in the creature table.
  virtual bool init(unsigned int morvilId, const ResultCallback& callback);

  // The window's share and close buttons, those found, in that order.
  std::vector<engine::Node*> getIgnoreNodesForScreenshot() const;
};
