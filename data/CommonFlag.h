#pragma once
// Numbered one-time flags of the game state (tutorials shown, first-time events): bit numbers into
// GameState::commonFlags. Each screen owns its numbers; a flag never stored reads as unset.

#include <cstdint>

namespace flagtype {

using CommonFlag = uint32_t;

// The game state's own flag: the first-open date has been recorded.
inline constexpr CommonFlag FirstOpenDateRecorded = 40;

}  // namespace flagtype
