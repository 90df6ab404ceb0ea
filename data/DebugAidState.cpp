/*
 * Packs the developer values as one record and unpacks them in the same order, turning standard
 * exceptions into false.
 */
#include "data/DebugAidState.h"

#include "data/MsgpackFields.h"

void DebugAidState::initialize() { *this = DebugAidState(); }

bool DebugAidState::serialize(GameState::Packer& packer) {
  try {
    msgfields::packRecord(packer, timeScale, rareRate, zvkRate, bannerMode, displayStats);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool DebugAidState::deserialize(MsgpackReader& reader) {
  // Fields go into a copy, so a read that fails halfway leaves the live values unchanged.
  DebugAidState read = *this;
  try {
    const auto outcome = reader.readObject([&](MsgpackReader& r) {
      msgfields::readRecord(r, read.timeScale, read.rareRate, read.zvkRate, read.bannerMode, read.displayStats);
    });
    if (outcome != MsgpackReader::Outcome::Read) return false;
  } catch (const std::exception&) {
    return false;
  }
  *this = read;
  return true;
}
