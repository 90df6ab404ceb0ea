// The name hash shared by effects, sounds and exported cells.

#include "services/NameHash.h"

#include <gtest/gtest.h>

namespace {

static_assert(qfglib::nameHash("Select") == 0xFB1F0315u, "usable at compile time");

TEST(NameHashTest, KnownNames) {
  const struct {
    const char* name;
    uint32_t hash;
  } cases[] = {
      {"", 2166136261u},      // the empty name: none
      {"a", 84696446u},       // multiply first, then exclusive-or (FNV-1a would give 0xE40C292C)
      {"\xC3", 4210270940u},  // bytes from 0x80 on are sign-extended
      {"Select", 0xFB1F0315u},   {"Telop", 0x94B30CDDu},    {"MrvLand", 0x4489F075u},   {"CryNormal", 0xFFCC09AAu},
      {"CryChild", 0x87769DFBu}, {"TurnPage", 0xD324BA2Du}, {"StartGame", 0xF1F23CADu},
  };
  for (const auto& c : cases) EXPECT_EQ(qfglib::nameHash(c.name), c.hash) << c.name;
  EXPECT_EQ(qfglib::nameHash(""), qfglib::kNameHashNone);
}

}  // namespace
