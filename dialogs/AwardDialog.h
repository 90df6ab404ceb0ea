#pragma once
// The award of a survey area: its medal (every kind found) or its trophy (every kind completed), with
// the player's name, the area's name, a share button that shares a picture of the window without its
// buttons, and a close button. The result is always 0. Main thread only.

#include "dialogs/NewDialog.h"
#include "services/CreateFunc.h"

#include <cstdint>
#include <string>
#include <vector>

class AwardDialog : public NewDialog, public create_func<AwardDialog> {
 public:
  using create_func<AwardDialog>::create;
  using StringIterator = std::vector<std::string>::const_iterator;

  enum Type : int32_t { Medal = 0, Trophy = 1 };

  static constexpr const char* WindowPath = "gr/common/anim/Window_sp/Window_award.bin";

  // Creates the dialog and puts it on the running scene's modal layer; false when either fails.
  static bool show(Type type, unsigned int areaId, const ResultCallback& callback);
  // The dialog factory's creator: "Medal" for the medal, any other word for the trophy, then the area
  // id. Null for fewer than two strings or an id that is no unsigned decimal number.
  static engine::Node* createFromStringArgs(StringIterator first, StringIterator end, const ResultCallback& callback);
  // "gr/common/img/award/<medal|trophy>_<id, four digits at least>_X.webp".
  static std::string getAwardImagePath(Type type, unsigned int areaId);

  AwardDialog() = default;

  virtual bool init(Type type, unsigned int areaId, const ResultCallback& callback);

  // The window's share and close buttons, those found, in that order.
  std::vector<engine::Node*> getIgnoreNodesForScreenshot() const;
};
