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

bool DebugAidState::deserialize(msgpack::unpacker& unpacker) {
  DebugAidState read = *this;
  try {
    msgpack::object_handle handle;
    if (!unpacker.next(handle)) return false;
    msgfields::readRecord(handle.get(), read.timeScale, read.rareRate, read.zvkRate, read.bannerMode,
                          read.displayStats);
  } catch (const std::exception&) {
    return false;
  }
  *this = read;
  return true;
}
