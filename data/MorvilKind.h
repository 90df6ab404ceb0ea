#pragma once
// Creature-table lookups shared by the game-state records.

#include <cstdint>

#include "data/MorvilData.h"

namespace morvilkind {

// The creature table's kind of a member of the ZVK set.
inline constexpr int8_t Zvk = 2;

inline bool isZvk(const GameData::Morvil::MorvilEntry* entry) { return entry != nullptr && entry->kind() == Zvk; }

}  // namespace morvilkind
