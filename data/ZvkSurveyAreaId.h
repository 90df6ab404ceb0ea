#pragma once
// The pseudo survey-area id that stands for the special creature set ZVK in the game state and the
// collection book.

#include <cstdint>

inline constexpr uint32_t ZvkSurveyAreaId = 9999;
