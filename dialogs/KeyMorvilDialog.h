#pragma once
// Tells the player which creature unlocks the area's nutrients gauge and how many harvests its first
// survey stage needs. A creature never harvested is named only by its index label, so its name is not
// given away. The result is always 0.

#include "dialogs/NewDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class KeyMorvilDialog : public NewDialog {
 public:
  using StringIterator = std::vector<std::string>::const_iterator;

  static constexpr const char* WindowPath = "gr/common/anim/Window/Window_small.bin";
  static constexpr const char* ButtonSetPath = "gr/common/anim/Window/ButtonSet_Close.bin";
  static constexpr const char* MessageId = "KEY_MORVIL_INFO";
  static constexpr const char* TextAreaNode = "null_text_area";

  // Autoreleased; null for a creature the table lacks. The caller shows it.
  static KeyMorvilDialog* create(uint32_t morvilId, const ResultCallback& callback);
  // The dialog factory's creator: the first string is the creature id in decimal digits. Null without
  // one, for anything but digits, or for an id beyond 32 bits.
  static engine::Node* createFromStringArgs(StringIterator first, StringIterator end, const ResultCallback& callback);

  // Argument 0 of the message: the creature's name in the current language once it has been harvested,
  // else its index label in the current survey area. "" for a creature the table lacks.
  static std::string getMorvilLabel(uint32_t morvilId);
  // Argument 1: the harvests the first survey stage needs, in decimal; "0" without a threshold table.
  static std::string getHarvestCount(uint32_t morvilId);

  KeyMorvilDialog() = default;
  ~KeyMorvilDialog() override;

  // False at once for a creature the table lacks.
  virtual bool init(uint32_t morvilId, const ResultCallback& callback);
};
