#pragma once
// A survey percentage with one decimal on an animation node made of digit nodes: the node's layout
// animation ("format_1_1" one digit before the point, "format_2_1" two, "comp" complete) and its child
// animation nodes "digit_0" (the tenths, rightmost), "digit_1", ... Each digit node shows the cell of
// 0 until that cell is remapped to the digit's cell from a table of ten exported-cell ids (digits 0 to
// 9 in order). Also the one-shot percentage pop-up shown over the area artwork. Main thread only.

#include <array>
#include <cstdint>

class AnimationEffect;
class AnimationSpriteNode;

namespace SurveyProgressIndicator {

using CellTable = std::array<uint32_t, 10>;

inline constexpr const char* PopupPath = "gr/survey/anim/button_survey/percentage_anim.bin";
inline constexpr const char* OneDigitLayout = "format_1_1";
inline constexpr const char* TwoDigitLayout = "format_2_1";
inline constexpr const char* CompleteLayout = "comp";

// The investigation binder's digit cells and the pop-up's.
inline constexpr CellTable BinderCells{0x9D777959, 0x478B3FAD, 0x40756E1B, 0x26F8B619, 0x36AA1B5F,
                                       0x339B0B8F, 0x26821101, 0x89F38AD2, 0x4DF09268, 0xB4DCEFAF};
inline constexpr CellTable PopupCells{0xD84CB841, 0xF28354A5, 0xFB44FA43, 0x1FD3D101, 0x838AE6B7,
                                      0x807BD7E7, 0x1151E8B9, 0xD551583A, 0x5719E560, 0xFF39F3C7};

struct Layout {
  const char* animation;
  uint32_t tenths;  // the value the digit nodes show: 0 to 999, or 100 with "comp"
};

// A negative or NaN percentage counts as 0. The tenths are rounded half away from zero first and the
// layout follows from them; below 100 % they stay at most 999, so "comp" means a true 100 % (or more).
Layout chooseLayout(float percent);

// Plays the layout's animation (nested animations keep running) and shows its digits. Nothing for a
// null node.
void setProgress(const CellTable& cells, AnimationSpriteNode* node, float percent);

// Writes `value` into the digit nodes, rightmost first; 0 remaps nothing. Stops at the first digit
// node that is missing or no animation node, or when the value has no digit left.
void setDigits(const CellTable& cells, AnimationSpriteNode* node, uint32_t value);

// The pop-up effect (it removes itself when its animation has ended) showing the percentage; the
// caller places it. Null when the pop-up file cannot be read.
AnimationEffect* createProgressPopup(float percent);

}  // namespace SurveyProgressIndicator
