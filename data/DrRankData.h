#pragma once
// The rank table "gd/rk.bin", read in place.

#include "data/DataFileBuffer.h"
#include "rank_generated.h"

#include <cstdint>
#include <string>
#include <vector>

class DrRankData {
 public:
  // The table of the packaged "gd/rk.bin", loaded on the first call and never destroyed.
  static DrRankData* getInstance();

  // Reads the table at `path` (a missing file reads as an empty table).
  explicit DrRankData(const std::string& path);

  // "ZVK-%02d" of the id's index number (three digits print in full); "" when the id has no entry.
  std::string getMorvilIndexName(uint32_t id) const;

  // Title of `rank` in the current language, from entry min(rank - 1, count - 1) in unsigned
  // arithmetic: rank 0 and ranks beyond the table take the last entry. "" without entries.
  std::string getRankTitle(uint32_t rank) const;

  // Copy of the first rank entry's ZVK candidates, which define the ZVK set, in file order.
  std::vector<uint32_t> getZvkIds() const;

 private:
  DataFileBuffer buffer_;
};
